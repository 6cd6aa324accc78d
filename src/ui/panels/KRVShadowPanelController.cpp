#include "ui/panels/KRVShadowPanelController.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"

#include <QAction>

KRVShadowPanelController& KRVShadowPanelController::sharedShadowPanelController()
{
    static KRVShadowPanelController controller;
    return controller;
}

KRVShadowPanelController::KRVShadowPanelController()
    : KRVPanelController(QStringLiteral("Shadow"), QStringLiteral("KRVShadowPanel"))
{
}

bool KRVShadowPanelController::windowShouldClose()
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (QAction* item = delegate.mainMenuManager().menuItemFromRepresentedObject(
            QStringLiteral("showShadowPanel")))
        item->setChecked(false);
    delegate.panelManager().setIsShowShadowPanel(true);
    return true;
}
