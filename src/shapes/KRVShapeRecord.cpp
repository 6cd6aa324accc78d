#include "shapes/KRVShapeRecord.h"

#include "annotations/KRVShapeWithString.h"
#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVTextForms.h"
#include "platform/PropertyListValues.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVClassNameWords.h"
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
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVBaseShape.h"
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
#include "shapes/KRVShapeRecordLayout.h"
#include "shapes/KRVSpline.h"
#include "shapes/KRVStoreRecord.h"

#include <QHash>

#include <cmath>
#include <functional>

namespace {

// Elements 0 to 9.
constexpr qsizetype shapeRecordBaseLength = 10;
// Groups nest no deeper than this in a drawing a person makes; deeper input is refused
// rather than read by ever deeper calls.
constexpr int shapeRecordMaximumDepth = 256;

using RecordKind = KRVRecordKind;
using RecordElement = KRVRecordElement;
using StoreTail = KRVStoreTail;
using RecordLayout = KRVRecordLayout;

const QList<RecordElement>& baseElements()
{
    static const QList<RecordElement> elements = {
        {RecordKind::Text, true, QStringLiteral("the layer name")},
        {RecordKind::Integer, true, QStringLiteral("the line width code")},
        {RecordKind::Integer, true, QStringLiteral("the dash code")},
        {RecordKind::Text, true, QStringLiteral("the hatch name")},
        {RecordKind::Integer, true, QStringLiteral("the stroke colour")},
        {RecordKind::ColorOrArray, true, QStringLiteral("the fill")},
        {RecordKind::Array, true, QStringLiteral("the shadow")},
        {RecordKind::Anything, true, QStringLiteral("the reserved element")},
        {RecordKind::Integer, true, QStringLiteral("the flag word")},
    };
    return elements;
}

// The shape classes a record may make: nothing else is ever instantiated from outside input.
const QHash<QString, RecordLayout>& recordLayouts()
{
    static const QHash<QString, RecordLayout> layouts = [] {
        using K = RecordKind;
        const StoreTail rectangle{KRVRectangle::keysForStoreProperties(),
                                  {K::RectText, K::Float, K::Double, K::Double}};
        const StoreTail ellipseArc{KRVEllipseArc::keysForStoreProperties(),
                                   {K::RectText, K::Float, K::Integer, K::Double, K::Double}};
        const StoreTail image{KRVImage::keysForStoreProperties(),
                              {K::Data, K::Integer, K::Integer, K::Float}};
        const StoreTail marker{KRVMarker::keysForStoreProperties(),
                               {K::PointText, K::Integer, K::Float, K::Float}};
        const StoreTail arc{KRVArc::keysForStoreProperties(), {K::PointTexts, K::Integer}};
        // The outline is always written; the holes only where there are some.
        const QList<RecordElement> outlines{{K::Array, false, QStringLiteral("the outline")},
                                            {K::Array, true, QStringLiteral("the holes")}};
        QHash<QString, RecordLayout> table;
        table.insert(KRVRectangle::className(),
                     {[] { return std::make_shared<KRVRectangle>(); }, {rectangle}, {}});
        table.insert(KRVCircle::className(),
                     {[] { return std::make_shared<KRVCircle>(); }, {rectangle}, {}});
        table.insert(
            KRVEllipseArc::className(),
            {[] { return std::make_shared<KRVEllipseArc>(); }, {rectangle, ellipseArc}, {}});
        table.insert(KRVImage::className(),
                     {[] { return std::make_shared<KRVImage>(); }, {rectangle, image}, {}});
        table.insert(KRVMarker::className(),
                     {[] { return std::make_shared<KRVMarker>(); }, {marker}, {}});
        table.insert(KRVArc::className(), {[] { return std::make_shared<KRVArc>(); }, {arc}, {}});
        table.insert(KRVPolygon::className(),
                     {[] { return std::make_shared<KRVPolygon>(); }, {}, outlines});
        table.insert(KRVSpline::className(),
                     {[] { return std::make_shared<KRVSpline>(); }, {}, outlines});
        // The clip switch, written only when it is on, follows the modes.
        table.insert(KRVGroup::className(),
                     {.make = [] { return std::make_shared<KRVGroup>(); },
                      .storeTails = {},
                      .ownTail = {{K::Array, false, QStringLiteral("the children")},
                                  {K::Text, true, QStringLiteral("the group's name")},
                                  {K::Integer, false, QStringLiteral("the draw mode")},
                                  {K::Integer, false, QStringLiteral("the blend mode")}},
                      .optionalTail = {{K::Integer, true, QStringLiteral("the clip switch")}}});
        // Written in the order of the part's store keys, which name them.
        QList<RecordElement> partTail;
        const QStringList partKeys = KRVPart::keysForStoreProperties();
        const QList<K> partKinds{K::Text, K::Double, K::Double, K::Double, K::Float, K::Float};
        for (qsizetype i = 0; i < partKinds.size(); ++i)
            partTail.append({partKinds[i], KRVRecordKindMayBeAbsent(partKinds[i]),
                             KRVRecordKeyName(partKeys.value(i))});
        table.insert(KRVPart::className(),
                     {[] { return std::make_shared<KRVPart>(); }, {}, partTail});
        // The plain shape that scripts make from a record of no class they name: the base
        // record alone.
        table.insert(KRVBaseShape::className(),
                     {[] { return std::make_shared<KRVBaseShape>(); }, {}, {}});
        KRVAddAnnotationRecordLayouts(table);
        for (const RecordLayout& layout : std::as_const(table)) {
            for (const StoreTail& tail : layout.storeTails)
                Q_ASSERT(tail.keys.size() == tail.kinds.size());
        }
        return table;
    }();
    return layouts;
}

bool isAbsent(const QVariant& element)
{
    return KRVArchiveIsExactNotFoundMarker(element);
}

bool isStoredPointText(const QVariant& element)
{
    return KRVArchiveIsString(element) && KRVStoredPointFromString(element.toString()).has_value();
}

// Why the record cannot be read as laid out; empty when it can.
QString malformation(const QVariantList& record, const QString& className,
                     const RecordLayout& layout)
{
    const qsizetype shortest = layout.length();
    const qsizetype longest = shortest + layout.optionalTail.size();
    if (record.size() < shortest || record.size() > longest)
        return QStringLiteral("a %1 record of %2 elements, where the class writes %3")
            .arg(className)
            .arg(record.size())
            .arg(shortest == longest ? QString::number(shortest)
                                     : QStringLiteral("%1 to %2").arg(shortest).arg(longest));
    QList<RecordElement> elements = baseElements();
    for (const StoreTail& tail : layout.storeTails) {
        for (qsizetype i = 0; i < tail.kinds.size(); ++i)
            elements.append({tail.kinds[i], KRVRecordKindMayBeAbsent(tail.kinds[i]),
                             KRVRecordKeyName(tail.keys.value(i))});
    }
    elements.append(layout.ownTail);
    elements.append(layout.optionalTail);
    // Element 0, the class name, has no entry.
    elements.resize(record.size() - 1);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QVariant& element = record[i + 1];
        const bool absent = isAbsent(element);
        if (elements[i].mayBeAbsent && absent)
            continue;
        // The marker is an integer too: a number a writer never leaves out must be one.
        if (absent || !KRVRecordElementHasKind(element, elements[i].kind))
            return KRVRecordElementProblem(i + 1, elements[i].name, className, elements[i].kind);
    }
    return QString();
}

