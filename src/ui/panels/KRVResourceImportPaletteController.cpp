/*
 * Lets the user copy hatches, styles or part items from another drawing into the one being edited.
 * runImport drives it: it reads the chosen file, gives the matching manager to setContentObject,
 * runs the list modally, then passes the selected entries to importEntry, which settles name
 * clashes and adds a copy to the destination. One class serves the three kinds, with m_kind
 * choosing the sort key, titles, file types and name lookup. runImport keeps the other drawing's
 * manager in m_importManager until the last entry is copied and then clears it.
 */
#include "ui/panels/KRVResourceImportPaletteController.h"

#include "annotations/KRVDimension.h"
#include "app/KRVImporter.h"
#include "platform/Alert.h"
#include "platform/ModalLoop.h"
#include "platform/StringTable.h"
#include "platform/WindowFrameAutosave.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVStyleManager.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString importAlertTable = QStringLiteral("LocalizableAlertMessage");

// The runner lives in a function-local static, made on first use, so it can be set at any time. An
// empty one tests false and leaves runModal to the real window.
KRVResourceImportPaletteController::ModalRunner& importListModalRunner()
{
    static KRVResourceImportPaletteController::ModalRunner runner;
    return runner;
}

// The entry's dynamic type decides which name is read, styles being carried by KRVDimension
// objects. An entry of another type, or a null one, gives a null string.
QString importedEntryName(const pf::ObjectPointer& entry)
{
    if (const auto hatch = std::dynamic_pointer_cast<KRVHatchItem>(entry))
        return hatch->hatchName();
    if (const auto style = std::dynamic_pointer_cast<KRVDimension>(entry))
        return style->styleName();
    if (const auto item = std::dynamic_pointer_cast<KRVPartItem>(entry))
        return item->partName();
    return QString();
}

// The key the list shows and sorts by.
QString nameKey(KRVResourceImportPaletteController::Kind kind)
{
    switch (kind) {
    case KRVResourceImportPaletteController::Kind::Hatches:
        return QStringLiteral("hatchName");
    case KRVResourceImportPaletteController::Kind::Styles:
        return QStringLiteral("dimensionStyle.styleName");
    case KRVResourceImportPaletteController::Kind::PartItems:
        return QStringLiteral("partName");
    }
    return QString();
}

} // namespace

KRVResourceImportPaletteController::KRVResourceImportPaletteController(Kind kind) : m_kind(kind)
{
    m_itemsController.setPaletteController(this);
    m_itemsController.setColumnKeys({nameKey(kind)});
    // Gives the items controller its first sort descriptor; without this call only m_itemOrder
    // would say that the order is ascending.
    setItemOrder(0);
}

KRVResourceImportPaletteController::~KRVResourceImportPaletteController() = default;

KRVResourceImportPaletteController&
KRVResourceImportPaletteController::sharedHatchItemImportPaletteController()
{
    static KRVResourceImportPaletteController list(Kind::Hatches);
    return list;
}

KRVResourceImportPaletteController&
KRVResourceImportPaletteController::sharedStyleImportPaletteController()
{
    static KRVResourceImportPaletteController list(Kind::Styles);
    return list;
}

KRVEditManager KRVResourceImportPaletteController::paletteEditManager() const
{
    return m_importManager;
}

void KRVResourceImportPaletteController::setContentObject(std::shared_ptr<KRVManager> manager)
{
    // The cast checks the manager's real type against m_kind, and a null pointer fails it too. For
    // example, a style manager handed to the hatch list leaves fits false, so m_importManager
    // becomes null and the list is unbound.
    bool fits = false;
    switch (m_kind) {
    case Kind::Hatches:
        fits = bool(std::dynamic_pointer_cast<KRVHatchManager>(manager));
        break;
    case Kind::Styles:
        fits = bool(std::dynamic_pointer_cast<KRVStyleManager>(manager));
        break;
    case Kind::PartItems:
        fits = bool(std::dynamic_pointer_cast<KRVPartItemManager>(manager));
        break;
    }
    m_importManager = fits ? std::move(manager) : nullptr;
    // The member has to be set by now, since paletteEditManager returns it and the binding is to
    // that manager.
    if (m_importManager)
        m_itemsController.bindContentToEditManager();
    else
        m_itemsController.unbindContent();
}

