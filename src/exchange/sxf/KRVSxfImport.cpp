/*
 * Turns SXF feature records, one at a time, into shapes. A caller gets a class name and a read
 * type from the feature name or figure kind, then passes both with the record to one of two entry
 * functions: one attaches the shape to a figure's part item, the other to the sheet's layout
 * section. Groups and parts also need the item of the figure they place, already filled, since its
 * shapes and bounds are read at once. A record that does not fit its class gives no shape and
 * attaches nothing. A separate walk visits the shapes of the sections and part items.
 */
#include "exchange/sxf/KRVSxfImport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "exchange/sxf/KRVSxfAreaReaders.h"
#include "exchange/sxf/KRVSxfDimensionReaders.h"
#include "exchange/sxf/KRVSxfPlacements.h"
#include "exchange/sxf/KRVSxfReadHatches.h"
#include "exchange/sxf/KRVSxfShapeReaders.h"
#include "platform/AffineTransform.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <QHash>

#include <array>
#include <functional>
#include <utility>

namespace {

// The tables that choose a class and the table of builders share these constants: a name that has
// no builder gives no shape.
const QString areaClassName = QStringLiteral("KRVArea");
const QString groupClassName = QStringLiteral("KRVGroup");
const QString partClassName = QStringLiteral("KRVPart");

// What a builder answers. An empty pointer means that the record was of another kind, or that a
// placement came without the item it places.
struct BuiltShape {
    std::shared_ptr<KRVShape> shape;
};

// A new shape of the class reading a record of the kind; none for a record of another kind.
template <class Shape, class Record>
BuiltShape readAs(const sxf::FeatureRecord& record, KRVGeneralManager& general)
{
    // A record that does not match the class name is answered with none instead of an exception,
    // so the entry functions need only one test.
    const Record* r = std::get_if<Record>(&record);
    if (!r)
        return {};
    auto shape = std::make_shared<Shape>();
    KRVUnArchiveFromSxfStruct(*shape, *r, general);
    return {shape};
}

// The same for the annotations, whose styles hold on to the shape itself.
template <class Shape, class Record>
BuiltShape readAnnotationAs(const sxf::FeatureRecord& record, KRVGeneralManager& general)
{
    const Record* r = std::get_if<Record>(&record);
    if (!r)
        return {};
    auto shape = std::make_shared<Shape>();
    KRVUnArchiveFromSxfStruct(shape, *r, general);
    return {shape};
}

// A part refers to the figure's item and does not take over its shapes, unlike a group, which
// makes them its own members.
BuiltShape buildPart(const sxf::FeatureRecord& record, const std::shared_ptr<KRVPartItem>& children,
                     KRVGeneralManager& general)
{
    const auto* placement = std::get_if<Sfigloc_StructDF>(&record);
    if (!placement || !children)
        return {};
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(children);
    KRVUnArchiveFromSxfStruct(*part, *placement, children->shapes(), general);
    const KRVRect bounds = children->realBoundsOfPartItem();
    // The placement point is corrected by the corner of the item's bounds under the part's angle
    // and ratios. The placement must therefore be read into the part first, and the item's shapes
    // must have their bounds by now.
    const NSPoint position = KRVSxfPartPositionFromPlacement(
        {placement->x, placement->y}, part->angle(), part->ratio_x(), part->ratio_y(),
        {bounds.origin.x, bounds.origin.y});
    part->setPosition_x(position.x);
    part->setPosition_y(position.y);
    return {part};
}

// Taken before and after a group is transformed, so that a hatch can follow its shape. An origin
// of (10, 0) with a size of 4 by 6 gives (12, 3).
NSPoint centreOf(const KRVRect& r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// The group reads its placement, whose red stroke it would pass on to its members, before it
// takes in the very shapes of the placed item, so that they keep their own colours.
BuiltShape buildGroup(const sxf::FeatureRecord& record,
                      const std::shared_ptr<KRVPartItem>& children, KRVGeneralManager& general)
{
    const auto* placement = std::get_if<Sfigloc_StructDF>(&record);
    if (!placement || !children)
        return {};
    auto group = std::make_shared<KRVGroup>();
    const std::vector<std::shared_ptr<KRVShape>> members = children->shapes();
    KRVUnArchiveFromSxfStruct(*group, *placement, members, general);
    for (const std::shared_ptr<KRVShape>& member : members)
        group->addChild(member);
    // A group has no placement of its own: its members go where the file places the figure,
    // scaled, turned and moved (the write then places it at the origin, unturned).
    pf::AffineTransform placed;
    // The order matters: scale, then turn, then move, each appended to the ones before. With both
    // ratios 2, an angle of 90 and a move of (10, 0), the point (1, 0) goes to (2, 0), then (0,
    // 2), then (10, 2). Moving first would scale and turn the offset as well.
    placed.scaleXBy(placement->ratio_x, placement->ratio_y);
    pf::AffineTransform step;
    step.rotateByDegrees(placement->angle);
    placed.appendTransform(step);
    // Back to the identity before the move is set; otherwise the turn would still be in the step
    // and be applied twice.
    step = pf::AffineTransform();
    step.translateXBy(placement->x, placement->y);
    placed.appendTransform(step);
    // A figure placed at the origin, unscaled and unturned, already has its members and their
    // hatches where they belong.
    if (placed.isIdentity())
        return {group};
    // The members' hatches are drawn about their centres at their own angles: a figure's
    // hatch turns and scales with its area only as a hatch of its own.
    std::vector<std::pair<std::shared_ptr<KRVShape>, NSPoint>> hatched;
    // Notes each hatched shape with its centre. This has to run before the transform, because the
    // old centre cannot be read from the shape afterwards. Only hatches of kind 0 are noted, the
    // ones that are placed anew below.
    const std::function<void(const std::shared_ptr<KRVShape>&)> collect =
        [&](const std::shared_ptr<KRVShape>& shape) {
            if (!shape)
                return;
            // A nested group is entered for its members and not noted itself, so a hatch set on
            // the group as a whole is left alone.
            if (const auto* inner = dynamic_cast<const KRVGroup*>(shape.get()))
                for (const std::shared_ptr<KRVShape>& child : inner->children())
                    collect(child);
            else if (shape->hatchItem() && shape->hatchItem()->hatchKind() == 0)
                hatched.emplace_back(shape, centreOf(shape->realBounds()));
        };
    collect(group);
    group->transformate(placed, KRVTransformModeGeneral);
    const pf::AffineTransformStruct m = placed.transformStruct();
    // A pure move leaves this part of the matrix at 1, 0, 0, 1. The hatches then need no change,
    // since they are drawn about centres that moved along with the shapes; only scaling or turning
    // calls for new ones.
    const bool linearIsIdentity = m.m11 == 1 && m.m12 == 0 && m.m21 == 0 && m.m22 == 1;
    if (const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
        hatches && !linearIsIdentity) {
        for (const auto& [shape, before] : hatched) {
            // The old and the new centre both go into the placed hatch, so the pattern keeps its
            // place relative to the shape. The shape then takes whichever item the adoption into
            // the hatch manager returns.
            const NSPoint after = centreOf(shape->realBounds());
            shape->setHatchItem(KRVSxfAdoptLineHatch(
                KRVSxfPlacedLineHatch(*shape->hatchItem(), placed, before, after), *hatches));
        }
    }
    return {group};
}

using ShapeBuilder = BuiltShape (*)(const sxf::FeatureRecord&, const std::shared_ptr<KRVPartItem>&,
                                    int unArchiveType, KRVGeneralManager&);
using PlacedItem = const std::shared_ptr<KRVPartItem>&;

// Every class name a feature can become, with what builds it: the one place a name chooses
// a class.
const QHash<QString, ShapeBuilder>& shapeBuilders()
{
    // Built on the first call and kept. The builders share one signature, and each uses only what
    // its class needs: the read type matters to the polygon, the circle and the area, the placed
    // item to the group and the part.
    static const QHash<QString, ShapeBuilder> builders = {
        {KRVPolygon::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int type, KRVGeneralManager& g) {
             // Type 1 reads a line and any other type a polyline. These numbers must agree with
             // the ones KRVSxfShapeClassOfFeature gives, or the record does not match and no shape
             // results.
             return type == 1 ? readAs<KRVPolygon, Line_StructDF>(r, g)
                              : readAs<KRVPolygon, Polyline_StructDF>(r, g);
         }},
        {KRVCircle::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int type, KRVGeneralManager& g) {
             // The circle class holds ellipses too: type 1 reads an ellipse record, any other type
             // a circle record.
             return type == 1 ? readAs<KRVCircle, Ellipse_StructDF>(r, g)
                              : readAs<KRVCircle, Circle_StructDF>(r, g);
         }},
        {KRVArc::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAs<KRVArc, Arc_StructDF>(r, g);
         }},
        {KRVEllipseArc::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAs<KRVEllipseArc, Ellipse_Arc_StructDF>(r, g);
         }},
        {KRVLetter::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAs<KRVLetter, Text_StructDF>(r, g);
         }},
        {KRVMarker::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAs<KRVMarker, Point_Marker_StructDF>(r, g);
         }},
        {KRVSpline::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAs<KRVSpline, Spline_StructDF>(r, g);
         }},
        {KRVStraightDimension::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAnnotationAs<KRVStraightDimension, LinearDim_StructDF>(r, g);
         }},
        {KRVAngleDimension::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAnnotationAs<KRVAngleDimension, AngularDim_StructDF>(r, g);
         }},
        {KRVRadiusDimension::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAnnotationAs<KRVRadiusDimension, RadiusDim_StructDF>(r, g);
         }},
        {KRVDiameterDimension::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAnnotationAs<KRVDiameterDimension, DiameterDim_StructDF>(r, g);
         }},
        {KRVLeaderNote::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAnnotationAs<KRVLeaderNote, Label_StructDF>(r, g);
         }},
        {KRVBalloon::className(),
         [](const sxf::FeatureRecord& r, PlacedItem, int, KRVGeneralManager& g) {
             return readAnnotationAs<KRVBalloon, Balloon_StructDF>(r, g);
         }},
        {areaClassName,
         [](const sxf::FeatureRecord& r, PlacedItem, int type, KRVGeneralManager& g) {
             // The area function checks the type against the record itself, and also sets the
             // shape's layer.
             return BuiltShape{KRVUnArchiveAreaFromSxfStruct(r, type, g)};
         }},
        {groupClassName, [](const sxf::FeatureRecord& r, PlacedItem children, int,
                            KRVGeneralManager& g) { return buildGroup(r, children, g); }},
        {partClassName, [](const sxf::FeatureRecord& r, PlacedItem children, int,
                           KRVGeneralManager& g) { return buildPart(r, children, g); }},
    };
    return builders;
}

