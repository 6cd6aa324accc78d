/*
 * Builds the context menus from a list, picks the one a click should open, and decides which of
 * its items can be chosen. Building stores each menu under its name, which is also its title; a
 * click turns the state of the view into such a name, or takes a menu from the edited shape or the
 * running tool instead. Just before a general or element menu shows, its items are judged one by
 * one: the title picks a rule, and the rule reads the item's tag and the selected or edited
 * shapes.
 */
#include "commands/core/KRVContextMenuManager.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/Bundle.h"
#include "platform/EventPump.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "view/KRVSelectManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(contextMenuLog, "tralm.commands.contextmenus")

const QString contextMenuSeparator = QStringLiteral("separator");
const QString polygonContextMenuTitle = QStringLiteral("polygonContextMenu");
const QString splineContextMenuTitle = QStringLiteral("splineContextMenu");

// While a selection gesture's rubber-band rect still blinks, only the tools that act on it
// may be chosen.
bool contextMenuTimerRule(long tag)
{
    return tag >= 203 && tag <= 205;
}

bool contextMenuAnyIndexSelected(const std::shared_ptr<KRVOutline>& outline)
{
    return outline && outline->selectedIndexes().count() > 0;
}

// Tags 4 and 8 have their own tests; of the rest, 5 and above are always enabled, and those below
// 5 need a selected index on the outer outline or on a hole. With nothing selected, tag 6 is
// enabled and tag 3 is not.
bool contextMenuPolygonRule(long tag, const KRVPolygon& polygon)
{
    const auto& outline = polygon.outLine();
    switch (tag) {
    case 8: // close
        return !outline->isPathClosed();
    case 4: // divide: a polygon with holes is not divided
        return contextMenuAnyIndexSelected(outline) && !polygon.hasInside();
    default: {
        bool selected = contextMenuAnyIndexSelected(outline);
        if (!selected && polygon.insideLines())
            selected = std::any_of(polygon.insideLines()->begin(), polygon.insideLines()->end(),
                                   contextMenuAnyIndexSelected);
        return selected || tag >= 5;
    }
    }
}

// Tag 7 needs an index selected on the outer curve and no inner curves, tag 12 an outer curve
// without a smooth end, and the other tags from 8 up are always enabled. Tag 3 passes as soon as
// one curve, outer or inner, has a selected index.
bool contextMenuSplineRule(long tag, const KRVSpline& spline)
{
    const auto outline = spline.outCurve();
    switch (tag) {
    case 7: // divide
        return contextMenuAnyIndexSelected(outline) && !spline.hasInside();
    case 12: // close
        return !outline->isSmoothEnd();
    default:
        if (tag >= 8)
            return true;
        return contextMenuAnyIndexSelected(outline) ||
               std::any_of(spline.insideCurves().begin(), spline.insideCurves().end(),
                           contextMenuAnyIndexSelected);
    }
}

bool contextMenuEditRule(long tag, const KRVSelectManager* selection)
{
    // Only these two tags depend on the selection. Without a select manager both are disabled,
    // while the other items stay enabled.
    switch (tag) {
    case 314:
        return selection && KRVSelectionIsTwoOpenPaths(*selection);
    case 404:
        return selection && KRVSelectionIsTwoSegments(*selection);
    default:
        return true;
    }
}

bool contextMenuSingleSelectionRule(long tag, const KRVSelectManager* selection)
{
    const auto shape = selection ? selection->selectedFirstShape() : nullptr;
    // With nothing selected the pointer is null, and dynamic_cast of a null pointer gives null, so
    // the four tags below come out disabled with no separate check.
    const KRVShape* s = shape.get();
    const auto* polygon = dynamic_cast<const KRVPolygon*>(s);
    const bool rectangle = dynamic_cast<const KRVRectangle*>(s) != nullptr;
    const bool arc = dynamic_cast<const KRVArc*>(s) != nullptr;
    switch (tag) {
    case 402:
        return dynamic_cast<const KRVGroup*>(s) != nullptr;
    // Tags 59 and 214 split the polygons between them: one that is a line fails 59 and passes 214,
    // any other passes 59 and fails 214. A rectangle passes both, an arc only 214, and 101 takes
    // all three kinds.
    case 59:
        return rectangle || (polygon && !polygon->isLine());
    case 214:
        return rectangle || arc || (polygon && polygon->isLine());
    case 101:
        return rectangle || polygon || arc;
    default:
        return true;
    }
}

} // namespace

