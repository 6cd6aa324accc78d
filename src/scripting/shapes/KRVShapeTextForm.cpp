/*
 * Turns shapes into records of plain values and makes shapes from such records. A reading makes an
 * empty shape of the class the record names, lets it take its values, and gives it up if the
 * record has failed by then. State that belongs to the whole reading, its error and the hatches
 * still to be added, is kept in one Reading object, so that the document gets new hatches only
 * after success. Writing leaves out what a shape does not have, and reading takes a missing stroke
 * or fill as none. The table of makers here also serves the making of shapes by script class name.
 */
#include "shapes/KRVShape.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVText.h"
#include "app/KRVAppDelegate.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "scripting/resources/KRVGradientTextForm.h"
#include "scripting/shapes/KRVScriptClassNames.h"
#include "scripting/shapes/KRVShapeTextRecord.h"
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
#include "shapes/KRVSpline.h"

#include <array>
#include <utility>

namespace {

// Gives every class a maker of one and the same signature, so that a single table can hold them
// all.
template <class Shape> std::shared_ptr<KRVShape> makeShape()
{
    return std::make_shared<Shape>();
}

// The classes a record may name, by class name.
const std::array<std::pair<QString, KRVShape::Maker>, 19>& shapeMakers()
{
    // Built at the first call and kept for the rest of the run, so the reference stays good. The
    // 19 in both types has to grow with each class added: one entry too many does not compile, and
    // a size too large leaves an entry with an empty name and an empty maker.
    static const std::array<std::pair<QString, KRVShape::Maker>, 19> makers{{
        {KRVRectangle::className(), &makeShape<KRVRectangle>},
        {KRVCircle::className(), &makeShape<KRVCircle>},
        {KRVArc::className(), &makeShape<KRVArc>},
        {KRVEllipseArc::className(), &makeShape<KRVEllipseArc>},
        {KRVPolygon::className(), &makeShape<KRVPolygon>},
        {KRVSpline::className(), &makeShape<KRVSpline>},
        {KRVLetter::className(), &makeShape<KRVLetter>},
        {KRVLeaderNote::className(), &makeShape<KRVLeaderNote>},
        {KRVBalloon::className(), &makeShape<KRVBalloon>},
        {KRVGroup::className(), &makeShape<KRVGroup>},
        {KRVMarker::className(), &makeShape<KRVMarker>},
        {KRVStraightDimension::className(), &makeShape<KRVStraightDimension>},
        {KRVDiameterDimension::className(), &makeShape<KRVDiameterDimension>},
        {KRVRadiusDimension::className(), &makeShape<KRVRadiusDimension>},
        {KRVAngleDimension::className(), &makeShape<KRVAngleDimension>},
        {KRVText::className(), &makeShape<KRVText>},
        {KRVImage::className(), &makeShape<KRVImage>},
        {KRVPart::className(), &makeShape<KRVPart>},
        {KRVBaseShape::className(), &makeShape<KRVBaseShape>},
    }};
    return makers;
}

// The flags the making of a shape decides, which a record does not: whether the shape is a
// group's child (its group sets it) and whether it is selected (its section's selection does).
// A record that set them would leave a top-level shape answering no section, or a selected
// shape outside the selection.
constexpr quint32 flagsOfMakingContext = KRVShape::isSelectedFlag | KRVShape::isChildFlag;

// The hatch of the name: the document's own, or one the reading already copied, or a copy of
// the one in the document of the last copy to the pasteboard, which the reading adds to the
// document once the whole record has been read.
std::shared_ptr<KRVHatchItem> hatchItemOfName(const QString& name, const KRVShapeTextRecord& record)
{
    KRVGeneralManager& general = record.general();
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    if (!hatches)
        return nullptr;
    // The document's own hatch wins over one of the same name in the other document, so reading
    // does not add a second.
    if (std::shared_ptr<KRVHatchItem> item = hatches->hatchItemFromName(name))
        return item;
    // Without this search two members of a group that name the same new hatch would each bring a
    // copy. The first one queues its copy, and the second finds it here.
    for (const std::shared_ptr<KRVHatchItem>& pending : record.reading().pendingHatchItems) {
        if (pending->hatchName() == name)
            return pending;
    }
    const std::shared_ptr<KRVGeneralManager> imported =
        KRVAppDelegate::sharedAppDelegate().importGeneral();
    // If the copy came from this very document, its hatches were already searched above.
    if (!imported || imported.get() == &general || !imported->hatchManager())
        return nullptr;
    const std::shared_ptr<KRVHatchItem> source = imported->hatchManager()->hatchItemFromName(name);
    if (!source)
        return nullptr;
    std::shared_ptr<KRVHatchItem> copy = source->copyWithGeneral(general.shared_from_this());
    // Queued and not yet added, so a record that fails later on leaves the document's hatches as
    // they were.
    if (copy)
        record.reading().pendingHatchItems.push_back(copy);
    return copy;
}

// Does not answer null: classFromScriptName has a maker even for a name that is not in its table,
// so callers use the shape without a test.
std::shared_ptr<KRVShape> makeShapeOfRecord(const KRVShapeTextRecord& record)
{
    const QString scriptName = record.text(QStringLiteral("class")).value_or(QString());
    return KRVShape::classFromScriptName(scriptName)();
}

std::shared_ptr<KRVShape> readShape(const QVariantMap& values, KRVGeneralManager& general,
                                    const std::shared_ptr<KRVSectionItem>& section, QString& error)
{
    // The shape is new: its section adds it with one undo step, so the values set while it
    // is read register nothing.
    pf::UndoRegistrationPause pause(general.undoManager());
    // Carries the error and the waiting hatches for the whole record; it must outlive the record
    // made over it.
    KRVShapeTextRecord::Reading reading(general);
    const KRVShapeTextRecord record(values, reading);
    std::shared_ptr<KRVShape> shape = makeShapeOfRecord(record);
    if (section)
        shape->setSectionItem(section);
    // The section is set before this, so that the shape already belongs to it while its values are
    // taken.
    shape->unArchiveShapeFromDictionary(record, general);
    // Values are taken to the end before the failure is looked at. A half-read shape is dropped
    // here, along with the hatches that were waiting.
    if (record.failed()) {
        error = reading.error;
        return nullptr;
    }
    shape->makeRealBounds();
    if (const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager()) {
        for (const std::shared_ptr<KRVHatchItem>& item : reading.pendingHatchItems)
            hatches->addHatchItem(item);
    }
    // The caller's text may still hold an earlier error; it is cleared so that an empty one goes
    // with a shape that was read.
    error.clear();
    return shape;
}

} // namespace