BuiltShape buildShape(const sxf::FeatureRecord& record, const QString& className,
                      const std::shared_ptr<KRVPartItem>& children, int unArchiveType,
                      KRVGeneralManager& general)
{
    const auto builder = shapeBuilders().constFind(className);
    // An unknown class name ends like a record of the wrong kind, with an empty result, and the
    // callers do not tell the two apart.
    if (builder == shapeBuilders().constEnd())
        return {};
    return (*builder)(record, children, unArchiveType, general);
}

} // namespace

std::optional<KRVSxfShapeClass> KRVSxfShapeClassOfFeature(std::string_view featureName)
{
    // The size must equal the number of rows: a smaller one does not compile, and a larger one
    // adds blank rows that an empty feature name would match. The number in a row is the read type
    // the builder gets, so "ELLIPSE" leads to the circle class with type 1 and from there to the
    // ellipse record.
    static const std::array<std::pair<std::string_view, KRVSxfShapeClass>, 19> table = {{
        {"LINE", {KRVPolygon::className(), 1}},
        {"POLYLINE", {KRVPolygon::className(), 0}},
        {"CIRCLE", {KRVCircle::className(), 0}},
        {"ELLIPSE", {KRVCircle::className(), 1}},
        {"ARC", {KRVArc::className(), 0}},
        {"ELLIPSE_ARC", {KRVEllipseArc::className(), 0}},
        {"TEXT", {KRVLetter::className(), 0}},
        {"POINT_MARKER", {KRVMarker::className(), 0}},
        {"SPLINE", {KRVSpline::className(), 0}},
        {"LINEAR_DIMENSION", {KRVStraightDimension::className(), 0}},
        {"ANGULAR_DIMENSION", {KRVAngleDimension::className(), 0}},
        {"RADIUS_DIMENSION", {KRVRadiusDimension::className(), 0}},
        {"DIAMETER_DIMENSION", {KRVDiameterDimension::className(), 0}},
        {"LABEL", {KRVLeaderNote::className(), 0}},
        {"BALLOON", {KRVBalloon::className(), 0}},
        {"EXTERNALLY_DEFINED_HATCH", {areaClassName, 0}},
        {"FILL_AREA_STYLE_COLOUR", {areaClassName, 1}},
        {"FILL_AREA_STYLE_HATCHING", {areaClassName, 2}},
        {"FILL_AREA_STYLE_TILES", {areaClassName, 3}},
    }};
    // Names are compared exactly, case included: "LINE" is found, "line" is not.
    for (const auto& [name, shapeClass] : table) {
        if (name == featureName)
            return shapeClass;
    }
    return std::nullopt;
}

