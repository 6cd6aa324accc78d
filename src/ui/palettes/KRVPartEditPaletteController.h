#pragma once

#include "ui/palettes/KRVEditPaletteController.h"

#include <memory>

class KRVPartItem;
class QComboBox;
class QMenu;

// The palette of placed parts: position, angle and ratios, and which of the document's part
// items the part places, chosen from a pop-up filled afresh at every opening. The pop-up
// lists the items of the edited part's own document; when the part's item is not among them
// the pop-up shows none, and OK leaves every part's item alone until the user picks one.
class KRVPartEditPaletteController : public KRVEditPaletteController {
    Q_OBJECT
public:
    static KRVPartEditPaletteController& sharedPartEditPaletteController();

    QStringList editKeys() const override;
    void applyEditPropertiesToShapes(const ShapeList& shapes) override;

    QComboBox& partItemsPopUp();
    // A new menu of the part items of the shape's document; empty outside a document.
    static std::unique_ptr<QMenu> itemsMenu(const KRVShape& shape);
    // Fills the pop-up from the part's document and shows the part's item.
    void setUpPartItemPopUpWithShape(const KRVShape& part);
    // The item of the pop-up's chosen entry; none when no entry is chosen.
    std::shared_ptr<KRVPartItem> selectedPartItem() const;

protected:
    KRVPartEditPaletteController();
    void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) override;
    void setUpEditShape() override;
    void releaseEditShape() override;

private:
    QComboBox* m_partItemsPopUp = nullptr;
};
