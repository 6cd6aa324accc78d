/*
 * Makes the items and context menus through which the user reaches the tools, and answers the
 * questions menus ask before enabling an item. An item carries its meaning in its data: a command
 * name if it stands for a tool, an action if it works on an edited shape, and two readers tell
 * these apart by the data's type. Titles are looked up in the string table by key. The lookups of
 * the current document pass a missing link on as null, and the selection tests look at the number
 * of selected shapes first and at their kind second.
 */
#include "commands/core/KRVCommandMenuItems.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/StringTable.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QMenu>

namespace {

constexpr double commandMenuContextFontSize = 14.0;
// The tag travels as a dynamic property of the action, so the getter and the setter below must
// share this key.
constexpr const char* commandMenuTagProperty = "tag";

// A null shape or one of another class makes the cast null and the answer false, so callers may
// hand in an unchecked pointer. The two helpers below work the same way.
bool commandMenuIsOpenPolygon(const KRVShape* shape)
{
    const auto* polygon = dynamic_cast<const KRVPolygon*>(shape);
    return polygon && !polygon->outLine()->isPathClosed();
}

bool commandMenuIsOpenSpline(const KRVShape* shape)
{
    const auto* spline = dynamic_cast<const KRVSpline*>(shape);
    return spline && !spline->outCurve()->isSmoothEnd();
}

bool commandMenuIsSegment(const KRVShape* shape)
{
    const auto* polygon = dynamic_cast<const KRVPolygon*>(shape);
    return polygon && polygon->isLine();
}

} // namespace

