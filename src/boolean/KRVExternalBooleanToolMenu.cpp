/*
 * Builds the submenu beside the boolean commands' own menu items and leaves what can change to the
 * moment of use. Enabled states are worked out when a menu is about to open, and a click looks up
 * the command and the current view afresh.
 */
#include "boolean/KRVExternalBooleanToolMenu.h"

#include "app/KRVAppDelegate.h"
#include "boolean/KRVGLCommand.h"
#include "boolean/KRVGLOperationController.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVMainMenuManager.h"
#include "platform/StringTable.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

#include <QAction>
#include <QMenu>

namespace {

struct ExternalToolItem {
    // One name serves three lookups: the existing menu item, the localized title and the command
    // itself.
    const char* commandName;
    // Goes to the tool with "_0" appended: "add" is sent as "add_0".
    const char* operation;
};

// The operation each boolean command asks of its engines.
constexpr ExternalToolItem externalToolItems[] = {
    {"addGLOperation", "add"},       {"subtractOperation", "sub"},
    {"intersectOperation", "int"},   {"subtractWithRemainOperation", "sub"},
    {"exclusiveOrOperation", "exc"}, {"cutAndDivideOperation", "div"},
};

const QString externalToolMenuTable = QStringLiteral("LocalizableMenuName");

} // namespace

void KRVAddExternalBooleanToolMenu(KRVAppDelegate& delegate)
{
    KRVMainMenuManager& menus = delegate.mainMenuManager();
    QAction* last = nullptr;
    for (const ExternalToolItem& item : externalToolItems) {
        // Commands without a menu item are skipped; the last one found in table order wins,
        // whatever its place in the menu.
        if (QAction* found = menus.menuItemFromRepresentedObject(QLatin1String(item.commandName)))
            last = found;
    }
    QMenu* parent = nullptr;
    if (last) {
        for (QObject* widget : last->associatedObjects()) {
            if ((parent = qobject_cast<QMenu*>(widget)))
                break;
        }
    }
    if (!parent)
        return;

    const QList<QAction*> actions = parent->actions();
    const qsizetype at = actions.indexOf(last);
    // When nothing follows the last command, before stays null and insertMenu appends.
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    auto* submenu = new QMenu(pf::StringTable::localizedString(
                                  QStringLiteral("External Boolean Tool"), externalToolMenuTable),
                              parent);
    submenu->setObjectName(QStringLiteral("externalBooleanTool"));
    parent->insertMenu(before, submenu);

    for (const ExternalToolItem& item : externalToolItems) {
        const QString name = QLatin1String(item.commandName);
        const QString operation = QLatin1String(item.operation);
        QAction* action =
            submenu->addAction(pf::StringTable::localizedString(name, externalToolMenuTable));
        action->setObjectName(name);
        // The delegate is held by reference, so it must outlive the submenu.
        QObject::connect(action, &QAction::triggered, submenu, [&delegate, name, operation] {
            const auto command = std::dynamic_pointer_cast<KRVGLCommand>(
                delegate.commandManager().commandFromName(name));
            if (command)
                command->glActionInternalCommandMethod(operation, KRVCurrentDocumentView());
        });
    }
    // With submenu as the context object, the connection ends when it is destroyed, and the
    // captured pointer is not used after that.
    QObject::connect(parent, &QMenu::aboutToShow, submenu, [submenu] {
        submenu->menuAction()->setEnabled(!KRVGLOperationController::externalTool().isEmpty());
    });
    QObject::connect(submenu, &QMenu::aboutToShow, submenu, [submenu] {
        KRVDrawingView* view = KRVCurrentDocumentView();
        const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
        // A missing view or selection manager counts as not two areas, which disables the items.
        const bool twoAreas = selection && KRVSelectionIsTwoAreas(*selection);
        for (QAction* action : submenu->actions())
            action->setEnabled(twoAreas);
    });
}
