#include "resources/KRVGradient.h"

#include "geometry/KRVSinglePrecision.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/NumberText.h"
#include "platform/PropertyList.h"

#include <QLinearGradient>

namespace {

double numberIn(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        return pf::doubleValue(value.toString());
    return value.toDouble();
}

} // namespace

KRVGradient::KRVGradient()
    : m_stops({{pf::Color::blackColor(), 0.0, 0.5}, {pf::Color::whiteColor(), 1.0, 0.5}})
{
}

KRVGradient::~KRVGradient() = default;

bool KRVGradient::hasAlpha() const
{
    for (const Stop& stop : m_stops) {
        if (stop.color.alphaComponent() < 1.0)
            return true;
    }
    return false;
}

void KRVGradient::fillGradientToBezierPath(const pf::BezierPath& path, const KRVDrawingOptions&,
                                           double) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || m_stops.isEmpty() || path.isEmpty())
        return;
    const QRectF bounds = path.bounds();
    QLinearGradient gradient(QPointF(bounds.left(), bounds.center().y()),
                             QPointF(bounds.right(), bounds.center().y()));
    for (const Stop& stop : m_stops)
        gradient.setColorAt(std::clamp(stop.location, 0.0, 1.0), stop.color.toQColor());
    const QPainterPath outline = path.toQPainterPath();
    context->fillPath(outline, QBrush(gradient));
}

QVariantList KRVGradient::arrayOfArchiveGradient() const
{
    QVariantList stops;
    for (const Stop& stop : m_stops) {
        stops.append(
            QVariant(QVariantList{stop.color.colorString(), static_cast<float>(stop.location),
                                  static_cast<float>(stop.ratio)}));
    }
    return {QVariant(stops)};
}

std::shared_ptr<KRVGradient> KRVGradient::unArchiveGradientFromArray(const QVariantList& array)
{
    auto gradient = std::make_shared<KRVGradient>();
    QList<Stop> stops;
    const QVariantList entries = array.isEmpty() ? QVariantList() : array.first().toList();
    for (const QVariant& entry : entries) {
        if (entry.metaType() != QMetaType::fromType<QVariantList>())
            continue;
        const QVariantList fields = entry.toList();
        if (fields.size() < 2)
            continue;
        Stop stop;
        stop.color = pf::Color::colorFromString(fields.at(0).toString());
        stop.location = KRVRoundedToFloat(numberIn(fields.at(1)));
        if (fields.size() > 2)
            stop.ratio = KRVRoundedToFloat(numberIn(fields.at(2)));
        stops.append(stop);
    }
    gradient->setStops(std::move(stops));
    return gradient;
}

QByteArray KRVGradient::gradientData() const
{
    QString error;
    return pf::PropertyList::write(QVariant(arrayOfArchiveGradient()),
                                   pf::PropertyListFormat::Binary, error);
}

std::shared_ptr<KRVGradient> KRVGradient::gradientFromData(const QByteArray& data)
{
    QString error;
    const QVariant array = pf::PropertyList::read(data, error);
    return unArchiveGradientFromArray(
        array.metaType() == QMetaType::fromType<QVariantList>() ? array.toList() : QVariantList());
}

QString KRVGradient::classNameForCoder() const
{
    return QStringLiteral("KRVGradient");
}

QStringList KRVGradient::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

void KRVGradient::encodeWithCoder(pf::KeyedArchiver&) const {}

void KRVGradient::initWithCoder(pf::KeyedUnarchiver&) {}

const pf::PropertyTable& KRVGradient::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVGradient>(KRVScriptingObject::staticPropertyTable())
            .readOnly("hasAlpha", &KRVGradient::hasAlpha)
            .readOnly("gradientData", &KRVGradient::gradientData);
    return table;
}
