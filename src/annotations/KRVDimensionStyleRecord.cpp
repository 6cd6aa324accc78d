#include "annotations/KRVDimensionStyleRecord.h"

#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVClassNameWords.h"
#include "shapes/KRVShapeRecordLayout.h"
#include "shapes/KRVStoreRecord.h"

#include <QHash>

namespace {

struct DimensionStyleRecordLayout {
    std::function<std::shared_ptr<KRVAnnotationStyle>()> make;
    QStringList keys;
    QList<KRVRecordKind> kinds;
};

template <class Style> DimensionStyleRecordLayout dimensionStyleRecordBaseLayout()
{
    using K = KRVRecordKind;
    return {&KRVMakeAnnotationStyle<Style>,
            KRVDimensionStyle::keysForStoreProperties(),
            {K::Data, K::Text, K::Integer, K::Float, K::Float, K::Float, K::Float, K::Float,
             K::Float, K::Float, K::Float}};
}

template <class Style> DimensionStyleRecordLayout dimensionStyleRecordArrowLayout()
{
    using K = KRVRecordKind;
    return {&KRVMakeAnnotationStyle<Style>,
            KRVSingleArrowStyle::keysForStoreProperties(),
            {K::Text, K::Float, K::Integer, K::Integer}};
}

// The style classes a record may make. A per-kind style of the 12-element layout is one
// entry: {its class name, the base layout with its own factory}; the leader-note and balloon
// styles enter with their 5-element layout.
const QHash<QString, DimensionStyleRecordLayout>& dimensionStyleRecordLayouts()
{
    static const QHash<QString, DimensionStyleRecordLayout> layouts = [] {
        QHash<QString, DimensionStyleRecordLayout> table;
        table.insert(KRVDimensionStyle::className(),
                     dimensionStyleRecordBaseLayout<KRVDimensionStyle>());
        table.insert(KRVStraightDimensionStyle::className(),
                     dimensionStyleRecordBaseLayout<KRVStraightDimensionStyle>());
        table.insert(KRVRadiusDimensionStyle::className(),
                     dimensionStyleRecordBaseLayout<KRVRadiusDimensionStyle>());
        table.insert(KRVDiameterDimensionStyle::className(),
                     dimensionStyleRecordBaseLayout<KRVDiameterDimensionStyle>());
        table.insert(KRVAngleDimensionStyle::className(),
                     dimensionStyleRecordBaseLayout<KRVAngleDimensionStyle>());
        table.insert(KRVLeaderNoteStyle::className(),
                     dimensionStyleRecordArrowLayout<KRVLeaderNoteStyle>());
        table.insert(KRVBalloonStyle::className(),
                     dimensionStyleRecordArrowLayout<KRVBalloonStyle>());
        for (const DimensionStyleRecordLayout& layout : std::as_const(table))
            Q_ASSERT(layout.keys.size() == layout.kinds.size());
        return table;
    }();
    return layouts;
}

// Values a getter gives in types a property list does not carry (the 16-bit flag word).
QVariant dimensionStyleRecordElement(const QVariant& value)
{
    if (value.typeId() == QMetaType::UShort || value.typeId() == QMetaType::UChar)
        return QVariant(qint64(value.toUInt()));
    return value;
}

} // namespace

QVariantList KRVArrayOfArchiveDimensionStyle(const KRVAnnotationStyle& style)
{
    const QString className = style.classNameForCoder();
    const auto layout = dimensionStyleRecordLayouts().constFind(className);
    const QStringList keys = layout != dimensionStyleRecordLayouts().constEnd()
                                 ? layout->keys
                                 : KRVDimensionStyle::keysForStoreProperties();
    QVariantList record{className};
    KRVAppendStoreValues(style, keys, record);
    for (qsizetype i = 1; i < record.size(); ++i)
        record[i] = dimensionStyleRecordElement(record[i]);
    return record;
}

QString KRVDimensionStyleRecordMalformation(const QVariant& element)
{
    if (!KRVArchiveIsArray(element))
        return QStringLiteral("a dimension style record is not an array");
    const QVariantList record = pf::plistArray(element);
    if (record.isEmpty() || !KRVArchiveIsString(record[0]))
        return QStringLiteral("a dimension style record does not start with its class name");
    const QString className = record[0].toString();
    const auto layout = dimensionStyleRecordLayouts().constFind(className);
    if (layout == dimensionStyleRecordLayouts().constEnd())
        return QStringLiteral("a style record of the class \"%1\", which is no style read here")
            .arg(className);
    if (record.size() != layout->keys.size() + 1)
        return QStringLiteral("a %1 record of %2 elements, where the class writes %3")
            .arg(className)
            .arg(record.size())
            .arg(layout->keys.size() + 1);
    for (qsizetype i = 0; i < layout->kinds.size(); ++i) {
        const QVariant& value = record[i + 1];
        const bool absent = KRVArchiveIsExactNotFoundMarker(value);
        if ((absent && !KRVRecordKindMayBeAbsent(layout->kinds[i])) ||
            (!absent && !KRVRecordElementHasKind(value, layout->kinds[i])))
            return KRVRecordElementProblem(i + 1, KRVRecordKeyName(layout->keys.value(i)),
                                           className, layout->kinds[i]);
    }
    return QString();
}

std::shared_ptr<KRVAnnotationStyle> KRVUnArchiveDimensionStyleFromArray(const QVariant& element,
                                                                        QString& problem)
{
    problem = KRVDimensionStyleRecordMalformation(element);
    if (!problem.isEmpty())
        return nullptr;
    const QVariantList record = pf::plistArray(element);
    const DimensionStyleRecordLayout& layout =
        *dimensionStyleRecordLayouts().constFind(record[0].toString());
    std::shared_ptr<KRVAnnotationStyle> style = layout.make();
    // A new style has no dimension, so its setters reach no undo manager.
    qsizetype position = 1;
    if (!KRVReadStoreValues(*style, layout.keys, record, position, problem)) {
        problem = QStringLiteral("%1 record: %2")
                      .arg(KRVClassNameWithArticle(record[0].toString()), problem);
        return nullptr;
    }
    return style;
}
