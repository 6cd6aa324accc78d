#include "shapes/KRVShapeRecord.h"

#include "app/KRVAppDelegate.h"

#include "resources/KRVArchiveValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShadowValue.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSpline.h"
#include "shapes/KRVStoreRecord.h"

#include <cmath>
#include <functional>

namespace {

// Elements 0 to 9.
constexpr qsizetype shapeRecordBaseLength = 10;
// Groups nest no deeper than this in a drawing a person makes; deeper input is refused
// rather than read by ever deeper calls.
constexpr int shapeRecordMaximumDepth = 256;

// The store key lists of a class's tail, superclass first.
QList<QStringList> storeKeyTails(const QString& className)
{
    if (className == KRVRectangle::className() || className == KRVCircle::className())
        return {KRVRectangle::keysForStoreProperties()};
    if (className == KRVEllipseArc::className())
        return {KRVRectangle::keysForStoreProperties(), KRVEllipseArc::keysForStoreProperties()};
    if (className == KRVImage::className())
        return {KRVRectangle::keysForStoreProperties(), KRVImage::keysForStoreProperties()};
    if (className == KRVMarker::className())
        return {KRVMarker::keysForStoreProperties()};
    if (className == KRVArc::className())
        return {KRVArc::keysForStoreProperties()};
    return {};
}

std::shared_ptr<KRVShape> newShapeOfClass(const QString& className)
{
    static const QHash<QString, std::function<std::shared_ptr<KRVShape>()>> makers = {
        {KRVRectangle::className(), [] { return std::make_shared<KRVRectangle>(); }},
        {KRVCircle::className(), [] { return std::make_shared<KRVCircle>(); }},
        {KRVEllipseArc::className(), [] { return std::make_shared<KRVEllipseArc>(); }},
        {KRVImage::className(), [] { return std::make_shared<KRVImage>(); }},
        {KRVMarker::className(), [] { return std::make_shared<KRVMarker>(); }},
        {KRVArc::className(), [] { return std::make_shared<KRVArc>(); }},
        {KRVPolygon::className(), [] { return std::make_shared<KRVPolygon>(); }},
        {KRVSpline::className(), [] { return std::make_shared<KRVSpline>(); }},
        {KRVGroup::className(), [] { return std::make_shared<KRVGroup>(); }},
        {KRVPart::className(), [] { return std::make_shared<KRVPart>(); }},
    };
    const auto it = makers.constFind(className);
    return it == makers.constEnd() ? nullptr : (*it)();
}

QVariant colorIndexElement(const std::optional<pf::Color>& color, const KRVGeneralManager& general)
{
    const std::shared_ptr<KRVColorManager> colors = general.colorManager();
    const long index = colors ? colors->indexFromColor(color) : KRVNotFound;
    // Cut to 16 bits: a colour not in the list reads back as none.
    return QVariant(qint64(static_cast<quint16>(index == KRVNotFound ? 0xffff : index)));
}

std::optional<pf::Color> colorOfIndexElement(const QVariant& element,
                                             const KRVGeneralManager& general)
{
    const std::shared_ptr<KRVColorManager> colors = general.colorManager();
    if (!colors)
        return std::nullopt;
    return colors->colorFromIndex(static_cast<unsigned int>(KRVArchiveIntValue(element)));
}

QVariantList baseRecord(const KRVShape& shape, const KRVGeneralManager& general)
{
    QVariantList record;
    record.append(shape.classNameForCoder());
    const QString layer = shape.layerName();
    record.append(layer.isNull() ? KRVArchiveNotFoundMarker() : QVariant(layer));
    const std::shared_ptr<KRVLineWidthItem> width = shape.lineWidthItem();
    record.append(width ? KRVArchiveCharNumber(width->lineWidthCode())
                        : KRVArchiveNotFoundMarker());
    const std::shared_ptr<KRVDashItem> dash = shape.dashItem();
    record.append(dash ? KRVArchiveCharNumber(dash->dashCode()) : KRVArchiveNotFoundMarker());
    const std::shared_ptr<KRVHatchItem> hatch = shape.hatchItem();
    record.append(hatch ? QVariant(hatch->hatchName()) : KRVArchiveNotFoundMarker());
    const std::optional<pf::Color> stroke = shape.strokeColor();
    record.append(stroke ? colorIndexElement(stroke, general) : KRVArchiveNotFoundMarker());
    const KRVFill fill = shape.fillColor();
    if (const auto* color = std::get_if<pf::Color>(&fill))
        record.append(colorIndexElement(*color, general));
    else if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
             gradient && *gradient)
        record.append(QVariant((*gradient)->arrayOfArchiveGradient()));
    else
        record.append(KRVArchiveNotFoundMarker());
    const std::shared_ptr<KRVShadowValue> shadow =
        shape.hasShadow() ? shape.shadowValue() : nullptr;
    record.append(shadow ? QVariant(shadow->arrayOfArchiveShadowValue())
                         : KRVArchiveNotFoundMarker());
    record.append(KRVArchiveNotFoundMarker());
    record.append(QVariant(qint64(shape.gFlags())));
    return record;
}

