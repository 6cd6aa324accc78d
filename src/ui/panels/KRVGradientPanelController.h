#pragma once

#include "ui/panels/KRVPanelController.h"

#include <memory>

class KRVGradient;
class KRVGradientManager;

// The floating gradient panel: the gradients of the application's gradient manager while it
// is shown. Its close control detaches it, clears the main menu item's check mark and marks
// the panel hidden in the panel manager.
class KRVGradientPanelController : public KRVPanelController {
public:
    static KRVGradientPanelController& sharedGradientPanelController();
    KRVGradientPanelController();

    KRVGradientManager* contentObject() const { return m_contentObject; }
    void setContentObject(KRVGradientManager* manager) { m_contentObject = manager; }

    bool windowShouldClose() override;
    // Appends a gradient to the list the panel shows (the application's while it shows none),
    // so that the panel's collection stays in step with the list.
    void addGradient(const std::shared_ptr<KRVGradient>& gradient);

private:
    KRVGradientManager* m_contentObject = nullptr;
};