// Kind 3 becomes a group and kind 4 a part; both builders ignore the read type, so it is 0. Any
// other kind gives none, and the caller has to deal with that placement in another way.
std::optional<KRVSxfShapeClass> KRVSxfShapeClassOfPlacement(int figureKind)
{
    if (figureKind == 3)
        return KRVSxfShapeClass{groupClassName, 0};
    if (figureKind == 4)
        return KRVSxfShapeClass{partClassName, 0};
    return std::nullopt;
}

std::shared_ptr<KRVShape> KRVUnArchiverFromSXFStruct(const sxf::FeatureRecord& record,
                                                     const std::shared_ptr<KRVPartItem>& assembly,
                                                     const QString& className,
                                                     const std::shared_ptr<KRVPartItem>& children,
                                                     int unArchiveType, KRVGeneralManager& general)
{
    // Tested before anything is built, because building can already change the general manager,
    // for instance by adding hatches to it.
    if (!assembly)
        return nullptr;
    // The pause lasts until this object goes out of scope, so it covers both the building and the
    // attaching.
    pf::UndoRegistrationPause pause(general.undoManager());
    const BuiltShape built = buildShape(record, className, children, unArchiveType, general);
    if (!built.shape)
        return nullptr;
    // The shape is marked as a child, tied to its item and given its bounds before the item lists
    // it, so the item never holds a half-prepared shape.
    built.shape->setIsChild(true);
    built.shape->setPartItemParent(assembly);
    // A part's bounds too: the figure that holds it is placed by the corner of its bounds.
    built.shape->makeRealBounds();
    assembly->addShape(built.shape);
    return built.shape;
}