// The state of one read: the document the record is read into, and where its colour indexes
// point. Reading a drawing's own lists, every layer, line width, dash, hatch, colour and part
// item a record names must be the drawing's: a name that finds nothing would open as a shape
// without it, and the next save would make that final. Records from elsewhere (the clipboard)
// name what the document they go into may lack, and take its defaults.
struct RecordReading {
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<KRVColorManager> colors;
    QStringList& skipped;
    QString& error;
    bool wholeDrawing = false;
};

// The colour a written record gives a colour that is not in the list: it reads as none.
constexpr qint64 colorOutsideList = 0xffff;

// Why element `index` of the base record makes the record unreadable in a drawing: it names
// what the drawing does not have.
QString namesNothing(qsizetype index, const QString& className, const QString& named,
                     const QString& why = QStringLiteral("which the drawing does not have"))
{
    return QStringLiteral("element %1 (%2) of %3 record names %4, %5")
        .arg(index)
        .arg(baseElements().at(index - 1).name, KRVClassNameWithArticle(className), named, why);
}

QVariant colorIndexElement(const std::optional<pf::Color>& color, const KRVGeneralManager& general)
{
    const std::shared_ptr<KRVColorManager> colors = general.colorManager();
    const long index = colors ? colors->indexFromColor(color) : KRVNotFound;
    // Cut to 16 bits: a colour not in the list reads back as none.
    return QVariant(qint64(static_cast<quint16>(index == KRVNotFound ? 0xffff : index)));
}