KRVContextMenuManager::KRVContextMenuManager() = default;

KRVContextMenuManager::~KRVContextMenuManager() {}

bool KRVContextMenuManager::setUpContextMenuFromPlistName(const QString& name)
{
    QString error;
    const QVariant list = pf::Bundle::propertyList(name, error);
    if (!error.isEmpty() || list.typeId() != QMetaType::QVariantList) {
        qCWarning(contextMenuLog) << "the context menu list" << name << "is no array:" << error;
        return false;
    }
    setUpContextMenuFromArray(list.toList());
    // True says that the list was an array; entries may have been skipped, and no menu is built
    // while KRVCanMakeMenus() is false.
    return true;
}

void KRVContextMenuManager::setUpContextMenuFromArray(const QVariantList& menus)
{
    if (!KRVCanMakeMenus())
        return;
    for (const QVariant& value : menus) {
        const QVariantMap entry = value.toMap();
        const QVariant name = entry.value(QStringLiteral("menuName"));
        if (name.typeId() != QMetaType::QString || name.toString().isEmpty()) {
            qCWarning(contextMenuLog) << "skipping a context menu without a name";
            continue;
        }
        pf::ApplicationOwned<QMenu> menu(new QMenu(name.toString()));
        KRVSetContextMenuFont(*menu);
        for (const QVariant& item : entry.value(QStringLiteral("menuItemList")).toList()) {
            if (item.typeId() != QMetaType::QString)
                continue;
            const QString commandName = item.toString();
            if (commandName == contextMenuSeparator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = KRVMakeCommandMenuItem(commandName, m_commandManager, menu.get());
            QObject::connect(action, &QAction::triggered, menu.get(),
                             [this, action] { contextMenuAction(action); });
            menu->addAction(action);
        }
        QMenu* const shown = menu.get();
        // Checked at each showing, because the selection can change between clicks. The lambda
        // takes the plain pointer since the owner is moved into the map right after.
        QObject::connect(shown, &QMenu::aboutToShow, shown,
                         [this, shown] { validateMenu(*shown); });
        m_contextMenuDic[name.toString()] = std::move(menu);
    }
}

QMenu* KRVContextMenuManager::contextMenuNamed(const QString& name) const
{
    const auto found = m_contextMenuDic.find(name);
    return found == m_contextMenuDic.end() ? nullptr : found->second.get();
}

QMenu* KRVContextMenuManager::contextMenuWithEvent(const pf::Event& event, KRVDrawingView* view)
{
    m_currentView = view;
    if (view) {
        // The edited shape has the last word: if it offers no menu, null is returned rather than a
        // general menu. Its menu is validated here because this class connects aboutToShow only
        // for the menus it builds from the list.
        if (const auto editing = view->editingShape()) {
            QMenu* menu = editing->contextMenu(view);
            if (menu)
                validateMenu(*menu);
            return menu;
        }
    }
    const auto running = m_commandManager ? m_commandManager->currentCommand() : nullptr;
    if (running && (running->actionDoing() || running->offersMenuBeforeItRuns()))
        return runningToolMenu(running->commandContextMenu(view));
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    QString name;
    // Without a view there is no selection, so a create menu is chosen. "edit" covers what the two
    // narrower cases leave, such as three selected shapes.
    if (selection && selection->isSelectedShapes()) {
        if (selection->isOnlyOneSelectedShapes())
            name = QStringLiteral("edit_selected_1");
        else if (KRVSelectionIsTwoAreas(*selection))
            name = QStringLiteral("edit_selected_2_area");
        else
            name = QStringLiteral("edit");
    } else {
        name = event.isShiftDown() ? QStringLiteral("create_shift") : QStringLiteral("create");
    }
    return contextMenuNamed(name);
}

QMenu* KRVContextMenuManager::runningToolMenu(QMenu* toolMenu)
{
    const bool tracking = pf::EventPump::shared().isTracking() && KRVCanMakeMenus();
    // Made at the first click during tracking and kept, so later clicks reuse the same two
    // actions. Both belong to this menu, but only Cancel is added to it; the separator is there
    // for lending.
    if (tracking && !m_trackingMenu) {
        m_trackingMenu.reset(new QMenu);
        KRVSetContextMenuFont(*m_trackingMenu);
        m_trackingSeparator = new QAction(m_trackingMenu.get());
        m_trackingSeparator->setSeparator(true);
        m_cancelTrackingItem = new QAction(QStringLiteral("Cancel"), m_trackingMenu.get());
        m_cancelTrackingItem->setObjectName(QStringLiteral("cancelTracking"));
        QObject::connect(m_cancelTrackingItem, &QAction::triggered, m_trackingMenu.get(),
                         [] { pf::EventPump::shared().cancelTracking(); });
        m_trackingMenu->addAction(m_cancelTrackingItem);
    }
    if (!tracking)
        return toolMenu;
    if (!toolMenu)
        return m_trackingMenu.get();
    // Lent to the tool's own menu while it shows, so that the menu stays the tool's.
    toolMenu->addAction(m_trackingSeparator);
    toolMenu->addAction(m_cancelTrackingItem);
    const QPointer<QMenu> lentTo = toolMenu;
    // Single-shot, since each click while tracking connects anew. Removing an action from a menu
    // does not delete it, so both can be lent again; m_trackingMenu as context ends the connection
    // if the owner of the actions goes first.
    QObject::connect(
        toolMenu, &QMenu::aboutToHide, m_trackingMenu.get(),
        [this, lentTo] {
            if (!lentTo)
                return;
            lentTo->removeAction(m_trackingSeparator);
            lentTo->removeAction(m_cancelTrackingItem);
        },
        Qt::SingleShotConnection);
    return toolMenu;
}

void KRVContextMenuManager::contextMenuAction(const QAction* item)
{
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandFromContextMenu(item);
}

void KRVContextMenuManager::actionCurrentCommandFromCommandContextMenuAtView(KRVDrawingView* view)
{
    if (m_commandManager)
        m_commandManager->actionCurrentCommandFromContextMenuWithEvent(nullptr, view);
}

bool KRVContextMenuManager::validateMenuItem(const QAction* item) const
{
    return validateMenuItem(item, KRVCurrentDocumentView());
}

bool KRVContextMenuManager::validateMenuItem(const QAction* item, KRVDrawingView* view) const
{
    if (!view || !item)
        return true;
    const long tag = KRVMenuItemTag(item);
    // The title of the parent menu selects the rule. An item whose parent is no menu gets an empty
    // title, and then only the timer rule can disable it.
    const auto* menu = qobject_cast<const QMenu*>(item->parent());
    const QString title = menu ? menu->title() : QString();
    // Element menus are settled before the timer test, so a blinking rect does not narrow them. An
    // edited shape of another type leaves the item enabled.
    if (title == polygonContextMenuTitle || title == splineContextMenuTitle) {
        const auto editing = view->editingShape();
        if (title == polygonContextMenuTitle) {
            const auto* polygon = dynamic_cast<const KRVPolygon*>(editing.get());
            return !polygon || contextMenuPolygonRule(tag, *polygon);
        }
        const auto* spline = dynamic_cast<const KRVSpline*>(editing.get());
        return !spline || contextMenuSplineRule(tag, *spline);
    }
    // Comes before the rules by title: while the timer runs, tag 314 in "edit" is disabled even
    // with two open paths selected.
    if (view->isTimerDoing())
        return contextMenuTimerRule(tag);
    if (title == QStringLiteral("edit"))
        return contextMenuEditRule(tag, view->selectManager());
    if (title == QStringLiteral("edit_selected_1"))
        return contextMenuSingleSelectionRule(tag, view->selectManager());
    return true;
}

void KRVContextMenuManager::validateMenu(QMenu& menu) const
{
    KRVDrawingView* const view = KRVCurrentDocumentView();
    for (QAction* item : menu.actions())
        if (!item->isSeparator())
            item->setEnabled(validateMenuItem(item, view));
}
