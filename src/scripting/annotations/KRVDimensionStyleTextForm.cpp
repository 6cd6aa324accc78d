#include "scripting/annotations/KRVDimensionStyleTextForm.h"

#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "platform/Coding.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

#include <array>
#include <utility>

namespace {

const QString classNameKey = QStringLiteral("dimStyle_className");
// The key of the format text inside the formatter's archive.
const QString formatterRootKey = QStringLiteral("root");

// The style classes a record may make, by their exact names.
const std::array<std::pair<QString, KRVDimensionStyleClass>, 6>& styleClasses()
{
    static const std::array<std::pair<QString, KRVDimensionStyleClass>, 6> classes{{
        {KRVStraightDimensionStyle::className(),
         &KRVMakeAnnotationStyle<KRVStraightDimensionStyle>},
        {KRVAngleDimensionStyle::className(), &KRVMakeAnnotationStyle<KRVAngleDimensionStyle>},
        {KRVRadiusDimensionStyle::className(), &KRVMakeAnnotationStyle<KRVRadiusDimensionStyle>},
        {KRVDiameterDimensionStyle::className(),
         &KRVMakeAnnotationStyle<KRVDiameterDimensionStyle>},
        {KRVLeaderNoteStyle::className(), &KRVMakeAnnotationStyle<KRVLeaderNoteStyle>},
        {KRVBalloonStyle::className(), &KRVMakeAnnotationStyle<KRVBalloonStyle>},
    }};
    return classes;
}

// "lStyle" or "bStyle".
QString singleArrowPrefix(const KRVAnnotationStyle& style)
{
    return dynamic_cast<const KRVBalloonStyle*>(&style) ? QStringLiteral("bStyle")
                                                        : QStringLiteral("lStyle");
}

QByteArray formatterArchive(const KRVDimensionStyle& style)
{
    if (!style.numberFormatter())
        return {};
    pf::KeyedArchiver archiver;
    archiver.encodeObject(style.numberFormatter()->format(), formatterRootKey);
    return archiver.finishEncoding();
}

// The archive is outside data: only its value classes are built, and anything but a format
// text leaves the style's formatter.
void readFormatterArchive(KRVDimensionStyle& style, const QByteArray& data)
{
    if (data.isEmpty())
        return;
    pf::KeyedUnarchiver unarchiver(data, pf::CodingClasses());
    const QVariant format = unarchiver.decodeObject(formatterRootKey);
    if (unarchiver.hasError() || format.typeId() != QMetaType::QString) {
        qWarning("The number format of a dimension style could not be read (%s); the style keeps "
                 "its own",
                 qPrintable(unarchiver.hasError() ? unarchiver.errorString()
                                                  : QStringLiteral("no format text")));
        return;
    }
    style.setNumberFormatter(KRVNumberFormatter(format.toString()));
}

QVariantMap dimensionStyleRecord(const KRVDimensionStyle& style)
{
    using namespace KRVShapeText;
    return {
        {classNameKey, style.classNameForCoder()},
        {QStringLiteral("dimStyle_name"), nameData(style.styleName())},
        {QStringLiteral("dimStyle_numFormatter"), formatterArchive(style)},
        {QStringLiteral("dimStyle_dsFlags"), QString::number(int(style.dsFlags()))},
        {QStringLiteral("dimStyle_1_space"), style.space1()},
        {QStringLiteral("dimStyle_2_space"), style.space2()},
        {QStringLiteral("dimStyle_1_corner"), style.corner1()},
        {QStringLiteral("dimStyle_2_corner"), style.corner2()},
        {QStringLiteral("dimStyle_1_extra"), style.extra1()},
        {QStringLiteral("dimStyle_2_extra"), style.extra2()},
        {QStringLiteral("dimStyle_arrow_1_scale"), style.arrow1Scale()},
        {QStringLiteral("dimStyle_arrow_2_scale"), style.arrow2Scale()},
    };
}

void readDimensionStyle(KRVDimensionStyle& style, const KRVShapeTextRecord& record)
{
    if (const std::optional<QString> name = record.nameData(QStringLiteral("dimStyle_name")))
        style.setStyleName(*name);
    if (const std::optional<QByteArray> data = record.data(QStringLiteral("dimStyle_numFormatter")))
        readFormatterArchive(style, *data);
    if (const std::optional<qint64> flags = record.integer(QStringLiteral("dimStyle_dsFlags")))
        style.setDsFlags(static_cast<quint16>(*flags));
    const std::pair<const char16_t*, void (KRVDimensionStyle::*)(float)> lengths[] = {
        {u"dimStyle_1_space", &KRVDimensionStyle::setSpace1},
        {u"dimStyle_2_space", &KRVDimensionStyle::setSpace2},
        {u"dimStyle_1_corner", &KRVDimensionStyle::setCorner1},
        {u"dimStyle_2_corner", &KRVDimensionStyle::setCorner2},
        {u"dimStyle_1_extra", &KRVDimensionStyle::setExtra1},
        {u"dimStyle_2_extra", &KRVDimensionStyle::setExtra2},
        {u"dimStyle_arrow_1_scale", &KRVDimensionStyle::setArrow1Scale},
        {u"dimStyle_arrow_2_scale", &KRVDimensionStyle::setArrow2Scale},
    };
    for (const auto& [key, setter] : lengths) {
        if (const std::optional<float> value = record.singleReal(QString::fromUtf16(key)))
            (style.*setter)(*value);
    }
}

QVariantMap singleArrowStyleRecord(const KRVSingleArrowStyle& style)
{
    const QString prefix = singleArrowPrefix(style);
    return {
        {classNameKey, style.classNameForCoder()},
        {prefix + QStringLiteral("_name"), KRVShapeText::nameData(style.styleName())},
        {prefix + QStringLiteral("_arrow_1_scale"), style.arrow1Scale()},
        {prefix + QStringLiteral("_arrow_1_code"), qint64(style.arrow1StyleCode())},
        {prefix + QStringLiteral("_arrow_1_position"), qint64(style.arrow1Position())},
    };
}

void readSingleArrowStyle(KRVSingleArrowStyle& style, const KRVShapeTextRecord& record)
{
    const QString prefix = singleArrowPrefix(style);
    if (const std::optional<QString> name = record.nameData(prefix + QStringLiteral("_name")))
        style.setStyleName(*name);
    if (const std::optional<float> scale =
            record.singleReal(prefix + QStringLiteral("_arrow_1_scale")))
        style.setArrow1Scale(*scale);
    if (const std::optional<qint64> code = record.integer(prefix + QStringLiteral("_arrow_1_code")))
        style.setArrow1StyleCode(int(*code));
    if (const std::optional<qint64> position =
            record.integer(prefix + QStringLiteral("_arrow_1_position")))
        style.setArrow1Position(int(*position));
}

} // namespace

QVariantMap KRVDictionaryOfArchiveDimensionStyle(const KRVAnnotationStyle& style)
{
    if (const auto* dimensionStyle = dynamic_cast<const KRVDimensionStyle*>(&style))
        return dimensionStyleRecord(*dimensionStyle);
    if (const auto* arrowStyle = dynamic_cast<const KRVSingleArrowStyle*>(&style))
        return singleArrowStyleRecord(*arrowStyle);
    return {{classNameKey, style.classNameForCoder()}};
}

std::shared_ptr<KRVAnnotationStyle>
KRVUnArchiveDimensionStyleFromDictionary(const KRVShapeTextRecord& record)
{
    const std::optional<QString> className = record.text(classNameKey);
    if (!className)
        return nullptr;
    for (const auto& [name, make] : styleClasses()) {
        if (name != *className)
            continue;
        std::shared_ptr<KRVAnnotationStyle> style = make();
        if (auto* dimensionStyle = dynamic_cast<KRVDimensionStyle*>(style.get()))
            readDimensionStyle(*dimensionStyle, record);
        else if (auto* arrowStyle = dynamic_cast<KRVSingleArrowStyle*>(style.get()))
            readSingleArrowStyle(*arrowStyle, record);
        return style;
    }
    return nullptr;
}
