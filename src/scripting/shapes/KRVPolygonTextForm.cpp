#include "shapes/KRVPolygon.h"

#include "curves/KRVVertexes.h"
#include "scripting/shapes/KRVOutlineTextForm.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVPolygon::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShape::dictionaryOfArchiveShapeWithGeneral(general);
    if (const std::shared_ptr<KRVVertexes>& outline = outLine())
        record.insert(QStringLiteral("outsideLine"), KRVVertexesValueInDictionary(*outline));
    if (hasInside()) {
        QVariantList holes;
        for (const std::shared_ptr<KRVVertexes>& hole : *insideLines()) {
            if (hole)
                holes.append(KRVVertexesValueInDictionary(*hole));
        }
        record.insert(QStringLiteral("insideLines"), holes);
    }
    return record;
}

void KRVPolygon::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                              KRVGeneralManager& general)
{
    KRVShape::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<QVariantMap> outline = record.record(QStringLiteral("outsideLine"))) {
        if (const std::shared_ptr<KRVVertexes>& list = outLine())
            KRVSetVertexesValueInDictionary(*list, record.recordWithValues(*outline));
    }
    const std::optional<QVariantList> holes = record.list(QStringLiteral("insideLines"));
    if (!holes)
        return;
    KRVVertexesArray lists;
    for (const QVariant& element : *holes) {
        const std::optional<QVariantMap> values =
            record.recordOf(element, QStringLiteral("a hole of \"insideLines\""));
        if (!values)
            return;
        auto hole = std::make_shared<KRVVertexes>();
        hole->setShape(sharedShape());
        KRVSetVertexesValueInDictionary(*hole, record.recordWithValues(*values));
        lists.push_back(std::move(hole));
    }
    setInsideLines(std::move(lists));
}