std::optional<pf::Color> colorOfIndexElement(const QVariant& element, const RecordReading& reading)
{
    if (!reading.colors)
        return std::nullopt;
    const qint64 index = KRVArchiveIntegerValue(element);
    if (index < 0)
        return std::nullopt;
    return reading.colors->colorFromIndex(static_cast<unsigned long>(index));
}

QVariant textOrAbsent(const QString& text)
{
    return text.isNull() ? KRVArchiveNotFoundMarker() : QVariant(text);
}

QVariantList baseRecord(const KRVShape& shape, const KRVGeneralManager& general)
{
    QVariantList record;
    record.reserve(shapeRecordBaseLength + 6);
    record.append(shape.classNameForCoder());
    // A child is drawn on its group's or placement's layer. A group's member names the layer
    // of its own that Ungroup takes it back to, when it keeps one; a member of a part
    // definition names none.
    if (!shape.isChild()) {
        const std::shared_ptr<KRVLayerItem> layer = shape.layerItem();
        record.append(layer ? QVariant(layer->layerName()) : KRVArchiveNotFoundMarker());
    } else {
        record.append(shape.parents() ? textOrAbsent(shape.ownLayerName())
                                      : KRVArchiveNotFoundMarker());
    }
    // A group in clip mode answers its last member's attributes; its record holds its own,
    // which it shows again in the other modes.
    const bool own = dynamic_cast<const KRVGroup*>(&shape) != nullptr;
    const std::shared_ptr<KRVLineWidthItem> width =
        own ? shape.KRVShape::lineWidthItem() : shape.lineWidthItem();
    record.append(width ? KRVArchiveCharNumber(width->lineWidthCode())
                        : KRVArchiveNotFoundMarker());
    const std::shared_ptr<KRVDashItem> dash = own ? shape.KRVShape::dashItem() : shape.dashItem();
    record.append(dash ? KRVArchiveCharNumber(dash->dashCode()) : KRVArchiveNotFoundMarker());
    const std::shared_ptr<KRVHatchItem> hatch =
        own ? shape.KRVShape::hatchItem() : shape.hatchItem();
    record.append(hatch ? QVariant(hatch->hatchName()) : KRVArchiveNotFoundMarker());
    const std::optional<pf::Color> stroke =
        own ? shape.KRVShape::strokeColor() : shape.strokeColor();
    record.append(stroke ? colorIndexElement(stroke, general) : KRVArchiveNotFoundMarker());
    const KRVFill fill = own ? shape.KRVShape::fillColor() : shape.fillColor();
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

// The hatch of that name in the reading document; failing that, a copy of the one the
// document whose shapes are on the clipboard has, added to the reading document so that the
// next shape finds it there.
std::shared_ptr<KRVHatchItem> hatchForReading(const QString& name, const KRVGeneralManager& general,
                                              const std::shared_ptr<KRVGeneralManager>& reading)
{
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    if (!hatches)
        return nullptr;
    if (auto hatch = hatches->hatchItemFromName(name))
        return hatch;
    const std::shared_ptr<KRVGeneralManager> import = KRVModelEnvironment::shared().importGeneral();
    const std::shared_ptr<KRVHatchManager> importHatches =
        import && import != reading ? import->hatchManager() : nullptr;
    const std::shared_ptr<KRVHatchItem> original =
        importHatches ? importHatches->hatchItemFromName(name) : nullptr;
    if (!original)
        return nullptr;
    std::shared_ptr<KRVHatchItem> copied = original->copyWithGeneral(reading);
    if (copied)
        hatches->addHatchItem(copied);
    return copied;
}

// The base record's values; in a drawing (see RecordReading), why one names what the drawing
// does not have, else empty. A group's member names the layer of its own it goes back to when
// ungrouped, which may be one renamed or removed since: that name is kept as it is.
QString readBaseRecord(KRVShape& shape, const QVariantList& record, const RecordReading& reading,
                       int depth)
{
    const KRVGeneralManager& general = *reading.general;
    const QString className = record[0].toString();
    const bool checked = reading.wholeDrawing;
    if (!isAbsent(record[1])) {
        const QString name = record[1].toString();
        const auto layers = general.layerManager();
        auto layer = layers ? layers->layerItemFromName(name) : nullptr;
        if (checked && depth == 0 && layers && !layer)
            return namesNothing(1, className, QStringLiteral("the layer \"%1\"").arg(name));
        if (layer)
            shape.setLayerItem(std::move(layer));
        shape.setLayerName(name);
    }
    if (!isAbsent(record[2])) {
        const auto widths = general.lineWidthManager();
        const long code = KRVArchiveCharValue(record[2]);
        auto width = widths ? widths->lineWidthItemForReadingCode(code) : nullptr;
        if (checked && widths && !width)
            return namesNothing(2, className, QStringLiteral("line width %1").arg(code));
        if (width)
            shape.setLineWidthItem(std::move(width));
    }
    if (!isAbsent(record[3])) {
        const auto dashes = general.dashManager();
        const long code = KRVArchiveCharValue(record[3]);
        auto dash = dashes ? dashes->dashItemForReadingCode(code) : nullptr;
        // A code past the codes of the list reads as another dash.
        if (checked && dashes && !(dash && dashes->sxfCodeOfDashItem(dash.get()) == code))
            return namesNothing(3, className, QStringLiteral("dash %1").arg(code));
        if (dash)
            shape.setDashItem(std::move(dash));
    }
    if (!isAbsent(record[4])) {
        const QString name = record[4].toString();
        auto hatch = hatchForReading(name, general, reading.general);
        if (checked && !hatch)
            return namesNothing(4, className, QStringLiteral("the hatch \"%1\"").arg(name));
        if (hatch)
            shape.setHatchItem(std::move(hatch));
    }
    for (const qsizetype index : {5, 6}) {
        if (!checked || isAbsent(record[index]) || !KRVArchiveIsInteger(record[index]) ||
            !reading.colors)
            continue;
        const qint64 colour = KRVArchiveIntegerValue(record[index]);
        const qint64 count = reading.colors->userColors().size();
        if (colour >= count && colour != colorOutsideList)
            return namesNothing(
                index, className, QStringLiteral("colour %1").arg(colour),
                QStringLiteral("past the %1 colours of the drawing's list").arg(count));
    }
    // Unlike every other element, an absent stroke colour is a value: none, not the black a
    // new shape starts with.
    shape.setStrokeColor(isAbsent(record[5]) ? std::nullopt
                                             : colorOfIndexElement(record[5], reading));
    if (!isAbsent(record[6]) && KRVArchiveIsArray(record[6])) {
        if (auto gradient = KRVGradient::unArchiveGradientFromArray(
                pf::plistArray(record[6]), &KRVModelEnvironment::shared().gradientManager()))
            shape.setFillColor(KRVFill(std::move(gradient)));
    } else if (!isAbsent(record[6])) {
        if (const std::optional<pf::Color> fill = colorOfIndexElement(record[6], reading))
            shape.setFillColor(KRVFill(*fill));
    }
    if (!isAbsent(record[7]))
        shape.setShadowValue(KRVShadowValue::unArchiveShadowValueFromArray(
            pf::plistArray(record[7]),
            std::static_pointer_cast<KRVShape>(shape.shared_from_this())));
    // The flag word comes after the shadow value: it holds the shadow's switch.
    if (!isAbsent(record[9]))
        shape.setGFlagsValue(KRVArchiveIntegerValue(record[9]));
    return QString();
}

QVariantList writeRecord(const KRVShape& shape, const KRVGeneralManager& general)
{
    QVariantList record = baseRecord(shape, general);
    const auto layout = recordLayouts().constFind(shape.classNameForCoder());
    if (layout != recordLayouts().constEnd()) {
        for (const StoreTail& tail : layout->storeTails)
            KRVAppendStoreValues(shape, tail.keys, record);
    }
    if (layout != recordLayouts().constEnd() && layout->writeOwnTail) {
        layout->writeOwnTail(shape, general, record);
    } else if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape)) {
        record.append(QVariant(polygon->outLineValueWithGeneral(general)));
        const QVariant holes = polygon->insideLinesValueWithGeneral(general);
        record.append(holes.isValid() ? holes : KRVArchiveNotFoundMarker());
    } else if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape)) {
        record.append(QVariant(spline->outCurveValueWithGeneral(general)));
        const QVariant holes = spline->insideCurvesValueWithGeneral(general);
        record.append(holes.isValid() ? holes : KRVArchiveNotFoundMarker());
    } else if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        QVariantList children;
        children.reserve(qsizetype(group->children().size()));
        for (const std::shared_ptr<KRVShape>& child : group->children()) {
            if (child)
                children.append(QVariant(writeRecord(*child, general)));
        }
        record.append(QVariant(children));
        record.append(textOrAbsent(group->groupName()));
        record.append(QVariant(qint64(group->drawModeValue())));
        record.append(QVariant(qint64(group->blendModeValue())));
        // Left off when it is off, so that a record of a plain group stays as it always was.
        if (group->isClipValue())
            record.append(QVariant(true));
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

