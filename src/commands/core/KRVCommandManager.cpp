#include "commands/core/KRVCommandManager.h"

#include "commands/core/KRVCommand.h"
#include "commands/modify/KRVConvertShapesToImageCommand.h"
#include "platform/Bundle.h"
#include "platform/KeyValueCoding.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QLoggingCategory>
#include <QVariantMap>

#include <functional>

namespace {

Q_LOGGING_CATEGORY(commandRegistryLog, "tralm.commands.registry")

// The tool classes a registry entry may name.
std::shared_ptr<KRVCommand> makeCommandOfClass(const QString& className)
{
    static const QHash<QString, std::function<std::shared_ptr<KRVCommand>()>> factories{
        {QStringLiteral("KRVCommand"), [] { return std::make_shared<KRVCommand>(); }},
        {QStringLiteral("KRVConvertShapesToImageCommand"),
         [] { return std::make_shared<KRVConvertShapesToImageCommand>(); }},
    };
    const auto factory = factories.constFind(className);
    return factory == factories.constEnd() ? nullptr : (*factory)();
}

// The entry's flags read as the platform's boolValue and intValue read them ("YES" is true).
bool entryBool(const QVariantMap& entry, const QString& key)
{
    const QVariant value = entry.value(key);
    return pf::kvc_detail::lenientBool(value).value_or(value.toBool());
}

long entryInteger(const QVariantMap& entry, const QString& key)
{
    const QVariant value = entry.value(key);
    return long(pf::kvc_detail::lenientInteger(value).value_or(value.toLongLong()));
}

} // namespace

KRVCommandManager::KRVCommandManager() = default;

KRVCommandManager::~KRVCommandManager() = default;

bool KRVCommandManager::setUpCommandFromPlistName(const QString& name)
{
    QFile file(pf::Bundle::path(name + QStringLiteral(".plist")));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(commandRegistryLog) << "no command list" << file.fileName();
        return false;
    }
    QString error;
    const QVariant list = pf::PropertyList::read(file.readAll(), error);
    if (!error.isEmpty() || list.typeId() != QMetaType::QVariantList) {
        qCWarning(commandRegistryLog)
            << "the command list" << file.fileName() << "is no array:" << error;
        return false;
    }
    setUpCommandFromArray(list.toList());
    return true;
}

void KRVCommandManager::setUpCommandFromArray(const QVariantList& entries)
{
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        const std::shared_ptr<KRVCommand> command =
            makeCommandOfClass(entry.value(QStringLiteral("className")).toString());
        const QString name = entry.value(QStringLiteral("commandName")).toString();
        if (!command || name.isEmpty())
            continue;
        command->setCommandName(name);
        command->setIsAction(entryBool(entry, QStringLiteral("isAction")));
        command->setIsTemporary(entryBool(entry, QStringLiteral("isTemporary")));
        command->setAcceptSnap(entryBool(entry, QStringLiteral("needSnap")));
        command->setInstantAction(entryBool(entry, QStringLiteral("instantAction")));
        command->setHighlightType(entryInteger(entry, QStringLiteral("highlightType")));
        command->setCommandTag(entryInteger(entry, QStringLiteral("tag")));
        m_commandDic.insert(name, command);
    }
}

std::shared_ptr<KRVCommand> KRVCommandManager::commandFromName(const QString& name) const
{
    return m_commandDic.value(name);
}
