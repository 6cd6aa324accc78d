#pragma once

#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVPaletteController.h"
#include "ui/palettes/KRVModalPaletteController.h"

#include <memory>

class KRVGeneralManager;
class KRVPartItem;
class KRVPartItemManager;
class KRVShape;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// The part list the part tool chooses from: the document's part items with their previews,
// run application-modal. OK ends the run with 1 and Cancel with -1; either remembers the first
// chosen row, which is chosen again when the list next opens. The user may also delete a part
// item that nothing on the sheets places, and import part items from another drawing.
class KRVPartCreatePaletteController : public KRVModalPaletteController,
                                       public KRVPaletteController {
    Q_OBJECT
public:
    static constexpr long okCode = 1;
    static constexpr long cancelCode = -1;

    static KRVPartCreatePaletteController& sharedPartCreatePaletteController();
    KRVPartCreatePaletteController();

    KRVEditManager paletteEditManager() const override;

    // The document's part items shown in place and the remembered row chosen; none empties
    // the list.
    void setContentObject(std::shared_ptr<KRVPartItemManager> manager);
    const std::shared_ptr<KRVPartItemManager>& editManager() const { return m_editManager; }
    KRVArrayController& itemsController() { return m_itemsController; }

    // The first row chosen when the list last closed; 0 when none was.
    unsigned long selectedIndex() const { return m_selectedIndex; }
    // 0 sorts by name ascending (case ignored), any other value descending.
    unsigned itemOrder() const { return m_itemOrder; }
    void setItemOrder(unsigned order);

    // OK (true) or Cancel.
    void buttonAction(bool ok);
    // Deletes the first chosen part item after asking, unless a shape on a sheet places it
    // (directly, inside groups, or through the items other parts place): then it is refused.
    void deleteAction();
    // Copies part items of another drawing into the list (the import list).
    void importAction();

    // Whether a shape on one of the sheets places the item, at any depth of groups and of the
    // items placed parts show.
    static bool isPartItemInUse(const KRVGeneralManager& general, const KRVPartItem& item);

    QTableView& tableView();
    QLabel& partImageView();
    QComboBox& orderControl();
    QPushButton& okButton();
    QPushButton& cancelButton();
    QPushButton& deleteButton();
    QPushButton& importButton();

protected:
    void awakeFromNib(QDialog& window) override;
    void defaultButtonAction() override { buttonAction(true); }

private:
    std::shared_ptr<KRVPartItemManager> m_editManager;
    KRVArrayController m_itemsController;
    unsigned long m_selectedIndex = 0;
    unsigned m_itemOrder = 0;
    QTableView* m_table = nullptr;
    QLabel* m_partImageView = nullptr;
    QComboBox* m_orderControl = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_importButton = nullptr;
};
