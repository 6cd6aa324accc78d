#include "ui/panels/KRVLineWidthItemEditNibController.h"

#include "platform/Alert.h"
#include "platform/Color.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVResourceUsers.h"
#include "ui/controls/KRVColorButton.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString lineWidthRefusal(const QString& key, const KRVLineWidthItem& item)
{
    return pf::StringTable::localizedString(key, QStringLiteral("LocalizableAlertMessage"))
        .replace(QStringLiteral("%@"), pf::formatFixed(item.lineWidth(), 2));
}

} // namespace

KRVLineWidthItemEditNibController::KRVLineWidthItemEditNibController()
    : KRVListEditSheetController(QStringLiteral("Line Widths"), KRVListContent::Copies)
{
    setFrameAutosaveName(QStringLiteral("KRVLineWidthItemEditPalette"));
    build();
}

KRVLineWidthItemEditNibController&
KRVLineWidthItemEditNibController::sharedLineWidthItemEditNibController()
{
    static KRVLineWidthItemEditNibController editor;
    return editor;
}

void KRVLineWidthItemEditNibController::build()
{
    KRVArrayController& items = itemsController();
    items.setColumnKeys({QStringLiteral("lineWidth")});
    m_table = new QTableView(&contentArea());
    m_table->setObjectName(QStringLiteral("lineWidthTable"));
    items.bindTableView(*m_table);
    m_colorWell = new KRVColorButton(&contentArea());
    m_colorWell->setObjectName(QStringLiteral("colorWell"));
    m_addButton =
        sheetButton(QStringLiteral("addLineWidthButton"), QObject::tr("&Add"), &contentArea());
    m_removeButton =
        sheetButton(QStringLiteral("removeLineWidthButton"), QObject::tr("Remove"), &contentArea());
    QObject::connect(m_addButton, &QPushButton::clicked, m_addButton,
                     [this] { itemsController().add(); });
    QObject::connect(m_removeButton, &QPushButton::clicked, m_removeButton,
                     [this] { itemsController().remove(); });
    // A new width is black and 1 mm wide until the user sets it; the codes are given on OK.
    items.setNewObjectMaker([this]() -> KRVArrayController::Object {
        if (long(itemsController().content().size()) >= KRVLineWidthManager::maximumItemCount) {
            pf::beep();
            return nullptr;
        }
        return std::make_shared<KRVLineWidthItem>();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    addRowDragging(*m_table, *buttons);
    auto* layout = new QVBoxLayout(&contentArea());
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_colorWell);

    QObject::connect(m_colorWell, &KRVColorButton::colorPicked, m_colorWell, [this] {
        if (m_colorWell->selectedColor())
            itemsController().setValueForKeyPath(QVariant::fromValue(*m_colorWell->selectedColor()),
                                                 QStringLiteral("selection.referColor"));
    });
    items.addObserverForKeyPath(this, QStringLiteral("selection.referColor"),
                                [this](const QString&) { showSelection(); });
}

void KRVLineWidthItemEditNibController::showSelection()
{
    if (!m_colorWell)
        return;
    const auto selected = itemsController().selectedObjectAs<KRVLineWidthItem>();
    m_colorWell->setSelectedColor(selected ? std::optional<pf::Color>(selected->referColor())
                                           : std::nullopt);
    m_colorWell->setEnabled(bool(selected));
}

QPushButton& KRVLineWidthItemEditNibController::addButton()
{
    return *m_addButton;
}

QPushButton& KRVLineWidthItemEditNibController::removeButton()
{
    return *m_removeButton;
}

QTableView& KRVLineWidthItemEditNibController::tableView()
{
    return *m_table;
}

KRVColorButton& KRVLineWidthItemEditNibController::colorWell()
{
    return *m_colorWell;
}

void KRVLineWidthItemEditNibController::writeBack(KRVLineWidthItem& item,
                                                  const KRVLineWidthItem& copy)
{
    item.setReferColor(copy.referColor());
    item.setLineWidth(copy.lineWidth());
}

QString KRVLineWidthItemEditNibController::refusalToRemove(const KRVLineWidthItem& item)
{
    if (item.lineWidthCode() < KRVLineWidthManager::firstUserLineWidthCode)
        return lineWidthRefusal(
            QStringLiteral("The line width %@ mm is one of the standard widths and stays."), item);
    const std::shared_ptr<KRVLineWidthManager>& manager = editManager();
    const std::shared_ptr<KRVGeneralManager> general = manager ? manager->general() : nullptr;
    if (general && KRVIsLineWidthItemUsed(*general, &item))
        return lineWidthRefusal(
            QStringLiteral("The line width %@ mm is in use and cannot be removed."), item);
    return QString();
}

bool KRVLineWidthItemEditNibController::isFixedInPlace(const pf::ObjectPointer& entry) const
{
    const std::shared_ptr<KRVLineWidthItem> item = originalOf(entry);
    return item && item->lineWidthCode() < KRVLineWidthManager::firstUserLineWidthCode;
}

void KRVLineWidthItemEditNibController::applyListOrder(KRVLineWidthManager& manager,
                                                       const Items& listed)
{
    moveItemsIntoOrder(
        listed, [&](const auto* item) { return manager.indexOfLineWidthItem(item); },
        [&](long from, long to) { manager.moveLineWidthItemAtIndex(from, to); });
    manager.setCodesFromPositions();
}

void KRVLineWidthItemEditNibController::applyListChanges(KRVLineWidthManager& manager,
                                                         const Items& removed, const Items& added)
{
    for (const auto& item : removed)
        manager.removeLineWidthItemAtIndex(manager.indexOfLineWidthItem(item.get()));
    for (const auto& item : added) {
        item->setManager(editManager());
        manager.addLineWidthItem(item);
    }
    manager.setCodesFromPositions();
}
