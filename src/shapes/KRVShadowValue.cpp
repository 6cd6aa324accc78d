/*
 * Turns a shadow's size, blur radius, colour and type into a pf::Shadow for drawing and into a
 * four-item array for archives. Reading an array starts from a value with the defaults and
 * overwrites just the items that pass their checks, so a short array still gives a complete value.
 * Numbers may arrive as numbers or as texts. The setters announce nothing, so whoever changes a
 * value calls postShadowValueDidChange() when others need to know.
 */
#include "shapes/KRVShadowValue.h"

#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTextForms.h"
#include "platform/NotificationCenter.h"
#include "platform/NumberText.h"
#include "shapes/KRVShape.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {

// The platform's size text "{w, h}", each number in the fewest digits that read back
// exactly.
QString stringFromSize(NSSize size)
{
    const auto number = [](double value) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    };
    return QStringLiteral("{%1, %2}").arg(number(size.width), number(size.height));
}

// The exact type is tested because QVariant would also convert a number to a text, and the reader
// has to tell the two apart.
bool isText(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

bool isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// An empty result tells the caller to keep its default; infinities and NaN end there as well as
// values of other types.
std::optional<double> finiteNumber(const QVariant& value)
{
    double number = 0;
    if (isText(value))
        number = pf::doubleValue(value.toString());
    else if (isNumber(value))
        number = value.toDouble();
    else
        return std::nullopt;
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

KRVShadowValue::KRVShadowValue(const std::shared_ptr<KRVShape>& shape) : m_shape(shape) {}

KRVShadowValue::~KRVShadowValue() = default;

std::shared_ptr<KRVShadowValue> KRVShadowValue::copy() const
{
    // A field added to the class has to be added here by hand, and to the archive array if it is
    // to be stored.
    auto value = std::make_shared<KRVShadowValue>();
    value->setShadowSize(m_shadowSize);
    value->setShadowBlurRadius(m_shadowBlurRadius);
    value->setShadowColor(m_shadowColor);
    value->setShadowType(m_shadowType);
    return value;
}

pf::Shadow KRVShadowValue::shadow() const
{
    return {QPointF(m_shadowSize.width, m_shadowSize.height), m_shadowBlurRadius,
            m_shadowColor.toQColor()};
}

pf::Shadow KRVShadowValue::shadowAtZoomFactor(double zoomFactor) const
{
    const pf::GraphicsContext* context = pf::GraphicsContext::current();
    // No current context counts as not drawing to the screen. At zoom 2 the default blur radius of
    // 8 becomes 16 on the screen and stays 8 elsewhere.
    const double factor = context && context->isDrawingToScreen() ? zoomFactor : 1.0;
    return {QPointF(m_shadowSize.width * factor, m_shadowSize.height * factor),
            m_shadowBlurRadius * factor, m_shadowColor.toQColor()};
}

QVariantList KRVShadowValue::arrayOfArchiveShadowValue() const
{
    // The positions are the format: unArchiveShadowValueFromArray() reads items 0 to 3 by index.
    return {stringFromSize(m_shadowSize), static_cast<float>(m_shadowBlurRadius),
            m_shadowColor.colorString(), static_cast<qlonglong>(m_shadowType)};
}

std::shared_ptr<KRVShadowValue>
KRVShadowValue::unArchiveShadowValueFromArray(const QVariantList& array,
                                              const std::shared_ptr<KRVShape>& shape)
{
    auto value = std::make_shared<KRVShadowValue>(shape);
    if (array.size() > 0 && isText(array.at(0))) {
        const KRVSize size = KRVSizeFromString(array.at(0).toString());
        // The size is taken whole or not at all: one part that is not finite leaves both defaults
        // in place.
        if (std::isfinite(size.width) && std::isfinite(size.height))
            value->setShadowSize(KRVSizeToNSSize(size));
    }
    if (array.size() > 1) {
        // Rounding to single precision gives a radius read from a text or a double the same value
        // as one archived as a float.
        if (const std::optional<double> radius = finiteNumber(array.at(1)))
            value->setShadowBlurRadius(KRVRoundedToFloat(*radius));
    }
    if (array.size() > 2 && isText(array.at(2)))
        value->setShadowColor(pf::Color::colorFromString(array.at(2).toString()));
    if (array.size() > 3) {
        const QVariant& type = array.at(3);
        // A negative number wraps to a large unsigned one, which drawing treats like any other
        // type that is not 0.
        if (isText(type))
            value->setShadowType(static_cast<unsigned long>(pf::integerValue(type.toString())));
        else if (isNumber(type))
            value->setShadowType(static_cast<unsigned long>(type.toLongLong()));
    }
    return value;
}

QString KRVShadowValue::description() const
{
    return QStringLiteral("shadowSize:%1 \n blurRadius:%2 \n shadowType:%3 \n")
        .arg(stringFromSize(m_shadowSize), pf::formatFixed(m_shadowBlurRadius, 3))
        .arg(m_shadowType);
}

void KRVShadowValue::postShadowValueDidChange() const
{
    pf::NotificationCenter::defaultCenter().post(KRVShadowValueDidChangeNotification,
                                                 pf::ObjectId(this));
}

const pf::PropertyTable& KRVShadowValue::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVShadowValue>(KeyValueCoding::staticPropertyTable())
            .property("shadowSize", &KRVShadowValue::shadowSize, &KRVShadowValue::setShadowSize)
            .property("shadowBlurRadius", &KRVShadowValue::shadowBlurRadius,
                      &KRVShadowValue::setShadowBlurRadius)
            .property("shadowColor", &KRVShadowValue::shadowColor, &KRVShadowValue::setShadowColor)
            .property("shadowType", &KRVShadowValue::shadowType, &KRVShadowValue::setShadowType)
            .property("shape", &KRVShadowValue::shape, &KRVShadowValue::setShape);
    return table;
}
