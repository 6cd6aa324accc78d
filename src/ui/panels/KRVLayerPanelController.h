#pragma once

#include "ui/panels/KRVPanelController.h"

// The floating layer panel: the layers of the main window's document.
class KRVLayerPanelController : public KRVPanelController {
public:
    static KRVLayerPanelController& sharedLayerPanelController();
    KRVLayerPanelController();
};
