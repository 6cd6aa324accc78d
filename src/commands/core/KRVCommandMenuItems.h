#pragma once

#include "platform/ApplicationOwned.h"

#include <QMetaType>
#include <QString>

#include <functional>
#include <vector>

class KRVCommandManager;
class KRVDrawWindowController;
class KRVDrawingView;
class KRVSelectManager;
class KRVShape;
class QAction;
class QMenu;
class QObject;

// What the main menu and the context menus share: items that stand for a tool, and the tests
// of the selection their items are enabled by.

// Menus are widgets: without a widget application (a tool that only reads files) none are
// made.
bool KRVCanMakeMenus();

// An item's tag, which menus are enabled by (0 until set).
long KRVMenuItemTag(const QAction* item);
void KRVSetMenuItemTag(QAction* item, long tag);

// An item standing for the tool of that name: titled with the name's translation in
// "LocalizableCommandName", no key equivalent, the tool's tag (0 for a name the registry
// lacks) and the name as its data, which choosing the item switches to.
QAction* KRVMakeCommandMenuItem(const QString& commandName, const KRVCommandManager* commands,
                                QObject* parent);
// An item of a tool's own context menu: titled with the key's translation in
// "LocalizableCommandName" (no title for a key the table lacks), the key as its object name,
// no key equivalent; choosing it runs the action.
QAction* KRVAddToolContextMenuItem(QMenu& menu, const QString& key, std::function<void()> action);
// The context menu "moveByMouseMenu" of the tools that draw from a start to an end: its two
// items end the figure with the end on the start's x ("reflectOnlyVirticalValue") or on its
// y ("reflectOnlyHorizontalValue"). None without a widget application.
QMenu* KRVMakeAxisOnlyMenu(std::function<void()> verticalOnly,
                           std::function<void()> horizontalOnly);
// The context menu of the tools that fix points one click at a time, "createPolygonMenu":
// "remove just before point", a separator and "finish", in the context menus' font.
QMenu* KRVMakePointByPointContextMenu(std::function<void()> removeJustBeforePoint,
                                      std::function<void()> finish);
// What an item of an edited shape's element menu does to the view's editing shape.
using KRVShapeMenuAction = std::function<void(KRVShape& shape, KRVDrawingView* view)>;
// The action that runs an operation of the class on an edited shape of that class.
template <class Shape, void (Shape::*operation)(KRVDrawingView*)>
void KRVShapeMenuOperation(KRVShape& shape, KRVDrawingView* view)
{
    if (auto* edited = dynamic_cast<Shape*>(&shape))
        (edited->*operation)(view);
}
// One entry of such a menu: the key of its title in "LocalizableCommandName" (none for a
// separator), the tag the context-menu manager enables it by, and its action.
struct KRVShapeMenuEntry {
    const char* titleKey = nullptr;
    long tag = 0;
    KRVShapeMenuAction action;
};
// The element menu of an edited shape: while the element tool that moves by mouse runs, that
// tool's own; otherwise the one kept, built on the first request from the entries. Its items
// have no key equivalents and hand their actions to the application delegate
// (shapeContextMenuAction); the item's object name is its title key.
QMenu* KRVShapeContextMenu(pf::ApplicationOwned<QMenu>& kept, const QString& title,
                           const std::vector<KRVShapeMenuEntry>& entries, KRVDrawingView* view);
// The action of such an item; none for any other item.
KRVShapeMenuAction KRVShapeMenuActionOfItem(const QAction* item);
// The command name an item stands for; empty for an item that stands for none.
QString KRVCommandNameOfMenuItem(const QAction* item);
// The font of context menus: the font named by the translation of "KRVContextMenuItemFont" at
// 14 points; the menu keeps its own when no such font is installed.
void KRVSetContextMenuFont(QMenu& menu);

// The window of the application's current document, which the main menu's items act on; none
// without one.
KRVDrawWindowController* KRVCurrentDocumentWindowController();
// The view the user works in: the current view of that window; none without one.
KRVDrawingView* KRVCurrentDocumentView();

// Exactly two shapes are selected and they are both areas.
bool KRVSelectionIsTwoAreas(const KRVSelectManager& selection);
// Exactly two shapes are selected and they are both polygons with open outlines, or both
// splines whose outline is not closed by a curve.
bool KRVSelectionIsTwoOpenPaths(const KRVSelectManager& selection);
// Exactly two shapes are selected and they are both polygons of a single segment.
bool KRVSelectionIsTwoSegments(const KRVSelectManager& selection);

Q_DECLARE_METATYPE(KRVShapeMenuAction)
