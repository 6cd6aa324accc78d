#include "shapes/KRVPart.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVPart::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShape::dictionaryOfArchiveShapeWithGeneral(general);
    if (const std::shared_ptr<KRVPartItem>& item = partItem())
        record.insert(QStringLiteral("part_item"), KRVShapeText::nameData(item->partName()));
    record.insert(QStringLiteral("part_x_position"), position_x());
    record.insert(QStringLiteral("part_y_position"), position_y());
    record.insert(QStringLiteral("part_angle"), angle());
    record.insert(QStringLiteral("part_x_ratio"), ratio_x());
    // The capital letter is the key's own.
    record.insert(QStringLiteral("Part_y_ratio"), ratio_y());
    return record;
}

void KRVPart::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                           KRVGeneralManager& general)
{
    KRVShape::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<QString> name = record.nameData(QStringLiteral("part_item"))) {
        const std::shared_ptr<KRVPartItemManager> items = general.partItemManager();
        if (std::shared_ptr<KRVPartItem> item = items ? items->partItemFromName(*name) : nullptr)
            setPartItem(std::move(item));
    }
    if (const std::optional<double> x = record.real(QStringLiteral("part_x_position")))
        setPosition_x(*x);
    if (const std::optional<double> y = record.real(QStringLiteral("part_y_position")))
        setPosition_y(*y);
    if (const std::optional<double> degrees = record.real(QStringLiteral("part_angle")))
        setAngle(*degrees);
    if (const std::optional<float> ratio = record.singleReal(QStringLiteral("part_x_ratio")))
        setRatio_x(*ratio);
    if (const std::optional<float> ratio = record.singleReal(QStringLiteral("Part_y_ratio")))
        setRatio_y(*ratio);
}
