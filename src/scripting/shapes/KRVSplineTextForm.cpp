/*
 * Writes a spline into a shape record and reads it back: the outer curve goes under "outsideLine",
 * the holes as a list under "insideLines". The base class handles its share first in both
 * directions, and each curve is read through a child record that shares the reading, so its
 * failures count for the whole shape.
 */
#include "shapes/KRVSpline.h"

#include "curves/KRVCurves.h"
#include "scripting/shapes/KRVOutlineTextForm.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVSpline::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShape::dictionaryOfArchiveShapeWithGeneral(general);
    if (const std::shared_ptr<KRVCurves> outline = outCurve())
        record.insert(QStringLiteral("outsideLine"), KRVCurvesValueInDictionary(*outline));
    if (hasInside()) {
        QVariantList holes;
        for (const std::shared_ptr<KRVCurves>& hole : insideCurves()) {
            // Null holes are skipped, so the written list can be shorter than the array.
            if (hole)
                holes.append(KRVCurvesValueInDictionary(*hole));
        }
        record.insert(QStringLiteral("insideLines"), holes);
    }
    return record;
}

void KRVSpline::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                             KRVGeneralManager& general)
{
    KRVShape::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<QVariantMap> outline = record.record(QStringLiteral("outsideLine"))) {
        if (const std::shared_ptr<KRVCurves> list = outCurve())
            KRVSetCurvesValueInDictionary(*list, record.recordWithValues(*outline));
    }
    const std::optional<QVariantList> holes = record.list(QStringLiteral("insideLines"));
    // Without the key, or with a value that is no list, the present holes stay as they are.
    if (!holes)
        return;
    KRVCurvesArray lists;
    for (const QVariant& element : *holes) {
        const std::optional<QVariantMap> values =
            record.recordOf(element, QStringLiteral("a hole of \"insideLines\""));
        // recordOf has already failed the reading, and the holes read so far are dropped:
        // setInsideCurves is reached only with the full list.
        if (!values)
            return;
        auto hole = std::make_shared<KRVCurves>();
        hole->setShape(sharedShape());
        KRVSetCurvesValueInDictionary(*hole, record.recordWithValues(*values));
        lists.push_back(std::move(hole));
    }
    setInsideCurves(std::move(lists));
}
