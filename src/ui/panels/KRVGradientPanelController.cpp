#include "ui/panels/KRVGradientPanelController.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/core/KRVPanelManager.h"
#include "resources/KRVGradientManager.h"

#include <QAction>

KRVGradientPanelController& KRVGradientPanelController::sharedGradientPanelController()
{
    static KRVGradientPanelController controller;
    return controller;
}

KRVGradientPanelController::KRVGradientPanelController()
    : KRVPanelController(QStringLiteral("Gradients"), QStringLiteral("KRVGradientPanel"))
{
}

bool KRVGradientPanelController::windowShouldClose()
{
    setContentObject(nullptr);
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (QAction* item = delegate.mainMenuManager().menuItemFromRepresentedObject(
            QStringLiteral("showGradientPanel")))
        item->setChecked(false);
    delegate.panelManager().setIsShowGradientPanel(true);
    return true;
}

void KRVGradientPanelController::addGradient(const std::shared_ptr<KRVGradient>& gradient)
{
    KRVGradientManager* manager = m_contentObject;
    if (!manager)
        manager = &KRVAppDelegate::sharedAppDelegate().gradientManager();
    manager->addGradient(gradient);
}
