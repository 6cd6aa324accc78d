/*
 * Holds the colour, location and ratio of one gradient stop and passes each change on to the
 * gradient that owns it. The setters store the value first and then call ownerClearCache, so a
 * cache rebuilt afterwards sees the new value. Factory, copy and array reader use the same setters
 * on a stop that has no owner yet, so they reach no gradient. The array form and the property
 * table both use the colour's text form.
 */
#include "resources/KRVGradientValue.h"

#include "geometry/KRVTolerances.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGradient.h"

#include <cmath>

KRVGradientValue::KRVGradientValue() = default;

KRVGradientValue::~KRVGradientValue() = default;

std::shared_ptr<KRVGradientValue> KRVGradientValue::gradientWithColor(const pf::Color& color,
                                                                      double location)
{
    auto value = std::make_shared<KRVGradientValue>();
    value->setGColor(color);
    value->setLocation(location);
    return value;
}

std::shared_ptr<KRVGradientValue> KRVGradientValue::copy() const
{
    auto value = std::make_shared<KRVGradientValue>();
    value->setGColor(m_color);
    value->setLocation(m_location);
    value->setRatio(m_ratio);
    return value;
}

void KRVGradientValue::ownerClearCache() const
{
    // The link is weak, so a stop does not keep its gradient alive; once the gradient is gone this
    // does nothing.
    if (const std::shared_ptr<KRVGradient> owner = m_oGradient.lock())
        owner->clearCacheValue();
}

void KRVGradientValue::setGColor(const pf::Color& color)
{
    m_color = color;
    ownerClearCache();
}

void KRVGradientValue::setLocation(double location)
{
    m_location = location;
    ownerClearCache();
}

void KRVGradientValue::setRatio(double ratio)
{
    m_ratio = ratio;
    ownerClearCache();
}

void KRVGradientValue::setGColorValue(const QString& text)
{
    // Goes through setGColor so that a change by text drops the owner's caches too.
    setGColor(pf::Color::colorFromString(text));
}

std::array<double, 4> KRVGradientValue::colorComponents() const
{
    return {m_color.redComponent(), m_color.greenComponent(), m_color.blueComponent(),
            m_color.alphaComponent()};
}

// The test is not symmetric, since only the receiver's location sets the tolerance. A receiver at
// 0.5 allows a difference of about 6e-8; one at 0 needs exactly the same location.
bool KRVGradientValue::isEqualTo(const KRVGradientValue& other) const
{
    // The receiver's own location, not its magnitude, bounds the difference.
    return std::abs(m_location - other.m_location) <= m_location * double(KRVFloatEpsilon) &&
           m_color.isEqualToColor(other.m_color);
}

QVariantList KRVGradientValue::arrayOfArchiveGradientValue() const
{
    // The numbers are narrowed to float so that the list holds them as float numbers, not doubles.
    return {gColorValue(), static_cast<float>(m_location), static_cast<float>(m_ratio)};
}

std::shared_ptr<KRVGradientValue>
KRVGradientValue::unArchiveGradientValueFromArray(const QVariantList& array)
{
    auto value = std::make_shared<KRVGradientValue>();
    // value() gives an invalid QVariant past the end, so a short array needs no length check here.
    const QVariant colour = array.value(0);
    value->setGColorValue(KRVArchiveIsString(colour) ? colour.toString() : QString());
    value->setLocation(KRVArchiveFloatValue(array.value(1)));
    // A missing ratio would read as 0 and replace the default 0.5, so the length is tested first.
    if (array.size() > 2)
        value->setRatio(KRVArchiveFloatValue(array.value(2)));
    return value;
}

QString KRVGradientValue::classNameForCoder() const
{
    return QStringLiteral("KRVGradientValue");
}

QStringList KRVGradientValue::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

const pf::PropertyTable& KRVGradientValue::staticPropertyTable()
{
    // Built once, on the first call, on top of the base class's table, so the inherited properties
    // stay reachable.
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVGradientValue>(KRVScriptingObject::staticPropertyTable()))
            .property("gColorValue", &KRVGradientValue::gColorValue,
                      &KRVGradientValue::setGColorValue)
            .property("location", &KRVGradientValue::location, &KRVGradientValue::setLocation)
            .property("ratio", &KRVGradientValue::ratio, &KRVGradientValue::setRatio);
    return table;
}
