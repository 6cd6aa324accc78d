#include "annotations/KRVAnnotationRecords.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVShapeWithString.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVText.h"
#include "resources/KRVArchiveValues.h"
#include "shapes/KRVRectangle.h"

namespace {

using AnnotationRecordKind = KRVRecordKind;

KRVStoreTail annotationRecordStringTail()
{
    using K = AnnotationRecordKind;
    return {KRVShapeWithString::keysForStoreProperties(),
            {K::Double, K::Double, K::Double, K::Double, K::Text, K::Float, K::Float}};
}

KRVStoreTail annotationRecordDimensionTail()
{
    using K = AnnotationRecordKind;
    // The style record is read by the dimension itself, whole or not at all: a style of a class
    // no record makes refuses the record, as the dimension could not be drawn or measured.
    return {KRVDimension::keysForStoreProperties(),
            {K::Array, K::Text, K::PointText, K::Double, K::Double}};
}

// Always written: a note or balloon has a leader, if one of no points.
KRVRecordElement leaderElement()
{
    return {KRVRecordKind::Array, false, QStringLiteral("the leader's points")};
}

// The leader's vertex list closes the records of notes and balloons: written against the
// general manager (templates of named styles belong to no section).
void annotationRecordWriteLeader(const KRVShape& shape, const KRVGeneralManager& general,
                                 QVariantList& record)
{
    const auto& leader = static_cast<const KRVLeaderShape&>(shape);
    record.append(QVariant(leader.vertexesValueWithGeneral(general)));
}

bool annotationRecordReadLeader(KRVShape& shape, const QVariantList& record, qsizetype position,
                                const KRVGeneralManager& general, QString& problem)
{
    const QVariant& element = record.at(position);
    if (static_cast<KRVLeaderShape&>(shape).setVertexesValue(element.toList(), general, problem))
        return true;
    problem = KRVRecordElementFailure(position, leaderElement().name, problem);
    return false;
}

} // namespace

KRVRecordLayout KRVDimensionRecordLayout(std::function<std::shared_ptr<KRVShape>()> make,
                                         KRVStoreTail kindTail, QList<KRVRecordElement> ownTail,
                                         KRVWriteOwnTail writeOwnTail, KRVReadOwnTail readOwnTail)
{
    Q_ASSERT(kindTail.keys.size() == kindTail.kinds.size());
    QList<KRVStoreTail> tails{annotationRecordStringTail(), annotationRecordDimensionTail()};
    if (!kindTail.keys.isEmpty())
        tails.append(std::move(kindTail));
    return {std::move(make), std::move(tails), std::move(ownTail), std::move(writeOwnTail),
            std::move(readOwnTail)};
}

void KRVAddAnnotationRecordLayouts(KRVRecordLayouts& layouts)
{
    using K = AnnotationRecordKind;
    layouts.insert(KRVLetter::className(),
                   {[] { return std::make_shared<KRVLetter>(); },
                    {annotationRecordStringTail(),
                     {KRVLetter::keysForStoreProperties(), {K::Text, K::PointText}}},
                    {}});
    layouts.insert(
        KRVText::className(),
        {[] { return std::make_shared<KRVText>(); },
         {{KRVRectangle::keysForStoreProperties(), {K::RectText, K::Float, K::Double, K::Double}},
          {KRVText::keysForStoreProperties(), {K::Data, K::Double, K::Double, K::Integer}}},
         {}});
    layouts.insert(KRVStraightDimension::className(),
                   KRVDimensionRecordLayout([] { return std::make_shared<KRVStraightDimension>(); },
                                            {KRVStraightDimension::keysForStoreProperties(),
                                             {K::PointTexts, K::Double, K::Double, K::Double}}));
    layouts.insert(KRVRadiusDimension::className(),
                   KRVDimensionRecordLayout([] { return std::make_shared<KRVRadiusDimension>(); },
                                            {KRVRadiusDimension::keysForStoreProperties(),
                                             {K::PointText, K::Double, K::Double}}));
    layouts.insert(KRVDiameterDimension::className(),
                   KRVDimensionRecordLayout([] { return std::make_shared<KRVDiameterDimension>(); },
                                            {KRVDiameterDimension::keysForStoreProperties(),
                                             {K::PointText, K::Double, K::Double}}));
    layouts.insert(KRVAngleDimension::className(),
                   KRVDimensionRecordLayout([] { return std::make_shared<KRVAngleDimension>(); },
                                            {KRVAngleDimension::keysForStoreProperties(),
                                             {K::Double, K::Double, K::Double, K::PointText}}));
    layouts.insert(KRVLeaderNote::className(),
                   KRVDimensionRecordLayout([] { return std::make_shared<KRVLeaderNote>(); }, {},
                                            {leaderElement()}, &annotationRecordWriteLeader,
                                            &annotationRecordReadLeader));
    // The radius is written even when it is 0.
    layouts.insert(KRVBalloon::className(),
                   KRVDimensionRecordLayout([] { return std::make_shared<KRVBalloon>(); },
                                            {{QStringLiteral("radius")}, {K::Double}},
                                            {leaderElement()}, &annotationRecordWriteLeader,
                                            &annotationRecordReadLeader));
}