// The part item a part read from a record names: the reading document's own; while the
// document reads its own part items, the one of that name further down its list; otherwise a
// copy from the document open in the part item import palette (and from nowhere else while
// one is open), else from the document whose shapes are on the clipboard. False only when
// fetching the item went round in a circle (the error says so).
bool setUpPartItemFromName(KRVPart& part, const QString& name, RecordReading& reading)
{
    const std::shared_ptr<KRVPartItemManager> items = reading.general->partItemManager();
    if (!items)
        return true;
    std::shared_ptr<KRVPartItem> item = items->partItemFromName(name);
    if (!item && items->onTheWayArray()) {
        item = items->partItemForReadingName(name, reading.error);
    } else if (!item && !reading.wholeDrawing) {
        const std::shared_ptr<KRVPartItemManager> palette =
            KRVModelEnvironment::shared().partItemImportManager();
        const std::shared_ptr<KRVGeneralManager> import =
            KRVModelEnvironment::shared().importGeneral();
        const std::shared_ptr<KRVPartItemManager> source =
            palette ? palette
                    : (import && import != reading.general ? import->partItemManager() : nullptr);
        if (source && source != items)
            item = items->addedCopyOfPartItem(name, *source, reading.error);
    }
    if (!reading.error.isEmpty())
        return false;
    if (item)
        part.setPartItem(std::move(item));
    return true;
}

