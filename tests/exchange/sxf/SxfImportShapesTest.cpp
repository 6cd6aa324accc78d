#include "SxfImportSupport.h"

#include "annotations/KRVLetter.h"
#include "app/KRVDocument.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVSxfImport.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sxfimport;

namespace {

// The shape the feature becomes, read straight from the record and through an SFC file, with
// the two drawings that hold what the shapes refer to; iterates over the two shapes.
template <class Shape> struct ReadBothWays {
    std::shared_ptr<Drawing> direct = std::make_shared<Drawing>();
    std::shared_ptr<Drawing> throughFile = std::make_shared<Drawing>();
    std::vector<std::shared_ptr<Shape>> shapes;
    auto begin() const { return shapes.begin(); }
    auto end() const { return shapes.end(); }
};

template <class Shape> ReadBothWays<Shape> readBothWays(const sxf::Feature& f)
{
    ReadBothWays<Shape> both;
    both.shapes.push_back(std::dynamic_pointer_cast<Shape>(both.direct->read(f)));
    const auto fromFile = both.throughFile->readThroughFile({}, {f});
    EXPECT_EQ(fromFile.size(), 1u);
    both.shapes.push_back(fromFile.empty() ? nullptr
                                           : std::dynamic_pointer_cast<Shape>(fromFile[0]));
    for (const auto& shape : both.shapes)
        EXPECT_TRUE(shape) << f.name << " does not make the expected class";
    return both;
}

Text_StructDF text(const char* bytes, int direction)
{
    Text_StructDF record{};
    record.layer = record.color = record.font = 1;
    std::strncpy(record.text, bytes, sizeof record.text - 1);
    record.height = 5;
    record.width = 20;
    record.base_point = 1;
    record.direction = direction;
    return record;
}

std::vector<KRVPoint> anchorRow(const KRVCurves& curves, unsigned long i)
{
    const auto anchor = curves.anchorAtIndex(i);
    return {anchor->control1Point(), anchor->curveToPoint(), anchor->control2Point()};
}

} // namespace

TEST(SxfImportShapes, TheFeatureTableNamesEachClassOnce)
{
    struct Row {
        const char* feature;
        std::optional<KRVSxfShapeClass> expected;
    };
    const Row rows[] = {
        {"LINE", KRVSxfShapeClass{"KRVPolygon", 1}},
        {"POLYLINE", KRVSxfShapeClass{"KRVPolygon", 0}},
        {"CIRCLE", KRVSxfShapeClass{"KRVCircle", 0}},
        {"ELLIPSE", KRVSxfShapeClass{"KRVCircle", 1}},
        {"TEXT", KRVSxfShapeClass{"KRVLetter", 0}},
        {"FILL_AREA_STYLE_TILES", KRVSxfShapeClass{"KRVArea", 3}},
        {"LINEAR_DIMENSION", KRVSxfShapeClass{"KRVStraightDimension", 0}},
        {"LABEL", KRVSxfShapeClass{"KRVLeaderNote", 0}},
        {"BALLOON", KRVSxfShapeClass{"KRVBalloon", 0}},
        {"CURVE_DIMENSION", std::nullopt},
        {"EXTERNALLY_DEFINED_SYMBOL", std::nullopt},
        {"SFIG_LOCATE", std::nullopt},
        {"line", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.feature);
        EXPECT_EQ(KRVSxfShapeClassOfFeature(row.feature), row.expected);
    }
    EXPECT_EQ(KRVSxfShapeClassOfPlacement(3)->className, "KRVGroup");
    EXPECT_EQ(KRVSxfShapeClassOfPlacement(4)->className, "KRVPart");
    EXPECT_FALSE(KRVSxfShapeClassOfPlacement(1));
}