bool KRVCanMakeMenus()
{
    // The cast also gives null while no application object exists yet, so the answer is false
    // before start-up too.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

long KRVMenuItemTag(const QAction* item)
{
    // A property that was never set reads as an invalid QVariant, which converts to 0.
    return item ? long(item->property(commandMenuTagProperty).toLongLong()) : 0;
}

void KRVSetMenuItemTag(QAction* item, long tag)
{
    // Unlike the getter, this needs an item that is not null.
    item->setProperty(commandMenuTagProperty, qlonglong(tag));
}

QAction* KRVMakeCommandMenuItem(const QString& commandName, const KRVCommandManager* commands,
                                QObject* parent)
{
    auto* item = new QAction(
        pf::StringTable::localizedString(commandName, QStringLiteral("LocalizableCommandName")),
        parent);
    const auto command = commands ? commands->commandFromName(commandName) : nullptr;
    KRVSetMenuItemTag(item, command ? command->commandTag() : 0);
    // Stored as a QString because KRVCommandNameOfMenuItem accepts no other type.
    item->setData(commandName);
    return item;
}

QAction* KRVAddToolContextMenuItem(QMenu& menu, const QString& key, std::function<void()> action)
{
    QString title = pf::StringTable::localizedString(key, QStringLiteral("LocalizableCommandName"));
    // The table gives the key back for a key it lacks.
    if (title == key)
        title.clear();
    QAction* item = menu.addAction(title);
    item->setObjectName(key);
    // The menu is the connection's context object, so the action cannot run once the menu is
    // destroyed. Whatever the action captures must stay valid as long as the menu does.
    QObject::connect(item, &QAction::triggered, &menu, std::move(action));
    return item;
}

QMenu* KRVMakeAxisOnlyMenu(std::function<void()> verticalOnly, std::function<void()> horizontalOnly)
{
    if (!KRVCanMakeMenus())
        return nullptr;
    // The menu has no parent, so it belongs to whoever receives it.
    auto* menu = new QMenu(QStringLiteral("moveByMouseMenu"));
    KRVAddToolContextMenuItem(*menu, QStringLiteral("reflectOnlyVirticalValue"),
                              std::move(verticalOnly));
    KRVAddToolContextMenuItem(*menu, QStringLiteral("reflectOnlyHorizontalValue"),
                              std::move(horizontalOnly));
    return menu;
}

QMenu* KRVMakePointByPointContextMenu(std::function<void()> removeJustBeforePoint,
                                      std::function<void()> finish)
{
    auto* menu = new QMenu(QStringLiteral("createPolygonMenu"));
    KRVSetContextMenuFont(*menu);
    KRVAddToolContextMenuItem(*menu, QStringLiteral("remove just before point"),
                              std::move(removeJustBeforePoint));
    menu->addSeparator();
    KRVAddToolContextMenuItem(*menu, QStringLiteral("finish"), std::move(finish));
    return menu;
}

QMenu* KRVShapeContextMenu(pf::ApplicationOwned<QMenu>& kept, const QString& title,
                           const std::vector<KRVShapeMenuEntry>& entries, KRVDrawingView* view)
{
    // The running tool is looked up on each request, before the kept menu, so its own menu wins
    // even when one is already kept.
    const auto tool = KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
        QStringLiteral("editPolygonMoveElementByMouse"));
    if (tool && tool->actionDoing())
        return tool->commandContextMenu(view);
    // The title and the entries count only for the first build: once a menu is kept, later calls
    // get it back whatever they pass. Without a widget application nothing is kept and the answer
    // is null.
    if (kept || !KRVCanMakeMenus())
        return kept.get();
    auto* menu = new QMenu(title);
    KRVSetContextMenuFont(*menu);
    for (const KRVShapeMenuEntry& entry : entries) {
        if (!entry.titleKey) {
            menu->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(entry.titleKey);
        // A key without a translation shows up here as the title itself, whereas
        // KRVAddToolContextMenuItem clears it.
        QAction* item = menu->addAction(
            pf::StringTable::localizedString(key, QStringLiteral("LocalizableCommandName")));
        item->setObjectName(key);
        KRVSetMenuItemTag(item, entry.tag);
        item->setData(QVariant::fromValue(entry.action));
        // The handler captures the item but not this call's view, because the kept menu also
        // serves later requests, which may come with another view.
        QObject::connect(item, &QAction::triggered, menu, [item] {
            KRVAppDelegate::sharedAppDelegate().shapeContextMenuAction(item);
        });
    }
    kept.reset(menu);
    return menu;
}

// An item whose data is a command name, or that has no data, gives an empty function. Test the
// result before calling it, since calling an empty std::function throws.
KRVShapeMenuAction KRVShapeMenuActionOfItem(const QAction* item)
{
    return item && item->data().canConvert<KRVShapeMenuAction>()
               ? item->data().value<KRVShapeMenuAction>()
               : KRVShapeMenuAction();
}

QString KRVCommandNameOfMenuItem(const QAction* item)
{
    // The exact type is tested because toString would also turn other data into text: a number 5
    // would come back as the name "5".
    return item && item->data().typeId() == QMetaType::QString ? item->data().toString()
                                                               : QString();
}

void KRVSetContextMenuFont(QMenu& menu)
{
    const QString key = QStringLiteral("KRVContextMenuItemFont");
    const QString family = pf::StringTable::localizedString(key, QStringLiteral("Localizable"));
    // Qt would quietly substitute another font for an unknown family, so the family is checked
    // before the menu's font is touched.
    if (family.isEmpty() || family == key || !QFontDatabase::hasFamily(family))
        return;
    QFont font(family);
    font.setPointSizeF(commandMenuContextFontSize);
    menu.setFont(font);
}

KRVDrawWindowController* KRVCurrentDocumentWindowController()
{
    const auto document = KRVApplicationCurrentDocument();
    const auto general = document ? document->generalManager() : nullptr;
    return general ? general->drawWindowController() : nullptr;
}

KRVDrawingView* KRVCurrentDocumentView()
{
    const KRVDrawWindowController* window = KRVCurrentDocumentWindowController();
    return window ? window->currentView() : nullptr;
}

bool KRVSelectionIsTwoAreas(const KRVSelectManager& selection)
{
    if (selection.countOfSelectedShapes() != 2)
        return false;
    const auto first = selection.selectedFirstShape();
    const auto second = selection.selectedSecondShape();
    return first && second && first->isArea() && second->isArea();
}

bool KRVSelectionIsTwoOpenPaths(const KRVSelectManager& selection)
{
    // The count comes first, so a selection of three shapes is refused even if its first two would
    // fit.
    if (selection.countOfSelectedShapes() != 2)
        return false;
    const KRVShape* first = selection.selectedFirstShape().get();
    const KRVShape* second = selection.selectedSecondShape().get();
    // Both shapes must be of the same class: an open polygon together with an open spline answers
    // false.
    return (commandMenuIsOpenPolygon(first) && commandMenuIsOpenPolygon(second)) ||
           (commandMenuIsOpenSpline(first) && commandMenuIsOpenSpline(second));
}

bool KRVSelectionIsTwoSegments(const KRVSelectManager& selection)
{
    return selection.countOfSelectedShapes() == 2 &&
           commandMenuIsSegment(selection.selectedFirstShape().get()) &&
           commandMenuIsSegment(selection.selectedSecondShape().get());
}