// Ellipses and lines have no class of their own: each is a state of the circle or polygon class,
// told apart by asking the shape. The comparison of the class name comes first because the cast
// that follows is not checked at run time.
QString KRVShape::scriptClassName() const
{
    const QString className = classNameForCoder();
    if (className == KRVCircle::className() && static_cast<const KRVCircle*>(this)->isEllipse())
        return QStringLiteral("ellipse");
    if (className == KRVPolygon::className() && static_cast<const KRVPolygon*>(this)->isLine())
        return QStringLiteral("line");
    return KRVScriptClassNameFromClassName(className);
}

KRVShape::Maker KRVShape::classFromScriptName(const QString& scriptName)
{
    const QString className = KRVClassNameFromScriptClassName(scriptName);
    for (const auto& [name, maker] : shapeMakers()) {
        if (name == className)
            return maker;
    }
    // A name without an entry gets a base shape, so the answer can be called without a test. A
    // caller that wants unknown names refused has to check before, as newScriptingShape does.
    return &makeShape<KRVBaseShape>;
}

std::shared_ptr<KRVShape>
KRVShape::unArchiveShapeFromDictionary(const QVariantMap& record,
                                       const std::shared_ptr<KRVSectionItem>& owner, QString& error)
{
    const std::shared_ptr<KRVGeneralManager> general = owner ? owner->generalManager() : nullptr;
    // The document is reached through the section, so a missing section and a section without a
    // document give the same error.
    if (!general) {
        error = QStringLiteral("the section belongs to no document");
        return nullptr;
    }
    return readShape(record, *general, owner, error);
}

std::shared_ptr<KRVShape> KRVShape::unArchiveShapeFromDictionary(
    const QVariantMap& record, const std::shared_ptr<KRVGeneralManager>& owner, QString& error)
{
    if (!owner) {
        error = QStringLiteral("there is no document to read the shape into");
        return nullptr;
    }
    // The shape comes back without a section; the caller has to give it one.
    return readShape(record, *owner, nullptr, error);
}

// Reads a member as part of a larger record: it starts no Reading of its own, sets no section and
// adds no hatches. A shape is answered even if the record failed, so success has to be asked of
// the record and not of the result.
std::shared_ptr<KRVShape> KRVShape::unArchiveChildFromDictionary(const KRVShapeTextRecord& record)
{
    std::shared_ptr<KRVShape> shape = makeShapeOfRecord(record);
    shape->unArchiveShapeFromDictionary(record, record.general());
    shape->makeRealBounds();
    return shape;
}

