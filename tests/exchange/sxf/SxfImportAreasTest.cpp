#include "SxfImportSupport.h"

#include "curves/KRVCurves.h"
#include "curves/KRVStrokePath.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVSxfImport.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sxfimport;

namespace {

// A 10 mm square (curve 1) with a square hole (curve 2).
std::vector<Curve> squareWithHole()
{
    return {curve({feature("POLYLINE", polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}))}),
            curve({feature("POLYLINE", polyline({{2, 2}, {4, 2}, {4, 4}, {2, 2}}))})};
}

Arc_StructDF arc(double cx, double cy, double r, double from, double to)
{
    return Arc_StructDF{1, 1, 1, 1, cx, cy, r, 0, from, to};
}

Fill_area_style_colour_StructDF colourFill(int outline, std::vector<int> inner)
{
    Fill_area_style_colour_StructDF record{};
    record.layer = 2;
    record.color = 2;
    record.outline_curve = outline;
    record.inner_count = static_cast<int>(inner.size());
    record.inner_curves = std::move(inner);
    return record;
}

// The area the feature makes from the curves, read straight and through an SFC file, with
// the two drawings that hold what the shapes refer to.
struct BothWays {
    Drawing direct, throughFile;
    std::vector<std::shared_ptr<KRVShape>> shapes;
};

std::unique_ptr<BothWays> readAreaBothWays(const std::vector<Curve>& curves,
                                           const sxf::Feature& area, int hatchItems = 0)
{
    auto both = std::make_unique<BothWays>();
    for (Drawing* d : {&both->direct, &both->throughFile}) {
        for (int i = 0; i < hatchItems; ++i)
            d->general->hatchManager()->addHatchItem(KRVHatchItem::make());
    }
    both->direct.addCurves(curves);
    both->shapes.push_back(both->direct.read(area));
    const auto fromFile = both->throughFile.readThroughFile(curves, {area});
    EXPECT_EQ(fromFile.size(), 1u);
    both->shapes.push_back(fromFile.empty() ? nullptr : fromFile[0]);
    return both;
}

} // namespace