void readBaseRecord(KRVShape& shape, const QVariantList& record,
                    const std::shared_ptr<KRVGeneralManager>& general)
{
    const auto present = [&](qsizetype index) { return !KRVArchiveIsNotFound(record[index]); };
    if (present(1) && KRVArchiveIsString(record[1])) {
        const QString name = record[1].toString();
        const auto layers = general->layerManager();
        if (auto layer = layers ? layers->layerItemFromName(name) : nullptr)
            shape.setLayerItem(std::move(layer));
        shape.setLayerName(name);
    }
    if (present(2)) {
        const auto widths = general->lineWidthManager();
        if (auto width =
                widths ? widths->lineWidthItemFromSxfCode(KRVArchiveCharValue(record[2])) : nullptr)
            shape.setLineWidthItem(std::move(width));
    }
    if (present(3)) {
        const auto dashes = general->dashManager();
        if (auto dash =
                dashes ? dashes->dashItemFromSxfCode(KRVArchiveCharValue(record[3])) : nullptr)
            shape.setDashItem(std::move(dash));
    }
    if (present(4) && KRVArchiveIsString(record[4])) {
        const auto hatches = general->hatchManager();
        if (auto hatch = hatches ? hatches->hatchItemFromName(record[4].toString()) : nullptr)
            shape.setHatchItem(std::move(hatch));
    }
    shape.setStrokeColor(present(5) ? colorOfIndexElement(record[5], *general) : std::nullopt);
    if (KRVArchiveIsNumber(record[6]) && present(6)) {
        if (const std::optional<pf::Color> fill = colorOfIndexElement(record[6], *general))
            shape.setFillColor(KRVFill(*fill));
    } else if (KRVArchiveIsArray(record[6])) {
        if (auto gradient = KRVGradient::unArchiveGradientFromArray(
                record[6].toList(), &KRVAppDelegate::sharedAppDelegate().gradientManager()))
            shape.setFillColor(KRVFill(std::move(gradient)));
    }
    if (KRVArchiveIsArray(record[7]))
        shape.setShadowValue(KRVShadowValue::unArchiveShadowValueFromArray(
            record[7].toList(), std::static_pointer_cast<KRVShape>(shape.shared_from_this())));
    if (present(9) && KRVArchiveIsInteger(record[9]))
        shape.setGFlagsValue(static_cast<qint64>(static_cast<quint32>(record[9].toLongLong())));
}

QVariant noneOr(const QVariant& value)
{
    return value.isValid() ? value : KRVArchiveNotFoundMarker();
}

std::shared_ptr<KRVShape> readRecord(const QVariant& element,
                                     const std::shared_ptr<KRVGeneralManager>& general, int depth,
                                     QString& error);

QVariantList writeRecord(const KRVShape& shape, const KRVGeneralManager& general)
{
    QVariantList record = baseRecord(shape, general);
    const QString className = shape.classNameForCoder();
    for (const QStringList& keys : storeKeyTails(className))
        KRVAppendStoreValues(shape, keys, record);
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape)) {
        record.append(QVariant(polygon->outLineValueWithGeneral(general)));
        record.append(noneOr(polygon->insideLinesValueWithGeneral(general)));
    } else if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape)) {
        record.append(QVariant(spline->outCurveValueWithGeneral(general)));
        record.append(noneOr(spline->insideCurvesValueWithGeneral(general)));
    } else if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        QVariantList children;
        for (const std::shared_ptr<KRVShape>& child : group->children())
            if (child)
                children.append(QVariant(writeRecord(*child, general)));
        record.append(QVariant(children));
        record.append(noneOr(group->valueForKey(QStringLiteral("groupName"))));
        record.append(group->valueForKey(QStringLiteral("drawModeValue")));
        record.append(group->valueForKey(QStringLiteral("blendModeValue")));
    } else if (const auto* part = dynamic_cast<const KRVPart*>(&shape)) {
        record.append(part->partItem() ? QVariant(part->itemName()) : KRVArchiveNotFoundMarker());
        record.append(part->position_x());
        record.append(part->position_y());
        record.append(part->angle());
        record.append(part->ratio_x());
        record.append(part->ratio_y());
    }
    return record;
}

