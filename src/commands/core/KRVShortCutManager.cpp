#include "commands/core/KRVShortCutManager.h"

#include "commands/core/KRVCommandManager.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(shortCutLog, "tralm.commands.shortcuts")

const QString shortCutKeysDefault = QStringLiteral("shortCutKeys");
const QString shortCutCommandNameKey = QStringLiteral("commandName");
const QString shortCutKeyKey = QStringLiteral("shortCutKey");

} // namespace

KRVShortCutManager::KRVShortCutManager(pf::UserDefaults& defaults) : m_defaults(defaults) {}

void KRVShortCutManager::setUpShortCutFromPlistName(const QString&)
{
    m_entries.clear();
    for (const QVariant& value : m_defaults.arrayForKey(shortCutKeysDefault)) {
        const QVariantMap entry = value.toMap();
        const QVariant name = entry.value(shortCutCommandNameKey);
        const QVariant key = entry.value(shortCutKeyKey);
        if (name.typeId() != QMetaType::QString || key.typeId() != QMetaType::QString ||
            name.toString().isEmpty() || key.toString().isEmpty()) {
            qCWarning(shortCutLog) << "skipping a short-cut entry that is not a name and a key";
            continue;
        }
        const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const Entry& e) { return e.shortCutKey == key; });
        if (same != m_entries.end())
            same->commandName = name.toString();
        else
            m_entries.push_back({name.toString(), key.toString()});
    }
}

bool KRVShortCutManager::setUpCommandListFromPlistName(const QString& name)
{
    QString error;
    const QVariant list = pf::Bundle::propertyList(name, error);
    if (!error.isEmpty() || list.typeId() != QMetaType::QVariantList) {
        qCWarning(shortCutLog) << "the command list" << name << "is no array:" << error;
        return false;
    }
    m_commands.clear();
    for (const QVariant& value : list.toList()) {
        const QVariantMap entry = value.toMap();
        const QString commandName = entry.value(shortCutCommandNameKey).toString();
        if (commandName.isEmpty() ||
            !KRVCommandManager::entryBool(entry, QStringLiteral("enableShortCut")))
            continue;
        m_commands.push_back({commandName,
                              KRVCommandManager::entryInteger(entry, QStringLiteral("tag")),
                              entry.value(QStringLiteral("iconName")).toString()});
    }
    return true;
}

void KRVShortCutManager::recordShortCutManagerToPlistName(const QString&) const
{
    QVariantList table;
    for (const Entry& entry : m_entries)
        table.append(QVariantMap{{shortCutCommandNameKey, entry.commandName},
                                 {shortCutKeyKey, entry.shortCutKey}});
    m_defaults.setObject(table, shortCutKeysDefault);
}

QString KRVShortCutManager::commandNameForShortCutKey(const QString& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.shortCutKey == key)
            return entry.commandName;
    return {};
}

QStringList KRVShortCutManager::shortCutKeysForCommandName(const QString& commandName) const
{
    QStringList keys;
    for (const Entry& entry : m_entries)
        if (entry.commandName == commandName)
            keys.append(entry.shortCutKey);
    return keys;
}