TEST(SxfImportAreas, AreasOfPolylinesArePolygonsFilledWithTheRecordsColour)
{
    const auto both =
        readAreaBothWays(squareWithHole(), feature("FILL_AREA_STYLE_COLOUR", colourFill(1, {2})));
    for (const auto& shape : both->shapes) {
        const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(shape);
        ASSERT_TRUE(polygon);
        EXPECT_TRUE(polygon->outLine()->isPathClosed());
        expectPoints(polygon->outLine()->vertexes(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        EXPECT_EQ(polygon->outLine()->strokeColor(), pf::Color::redColor());
        ASSERT_TRUE(polygon->insideLines());
        ASSERT_EQ(polygon->insideLines()->size(), 1u);
        expectPoints(polygon->insideLines()->front()->vertexes(), {{2, 2}, {4, 2}, {4, 4}});
        EXPECT_EQ(std::get<pf::Color>(polygon->fillColor()), pf::Color::redColor());
        EXPECT_EQ(polygon->layerName(), "L2");
        EXPECT_EQ(polygon->KRVShape::strokeColor(), KRVPolygon().KRVShape::strokeColor())
            << "the shape's own stroke";
    }
}

TEST(SxfImportAreas, OneCurvedPieceAnywhereMakesEveryLineOfTheAreaCurves)
{
    std::vector<Curve> curves = squareWithHole();
    curves.push_back(curve(
        {feature("ARC", arc(5, 5, 1, 0, 180)), feature("POLYLINE", polyline({{4, 5}, {6, 5}}))}));
    const auto both =
        readAreaBothWays(curves, feature("FILL_AREA_STYLE_COLOUR", colourFill(1, {2, 3})));
    for (const auto& shape : both->shapes) {
        const auto spline = std::dynamic_pointer_cast<KRVSpline>(shape);
        ASSERT_TRUE(spline);
        ASSERT_TRUE(spline->outCurve());
        EXPECT_EQ(spline->outCurve()->count(), 4u);
        ASSERT_EQ(spline->insideCurves().size(), 2u);
        EXPECT_EQ(spline->insideCurves()[0]->count(), 3u);
    }
}

TEST(SxfImportAreas, HolesTheManagerDoesNotHoldAreLeftOut)
{
    Drawing d;
    d.addCurves(squareWithHole());
    const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(
        d.read(feature("FILL_AREA_STYLE_COLOUR", colourFill(1, {7, 2, -1}))));
    ASSERT_TRUE(polygon);
    ASSERT_TRUE(polygon->insideLines());
    EXPECT_EQ(polygon->insideLines()->size(), 1u);
    const auto noOutline = std::dynamic_pointer_cast<KRVPolygon>(
        d.read(feature("FILL_AREA_STYLE_COLOUR", colourFill(9, {}))));
    ASSERT_TRUE(noOutline);
    EXPECT_TRUE(noOutline->outLine()->vertexes().empty());
}

// A Part 21 file's outline number used to be taken one lower than its hole numbers.
TEST(SxfImportAreas, BothFileFormsGiveTheSameOutlineAndHoles)
{
    const auto area = feature("FILL_AREA_STYLE_COLOUR", colourFill(1, {2}));
    std::vector<std::vector<std::vector<KRVPoint>>> lines;
    for (const sxf::Form form : {sxf::Form::SFC, sxf::Form::Part21}) {
        Drawing d;
        const auto shapes = d.readThroughFile(squareWithHole(), {area}, form);
        ASSERT_EQ(shapes.size(), 1u);
        const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(shapes[0]);
        ASSERT_TRUE(polygon && polygon->insideLines());
        lines.push_back(
            {polygon->outLine()->vertexes(), polygon->insideLines()->at(0)->vertexes()});
    }
    expectPoints(lines[1][0], lines[0][0]);
    expectPoints(lines[1][1], lines[0][1]);
    expectPoints(lines[0][0], {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

TEST(SxfImportAreas, AHatchingMakesOneNewItemWithAPartPerFamily)
{
    Fill_area_style_hatching_StructDF record{};
    record.layer = 1;
    record.line_count = 2;
    const int colours[] = {2, 4};
    for (int i = 0; i < 2; ++i) {
        record.line_colors[i] = colours[i];
        record.line_types[i] = 2;
        record.line_widths[i] = 3;
        record.start_xs[i] = 5;
        record.start_ys[i] = 5 + i;
        record.spacings[i] = 2.5;
        record.angles[i] = 45 + 90 * i;
    }
    record.outline_curve = 1;
    const auto both =
        readAreaBothWays(squareWithHole(), feature("FILL_AREA_STYLE_HATCHING", record), 5);
    for (const auto& shape : both->shapes) {
        ASSERT_TRUE(shape);
        const auto item = shape->hatchItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->hatchName(), "Hatch 1");
        EXPECT_EQ(item->hatchKind(), 0);
        ASSERT_EQ(item->hatchParts().size(), 2u);
        EXPECT_EQ(item->hatchParts()[0]->strokeColor(), pf::Color::redColor());
        EXPECT_EQ(item->hatchParts()[1]->strokeColor(), pf::Color::blueColor());
        EXPECT_FLOAT_EQ(item->hatchParts()[1]->hatchDegree(), 135);
        EXPECT_FLOAT_EQ(item->hatchParts()[0]->hatchPitch(), 2.5);
        EXPECT_NEAR(item->hatchParts()[0]->hatchOffset(), 0, 1e-6) << "through the centre";
        EXPECT_EQ(item->hatchParts()[0]->lineWidthItem()->lineWidthCode(), 3);
        EXPECT_EQ(item->manager()->items().size(), 6u);
        EXPECT_EQ(item->manager()->items().back(), item);
    }
}

TEST(SxfImportAreas, TilesGetDashAndWidthCodeOneWhateverTheirCurvesSay)
{
    std::vector<Curve> curves = squareWithHole();
    curves[0].record = Ccurve_Org_StructDF{3, 5, 4, 1};
    Fill_area_style_tiles_Struct record{};
    record.layer = 1;
    std::strcpy(record.name, "sym");
    record.color = 3;
    record.origin_x = 1.1;
    record.x_step = 4;
    record.y_step = 6;
    record.y_angle = 90;
    record.scale_x = record.scale_y = 1;
    record.outline_curve = 1;
    const auto both = readAreaBothWays(curves, feature("FILL_AREA_STYLE_TILES", record), 2);
    for (const auto& shape : both->shapes) {
        ASSERT_TRUE(shape);
        const auto item = shape->hatchItem();
        ASSERT_TRUE(item);
        const auto dashes = item->general()->dashManager();
        EXPECT_EQ(item->hatchName(), "Pattern 1");
        EXPECT_EQ(item->hatchKind(), 1);
        EXPECT_EQ(item->symbolName(), QStringLiteral("sym"));
        EXPECT_EQ(item->patternColor(), pf::Color::greenColor());
        EXPECT_FLOAT_EQ(item->patternOrigin_x(), 1.1f);
        EXPECT_DOUBLE_EQ(item->yStep(), 6);
        EXPECT_EQ(item->dashItem(), dashes->dashItemFromSxfCode(1));
        EXPECT_EQ(item->lineWidthItem()->lineWidthCode(), 1);
        EXPECT_EQ(item->hatchParts()[0]->dashItem(), dashes->dashItemFromSxfCode(1));
        EXPECT_EQ(item->hatchParts()[0]->lineWidthItem()->lineWidthCode(), 1);
    }
}

TEST(SxfImportAreas, AnExternalHatchTakesTheDocumentsItemOfItsName)
{
    Drawing d;
    d.addCurves(squareWithHole());
    const auto hatches = d.general->hatchManager();
    auto known = KRVHatchItem::make();
    known->setHatchName("Cross");
    hatches->addHatchItem(known);
    Externally_Defined_Hatch_StructDF record{};
    record.layer = 1;
    std::strcpy(record.name, "Cross");
    record.outline_curve = 1;
    const auto shape = d.read(feature("EXTERNALLY_DEFINED_HATCH", record));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->hatchItem(), known);
    EXPECT_EQ(hatches->items().size(), 1u);
}

// A hatch the document lacked used to be dropped, and the next save lost it.
TEST(SxfImportAreas, AnExternalHatchOfAnUnknownNameIsKeptByName)
{
    Externally_Defined_Hatch_StructDF record{};
    record.layer = 1;
    std::strcpy(record.name, "Area_control");
    record.outline_curve = 1;
    const auto area = feature("EXTERNALLY_DEFINED_HATCH", record);
    const auto both = readAreaBothWays(squareWithHole(), area);
    for (const auto& shape : both->shapes) {
        ASSERT_TRUE(shape);
        const auto item = shape->hatchItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->hatchKind(), 2) << "the kind written as an externally defined hatch";
        EXPECT_EQ(item->hatchName(), "Area_control");
        EXPECT_FALSE(item->symbolName());
        EXPECT_EQ(item->manager()->items().size(), 1u);
        for (const auto& path : item->hatchPathInRect(NSRect{{0, 0}, {10, 10}}, shape.get()))
            EXPECT_EQ(path->convertedStrokePath().elementCount(), 0) << "draws nothing";
    }
    Drawing d;
    d.addCurves(squareWithHole());
    const auto first = d.read(area);
    const auto second = d.read(area);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->hatchItem(), second->hatchItem()) << "made once, then found by name";
}

TEST(SxfImportAreas, OnlyTheFourAreaTypesMakeAShape)
{
    Drawing d;
    d.addCurves(squareWithHole());
    const auto record = sxf::FeatureRecord(colourFill(1, {}));
    EXPECT_TRUE(KRVUnArchiveAreaFromSxfStruct(record, 1, *d.general));
    EXPECT_FALSE(KRVUnArchiveAreaFromSxfStruct(record, 4, *d.general));
    EXPECT_FALSE(KRVUnArchiveAreaFromSxfStruct(record, 0, *d.general))
        << "a record of another kind";
}
