/*
 * Answers lookups between four-character codes and the names of classes and properties, using a
 * property list from the program's bundle. The list is loaded on the first call of shared() and
 * kept for the rest of the run. Lookups walk its nested maps, from "classes" to a class, its
 * "properties" and their "code"; nothing is indexed, so each lookup searches again.
 */
#include "scripting/KRVScriptDefinition.h"

#include "platform/Bundle.h"

#include <QFile>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcDefinition, "tralm.scripting.definition")

const QString definitionName = QStringLiteral("scripting/definition");

// A missing entry at any step yields an empty map, so an unknown class simply has no properties.
QVariantMap propertiesOf(const QVariantMap& definition, const QString& className)
{
    return definition.value(QStringLiteral("classes"))
        .toMap()
        .value(className)
        .toMap()
        .value(QStringLiteral("properties"))
        .toMap();
}

} // namespace

const KRVScriptDefinition& KRVScriptDefinition::shared()
{
    // Initialised once, even when several threads call. A read error is logged and does not stop
    // the program; a result that is no map becomes an empty definition, in which lookups answer
    // none.
    static const KRVScriptDefinition definition = [] {
        QString error;
        const QVariant plist = pf::Bundle::propertyList(definitionName, error);
        if (!error.isEmpty())
            qCWarning(lcDefinition) << "the scripting definition cannot be read:" << error;
        return KRVScriptDefinition(plist.toMap());
    }();
    return definition;
}

KRVScriptDefinition::KRVScriptDefinition(const QVariantMap& definition) : m_definition(definition)
{
}

std::optional<QString> KRVScriptDefinition::keyForCode(KRVFourCharCode code,
                                                       const QString& className) const
{
    const QString codeText = KRVTextFromFourCharCode(code);
    auto find = [&](const QVariantMap& properties) -> std::optional<QString> {
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            if (it.value().toMap().value(QStringLiteral("code")).toString() == codeText)
                return it.key();
        return std::nullopt;
    };
    // The class's own properties, then those every scriptable object has ("item").
    for (const QString& name : {className, QStringLiteral("item")})
        if (auto key = find(propertiesOf(m_definition, name)))
            return key;
    // Last resort: the classes in order of their names, so a code used by several of them gets its
    // key from the first.
    const QVariantMap classes = m_definition.value(QStringLiteral("classes")).toMap();
    for (auto it = classes.cbegin(); it != classes.cend(); ++it)
        if (auto key = find(propertiesOf(m_definition, it.key())))
            return key;
    return std::nullopt;
}

std::optional<KRVFourCharCode> KRVScriptDefinition::codeForKey(const QString& key) const
{
    const QVariantMap classes = m_definition.value(QStringLiteral("classes")).toMap();
    for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
        const QVariantMap properties = propertiesOf(m_definition, it.key());
        // The first class by name that has the key decides; later ones are not tried, even if its
        // code text makes no code.
        if (properties.contains(key))
            return KRVFourCharCodeFromText(
                properties.value(key).toMap().value(QStringLiteral("code")).toString());
    }
    return std::nullopt;
}

std::optional<QString> KRVScriptDefinition::classNameForCode(KRVFourCharCode code) const
{
    const QString codeText = KRVTextFromFourCharCode(code);
    const QVariantMap classes = m_definition.value(QStringLiteral("classes")).toMap();
    for (auto it = classes.cbegin(); it != classes.cend(); ++it)
        if (it.value().toMap().value(QStringLiteral("code")).toString() == codeText)
            return it.key();
    return std::nullopt;
}

QString KRVScriptDefinition::text()
{
    // Gives the file's raw text, not the parsed map; the suffix is added because definitionName
    // lacks it.
    QFile file(pf::Bundle::path(definitionName + QStringLiteral(".plist")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
