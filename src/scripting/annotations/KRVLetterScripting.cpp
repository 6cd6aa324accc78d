#include "annotations/KRVLetter.h"

#include "scripting/KRVScriptCommand.h"

void KRVLetter::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVShapeWithString::setScriptingProperties(properties, key);
    const QString content = QStringLiteral("scriptingContent"), x = QStringLiteral("xOrigin"),
                  y = QStringLiteral("yOrigin");
    if (!hasRequiredScriptingKeys(properties, {content, x, y}))
        return;
    if (!areFiniteScriptingNumbers({properties.value(x), properties.value(y)}))
        return;
    setLine(properties.value(content).toString());
    setOrigin(
        KRVMakePoint(scriptingNumber(properties.value(x)), scriptingNumber(properties.value(y))));
    refreshTextUnlessCreating();
}

void KRVLetter::setScriptingContent(const QString& content)
{
    setLine(content);
    refreshTextUnlessCreating();
}

void KRVLetter::setScriptingOrigin(double value, bool x)
{
    if (!areFiniteScriptingNumbers({value}))
        return;
    KRVPoint moved = origin();
    (x ? moved.x : moved.y) = value;
    setOrigin(moved);
    clearCacheStringSize();
    clearCacheValue();
    refreshBoundsUnlessCreating();
}

void KRVLetter::refreshScriptingCommand()
{
    clearCacheValue();
    clearCacheAttribute();
    clearCacheStringRect();
    clearCacheStringSize();
    KRVShapeWithString::refreshScriptingCommand();
}

pf::PropertyTableOf<KRVLetter>&
KRVLetter::withScriptingProperties(pf::PropertyTableOf<KRVLetter>&& table)
{
    table.property("scriptingContent", &KRVLetter::line, &KRVLetter::setScriptingContent)
        .property(
            "xOrigin", [](const KRVLetter& s) { return s.origin().x; },
            [](KRVLetter& s, double x) { s.setScriptingOrigin(x, true); })
        .property(
            "yOrigin", [](const KRVLetter& s) { return s.origin().y; },
            [](KRVLetter& s, double y) { s.setScriptingOrigin(y, false); });
    return table;
}
