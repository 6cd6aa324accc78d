#pragma once

#include <QString>
#include <QVariantMap>

namespace pf {
class UserDefaults;
}

// Which floating panels are shown, remembered from one run to the next in the user default
// "showingPanels": a dictionary of flags such as "isShowLayerPanel".
class KRVPanelManager {
public:
    explicit KRVPanelManager(pf::UserDefaults& defaults);

    // Reads the flags from "showingPanels" (the name is not used).
    void setUpPanelManagerFromPlistName(const QString& name);
    // Writes the flags back under "showingPanels" (the name is not used).
    void recordPanelManagerToPlistName(const QString& name) const;

    // False for a flag never set.
    bool isShowPanel(const QString& flag) const;
    void setIsShowPanel(const QString& flag, bool shown);
    const QVariantMap& showingPanels() const { return m_flags; }

private:
    pf::UserDefaults& m_defaults;
    QVariantMap m_flags;
};