std::shared_ptr<KRVShape> readRecord(const QVariant& element,
                                     const std::shared_ptr<KRVSectionItem>& section,
                                     RecordReading& reading, int depth);

// The class's own elements, after the store-key tails. False with a note in `problem` for a
// value the shape refuses; false with the reading's error for input that must be refused.
template <class Shape>
using OutlineReader = bool (Shape::*)(const QVariant&, const KRVGeneralManager&, QString&);

// The outline and the holes of a polygon or a spline, elements `position` and the next, each
// named in `problem` when it is refused.
template <class Shape>
bool readOutlines(Shape& shape, OutlineReader<Shape> outline, OutlineReader<Shape> holes,
                  const QVariantList& record, qsizetype position,
                  const QList<RecordElement>& elements, const KRVGeneralManager& general,
                  QString& problem)
{
    for (qsizetype offset = 0; offset < 2; ++offset) {
        const qsizetype index = position + offset;
        const OutlineReader<Shape> reader = offset == 0 ? outline : holes;
        if (isAbsent(record[index]) || (shape.*reader)(record[index], general, problem))
            continue;
        problem = KRVRecordElementFailure(index, elements.value(offset).name, problem);
        return false;
    }
    return true;
}

bool readOwnTail(KRVShape& shape, const QVariantList& record, qsizetype position,
                 const QList<RecordElement>& elements, RecordReading& reading, int depth,
                 QString& problem)
{
    if (auto* polygon = dynamic_cast<KRVPolygon*>(&shape))
        return readOutlines(*polygon, &KRVPolygon::setOutLineValue,
                            &KRVPolygon::setInsideLinesValue, record, position, elements,
                            *reading.general, problem);
    if (auto* spline = dynamic_cast<KRVSpline*>(&shape))
        return readOutlines(*spline, &KRVSpline::setOutCurveValue, &KRVSpline::setInsideCurvesValue,
                            record, position, elements, *reading.general, problem);
    if (auto* group = dynamic_cast<KRVGroup*>(&shape)) {
        const QVariantList children = pf::plistArray(record[position]);
        for (qsizetype index = 0; index < children.size(); ++index) {
            const qsizetype notes = reading.skipped.size();
            // Children belong to no section of their own: they reach it through the group.
            const std::shared_ptr<KRVShape> child =
                readRecord(children[index], nullptr, reading, depth + 1);
            if (!reading.error.isEmpty())
                return false;
            if (reading.skipped.size() > notes)
                reading.skipped.last() = QStringLiteral("child %1 of a group: %2")
                                             .arg(index + 1)
                                             .arg(reading.skipped.last());
            if (!child)
                continue;
            child->makeRealBounds();
            // Becoming a member takes the name of the layer found for it, none for a layer
            // this document lacks; the member keeps the name it was written with all the same.
            const QString ownLayer = child->ownLayerName();
            group->addChild(child);
            if (!ownLayer.isNull())
                child->setLayerName(ownLayer);
        }
        if (!isAbsent(record[position + 1]))
            group->setGroupName(record[position + 1].toString());
        group->setDrawModeValue(long(KRVArchiveIntegerValue(record[position + 2])));
        group->setBlendModeValue(long(KRVArchiveIntegerValue(record[position + 3])));
        const qsizetype clip = position + 4;
        group->setIsClipValue(clip < record.size() && !isAbsent(record[clip]) &&
                              KRVArchiveIntegerValue(record[clip]) != 0);
        return true;
    }
    if (auto* part = dynamic_cast<KRVPart*>(&shape)) {
        if (!isAbsent(record[position])) {
            const QString name = record[position].toString();
            if (!setUpPartItemFromName(*part, name, reading))
                return false;
            // A drawing's part placing no item of it would open empty and lose the name.
            if (reading.wholeDrawing && !part->partItem()) {
                problem = KRVRecordElementFailure(
                    position, elements.value(0).name,
                    QStringLiteral("names the part item \"%1\", which the drawing does not have")
                        .arg(name));
                return false;
            }
        }
        const auto number = [&](qsizetype index) -> std::optional<double> {
            if (isAbsent(record[index]))
                return std::nullopt;
            return KRVArchiveDoubleValue(record[index]);
        };
        if (const auto x = number(position + 1))
            part->setPosition_x(*x);
        if (const auto y = number(position + 2))
            part->setPosition_y(*y);
        if (const auto angle = number(position + 3))
            part->setAngle(*angle);
        if (const auto ratio = number(position + 4))
            part->setRatio_x(float(*ratio));
        if (const auto ratio = number(position + 5))
            part->setRatio_y(float(*ratio));
    }
    return true;
}