std::shared_ptr<KRVShape> KRVUnArchiverFromSXFStructToLayout(
    const sxf::FeatureRecord& record, const std::shared_ptr<KRVLayoutSectionItem>& layout,
    const QString& className, const std::shared_ptr<KRVPartItem>& children, int unArchiveType,
    KRVGeneralManager& general)
{
    // As for a figure, a missing holder ends the call before any resource of the general manager
    // can be touched.
    if (!layout)
        return nullptr;
    pf::UndoRegistrationPause pause(general.undoManager());
    const BuiltShape built = buildShape(record, className, children, unArchiveType, general);
    if (!built.shape)
        return nullptr;
    // A shape on the sheet stands at the top level: it is no child, has no parents and belongs to
    // the section instead of a part item.
    built.shape->setIsChild(false);
    built.shape->setParents(nullptr);
    // Reaches the members of a group too, which come from a figure's item and would otherwise not
    // be told of the section they now lie in.
    KRVSxfSetSectionItem(*built.shape, layout);
    built.shape->makeRealBounds();
    layout->addShapes({built.shape});
    return built.shape;
}

// Works down through groups within groups. A part is not entered: the shapes it shows belong to
// its item, and they are not given the section.
void KRVSxfSetSectionItem(KRVShape& shape, const std::shared_ptr<KRVSectionItem>& section)
{
    shape.setSectionItem(section);
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        for (const std::shared_ptr<KRVShape>& child : group->children()) {
            if (child)
                KRVSxfSetSectionItem(*child, section);
        }
    }
}