TEST(SxfImportShapes, ALineIsAnOpenTwoPointPolygonWithTheHeadsAttributes)
{
    const auto read =
        readBothWays<KRVPolygon>(feature("LINE", Line_StructDF{2, 4, 3, 2, 1, 2, 11, 12}));
    for (const auto& polygon : read) {
        ASSERT_TRUE(polygon);
        EXPECT_FALSE(polygon->outLine()->isPathClosed());
        expectPoints(polygon->outLine()->vertexes(), {{1, 2}, {11, 12}});
        EXPECT_EQ(polygon->layerName(), "L2");
        EXPECT_EQ(polygon->strokeColor(), pf::Color::blueColor());
        ASSERT_TRUE(polygon->lineWidthItem());
        EXPECT_EQ(polygon->lineWidthItem()->lineWidthCode(), 2);
        EXPECT_TRUE(polygon->dashItem());
        EXPECT_FALSE(polygon->isChild());
    }
    EXPECT_EQ(read.shapes[0]->dashItem(),
              read.direct->general->dashManager()->dashItemFromSxfCode(3));
    EXPECT_EQ(read.shapes[0]->sectionItem(), read.direct->layout);
    EXPECT_EQ(read.direct->layout->shapes(),
              (std::vector<std::shared_ptr<KRVShape>>{read.shapes[0]}));
}

TEST(SxfImportShapes, PolylinesCloseOnlyOnARepeatedLastPoint)
{
    struct Row {
        const char* name;
        std::vector<std::pair<double, double>> points;
        bool closed;
        std::vector<KRVPoint> expected;
    };
    const Row rows[] = {
        {"last point repeats the first",
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
         true,
         {{0, 0}, {10, 0}, {10, 10}}},
        // Used to be cut at the start point, losing (5, 5).
        {"passes its start point mid-way",
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {5, 5}},
         false,
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {5, 5}}},
        {"no points", {}, false, {}},
        // At survey coordinates a tolerance relative to them took 0.63 mm for none.
        {"ends 0.63 mm from its start at survey coordinates",
         {{22345678, 12345678},
          {22345700, 12345678},
          {22345700, 12345700},
          {22345678, 12345678.63}},
         false,
         {{22345678, 12345678, 0},
          {22345700, 12345678, 0},
          {22345700, 12345700, 0},
          {22345678, 12345678.63, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& polygon :
             readBothWays<KRVPolygon>(feature("POLYLINE", polyline(row.points)))) {
            ASSERT_TRUE(polygon);
            EXPECT_EQ(polygon->outLine()->isPathClosed(), row.closed);
            expectPoints(polygon->outLine()->vertexes(), row.expected);
        }
    }
    Polyline_StructDF overstated = polyline({{0, 0}, {3, 4}});
    overstated.point_count = 40;
    Drawing d;
    const auto polygon =
        std::dynamic_pointer_cast<KRVPolygon>(d.read(feature("POLYLINE", overstated)));
    ASSERT_TRUE(polygon);
    expectPoints(polygon->outLine()->vertexes(), {{0, 0}, {3, 4}});
}

TEST(SxfImportShapes, CirclesAndEllipsesAreCircleShapes)
{
    for (const auto& circle :
         readBothWays<KRVCircle>(feature("CIRCLE", Circle_StructDF{1, 1, 1, 1, 5, 6, 2}))) {
        ASSERT_TRUE(circle);
        EXPECT_EQ(circle->rectangle(), (KRVRect{{3, 4, 0}, {4, 4}}));
    }
    for (const auto& ellipse : readBothWays<KRVCircle>(
             feature("ELLIPSE", Ellipse_StructDF{1, 1, 1, 1, 5, 6, 4, 2, 30}))) {
        ASSERT_TRUE(ellipse);
        EXPECT_EQ(ellipse->rectangle(), (KRVRect{{1, 4, 0}, {8, 4}}));
        EXPECT_DOUBLE_EQ(ellipse->rotationAngle(), 30);
    }
}

TEST(SxfImportShapes, ArcsRunClockwiseWithTheirEndsExchangedForDirectionZero)
{
    struct Row {
        int direction;
        KRVPoint start, end;
    };
    for (const Row& row : {Row{1, {10, 0}, {0, 10}}, Row{0, {0, 10}, {10, 0}}}) {
        SCOPED_TRACE(row.direction);
        const Arc_StructDF record{1, 1, 1, 1, 0, 0, 10, row.direction, 0, 90};
        for (const auto& arc : readBothWays<KRVArc>(feature("ARC", record))) {
            ASSERT_TRUE(arc);
            expectPoint(arc->centerOPoint(), {0, 0});
            expectPoint(arc->startOPoint(), row.start);
            expectPoint(arc->endOPoint(), row.end);
            EXPECT_TRUE(arc->clockwise());
        }
    }
}

