#pragma once

#include "platform/HookScope.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVPaletteController.h"

#include "platform/ApplicationOwned.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class KRVManager;
class QDialog;
class QTableView;
class QWidget;

// The import list of the hatch and style sheets and of the part list: the hatches (styles,
// part items) of another drawing, sorted by name, from which the user chooses the ones to copy
// into the drawing being edited. It runs application-modal; OK stops the run with 1, anything
// else with -1.
class KRVResourceImportPaletteController : public KRVPaletteController {
public:
    enum class Kind { Hatches, Styles, PartItems };

    explicit KRVResourceImportPaletteController(Kind kind);
    ~KRVResourceImportPaletteController() override;
    static KRVResourceImportPaletteController& sharedHatchItemImportPaletteController();
    static KRVResourceImportPaletteController& sharedStyleImportPaletteController();

    Kind kind() const { return m_kind; }
    KRVEditManager paletteEditManager() const override;
    // The other drawing's hatch manager (style manager, part item manager) shown; none, or a
    // manager of another kind, clears the list.
    void setContentObject(std::shared_ptr<KRVManager> manager);
    const std::shared_ptr<KRVManager>& importManager() const { return m_importManager; }
    KRVArrayController& itemsController() { return m_itemsController; }
    QDialog& window();
    QTableView& tableView();

    // 0 sorts by name ascending, any other value descending.
    unsigned itemOrder() const { return m_itemOrder; }
    void setItemOrder(unsigned order);
    // The chosen rows, as the list shows them.
    std::vector<std::size_t> selectionIndexes() const
    {
        return m_itemsController.selectionIndexes();
    }

    // Runs the list application-modal: 1 for OK, -1 otherwise.
    int runModal();
    // The action of the OK (true) and Cancel buttons: stops the modal run.
    void buttonAction(bool ok);

    // The whole import into the list of an editor showing a document's hatches, styles or part
    // items: the open panel for the drawings the kind reads (importFileTypes), the drawing
    // read, the list run on its resources, and each chosen entry, in the order shown, copied
    // for the document and added through the editor's list. A name the document already has
    // asks whether to replace its entry. A drawing that cannot be read is told, and nothing is
    // imported. While the entries are copied the other drawing's manager is still the list's
    // content: the part items its part items place are found there.
    void runImport(KRVArrayController& destination, QWidget* parent);

    // The extensions the open panel of an import offers, all of them forms the importer
    // reads: native drawings for every kind, templates too for hatches and styles.
    QStringList importFileTypes() const;

    // Where a modal run goes instead of the window's own loop: tests answer it there.
    using ModalRunner = std::function<int(KRVResourceImportPaletteController&)>;
    static ModalRunner setModalRunner(ModalRunner runner);

private:
    void build();
    void importEntry(const pf::ObjectPointer& entry, KRVArrayController& destination);

    Kind m_kind;
    std::shared_ptr<KRVManager> m_importManager;
    KRVArrayController m_itemsController;
    // A shared one outlives the application object: its window, and the views in it that watch
    // its models, go with the application object, before the models do.
    pf::ApplicationOwned<QDialog> m_window;
    QTableView* m_table = nullptr;
    unsigned m_itemOrder = 0;
};

using KRVImportListRunnerScope = pf::HookScope<KRVResourceImportPaletteController::ModalRunner,
                                               &KRVResourceImportPaletteController::setModalRunner>;