void KRVResourceImportPaletteController::setItemOrder(unsigned order)
{
    m_itemOrder = order;
    m_itemsController.setSortDescriptor(nameKey(m_kind), order == 0);
}

QDialog& KRVResourceImportPaletteController::window()
{
    if (!m_window)
        build();
    return *m_window;
}

QTableView& KRVResourceImportPaletteController::tableView()
{
    window();
    return *m_table;
}

void KRVResourceImportPaletteController::build()
{
    m_window.reset(new QDialog);
    switch (m_kind) {
    case Kind::Hatches:
        m_window->setObjectName(QStringLiteral("KRVHatchItemImportPalette"));
        m_window->setWindowTitle(QObject::tr("Import Hatches"));
        break;
    case Kind::Styles:
        m_window->setObjectName(QStringLiteral("KRVStyleImportPalette"));
        m_window->setWindowTitle(QObject::tr("Import Styles"));
        break;
    case Kind::PartItems:
        m_window->setObjectName(QStringLiteral("KRVPartItemImportPalette"));
        m_window->setWindowTitle(QObject::tr("Import Parts"));
        break;
    }
    m_table = new QTableView(m_window.get());
    m_table->setObjectName(QStringLiteral("importTable"));
    m_table->verticalHeader()->hide();
    m_itemsController.bindTableView(*m_table);
    // Several entries are chosen at once.
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_window.get());
    // The buttons go through buttonAction rather than QDialog's accept and reject, so that Cancel
    // ends the run with -1.
    QObject::connect(buttons, &QDialogButtonBox::accepted, m_window.get(),
                     [this] { buttonAction(true); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_window.get(),
                     [this] { buttonAction(false); });
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    // The object name given in the switch above serves as the autosave name, so each kind keeps a
    // window frame of its own.
    pf::setFrameAutosaveName(*m_window, m_window->objectName());
}

int KRVResourceImportPaletteController::runModal()
{
    if (importListModalRunner())
        return importListModalRunner()(*this);
    QDialog& list = window();
    list.setWindowModality(Qt::ApplicationModal);
    // Escape or the window's close button ends the dialog with QDialog::Rejected, which is 0,
    // while Cancel gives -1; both become -1 here and only 1 counts as OK.
    return pf::execModal(list) == 1 ? 1 : -1;
}

void KRVResourceImportPaletteController::buttonAction(bool ok)
{
    // Does nothing while the window is unbuilt or hidden, so a call outside a run cannot set a
    // result.
    if (m_window && m_window->isVisible())
        m_window->done(ok ? 1 : -1);
}

KRVResourceImportPaletteController::ModalRunner
KRVResourceImportPaletteController::setModalRunner(ModalRunner runner)
{
    return std::exchange(importListModalRunner(), std::move(runner));
}

QStringList KRVResourceImportPaletteController::importFileTypes() const
{
    // Part items come from SXF drawings too, whose figures they are.
    if (m_kind == Kind::PartItems)
        return {QStringLiteral("vexo"), QStringLiteral("VEXO"), QStringLiteral("sfc"),
                QStringLiteral("SFC"),  QStringLiteral("p21"),  QStringLiteral("P21")};
    return {QStringLiteral("vexo"), QStringLiteral("VEXO"), QStringLiteral("vebu")};
}