std::shared_ptr<KRVShape> readRecord(const QVariant& element,
                                     const std::shared_ptr<KRVSectionItem>& section,
                                     RecordReading& reading, int depth)
{
    if (depth > shapeRecordMaximumDepth) {
        reading.error =
            QStringLiteral("shape records nest deeper than %1").arg(shapeRecordMaximumDepth);
        return nullptr;
    }
    const QVariantList record = pf::plistArray(element);
    if (!KRVArchiveIsArray(element) || record.isEmpty() || !KRVArchiveIsString(record[0])) {
        reading.skipped.append(QStringLiteral("a shape record does not start with its class name"));
        return nullptr;
    }
    const QString className = record[0].toString();
    const auto layout = recordLayouts().constFind(className);
    if (layout == recordLayouts().constEnd()) {
        reading.skipped.append(
            QStringLiteral("a record of the class \"%1\", which is no shape read here")
                .arg(className));
        return nullptr;
    }
    if (const QString problem = malformation(record, className, *layout); !problem.isEmpty()) {
        reading.skipped.append(problem);
        return nullptr;
    }
    std::shared_ptr<KRVShape> shape = layout->make();
    if (section)
        shape->setSectionItem(section);
    if (const QString missing = readBaseRecord(*shape, record, reading, depth);
        !missing.isEmpty()) {
        reading.skipped.append(missing);
        return nullptr;
    }
    qsizetype position = shapeRecordBaseLength;
    QString problem;
    // The length was checked: the tails fit.
    bool read = true;
    for (const StoreTail& tail : layout->storeTails)
        read = read && KRVReadStoreValues(*shape, tail.keys, record, position, problem);
    read = read &&
           (layout->readOwnTail
                ? layout->readOwnTail(*shape, record, position, *reading.general, problem)
                : readOwnTail(*shape, record, position, layout->ownTail, reading, depth, problem));
    if (!read) {
        if (reading.error.isEmpty())
            reading.skipped.append(
                QStringLiteral("%1 record: %2").arg(KRVClassNameWithArticle(className), problem));
        return nullptr;
    }
    return shape;
}

// The members were measured while they were read, before they reached the section through
// their group; what a text's box takes from the sheet's scale (the spacing of its letters) is
// measured again now that they do, the innermost first.
void measureMembersInSection(KRVGroup& group)
{
    for (const std::shared_ptr<KRVShape>& member : group.children()) {
        if (auto* inner = dynamic_cast<KRVGroup*>(member.get()))
            measureMembersInSection(*inner);
        if (auto* text = dynamic_cast<KRVShapeWithString*>(member.get())) {
            text->clearCacheStringSize();
            text->clearCacheStringRect();
        }
        member->clearCacheValue();
        member->makeRealBounds();
    }
    group.makeRealBounds();
}