std::shared_ptr<KRVShape> KRVUnArchiveAreaFromSxfStruct(const sxf::FeatureRecord& record,
                                                        int unArchiveType,
                                                        KRVGeneralManager& general)
{
    // The function can be called on its own, so it pauses undo itself; when called through an
    // entry function, the two pauses nest.
    pf::UndoRegistrationPause pause(general.undoManager());
    std::shared_ptr<KRVShape> shape;
    int layer = 0;
    // Generic because the record and the creating function differ in type from case to case. A
    // null record, which means another kind, leaves the shape empty; otherwise the layer code is
    // kept for the step after the switch.
    const auto take = [&](const auto* r, auto create) {
        if (!r)
            return;
        shape = create(*r, general);
        layer = r->layer;
    };
    // The numbers are the read types the feature table gives for the four area features. An
    // unknown number, or one that does not match the record, ends with no shape.
    switch (unArchiveType) {
    case 0:
        take(std::get_if<Externally_Defined_Hatch_StructDF>(&record),
             &KRVCreateExternallyDefinedHatchFromSXFStruct);
        break;
    case 1:
        take(std::get_if<Fill_area_style_colour_StructDF>(&record),
             &KRVCreateFillAreaStyleColourFromSXFStruct);
        break;
    case 2:
        take(std::get_if<Fill_area_style_hatching_StructDF>(&record),
             &KRVCreateFillAreaStyleHatchingFromStruct);
        break;
    case 3:
        take(std::get_if<Fill_area_style_tiles_Struct>(&record),
             &KRVCreateFillAreaStyleTilesFromStruct);
        break;
    default:
        break;
    }
    // The layer is set in one place for all four kinds, and only once there is a shape to carry
    // it.
    if (shape)
        KRVSetLayerItemFromSxfCode(*shape, layer, general);
    return shape;
}

void KRVSxfForEveryShape(const KRVGeneralManager& general,
                         const std::function<void(KRVShape&)>& visit)
{
    // A group is visited before its members, and its list of members is read only after that
    // visit. The walk calls itself by name, which is why it is a std::function.
    const std::function<void(KRVShape&)> walk = [&](KRVShape& shape) {
        visit(shape);
        if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
            for (const std::shared_ptr<KRVShape>& child : group->children())
                if (child)
                    walk(*child);
        }
    };
    // A general manager without sections, or without part items below, just adds nothing to the
    // walk.
    if (const std::shared_ptr<KRVSectionManager> sections = general.sectionManager()) {
        for (const std::shared_ptr<KRVSectionItem>& section : sections->items())
            if (section)
                for (const std::shared_ptr<KRVShape>& shape : section->shapes())
                    if (shape)
                        walk(*shape);
    }
    // The shapes shown by a part are reached here through their item, not from the part itself. No
    // record is kept of shapes already seen, so one that can be reached in two ways is visited
    // twice and the visitor has to bear that.
    if (const std::shared_ptr<KRVPartItemManager> parts = general.partItemManager()) {
        for (const std::shared_ptr<KRVPartItem>& item : parts->items())
            if (item)
                for (const std::shared_ptr<KRVShape>& shape : item->shapes())
                    if (shape)
                        walk(*shape);
    }
}
