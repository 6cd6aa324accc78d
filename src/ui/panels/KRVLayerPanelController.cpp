#include "ui/panels/KRVLayerPanelController.h"

KRVLayerPanelController& KRVLayerPanelController::sharedLayerPanelController()
{
    static KRVLayerPanelController controller;
    return controller;
}

KRVLayerPanelController::KRVLayerPanelController()
    : KRVPanelController(QStringLiteral("Layers"), QStringLiteral("KRVLayerPanel"))
{
}