std::shared_ptr<KRVShape> readTopRecord(const QVariant& record,
                                        const std::shared_ptr<KRVGeneralManager>& general,
                                        const std::shared_ptr<KRVSectionItem>& section,
                                        QStringList& skipped, QString& error,
                                        bool wholeDrawing = false)
{
    error.clear();
    if (!general) {
        error = QStringLiteral("a shape record is read without a document");
        return nullptr;
    }
    const pf::UndoRegistrationPause pause(general->undoManager());
    RecordReading reading{general, KRVRecordColorManager(*general), skipped, error, wholeDrawing};
    std::shared_ptr<KRVShape> shape = readRecord(record, section, reading, 0);
    if (!error.isEmpty())
        return nullptr;
    if (auto* group = dynamic_cast<KRVGroup*>(shape.get()); group && section)
        measureMembersInSection(*group);
    return shape;
}

std::shared_ptr<KRVGeneralManager> generalOfSection(const std::shared_ptr<KRVSectionItem>& section)
{
    const std::shared_ptr<KRVSectionManager> manager = section ? section->manager() : nullptr;
    return manager ? manager->general() : nullptr;
}

// What a list of records does with a record it cannot read (or one holding such a child).
enum class UnreadRecord { Skip, Refuse };

std::vector<std::shared_ptr<KRVShape>>
readRecords(const QVariantList& records, const std::shared_ptr<KRVGeneralManager>& general,
            const std::shared_ptr<KRVSectionItem>& section, UnreadRecord unread,
            QStringList& skipped, QString& error)
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    shapes.reserve(std::size_t(records.size()));
    for (qsizetype index = 0; index < records.size(); ++index) {
        const qsizetype notes = skipped.size();
        std::shared_ptr<KRVShape> shape = readTopRecord(records[index], general, section, skipped,
                                                        error, unread == UnreadRecord::Refuse);
        if (unread == UnreadRecord::Refuse && error.isEmpty() && skipped.size() > notes)
            error = skipped.mid(notes).join(QStringLiteral("; "));
        if (!error.isEmpty()) {
            if (unread == UnreadRecord::Refuse)
                error = QStringLiteral("shape %1 cannot be read: %2").arg(index + 1).arg(error);
            return {};
        }
        if (!shape)
            continue;
        shape->makeRealBounds();
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

} // namespace

qsizetype KRVRecordLayout::length() const
{
    qsizetype count = shapeRecordBaseLength + ownTail.size();
    for (const KRVStoreTail& tail : storeTails)
        count += tail.keys.size();
    return count;
}

bool KRVRecordElementHasKind(const QVariant& element, KRVRecordKind kind)
{
    switch (kind) {
    case KRVRecordKind::Text:
        return KRVArchiveIsString(element);
    case KRVRecordKind::Double:
        return KRVArchiveIsNumber(element) && std::isfinite(KRVArchiveDoubleValue(element));
    case KRVRecordKind::Float:
        return KRVArchiveIsNumber(element) && std::isfinite(KRVArchiveFloatValue(element));
    case KRVRecordKind::Integer:
        return KRVArchiveIsInteger(element);
    case KRVRecordKind::Data:
        return pf::plistValueKind(element) == pf::PlistValueKind::Data;
    case KRVRecordKind::RectText:
        return KRVArchiveIsString(element) &&
               KRVStoredRectFromString(element.toString()).has_value();
    case KRVRecordKind::PointText:
        return isStoredPointText(element);
    case KRVRecordKind::PointTexts: {
        if (!KRVArchiveIsArray(element))
            return false;
        const QVariantList texts = pf::plistArray(element);
        return std::all_of(texts.cbegin(), texts.cend(), isStoredPointText);
    }
    case KRVRecordKind::Array:
        return KRVArchiveIsArray(element);
    case KRVRecordKind::ColorOrArray:
        return KRVArchiveIsInteger(element) || KRVArchiveIsArray(element);
    case KRVRecordKind::Anything:
        return true;
    }
    return false;
}

bool KRVRecordKindMayBeAbsent(KRVRecordKind kind)
{
    switch (kind) {
    case KRVRecordKind::Text:
    case KRVRecordKind::Array:
    case KRVRecordKind::ColorOrArray:
    case KRVRecordKind::Anything:
        return true;
    case KRVRecordKind::Data:
    case KRVRecordKind::RectText:
    case KRVRecordKind::PointText:
    case KRVRecordKind::PointTexts:
    case KRVRecordKind::Double:
    case KRVRecordKind::Float:
    case KRVRecordKind::Integer:
        break;
    }
    return false;
}

