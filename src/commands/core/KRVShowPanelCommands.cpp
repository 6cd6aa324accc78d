/*
 * Runs the commands that open and close panels. The floating-panel commands share one toggle in
 * KRVShowLayerPanelCommand: it asks the subclass for its controller and its flag in the panel
 * manager, shows or closes the window, and stores the opposite flag. Hooks around that step let
 * the gradient and shadow commands keep their menu items in step, and the gradient command also
 * attaches and detaches its content. The preferences command instead runs a modal panel and acts
 * on its result code, and the toolbar command goes through the view's window controller.
 */
#include "commands/core/KRVShowPanelCommands.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"
#include "commands/core/KRVToolPanelController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVGradientPanelController.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVShadowPanelController.h"
#include "ui/panels/KRVUserDefaultsPanelController.h"
#include "view/KRVDocumentToolbar.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QAction>

namespace {

void showPanelCommandCheckItem(const char* commandName, bool on)
{
    // The menu may have no item for the command; then there is nothing to check.
    if (QAction* item =
            KRVAppDelegate::sharedAppDelegate().mainMenuManager().menuItemFromRepresentedObject(
                QLatin1String(commandName)))
        item->setChecked(on);
}

} // namespace

void KRVShowLayerPanelCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                    KRVDrawingView* view)
{
    KRVPanelController& controller = panelController();
    KRVPanelManager& manager = KRVAppDelegate::sharedAppDelegate().panelManager();
    // Read once, before anything is shown or closed: true means this run opens the panel. A run
    // that finds true shows the window and stores false, so the next run closes it and stores
    // true.
    const bool show = panelFlag(manager);
    if (show) {
        controller.showWindow();
        didShowPanel(view);
    } else {
        // This hook runs before the window is closed, so a subclass can detach content from the
        // panel first.
        willHidePanel();
        controller.close();
        didHidePanel();
    }
    // Inverts the value read at the start, overriding whatever showing or closing may have written
    // to the flag.
    setPanelFlag(manager, !show);
}

KRVPanelController& KRVShowLayerPanelCommand::panelController()
{
    return KRVLayerPanelController::sharedLayerPanelController();
}

bool KRVShowLayerPanelCommand::panelFlag(const KRVPanelManager& manager) const
{
    return manager.isShowLayerPanel();
}

void KRVShowLayerPanelCommand::setPanelFlag(KRVPanelManager& manager, bool on) const
{
    manager.setIsShowLayerPanel(on);
}

KRVPanelController& KRVShowInspectorPanelCommand::panelController()
{
    return KRVInspectorPanelController::sharedInspectorPanelController();
}

bool KRVShowInspectorPanelCommand::panelFlag(const KRVPanelManager& manager) const
{
    return manager.isShowInspectorPanel();
}

void KRVShowInspectorPanelCommand::setPanelFlag(KRVPanelManager& manager, bool on) const
{
    manager.setIsShowInspectorPanel(on);
}

KRVPanelController& KRVShowToolPanelCommand::panelController()
{
    return KRVToolPanelController::sharedToolPanelController();
}

bool KRVShowToolPanelCommand::panelFlag(const KRVPanelManager& manager) const
{
    return manager.isShowToolPanel();
}

void KRVShowToolPanelCommand::setPanelFlag(KRVPanelManager& manager, bool on) const
{
    manager.setIsShowToolPanel(on);
}

KRVPanelController& KRVShowGradientPanelCommand::panelController()
{
    return KRVGradientPanelController::sharedGradientPanelController();
}

bool KRVShowGradientPanelCommand::panelFlag(const KRVPanelManager& manager) const
{
    return manager.isShowGradientPanel();
}

void KRVShowGradientPanelCommand::setPanelFlag(KRVPanelManager& manager, bool on) const
{
    manager.setIsShowGradientPanel(on);
}

void KRVShowGradientPanelCommand::didShowPanel(KRVDrawingView* view)
{
    // The content is set before the notification is posted, so the panel already has its gradients
    // when the selection is announced.
    KRVGradientPanelController::sharedGradientPanelController().setContentObject(
        &KRVAppDelegate::sharedAppDelegate().gradientManager());
    // Without a view the notification carries a null object.
    pf::NotificationCenter::defaultCenter().post(
        QStringLiteral("selectedShapesDidChange"),
        pf::ObjectId(view ? view->selectManager() : nullptr));
    showPanelCommandCheckItem("showGradientPanel", true);
}

void KRVShowGradientPanelCommand::willHidePanel()
{
    // Detaches the gradient manager that didShowPanel attached; the next showing sets it again.
    KRVGradientPanelController::sharedGradientPanelController().setContentObject(nullptr);
}

void KRVShowGradientPanelCommand::didHidePanel()
{
    showPanelCommandCheckItem("showGradientPanel", false);
}

KRVPanelController& KRVShowShadowPanelCommand::panelController()
{
    return KRVShadowPanelController::sharedShadowPanelController();
}

bool KRVShowShadowPanelCommand::panelFlag(const KRVPanelManager& manager) const
{
    return manager.isShowShadowPanel();
}

void KRVShowShadowPanelCommand::setPanelFlag(KRVPanelManager& manager, bool on) const
{
    manager.setIsShowShadowPanel(on);
}

void KRVShowShadowPanelCommand::didShowPanel(KRVDrawingView*)
{
    showPanelCommandCheckItem("showShadowPanel", true);
}

void KRVShowShadowPanelCommand::didHidePanel()
{
    showPanelCommandCheckItem("showShadowPanel", false);
}

void KRVShowUserDefaultsPanelCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                           KRVDrawingView*)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    auto& panel = KRVUserDefaultsPanelController::sharedUserDefaultsPanelController();
    panel.setEditDictionary(pf::UserDefaults::standardUserDefaults().dictionaryRepresentation());
    // Code 0 asks for the original settings and 1 accepts the edited ones; with any other code the
    // defaults and the cache are left alone here.
    const int code = panel.runModal();
    if (code == 0)
        delegate.removeObjectForAllKeys();
    if (code == 0 || code == 1) {
        // The cache is cleared before the notifications, so that observers which read the defaults
        // through the application delegate do not get the old cached values.
        delegate.clearCacheUserDefaultValues();
        auto& center = pf::NotificationCenter::defaultCenter();
        center.post(QStringLiteral("requestRefreshView"), pf::ObjectId(this));
        center.post(QStringLiteral("userDefaultsDidChange"), pf::ObjectId(this));
    }
    // Reached with every result code, so the panel does not keep the edited settings after it
    // closes.
    panel.setEditDictionary(std::nullopt);
}

void KRVShowToolBarCustomizationPaletteCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    // Each step may give null, for the view, its window controller or the toolbar, and the chain
    // then ends without opening anything.
    KRVDrawWindowController* window = view ? view->windowController() : nullptr;
    if (KRVDocumentToolbar* toolbar = window ? window->documentToolbar() : nullptr)
        toolbar->showToolBarCustomizationPalette();
}