TEST(SxfImportShapes, EllipseArcsKeepTheirAnglesAndDirection)
{
    const Ellipse_Arc_StructDF record{1, 1, 1, 1, 5, 6, 4, 2, 0, 15, 200, 30};
    for (const auto& arc : readBothWays<KRVEllipseArc>(feature("ELLIPSE_ARC", record))) {
        ASSERT_TRUE(arc);
        EXPECT_EQ(arc->rectangle(), (KRVRect{{1, 4, 0}, {8, 4}}));
        EXPECT_DOUBLE_EQ(arc->rotationAngle(), 15);
        EXPECT_DOUBLE_EQ(arc->startAngle(), 200);
        EXPECT_DOUBLE_EQ(arc->endAngle(), 30);
        EXPECT_FALSE(arc->clockwise());
    }
}

TEST(SxfImportShapes, TextsTakeTheirFontSizeFromTheSizeAlongTheLine)
{
    struct Row {
        const char* name;
        int direction;
        double fontSize;
    };
    for (const Row& row :
         {Row{"horizontal: from the height", 1, 11.4}, Row{"vertical: from the width", 2, 45.6}}) {
        SCOPED_TRACE(row.name);
        for (const auto& letter :
             readBothWays<KRVLetter>(feature("TEXT", text("AB", row.direction)))) {
            ASSERT_TRUE(letter);
            EXPECT_NEAR(letter->fontSize(), row.fontSize, 1e-9);
            EXPECT_EQ(letter->line(), "AB");
            EXPECT_EQ(letter->strokeColor(), pf::Color::blackColor());
            EXPECT_EQ(letter->stringDirect(), static_cast<unsigned long>(row.direction));
        }
    }
}

TEST(SxfImportShapes, ATextThatIsNotShiftJisKeepsWhatDecodes)
{
    Drawing d;
    Text_StructDF record = text("A\x81", 1);
    record.color = 99;
    const auto letter = std::dynamic_pointer_cast<KRVLetter>(d.read(feature("TEXT", record)));
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->line(), QStringLiteral("A\uFFFD"));
    EXPECT_EQ(letter->strokeColor(), pf::Color::blackColor()) << "a colour code not known";
}

TEST(SxfImportShapes, SplinesBecomeAnchorChainsAndAClosedOneASmoothEnd)
{
    const std::vector<std::pair<double, double>> p = {{0, 0}, {1, 0}, {2, 0}, {3, 0},
                                                      {4, 0}, {5, 0}, {6, 0}};
    const auto P = [&](int i) { return KRVPoint{p[std::size_t(i)].first, 0, 0}; };
    for (const auto& open :
         readBothWays<KRVSpline>(feature("SPLINE", spline({p.begin(), p.begin() + 4}, 1)))) {
        ASSERT_TRUE(open);
        const auto& curves = *open->outCurve();
        ASSERT_EQ(curves.count(), 2u);
        expectPoints(anchorRow(curves, 0), {P(0), P(0), P(1)});
        expectPoints(anchorRow(curves, 1), {P(2), P(3), P(3)});
        EXPECT_FALSE(curves.isPathClosed());
        EXPECT_FALSE(curves.isSmoothEnd());
    }
    for (const auto& closed : readBothWays<KRVSpline>(feature("SPLINE", spline(p, 0)))) {
        ASSERT_TRUE(closed);
        const auto& curves = *closed->outCurve();
        ASSERT_EQ(curves.count(), 2u);
        expectPoints(anchorRow(curves, 0), {P(5), P(0), P(1)});
        expectPoints(anchorRow(curves, 1), {P(2), P(3), P(4)});
        EXPECT_FALSE(curves.isPathClosed());
        EXPECT_TRUE(curves.isSmoothEnd());
    }
    Drawing d;
    const auto cut = std::dynamic_pointer_cast<KRVSpline>(
        d.read(feature("SPLINE", spline({p.begin(), p.begin() + 6}, 1))));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->outCurve()->count(), 2u) << "six points are read as four";
}

