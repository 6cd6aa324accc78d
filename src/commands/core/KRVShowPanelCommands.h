#pragma once

#include "commands/core/KRVCommand.h"

class KRVPanelController;
class KRVPanelManager;

// The show-panel tools: each toggles one floating panel. A set flag in the panel manager
// shows the panel, a clear one hides it, and the flag is then inverted.
class KRVShowLayerPanelCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
    virtual KRVPanelController& panelController();
    virtual bool panelFlag(const KRVPanelManager& manager) const;
    virtual void setPanelFlag(KRVPanelManager& manager, bool on) const;
    // Around the toggle: after showing, before hiding and after hiding.
    virtual void didShowPanel(KRVDrawingView*) {}
    virtual void willHidePanel() {}
    virtual void didHidePanel() {}
};

class KRVShowInspectorPanelCommand : public KRVShowLayerPanelCommand {
protected:
    KRVPanelController& panelController() override;
    bool panelFlag(const KRVPanelManager& manager) const override;
    void setPanelFlag(KRVPanelManager& manager, bool on) const override;
};

class KRVShowToolPanelCommand : public KRVShowLayerPanelCommand {
protected:
    KRVPanelController& panelController() override;
    bool panelFlag(const KRVPanelManager& manager) const override;
    void setPanelFlag(KRVPanelManager& manager, bool on) const override;
};

// Shown, the gradient panel shows the application's gradients, the selection is announced
// again so the panel takes it, and its menu item is checked; hidden, it lets go of them and
// the item is unchecked.
class KRVShowGradientPanelCommand : public KRVShowLayerPanelCommand {
protected:
    KRVPanelController& panelController() override;
    bool panelFlag(const KRVPanelManager& manager) const override;
    void setPanelFlag(KRVPanelManager& manager, bool on) const override;
    void didShowPanel(KRVDrawingView* view) override;
    void willHidePanel() override;
    void didHidePanel() override;
};

class KRVShowShadowPanelCommand : public KRVShowLayerPanelCommand {
protected:
    KRVPanelController& panelController() override;
    bool panelFlag(const KRVPanelManager& manager) const override;
    void setPanelFlag(KRVPanelManager& manager, bool on) const override;
    void didShowPanel(KRVDrawingView* view) override;
    void didHidePanel() override;
};

// Runs the preferences panel on the user defaults. OK drops the application's cached
// defaults and posts "requestRefreshView" and then "userDefaultsDidChange" with the tool as
// object; the original settings first remove the user's values and then do the same;
// Cancel does nothing.
class KRVShowUserDefaultsPanelCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

// Opens the customization dialog of the toolbar of the view's document window; without a view
// or a toolbar it does nothing.
class KRVShowToolBarCustomizationPaletteCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
