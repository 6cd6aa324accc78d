#pragma once

#include <QString>
#include <QVariantMap>

class KRVAppDelegate;
namespace pf {
class UserDefaults;
}

// Which floating panels are shown (layer, inspector, tool, gradient and shadow panel),
// remembered from one run to the next in the user default "showingPanels": a dictionary of
// five booleans, "isShowLayerPanel" and the like, true for a panel shown at the end of the
// run.
//
// While the application runs a set flag means the panel is hidden and its show-panel
// command shows it next; a clear flag means it is shown and the command hides it. Between
// reading "showingPanels" and restoring the panels at launch a flag still carries the stored
// meaning (set: the panel was shown).
class KRVPanelManager {
public:
    explicit KRVPanelManager(pf::UserDefaults& defaults);

    // Reads the flags from "showingPanels" (the name is not used); absent keys leave their
    // flags alone.
    void setUpPanelManagerFromPlistName(const QString& name);
    void setUpPanelManagerFromDictionary(const QVariantMap& dictionary);
    // Stores the five keys, true for a shown panel (a clear flag).
    void recordPanelManagerToDictionary(QVariantMap& dictionary) const;
    // Writes "showingPanels" (the name is not used).
    void recordPanelManagerToPlistName(const QString& name) const;

    // At launch: each panel shown at the end of the last run is shown again through its main
    // menu item (which checks it and runs its command), in the order layer, inspector,
    // gradient, tool, shadow; a panel without an item stays hidden with its flag set. Every
    // other panel's flag is set.
    void showPanelAtApplicationDidFinishLaunching(KRVAppDelegate& delegate);
    // At termination: the hidden layer, inspector and gradient panels let go of their
    // documents.
    void preparationForPanelControllerAtWillTerminate();

    bool isShowLayerPanel() const { return m_isShowLayerPanel; }
    void setIsShowLayerPanel(bool on) { m_isShowLayerPanel = on; }
    bool isShowInspectorPanel() const { return m_isShowInspectorPanel; }
    void setIsShowInspectorPanel(bool on) { m_isShowInspectorPanel = on; }
    bool isShowToolPanel() const { return m_isShowToolPanel; }
    void setIsShowToolPanel(bool on) { m_isShowToolPanel = on; }
    bool isShowGradientPanel() const { return m_isShowGradientPanel; }
    void setIsShowGradientPanel(bool on) { m_isShowGradientPanel = on; }
    bool isShowShadowPanel() const { return m_isShowShadowPanel; }
    void setIsShowShadowPanel(bool on) { m_isShowShadowPanel = on; }

    // The flag by its stored key ("isShowLayerPanel"); false for another key.
    bool isShowPanel(const QString& flag) const;
    void setIsShowPanel(const QString& flag, bool on);

private:
    bool* flagOf(const QString& key);

    pf::UserDefaults& m_defaults;
    bool m_isShowLayerPanel = false;
    bool m_isShowInspectorPanel = false;
    bool m_isShowToolPanel = false;
    bool m_isShowGradientPanel = false;
    bool m_isShowShadowPanel = false;
};
