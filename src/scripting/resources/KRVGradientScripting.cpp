#include "resources/KRVGradient.h"

#include "resources/KRVGradientValue.h"
#include "scripting/resources/KRVResourceScripting.h"

namespace {

const QString gradientStopsScriptKey = QStringLiteral("gradientValues");

} // namespace

QString KRVGradient::containerProperty() const
{
    const QString stored = KRVScriptingObject::containerProperty();
    return stored.isEmpty() ? QStringLiteral("gradients") : stored;
}

QVariantList KRVGradient::gradientValues() const
{
    QVariantList stops;
    for (const auto& stop : m_values)
        stops << pf::objectVariant(stop);
    return stops;
}

void KRVGradient::setScriptingProperties(const QVariantMap& properties)
{
    setValuesForKeysWithDictionary(properties);
}

bool KRVGradient::answersInvalidIndex(const QString& key) const
{
    return key == gradientStopsScriptKey;
}

std::shared_ptr<pf::KeyValueCoding>
KRVGradient::newScriptingObjectOfClass(const QString& className, const QString&, const QVariant&,
                                       const QVariantMap& properties)
{
    if (className != QLatin1String("gradientValue"))
        return nullptr;
    auto stop = std::make_shared<KRVGradientValue>();
    stop->setOGradient(sharedGradient());
    stop->setValuesForKeysWithDictionary(properties);
    return stop;
}

void KRVGradient::insertValue(const QVariant& value, const QString& key)
{
    insertValueAtIndex(value, 0, key);
}

void KRVGradient::insertValueAtIndex(const QVariant& value, long index, const QString& key)
{
    auto stop = pf::objectFromVariant<KRVGradientValue>(value);
    if (key != gradientStopsScriptKey || !stop)
        return;
    if (index < 0 || index > countOfValues()) {
        KRVSetScriptIndexOutOfList(index, key);
        return;
    }
    stop->setOGradient(sharedGradient());
    insertObjectInValuesAtIndex(std::move(stop), index);
}

void KRVGradient::removeValueAtIndex(long index, const QString& key)
{
    if (key != gradientStopsScriptKey)
        return;
    if (index < 0 || index >= countOfValues()) {
        KRVSetScriptIndexOutOfList(index, key);
        return;
    }
    removeObjectFromValuesAtIndex(index);
}

pf::PropertyTableOf<KRVGradient>&
KRVGradient::withScriptingProperties(pf::PropertyTableOf<KRVGradient>&& table)
{
    table
        .property(
            "scriptingGradientType", [](const KRVGradient& g) { return long(g.gradientType()); },
            [](KRVGradient& g, long type) { g.setGradientType(static_cast<unsigned long>(type)); })
        .property("scriptingGradientAngle", &KRVGradient::linerAngle, &KRVGradient::setLinerAngle)
        .property("scriptingGradientAlhpa", &KRVGradient::gradientAlpha,
                  &KRVGradient::setGradientAlpha)
        .property("scriptingXGradientCenter", &KRVGradient::rPositionX, &KRVGradient::setRPositionX)
        .property("scriptingYGradientCenter", &KRVGradient::rPositionY, &KRVGradient::setRPositionY)
        .property("scriptingGradientPatternScale", &KRVGradient::patternScale,
                  &KRVGradient::setPatternScale)
        .property("scriptingGradientPatternRotation", &KRVGradient::patternRotation,
                  &KRVGradient::setPatternRotation)
        .property("scriptingGradientPatternOverlapped", &KRVGradient::patternOverlapped,
                  &KRVGradient::setPatternOverlapped)
        .readOnly("gradientValues", &KRVGradient::gradientValues);
    return table;
}