bool readTail(KRVShape& shape, const QVariantList& record,
              const std::shared_ptr<KRVGeneralManager>& general, int depth, QString& error)
{
    qsizetype position = shapeRecordBaseLength;
    const QString className = shape.classNameForCoder();
    for (const QStringList& keys : storeKeyTails(className)) {
        if (!KRVReadStoreValues(shape, keys, record, position, error))
            return false;
    }
    const auto need = [&](qsizetype count) {
        if (record.size() - position >= count)
            return true;
        error = QStringLiteral("a %1 record of %2 values is too short")
                    .arg(className)
                    .arg(record.size());
        return false;
    };
    const auto present = [&](qsizetype index) { return !KRVArchiveIsNotFound(record[index]); };
    if (auto* polygon = dynamic_cast<KRVPolygon*>(&shape)) {
        if (!need(2))
            return false;
        return (!present(position) ||
                polygon->setOutLineValue(record[position], *general, error)) &&
               (!present(position + 1) ||
                polygon->setInsideLinesValue(record[position + 1], *general, error));
    }
    if (auto* spline = dynamic_cast<KRVSpline*>(&shape)) {
        if (!need(2))
            return false;
        return (!present(position) ||
                spline->setOutCurveValue(record[position], *general, error)) &&
               (!present(position + 1) ||
                spline->setInsideCurvesValue(record[position + 1], *general, error));
    }
    if (auto* group = dynamic_cast<KRVGroup*>(&shape)) {
        if (!need(4))
            return false;
        if (!KRVArchiveIsArray(record[position])) {
            error = QStringLiteral("the children of a group are not an array");
            return false;
        }
        for (const QVariant& childRecord : record[position].toList()) {
            QString childError;
            std::shared_ptr<KRVShape> child =
                readRecord(childRecord, general, depth + 1, childError);
            if (!childError.isEmpty()) {
                error = QStringLiteral("a child of a group: %1").arg(childError);
                return false;
            }
            if (!child)
                continue;
            child->makeRealBounds();
            group->addChild(child);
        }
        if (present(position + 1) && KRVArchiveIsString(record[position + 1]))
            group->setValueForKey(record[position + 1], QStringLiteral("groupName"));
        if (KRVArchiveIsInteger(record[position + 2]))
            group->setValueForKey(record[position + 2], QStringLiteral("drawModeValue"));
        if (KRVArchiveIsInteger(record[position + 3]))
            group->setValueForKey(record[position + 3], QStringLiteral("blendModeValue"));
        return true;
    }
    if (auto* part = dynamic_cast<KRVPart*>(&shape)) {
        if (!need(6))
            return false;
        const auto number = [&](qsizetype index, auto setter) {
            if (present(index) && KRVArchiveIsNumber(record[index])) {
                const double value = KRVArchiveDoubleValue(record[index]);
                if (std::isfinite(value) && std::isfinite(float(value)))
                    setter(value);
            }
        };
        number(position + 1, [&](double v) { part->setPosition_x(v); });
        number(position + 2, [&](double v) { part->setPosition_y(v); });
        number(position + 3, [&](double v) { part->setAngle(v); });
        number(position + 4, [&](double v) { part->setRatio_x(float(v)); });
        number(position + 5, [&](double v) { part->setRatio_y(float(v)); });
        if (present(position) && KRVArchiveIsString(record[position])) {
            const std::shared_ptr<KRVPartItemManager> items = general->partItemManager();
            if (items) {
                std::shared_ptr<KRVPartItem> item =
                    items->partItemForReadingName(record[position].toString(), error);
                if (!error.isEmpty())
                    return false;
                part->setPartItem(std::move(item));
            }
        }
        return true;
    }
    return true;
}

std::shared_ptr<KRVShape> readRecord(const QVariant& element,
                                     const std::shared_ptr<KRVGeneralManager>& general, int depth,
                                     QString& error)
{
    error.clear();
    if (!general) {
        error = QStringLiteral("a shape record is read without a document");
        return nullptr;
    }
    if (depth > shapeRecordMaximumDepth) {
        error = QStringLiteral("shape records nest deeper than %1").arg(shapeRecordMaximumDepth);
        return nullptr;
    }
    const QVariantList record = element.toList();
    if (!KRVArchiveIsArray(element) || record.isEmpty() || !KRVArchiveIsString(record[0])) {
        error = QStringLiteral("a shape record does not start with its class name");
        return nullptr;
    }
    std::shared_ptr<KRVShape> shape = newShapeOfClass(record[0].toString());
    if (!shape)
        return nullptr;
    if (record.size() < shapeRecordBaseLength) {
        error = QStringLiteral("a %1 record of %2 values is too short")
                    .arg(record[0].toString())
                    .arg(record.size());
        return nullptr;
    }
    readBaseRecord(*shape, record, general);
    if (!readTail(*shape, record, general, depth, error))
        return nullptr;
    return shape;
}

} // namespace

QVariantList KRVArrayOfArchiveShape(const KRVShape& shape, const KRVGeneralManager& general)
{
    return writeRecord(shape, general);
}

std::shared_ptr<KRVShape>
KRVUnArchiveShapeFromArray(const QVariant& record,
                           const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    return readRecord(record, general, 0, error);
}