void KRVResourceImportPaletteController::runImport(KRVArrayController& destination, QWidget* parent)
{
    // New each time, so the open panel starts in the user's home folder.
    const KRVImporter importer;
    const QString path = importer.runOpenPanel(importFileTypes(), parent);
    if (path.isEmpty())
        return;
    QString error;
    // The format is told by the text after the last dot, in lower case: Plan.2.SFC is read as sfc.
    const std::shared_ptr<KRVGeneralManager> other =
        importer.generalManagerFromURL(path, QFileInfo(path).suffix().toLower(), error);
    if (!other) {
        pf::Alert alert;
        alert.messageText = QObject::tr("The drawing cannot be imported.");
        alert.informativeText = error;
        alert.buttons = {QObject::tr("OK")};
        alert.runModal();
        return;
    }
    switch (m_kind) {
    case Kind::Hatches:
        setContentObject(other->hatchManager());
        break;
    case Kind::Styles:
        setContentObject(other->styleManager());
        break;
    case Kind::PartItems:
        setContentObject(other->partItemManager());
        break;
    }
    const int code = runModal();
    // The window may still be null here, as an installed runner need not have built it.
    if (m_window)
        m_window->hide();
    if (code == 1) {
        // Selected rows are positions in the arranged list, not in the manager. With three entries
        // arranged and rows 0 and 2 selected, the first and third are chosen; a row of 3 or more
        // would be skipped. The entries are gathered before the first import, so the loop that
        // copies them no longer depends on rows.
        const KRVArrayController::Objects arranged = m_itemsController.arrangedObjects();
        KRVArrayController::Objects chosen;
        for (std::size_t row : selectionIndexes())
            if (row < arranged.size())
                chosen.push_back(arranged[row]);
        for (const pf::ObjectPointer& entry : chosen)
            importEntry(entry, destination);
    }
    // Releases the other drawing's manager on OK and cancel alike, since a shared controller would
    // otherwise hold it between imports.
    setContentObject(nullptr);
}

void KRVResourceImportPaletteController::importEntry(const pf::ObjectPointer& entry,
                                                     KRVArrayController& destination)
{
    const std::shared_ptr<KRVGeneralManager> target = destination.general();
    if (!target || !entry)
        return;
    const QString name = importedEntryName(entry);
    // The clash is looked up by name in the destination's own manager. This stays null when that
    // manager is absent or finds nothing, and the entry is then added without a question.
    pf::ObjectPointer existing;
    if (m_kind == Kind::Hatches) {
        if (const auto hatches = target->hatchManager())
            existing = hatches->hatchItemFromName(name);
    } else if (m_kind == Kind::PartItems) {
        if (const auto parts = target->partItemManager())
            existing = parts->partItemFromName(name);
    } else if (const auto styles = target->styleManager()) {
        existing = styles->dimensionWithStyleFromName(name);
    }
    if (existing) {
        QString text = pf::StringTable::localizedString(
            QStringLiteral("this name %@ is already contained \n do you change these items"),
            importAlertTable);
        // The name goes in after the lookup, since the string table is keyed by the text with its
        // placeholder.
        text.replace(QStringLiteral("%@"), name);
        if (KRVArrayController::alertConfirm(text) != 1)
            return;
    }

    pf::ObjectPointer copy;
    if (const auto hatch = std::dynamic_pointer_cast<KRVHatchItem>(entry)) {
        copy = hatch->copyWithGeneral(target);
    } else if (const auto item = std::dynamic_pointer_cast<KRVPartItem>(entry)) {
        // The parts among its shapes find their items in the document, else in the other
        // drawing, still this list's content, from which those items are copied as well.
        const auto copied = item->copyWithGeneral(target);
        if (copied)
            copied->setManager(target->partItemManager());
        copy = copied;
    } else if (const auto style = std::dynamic_pointer_cast<KRVDimension>(entry)) {
        QString error;
        copy = style->copyWithGeneral(target, error);
        if (!copy)
            qWarning("The style \"%s\" cannot be imported: %s", qPrintable(name),
                     qPrintable(error));
    }
    // A failed copy ends here, before anything is replaced, so the document's existing entry stays
    // in place.
    if (!copy)
        return;
    if (existing) {
        // Shapes name their hatch in the stored drawing: every user of the replaced hatch
        // takes the copy, so what they show is what they reopen with.
        if (const auto old = std::dynamic_pointer_cast<KRVHatchItem>(existing))
            destination.replaceHatchItemOfShapes(old,
                                                 std::dynamic_pointer_cast<KRVHatchItem>(copy));
        // Parts hold their item itself: those of the replaced one would keep an item the
        // document no longer lists, which a keyed save drops.
        if (const auto old = std::dynamic_pointer_cast<KRVPartItem>(existing))
            destination.replacePartItemOfShapes(old, std::dynamic_pointer_cast<KRVPartItem>(copy));
        // The old entry goes only now that the copy exists, and before the copy is added, so the
        // list does not hold two entries for one name.
        destination.removeObject(existing);
    }
    destination.addObject(copy);
}
