#include "ui/panels/KRVPartCreatePaletteController.h"

#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "ui/panels/KRVPartItemCell.h"
#include "ui/panels/KRVPartItemImportPaletteController.h"
#include "ui/panels/KRVPartItemOrder.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString alertTable = QStringLiteral("LocalizableAlertMessage");

QString alertText(const QString& key, const QString& name = QString())
{
    QString text = pf::StringTable::localizedString(key, alertTable);
    text.replace(QStringLiteral("%@"), name);
    return text;
}

// Items placing each other in a circle are refused on reading; the bound keeps a walk over
// one made in memory finite all the same.
bool placesPartItem(const KRVShape& shape, const KRVPartItem& item, int depth)
{
    if (depth > KRVPartItemManager::maximumReadingDepth)
        return false;
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        for (const std::shared_ptr<KRVShape>& child : group->children())
            if (child && placesPartItem(*child, item, depth + 1))
                return true;
        return false;
    }
    const auto* part = dynamic_cast<const KRVPart*>(&shape);
    if (!part || !part->partItem())
        return false;
    if (part->partItem().get() == &item)
        return true;
    for (const std::shared_ptr<KRVShape>& inner : part->partItem()->shapes())
        if (inner && placesPartItem(*inner, item, depth + 1))
            return true;
    return false;
}

} // namespace

KRVPartCreatePaletteController& KRVPartCreatePaletteController::sharedPartCreatePaletteController()
{
    static KRVPartCreatePaletteController controller;
    return controller;
}

KRVPartCreatePaletteController::KRVPartCreatePaletteController()
    : KRVModalPaletteController(QStringLiteral("KRVPartCreatePalette"))
{
    // Edits in the list mark the document changed.
    m_itemsController.setPaletteController(this);
    m_itemsController.setColumnKeys({QStringLiteral("partName")});
    setItemOrder(0);
}

KRVEditManager KRVPartCreatePaletteController::paletteEditManager() const
{
    return std::shared_ptr<KRVManager>(m_editManager);
}

void KRVPartCreatePaletteController::awakeFromNib(QDialog& window)
{
    m_table = new QTableView(&window);
    m_table->setObjectName(QStringLiteral("partItemList"));
    KRVPartItemCell::showPartItemsInTable(m_itemsController, *m_table);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_partImageView = KRVPartItemCell::makeSelectionPreview(m_itemsController, &window);
    m_orderControl = KRVMakePartItemOrderControl(&window, m_itemOrder,
                                                 [this](unsigned order) { setItemOrder(order); });
    const auto button = [&window](const char* name, const QString& title) {
        auto* made = new QPushButton(title, &window);
        made->setObjectName(QString::fromLatin1(name));
        made->setAutoDefault(false);
        return made;
    };
    m_deleteButton = button("delete", tr("Delete"));
    m_importButton = button("import", tr("Import…"));
    m_cancelButton = button("cancel", paletteText(QStringLiteral("Cancel")));
    m_OKButton = button("ok", paletteText(QStringLiteral("OK")));
    m_OKButton->setDefault(true);
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteAction(); });
    connect(m_importButton, &QPushButton::clicked, this, [this] { importAction(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonAction(false); });
    connect(m_OKButton, &QPushButton::clicked, this, [this] { buttonAction(true); });

    auto* column = new QVBoxLayout(&window);
    auto* row = new QHBoxLayout;
    row->addWidget(m_table, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_partImageView);
    side->addWidget(m_orderControl);
    side->addWidget(m_deleteButton);
    side->addWidget(m_importButton);
    side->addStretch(1);
    row->addLayout(side);
    column->addLayout(row, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_OKButton);
    column->addLayout(buttons);
}

void KRVPartCreatePaletteController::setContentObject(std::shared_ptr<KRVPartItemManager> manager)
{
    m_editManager = std::move(manager);
    if (!m_editManager) {
        m_itemsController.unbindContent();
        return;
    }
    m_itemsController.bindContentToEditManager();
    m_itemsController.setSelectionIndex(m_selectedIndex);
}

void KRVPartCreatePaletteController::setItemOrder(unsigned order)
{
    m_itemOrder = order;
    KRVSortPartItems(m_itemsController, order);
}

void KRVPartCreatePaletteController::buttonAction(bool ok)
{
    window();
    if (!isRunning())
        return;
    const std::optional<std::size_t> first = m_itemsController.selectionIndex();
    m_selectedIndex = first ? *first : 0;
    endRun(ok ? okCode : cancelCode);
}

bool KRVPartCreatePaletteController::isPartItemInUse(const KRVGeneralManager& general,
                                                     const KRVPartItem& item)
{
    const auto sections = general.sectionManager();
    if (!sections)
        return false;
    for (const auto& section : sections->items())
        for (const std::shared_ptr<KRVShape>& shape : section->shapes())
            if (shape && placesPartItem(*shape, item, 0))
                return true;
    return false;
}

void KRVPartCreatePaletteController::deleteAction()
{
    const auto item = m_itemsController.selectedObjectAs<KRVPartItem>();
    if (!item)
        return;
    pf::Alert question;
    question.messageText =
        alertText(QStringLiteral("Do you want to remove '%@' partItem ?"), item->partName());
    question.buttons = {paletteText(QStringLiteral("OK")), paletteText(QStringLiteral("CANCEL"))};
    if (question.runModal() != pf::Alert::FirstButtonReturn)
        return;
    const std::shared_ptr<KRVGeneralManager> owner = general();
    if (owner && isPartItemInUse(*owner, *item)) {
        pf::Alert refusal;
        refusal.messageText =
            alertText(QStringLiteral("This partItem %@ cann't be removed!"), item->partName());
        refusal.informativeText = alertText(QStringLiteral("Because it is used by some blocks."));
        refusal.buttons = {paletteText(QStringLiteral("OK"))};
        refusal.runModal();
        return;
    }
    m_itemsController.removeObject(item);
}

void KRVPartCreatePaletteController::importAction()
{
    if (!m_editManager)
        return;
    KRVPartItemImportPaletteController::sharedPartItemImportPaletteController().runImport(
        m_itemsController, &window());
    // Items that imported items place join the manager directly: the list reads it again,
    // keeping the entry chosen last.
    const KRVArrayController::Object chosen = m_itemsController.selectedObject();
    m_itemsController.bindContentToEditManager();
    m_itemsController.setSelectedObject(chosen);
}

QTableView& KRVPartCreatePaletteController::tableView()
{
    window();
    return *m_table;
}

QLabel& KRVPartCreatePaletteController::partImageView()
{
    window();
    return *m_partImageView;
}

QComboBox& KRVPartCreatePaletteController::orderControl()
{
    window();
    return *m_orderControl;
}

QPushButton& KRVPartCreatePaletteController::okButton()
{
    window();
    return *m_OKButton;
}

QPushButton& KRVPartCreatePaletteController::cancelButton()
{
    window();
    return *m_cancelButton;
}

QPushButton& KRVPartCreatePaletteController::deleteButton()
{
    window();
    return *m_deleteButton;
}

QPushButton& KRVPartCreatePaletteController::importButton()
{
    window();
    return *m_importButton;
}
