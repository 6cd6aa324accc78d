#include "annotations/KRVLeaderNote.h"

#include "curves/KRVVertexes.h"
#include "scripting/shapes/KRVOutlineTextForm.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVLeaderNote::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVLeaderShape::dictionaryOfArchiveShapeWithGeneral(general);
    if (const std::shared_ptr<KRVVertexes>& leader = vertexes())
        record.insert(QStringLiteral("leader_vertexes"), KRVVertexesValueInDictionary(*leader));
    return record;
}

void KRVLeaderNote::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                 KRVGeneralManager& general)
{
    KRVLeaderShape::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<QVariantMap> leader =
            record.record(QStringLiteral("leader_vertexes"))) {
        if (const std::shared_ptr<KRVVertexes>& list = vertexes())
            KRVSetVertexesValueInDictionary(*list, record.recordWithValues(*leader));
    }
}
