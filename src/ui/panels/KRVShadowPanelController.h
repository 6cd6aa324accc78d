#pragma once

#include "ui/panels/KRVPanelController.h"

// The floating shadow panel. Its close control clears the main menu item's check mark and
// marks the panel hidden in the panel manager.
class KRVShadowPanelController : public KRVPanelController {
public:
    static KRVShadowPanelController& sharedShadowPanelController();
    KRVShadowPanelController();

    bool windowShouldClose() override;
};
