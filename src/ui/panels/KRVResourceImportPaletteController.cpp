#include "ui/panels/KRVResourceImportPaletteController.h"

#include "annotations/KRVDimension.h"
#include "app/KRVImporter.h"
#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVStyleManager.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString importAlertTable = QStringLiteral("LocalizableAlertMessage");

KRVResourceImportPaletteController::ModalRunner& importListModalRunner()
{
    static KRVResourceImportPaletteController::ModalRunner runner;
    return runner;
}

QString importedEntryName(const pf::ObjectPointer& entry)
{
    if (const auto hatch = std::dynamic_pointer_cast<KRVHatchItem>(entry))
        return hatch->hatchName();
    if (const auto style = std::dynamic_pointer_cast<KRVDimension>(entry))
        return style->styleName();
    return QString();
}

} // namespace

KRVResourceImportPaletteController::KRVResourceImportPaletteController(Kind kind) : m_kind(kind)
{
    m_itemsController.setPaletteController(this);
    m_itemsController.setColumnKeys({kind == Kind::Hatches
                                         ? QStringLiteral("hatchName")
                                         : QStringLiteral("dimensionStyle.styleName")});
    setItemOrder(0);
}

KRVResourceImportPaletteController::~KRVResourceImportPaletteController()
{
    // A shared list outlives the application object: its window cannot be destroyed then.
    if (m_window && QCoreApplication::instance())
        delete m_window.data();
}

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
    const bool fits = m_kind == Kind::Hatches
                          ? bool(std::dynamic_pointer_cast<KRVHatchManager>(manager))
                          : bool(std::dynamic_pointer_cast<KRVStyleManager>(manager));
    m_importManager = fits ? std::move(manager) : nullptr;
    if (m_importManager)
        m_itemsController.bindContentToEditManager();
    else
        m_itemsController.unbindContent();
}

void KRVResourceImportPaletteController::setItemOrder(unsigned order)
{
    m_itemOrder = order;
    m_itemsController.setSortDescriptor(m_kind == Kind::Hatches
                                            ? QStringLiteral("hatchName")
                                            : QStringLiteral("dimensionStyle.styleName"),
                                        order == 0);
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
    const bool hatches = m_kind == Kind::Hatches;
    m_window = new QDialog;
    m_window->setObjectName(hatches ? QStringLiteral("KRVHatchItemImportPalette")
                                    : QStringLiteral("KRVStyleImportPalette"));
    m_window->setWindowTitle(hatches ? QObject::tr("Import Hatches")
                                     : QObject::tr("Import Styles"));
    m_table = new QTableView(m_window.data());
    m_table->setObjectName(QStringLiteral("importTable"));
    m_table->verticalHeader()->hide();
    m_itemsController.bindTableView(*m_table);
    // Several entries are chosen at once.
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_window.data());
    QObject::connect(buttons, &QDialogButtonBox::accepted, m_window.data(),
                     [this] { buttonAction(true); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_window.data(),
                     [this] { buttonAction(false); });
    auto* layout = new QVBoxLayout(m_window.data());
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
}

int KRVResourceImportPaletteController::runModal()
{
    if (importListModalRunner())
        return importListModalRunner()(*this);
    QDialog& list = window();
    list.setWindowModality(Qt::ApplicationModal);
    return list.exec() == 1 ? 1 : -1;
}

void KRVResourceImportPaletteController::buttonAction(bool ok)
{
    if (m_window && m_window->isVisible())
        m_window->done(ok ? 1 : -1);
}

KRVResourceImportPaletteController::ModalRunner
KRVResourceImportPaletteController::setModalRunner(ModalRunner runner)
{
    return std::exchange(importListModalRunner(), std::move(runner));
}

void KRVResourceImportPaletteController::runImport(KRVArrayController& destination, QWidget* parent)
{
    const KRVImporter importer;
    const QString path = importer.runOpenPanel(
        {QStringLiteral("vexo"), QStringLiteral("VEXO"), QStringLiteral("vebu")}, parent);
    if (path.isEmpty())
        return;
    QString error;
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
    if (m_kind == Kind::Hatches)
        setContentObject(other->hatchManager());
    else
        setContentObject(other->styleManager());
    const int code = runModal();
    if (m_window)
        m_window->hide();
    if (code == 1) {
        const KRVArrayController::Objects arranged = m_itemsController.arrangedObjects();
        KRVArrayController::Objects chosen;
        for (std::size_t row : selectionIndexes())
            if (row < arranged.size())
                chosen.push_back(arranged[row]);
        for (const pf::ObjectPointer& entry : chosen)
            importEntry(entry, destination);
    }
    setContentObject(nullptr);
}

void KRVResourceImportPaletteController::importEntry(const pf::ObjectPointer& entry,
                                                     KRVArrayController& destination)
{
    const std::shared_ptr<KRVGeneralManager> target = destination.general();
    if (!target || !entry)
        return;
    const QString name = importedEntryName(entry);
    pf::ObjectPointer existing;
    if (m_kind == Kind::Hatches) {
        if (const auto hatches = target->hatchManager())
            existing = hatches->hatchItemFromName(name);
    } else if (const auto styles = target->styleManager()) {
        existing = styles->dimensionWithStyleFromName(name);
    }
    if (existing) {
        QString text = pf::StringTable::localizedString(
            QStringLiteral("this name %@ is already contained \n do you change these items"),
            importAlertTable);
        text.replace(QStringLiteral("%@"), name);
        if (KRVArrayController::alertConfirm(text) != 1)
            return;
    }

    pf::ObjectPointer copy;
    if (const auto hatch = std::dynamic_pointer_cast<KRVHatchItem>(entry)) {
        copy = hatch->copyWithGeneral(target);
    } else if (const auto style = std::dynamic_pointer_cast<KRVDimension>(entry)) {
        QString error;
        copy = style->copyWithGeneral(target, error);
        if (!copy)
            qWarning("The style \"%s\" cannot be imported: %s", qPrintable(name),
                     qPrintable(error));
    }
    if (!copy)
        return;
    if (existing) {
        // Shapes name their hatch in the stored drawing: every user of the replaced hatch
        // takes the copy, so what they show is what they reopen with.
        if (const auto old = std::dynamic_pointer_cast<KRVHatchItem>(existing))
            destination.replaceHatchItemOfShapes(old,
                                                 std::dynamic_pointer_cast<KRVHatchItem>(copy));
        destination.removeObject(existing);
    }
    destination.addObject(copy);
}