TEST(SxfImportShapes, PointMarkersKeepTheirColourForCodeZeroAndGetTheFirstWidth)
{
    const auto read = readBothWays<KRVMarker>(
        feature("POINT_MARKER", Point_Marker_StructDF{1, 2, 3, 4, 2, 30, 1.5}));
    for (const auto& marker : read) {
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->strokeColor(), pf::Color::redColor());
        expectPoint(marker->centerOPoint(), {3, 4});
        EXPECT_EQ(marker->markerCode(), 2);
        EXPECT_FLOAT_EQ(marker->markerScale(), 1.5f);
    }
    EXPECT_EQ(read.shapes[0]->lineWidthItem(),
              read.direct->general->lineWidthManager()->lineWidthItemAtIndex(0));
    // Our writer refuses colour code 0, which other programs write: read straight only.
    Drawing d;
    const auto marker = std::dynamic_pointer_cast<KRVMarker>(
        d.read(feature("POINT_MARKER", Point_Marker_StructDF{1, 0, 3, 4, 2, 30, 1.5})));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->strokeColor(), KRVMarker().strokeColor());
    EXPECT_EQ(marker->lineWidthItem(), d.general->lineWidthManager()->lineWidthItemAtIndex(0));
}

TEST(SxfImportShapes, LayerCodeZeroIsTheUntitledLayerMadeOnce)
{
    Drawing d;
    const auto layers = d.general->layerManager();
    const int before = layers->layerItemCount();
    const auto first = d.read(feature("LINE", Line_StructDF{0, 1, 1, 1, 0, 0, 1, 1}));
    const auto second = d.read(feature("CIRCLE", Circle_StructDF{0, 1, 1, 1, 0, 0, 1}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(layers->layerItemCount(), before + 1);
    EXPECT_EQ(first->layerName(), "untitled");
    EXPECT_EQ(first->layerItem(), second->layerItem());
    const auto beyond = d.read(feature("LINE", Line_StructDF{9, 1, 1, 1, 0, 0, 1, 1}));
    ASSERT_TRUE(beyond);
    EXPECT_FALSE(beyond->layerItem());
    EXPECT_TRUE(beyond->layerName().isEmpty());
}

TEST(SxfImportShapes, SymbolsAndRecordsOfAnotherKindMakeNothing)
{
    Drawing d;
    Externally_Defined_Symbol_StructDF symbol{};
    EXPECT_FALSE(d.read(feature("EXTERNALLY_DEFINED_SYMBOL", symbol)));
    EXPECT_FALSE(KRVUnArchiverFromSXFStructToLayout(sxf::FeatureRecord(symbol), d.layout,
                                                    "KRVPolygon", nullptr, 1, *d.general));
    EXPECT_FALSE(KRVUnArchiverFromSXFStructToLayout(sxf::FeatureRecord(Line_StructDF{}), d.layout,
                                                    "KRVImage", nullptr, 0, *d.general));
    EXPECT_TRUE(d.layout->shapes().empty());
}

TEST(SxfImportShapes, TheReadRegistersNothingForUndo)
{
    Drawing d;
    ASSERT_TRUE(d.document->undoManager());
    ASSERT_TRUE(d.read(feature("LINE", Line_StructDF{1, 1, 1, 1, 0, 0, 1, 1})));
    ASSERT_TRUE(d.read(feature("POLYLINE", polyline({{0, 0}, {1, 0}, {1, 1}}))));
    EXPECT_FALSE(d.document->undoManager()->canUndo());
    EXPECT_TRUE(d.document->undoManager()->isUndoRegistrationEnabled());
}

TEST(SxfImportShapes, AssemblyShapesAreChildrenOfThePartItemInFileOrder)
{
    Drawing d;
    auto item = std::make_shared<KRVPartItem>();
    const auto line =
        KRVUnArchiverFromSXFStruct(sxf::FeatureRecord(Line_StructDF{1, 1, 1, 1, 0, 0, 1, 1}), item,
                                   "KRVPolygon", nullptr, 1, *d.general);
    const auto circle =
        KRVUnArchiverFromSXFStruct(sxf::FeatureRecord(Circle_StructDF{1, 1, 1, 1, 0, 0, 1}), item,
                                   "KRVCircle", nullptr, 0, *d.general);
    ASSERT_TRUE(line && circle);
    EXPECT_EQ(item->shapes(), (std::vector<std::shared_ptr<KRVShape>>{line, circle}));
    EXPECT_TRUE(line->isChild());
    EXPECT_EQ(line->partItemParent(), item);
    EXPECT_FALSE(line->sectionItem());
}

// A group reads its placement, whose red stroke it passes to its members, before it takes
// them in, so that the members keep their own colours.
TEST(SxfImportShapes, AGroupHoldsThePlacedItemsVeryShapesInTheirOwnColours)
{
    Drawing d;
    auto placed = std::make_shared<KRVPartItem>();
    placed->setAssembleType(3);
    const auto blue =
        KRVUnArchiverFromSXFStruct(sxf::FeatureRecord(Line_StructDF{1, 4, 1, 1, 0, 0, 1, 1}),
                                   placed, "KRVPolygon", nullptr, 1, *d.general);
    const auto green =
        KRVUnArchiverFromSXFStruct(sxf::FeatureRecord(Circle_StructDF{1, 3, 1, 1, 0, 0, 1}), placed,
                                   "KRVCircle", nullptr, 0, *d.general);
    ASSERT_TRUE(blue && green);
    Sfigloc_StructDF placement{};
    placement.layer = 2;
    std::strcpy(placement.name, "g1");
    placement.x = 50;
    placement.ratio_x = placement.ratio_y = 1;
    const auto group = std::dynamic_pointer_cast<KRVGroup>(KRVUnArchiverFromSXFStructToLayout(
        sxf::FeatureRecord(placement), d.layout, "KRVGroup", placed, 0, *d.general));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children().size(), 2u);
    EXPECT_EQ(group->children()[0], blue);
    EXPECT_EQ(group->children()[1], green);
    EXPECT_EQ(blue->parents(), group);
    EXPECT_EQ(blue->strokeColor(), pf::Color::blueColor());
    EXPECT_EQ(green->strokeColor(), pf::Color::greenColor());
    EXPECT_EQ(group->groupName(), "g1");
    EXPECT_EQ(group->layerName(), "L2");
    // The group and its members are the layout's: they move with it and are written from it.
    EXPECT_EQ(group->sectionItem(), d.layout);
    EXPECT_EQ(blue->sectionItem(), d.layout);
    EXPECT_EQ(d.layout->shapes(), (std::vector<std::shared_ptr<KRVShape>>{group}));
}

TEST(SxfImportShapes, APartOnTheLayoutPlacesItsItem)
{
    Drawing d;
    auto placed = std::make_shared<KRVPartItem>();
    Sfigloc_StructDF placement{};
    placement.layer = 3;
    std::strcpy(placement.name, "p1");
    placement.x = 10;
    placement.y = 20;
    placement.angle = 45;
    placement.ratio_x = 2;
    placement.ratio_y = 0.1;
    const auto part = std::dynamic_pointer_cast<KRVPart>(KRVUnArchiverFromSXFStructToLayout(
        sxf::FeatureRecord(placement), d.layout, "KRVPart", placed, 0, *d.general));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->partItem(), placed);
    EXPECT_DOUBLE_EQ(part->position_x(), 10);
    EXPECT_DOUBLE_EQ(part->position_y(), 20);
    EXPECT_DOUBLE_EQ(part->angle(), 45);
    EXPECT_FLOAT_EQ(part->ratio_y(), 0.1f);
    EXPECT_EQ(part->layerName(), "L3");
    EXPECT_EQ(part->sectionItem(), d.layout);
    EXPECT_FALSE(KRVUnArchiverFromSXFStructToLayout(sxf::FeatureRecord(placement), d.layout,
                                                    "KRVPart", nullptr, 0, *d.general))
        << "a part needs the item it places";
}
