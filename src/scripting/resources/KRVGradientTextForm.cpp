#include "scripting/resources/KRVGradientTextForm.h"

#include "platform/ImageIO.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

#include <climits>

namespace {

// What "gradient_pImage" holds for a gradient without pattern image.
constexpr qint64 noPatternImage = LLONG_MAX;

} // namespace

QVariantMap KRVScriptingDictionaryFromGradient(const KRVGradient& gradient)
{
    QVariantList stops;
    for (const std::shared_ptr<KRVGradientValue>& value : gradient.values()) {
        if (value)
            stops.append(QVariant(value->arrayOfArchiveGradientValue()));
    }
    QVariant patternImage = QVariant(noPatternImage);
    if (!gradient.patternImage().isNull()) {
        QString error;
        const QByteArray tiff = pf::tiffData(gradient.patternImage(), error);
        if (!tiff.isEmpty())
            patternImage = tiff;
    }
    using namespace KRVShapeText;
    return {
        {QStringLiteral("gradient_values"), stops},
        {QStringLiteral("gradient_type"), qint64(gradient.gradientType())},
        {QStringLiteral("gradient_linerAngle"), singleReal(gradient.linerAngle())},
        {QStringLiteral("gradient_alpha"), singleReal(gradient.gradientAlpha())},
        {QStringLiteral("gradient_rPosition"), planePoint(gradient.rPosition())},
        {QStringLiteral("gradient_pImage"), patternImage},
        {QStringLiteral("gradient_pScale"), singleReal(gradient.patternScale())},
        {QStringLiteral("gradient_pRotation"), singleReal(gradient.patternRotation())},
        {QStringLiteral("gradient_pAlpha"), singleReal(gradient.patternAlpha())},
        {QStringLiteral("gradient_pOverlapped"), boolean(gradient.patternOverlapped())},
        {QStringLiteral("gradient_isDetail"), boolean(gradient.isDetail())},
        {QStringLiteral("gradient_startPoint"), planePoint(gradient.sPoint())},
        {QStringLiteral("gradient_endPoint"), planePoint(gradient.ePoint())},
        {QStringLiteral("gradient_startRadius"), singleReal(gradient.sRadius())},
        {QStringLiteral("gradient_endRadius"), singleReal(gradient.eRadius())},
        {QStringLiteral("gradient_option"), qint64(gradient.option())},
    };
}

std::shared_ptr<KRVGradient> KRVGradientFromScriptingDictionary(const KRVShapeTextRecord& record,
                                                                KRVGradientManager* manager)
{
    auto gradient = std::make_shared<KRVGradient>();
    gradient->setManager(manager);
    QList<KRVGradient::Stop> stops;
    for (const QVariant& element :
         record.list(QStringLiteral("gradient_values")).value_or(QVariantList())) {
        const QString what = QStringLiteral("a stop of \"gradient_values\"");
        const std::optional<QVariantList> stop = record.listOf(element, what);
        if (!stop)
            return nullptr;
        KRVGradient::Stop made{pf::Color::blackColor(), 0, 0.5};
        if (!stop->isEmpty())
            made.color = record.colorOf(stop->at(0), what).value_or(made.color);
        if (stop->size() > 1)
            made.location = record.singleRealOf(stop->at(1), what).value_or(0);
        if (stop->size() > 2)
            made.ratio = record.singleRealOf(stop->at(2), what).value_or(0.5f);
        stops.append(made);
    }
    gradient->setStops(stops);
    gradient->setGradientType(
        static_cast<unsigned long>(record.integer(QStringLiteral("gradient_type")).value_or(0)));
    gradient->setLinerAngle(record.singleReal(QStringLiteral("gradient_linerAngle")).value_or(0));
    gradient->setGradientAlpha(record.singleReal(QStringLiteral("gradient_alpha")).value_or(0));
    gradient->setRPosition(
        record.planePoint(QStringLiteral("gradient_rPosition")).value_or(NSPoint{}));
    // Only data makes a pattern image: the number written for none, or a text, leaves none.
    const QVariant image = record.values().value(QStringLiteral("gradient_pImage"));
    if (image.typeId() == QMetaType::QByteArray) {
        QString error;
        const QImage pattern = pf::readBoundedImage(image.toByteArray(), error);
        if (pattern.isNull()) {
            record.fail(QStringLiteral("the pattern image of a gradient: %1").arg(error));
            return nullptr;
        }
        // One pixel form whatever the data's, so that the image writes back as it reads.
        gradient->setPatternImage(pattern.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    gradient->setPatternScale(record.singleReal(QStringLiteral("gradient_pScale")).value_or(0));
    gradient->setPatternRotation(
        record.singleReal(QStringLiteral("gradient_pRotation")).value_or(0));
    gradient->setPatternAlpha(record.singleReal(QStringLiteral("gradient_pAlpha")).value_or(0));
    gradient->setPatternOverlapped(
        record.boolean(QStringLiteral("gradient_pOverlapped")).value_or(false));
    gradient->setIsDetail(record.boolean(QStringLiteral("gradient_isDetail")).value_or(false));
    gradient->setSPoint(
        record.planePoint(QStringLiteral("gradient_startPoint")).value_or(NSPoint{}));
    gradient->setEPoint(record.planePoint(QStringLiteral("gradient_endPoint")).value_or(NSPoint{}));
    gradient->setSRadius(record.singleReal(QStringLiteral("gradient_startRadius")).value_or(0));
    gradient->setERadius(record.singleReal(QStringLiteral("gradient_endRadius")).value_or(0));
    gradient->setOption(record.integer(QStringLiteral("gradient_option")).value_or(0));
    return record.failed() ? nullptr : gradient;
}
