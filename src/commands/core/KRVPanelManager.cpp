#include "commands/core/KRVPanelManager.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

namespace {

const QString showingPanelsDefault = QStringLiteral("showingPanels");

} // namespace

KRVPanelManager::KRVPanelManager(pf::UserDefaults& defaults) : m_defaults(defaults) {}

void KRVPanelManager::setUpPanelManagerFromPlistName(const QString&)
{
    m_flags.clear();
    const QVariantMap stored = m_defaults.dictionaryForKey(showingPanelsDefault);
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        m_flags.insert(it.key(),
                       pf::kvc_detail::lenientBool(it.value()).value_or(it.value().toBool()));
}

void KRVPanelManager::recordPanelManagerToPlistName(const QString&) const
{
    m_defaults.setObject(m_flags, showingPanelsDefault);
}

bool KRVPanelManager::isShowPanel(const QString& flag) const
{
    return m_flags.value(flag).toBool();
}

void KRVPanelManager::setIsShowPanel(const QString& flag, bool shown)
{
    m_flags.insert(flag, shown);
}