// Keys are written just for what the shape has. The document passed in is not used by this
// version.
QVariantMap KRVShape::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager*) const
{
    using namespace KRVShapeText;
    QVariantMap record{{QStringLiteral("class"), scriptClassName()}};
    // A member writes no layer name, as it answers the layer of its group.
    if (const std::shared_ptr<KRVLayerItem> layer = layerItem(); layer && !isChild())
        record.insert(QStringLiteral("layerName"), nameData(layer->layerName()));
    // The code is narrowed to a signed byte before it is written, so 255 would stand in the record
    // as -1. The dash code below goes the same way.
    if (const std::shared_ptr<KRVLineWidthItem> item = lineWidthItem())
        record.insert(QStringLiteral("lineWidthCode"),
                      qint64(static_cast<qint8>(item->lineWidthCode())));
    if (const std::shared_ptr<KRVDashItem> item = dashItem())
        record.insert(QStringLiteral("dashCode"), qint64(static_cast<qint8>(item->dashCode())));
    if (const std::shared_ptr<KRVHatchItem> item = hatchItem())
        record.insert(QStringLiteral("hatchName"), nameData(item->hatchName()));
    if (const std::optional<pf::Color> stroke = strokeColor())
        record.insert(QStringLiteral("strokeColor"), color(*stroke));
    // Colour and gradient share one key. The reader tells them apart by the value: a map is a
    // gradient, anything else is tried as a colour.
    const KRVFill fill = fillColor();
    if (const auto* plain = std::get_if<pf::Color>(&fill))
        record.insert(QStringLiteral("fillColor"), color(*plain));
    else if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
             gradient && *gradient)
        record.insert(QStringLiteral("fillColor"), KRVScriptingDictionaryFromGradient(**gradient));
    if (hasShadow())
        record.insert(QStringLiteral("shadow"), shadowValue()->arrayOfArchiveShadowValue());
    // All the flags are written, selected and child among them; it is the reader that leaves those
    // two out.
    record.insert(QStringLiteral("gFlags"), qint64(m_gFlags));
    return record;
}

void KRVShape::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                            KRVGeneralManager& general)
{
    if (const std::shared_ptr<KRVLayerManager> layers = general.layerManager()) {
        std::shared_ptr<KRVLayerItem> layer;
        if (const std::optional<QString> name = record.nameData(QStringLiteral("layerName")))
            layer = layers->layerItemFromName(*name);
        // A layer name that is missing or unknown falls back to the current layer, so the shape
        // gets a layer whenever the document has a current one.
        if (!layer)
            layer = layers->currentLayerItem();
        if (layer) {
            setLayerItem(layer);
            setLayerName(layer->layerName());
        }
    }
    // Items that the record does not yield leave the shape with what its making gave it.
    if (std::shared_ptr<KRVLineWidthItem> item =
            record.lineWidthItem(QStringLiteral("lineWidthCode")))
        setLineWidthItem(std::move(item));
    if (std::shared_ptr<KRVDashItem> item = record.dashItem(QStringLiteral("dashCode")))
        setDashItem(std::move(item));
    if (const std::optional<QString> name = record.nameData(QStringLiteral("hatchName"))) {
        if (std::shared_ptr<KRVHatchItem> item = hatchItemOfName(*name, record))
            setHatchItem(std::move(item));
    }
    // Set without a test, unlike the items above: a record without a stroke colour takes away the
    // stroke a new shape may have, which matches the writer leaving the key out.
    setStrokeColor(record.color(QStringLiteral("strokeColor")));

    const QVariant fill = record.values().value(QStringLiteral("fillColor"));
    // No key means no fill. A value that is there but cannot be read leaves the fill as it was.
    if (!fill.isValid()) {
        setFillColor(KRVFill());
    } else if (fill.typeId() == QMetaType::QVariantMap) {
        if (std::shared_ptr<KRVGradient> gradient = KRVGradientFromScriptingDictionary(
                record.recordWithValues(fill.toMap()),
                &KRVAppDelegate::sharedAppDelegate().gradientManager()))
            setFillColor(std::move(gradient));
    } else if (const std::optional<pf::Color> plain =
                   record.colorOf(fill, QStringLiteral("\"fillColor\""))) {
        setFillColor(*plain);
    }

    if (const std::optional<QVariantList> shadow = record.list(QStringLiteral("shadow"))) {
        const QString what = QStringLiteral("\"shadow\"");
        // The four values are size, blur radius, colour and type, in that order. Fewer than four
        // fail the whole record; values after the fourth are not read.
        if (shadow->size() < 4) {
            record.fail(QStringLiteral("\"shadow\" holds %1 values, not 4").arg(shadow->size()));
        } else {
            const std::optional<NSSize> size = record.planeSizeOf(shadow->at(0), what);
            const std::optional<float> blur = record.singleRealOf(shadow->at(1), what);
            const std::optional<pf::Color> color = record.colorOf(shadow->at(2), what);
            const std::optional<qint64> type = record.integerOf(shadow->at(3), what);
            // The new shadow value is filled completely before the shape gets it, and one
            // unreadable part keeps the shape's own shadow in place.
            if (size && blur && color && type) {
                auto value = std::make_shared<KRVShadowValue>(sharedShape());
                value->setShadowSize(*size);
                value->setShadowBlurRadius(*blur);
                value->setShadowColor(*color);
                value->setShadowType(static_cast<unsigned long>(*type));
                setShadowValue(value);
            }
        }
    }
    // Comes last, so the record's flags override what the setters above did to them, except for
    // the two masked ones. If the mask were 0011, a record of 1011 read into a shape with 0110
    // would give 1000 from the record and 0010 from the shape, together 1010. Without the key the
    // flags stay as they are.
    if (const std::optional<qint64> flags = record.integer(QStringLiteral("gFlags")))
        m_gFlags = (static_cast<quint32>(*flags) & ~flagsOfMakingContext) |
                   (m_gFlags & flagsOfMakingContext);
}