QString KRVRecordKindName(KRVRecordKind kind)
{
    switch (kind) {
    case KRVRecordKind::Text:
        return QStringLiteral("a text");
    case KRVRecordKind::Double:
    case KRVRecordKind::Float:
        return QStringLiteral("a finite number");
    case KRVRecordKind::Integer:
        return QStringLiteral("an integer");
    case KRVRecordKind::Data:
        return QStringLiteral("data");
    case KRVRecordKind::RectText:
        return QStringLiteral("a rectangle's text of four finite numbers");
    case KRVRecordKind::PointText:
        return QStringLiteral("a point's text of two or three finite numbers");
    case KRVRecordKind::PointTexts:
        return QStringLiteral("an array of point texts of two or three finite numbers");
    case KRVRecordKind::Array:
        return QStringLiteral("an array");
    case KRVRecordKind::ColorOrArray:
        return QStringLiteral("a colour index or an array");
    case KRVRecordKind::Anything:
        break;
    }
    return QStringLiteral("anything");
}

QString KRVRecordElementProblem(qsizetype index, const QString& name, const QString& className,
                                KRVRecordKind kind)
{
    return QStringLiteral("element %1 (%2) of %3 record is not %4")
        .arg(index)
        .arg(name, KRVClassNameWithArticle(className), KRVRecordKindName(kind));
}

QString KRVRecordElementFailure(qsizetype index, const QString& name, const QString& problem)
{
    return QStringLiteral("element %1 (%2): %3").arg(index).arg(name, problem);
}

QString KRVRecordKeyName(const QString& key)
{
    return QStringLiteral("\"%1\"").arg(key);
}

QVariantList KRVArrayOfArchiveShape(const KRVShape& shape, const KRVGeneralManager& general)
{
    return writeRecord(shape, general);
}

QVariantList KRVArrayOfArchiveShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                     const KRVGeneralManager& general)
{
    QVariantList records;
    records.reserve(qsizetype(shapes.size()));
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (shape)
            records.append(QVariant(writeRecord(*shape, general)));
    }
    return records;
}

std::shared_ptr<KRVShape>
KRVUnArchiveShapeFromArray(const QVariant& record,
                           const std::shared_ptr<KRVGeneralManager>& general, QStringList& skipped,
                           QString& error)
{
    return readTopRecord(record, general, nullptr, skipped, error);
}

std::shared_ptr<KRVShape> KRVUnArchiveShapeFromArray(const QVariant& record,
                                                     const std::shared_ptr<KRVSectionItem>& section,
                                                     QStringList& skipped, QString& error)
{
    return readTopRecord(record, generalOfSection(section), section, skipped, error);
}

std::shared_ptr<KRVShape>
KRVUnArchiveShapeFromArray(const QVariant& record,
                           const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    QStringList skipped;
    std::shared_ptr<KRVShape> shape = readTopRecord(record, general, nullptr, skipped, error);
    for (const QString& note : std::as_const(skipped))
        qWarning("a shape record is skipped: %s", qPrintable(note));
    return shape;
}

std::vector<std::shared_ptr<KRVShape>>
KRVUnArchiveShapesFromArray(const QVariantList& records,
                            const std::shared_ptr<KRVGeneralManager>& general, QStringList& skipped,
                            QString& error)
{
    return readRecords(records, general, nullptr, UnreadRecord::Skip, skipped, error);
}

std::vector<std::shared_ptr<KRVShape>>
KRVUnArchiveShapesFromArray(const QVariantList& records,
                            const std::shared_ptr<KRVSectionItem>& section, QStringList& skipped,
                            QString& error)
{
    return readRecords(records, generalOfSection(section), section, UnreadRecord::Skip, skipped,
                       error);
}

std::vector<std::shared_ptr<KRVShape>>
KRVUnArchiveAllShapesFromArray(const QVariantList& records,
                               const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    QStringList notes;
    return readRecords(records, general, nullptr, UnreadRecord::Refuse, notes, error);
}

std::vector<std::shared_ptr<KRVShape>>
KRVUnArchiveAllShapesFromArray(const QVariantList& records,
                               const std::shared_ptr<KRVSectionItem>& section, QString& error)
{
    QStringList notes;
    return readRecords(records, generalOfSection(section), section, UnreadRecord::Refuse, notes,
                       error);
}

std::shared_ptr<KRVColorManager> KRVRecordColorManager(const KRVGeneralManager& general)
{
    const std::shared_ptr<KRVGeneralManager> import = KRVModelEnvironment::shared().importGeneral();
    if (import && import.get() != &general) {
        if (std::shared_ptr<KRVColorManager> colors = import->colorManager())
            return colors;
    }
    return general.colorManager();
}
