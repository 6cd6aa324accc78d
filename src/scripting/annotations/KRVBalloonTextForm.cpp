#include "annotations/KRVBalloon.h"

#include "curves/KRVVertexes.h"
#include "scripting/shapes/KRVOutlineTextForm.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVBalloon::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVLeaderShape::dictionaryOfArchiveShapeWithGeneral(general);
    if (const std::shared_ptr<KRVVertexes>& leader = vertexes())
        record.insert(QStringLiteral("balloon_vertexes"), KRVVertexesValueInDictionary(*leader));
    record.insert(QStringLiteral("balloon_radius"), radius());
    return record;
}

void KRVBalloon::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                              KRVGeneralManager& general)
{
    KRVLeaderShape::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<QVariantMap> leader =
            record.record(QStringLiteral("balloon_vertexes"))) {
        if (const std::shared_ptr<KRVVertexes>& list = vertexes())
            KRVSetVertexesValueInDictionary(*list, record.recordWithValues(*leader));
    }
    if (const std::optional<double> radius = record.real(QStringLiteral("balloon_radius")))
        setRadius(*radius);
}
