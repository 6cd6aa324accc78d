#include "SxfImportSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVSingleArrowStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

using namespace sxfimport;

namespace {

// Styles keep their lengths in single precision.
constexpr double styleTolerance = 1e-4;

LinearDim_StructDF horizontalLine()
{
    LinearDim_StructDF r{};
    r.layer = r.color = r.type = r.line_width = 1;
    r.dim_line_end_x = 100;
    return r;
}

template <class Record> void setText(Record& r, const char* text, int flag)
{
    r.text_flag = flag;
    r.font = 1;
    std::strncpy(r.text, text, sizeof r.text - 1);
    r.text_x = 40;
    r.text_y = 5;
    r.height = 3.5;
    r.width = 12;
    r.spacing = 0.5;
    r.angle = 30;
    r.slant = 90;
    r.base_point = 2;
    r.direction = 1;
}

// The shape a record becomes on the layout, read straight from it.
template <class Shape> std::shared_ptr<Shape> readShape(Drawing& drawing, const sxf::Feature& f)
{
    auto shape = std::dynamic_pointer_cast<Shape>(drawing.read(f));
    EXPECT_TRUE(shape) << f.name << " does not make the expected class";
    return shape;
}

std::vector<KRVPoint> vertexesOf(const KRVLeaderShape& shape)
{
    return shape.vertexes()->vertexes();
}

} // namespace

TEST(SxfImportDimensions, ALinearDimensionWithoutSupportLinesStandsItsBasesBelowTheLine)
{
    Drawing drawing;
    const auto dimension =
        readShape<KRVStraightDimension>(drawing, feature("LINEAR_DIMENSION", horizontalLine()));
    ASSERT_TRUE(dimension);
    EXPECT_FALSE(dimension->isReversed());
    expectPoint(dimension->point0(), {100, -10, 0});
    expectPoint(dimension->point1(), {0, -10, 0});
    expectPoint(dimension->point2(), {100, 0, 0});
    EXPECT_NEAR(dimension->distance(), 100, 1e-9);
    EXPECT_NEAR(dimension->angle(), 180, 1e-9);
    const auto style = dimension->styleAs<KRVStraightDimensionStyle>();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->dimension(), dimension);
    EXPECT_FALSE(style->isSupportLine1());
    EXPECT_FALSE(style->isSupportLine2());
    EXPECT_EQ(style->space1(), 0);
    EXPECT_EQ(style->extra2(), 0);
}

TEST(SxfImportDimensions, SupportLinesAboveTheLineReverseItAndExchangeTheStyleSides)
{
    LinearDim_StructDF r = horizontalLine();
    r.support1_flag = r.support2_flag = 1;
    r.support1_base_x = 0, r.support1_base_y = 10;
    r.support1_start_x = 0, r.support1_start_y = 7;
    r.support1_end_x = 0, r.support1_end_y = -1;
    r.support2_base_x = 100, r.support2_base_y = 10;
    r.support2_start_x = 100, r.support2_start_y = 8;
    r.support2_end_x = 100, r.support2_end_y = -2;
    r.arrow1_code = 5, r.arrow1_position = 0, r.arrow1_scale = 1.5;
    r.arrow2_code = 3, r.arrow2_position = 0, r.arrow2_scale = 2.5;
    Drawing drawing;
    const auto dimension = readShape<KRVStraightDimension>(drawing, feature("LINEAR_DIMENSION", r));
    ASSERT_TRUE(dimension);
    EXPECT_TRUE(dimension->isReversed());
    expectPoint(dimension->point0(), {0, 10, 0});
    expectPoint(dimension->point1(), {100, 10, 0});
    expectPoint(dimension->point2(), {0, 0, 0});
    EXPECT_NEAR(dimension->distance(), 100, 1e-9);
    EXPECT_NEAR(dimension->angle(), 0, 1e-9);
    const auto style = dimension->styleAs<KRVStraightDimensionStyle>();
    ASSERT_TRUE(style);
    // Side 1 comes from support line 2 and arrow 2.
    EXPECT_TRUE(style->isSupportLine1());
    EXPECT_NEAR(style->space1(), 2, styleTolerance);
    EXPECT_NEAR(style->extra1(), 2, styleTolerance);
    EXPECT_EQ(style->arrow1StyleCode(), 3);
    EXPECT_FLOAT_EQ(style->arrow1Scale(), 2.5f);
    EXPECT_NEAR(style->space2(), 3, styleTolerance);
    EXPECT_NEAR(style->extra2(), 1, styleTolerance);
    EXPECT_EQ(style->arrow2StyleCode(), 5);
    EXPECT_FLOAT_EQ(style->arrow2Scale(), 1.5f);
}

TEST(SxfImportDimensions, AnAngularRecordWithoutSupportLinesTakesItsAngles)
{
    AngularDim_StructDF r{};
    r.layer = 1;
    r.center_x = 10, r.center_y = 20;
    r.radius = 30;
    r.start_angle = 30;
    r.end_angle = 100;
    r.arrow1_position = r.arrow2_position = 1;
    Drawing drawing;
    const auto dimension = readShape<KRVAngleDimension>(drawing, feature("ANGULAR_DIMENSION", r));
    ASSERT_TRUE(dimension);
    expectPoint(dimension->centerOPoint(), {10, 20, 0});
    EXPECT_NEAR(dimension->radius(), 30, 1e-9);
    EXPECT_NEAR(dimension->startAngle(), 30, 1e-9);
    EXPECT_NEAR(dimension->angle(), 70, 1e-9);
    const auto style = dimension->styleAs<KRVAngleDimensionStyle>();
    ASSERT_TRUE(style);
    for (const float length : {style->space1(), style->space2(), style->extra1(), style->extra2(),
                               style->corner1(), style->corner2()})
        EXPECT_EQ(length, 0);
}

// The fault: the corners were arcs of the raw angle differences, so a support line just past
// 0 degrees with the dimension arc starting just before it gave a corner of nearly a circle.
TEST(SxfImportDimensions, AngleCornersAcrossZeroDegreesStaySmall)
{
    constexpr double radius = 50;
    AngularDim_StructDF r{};
    r.layer = 1;
    r.radius = radius;
    r.support1_flag = r.support2_flag = 1;
    const KRVPoint end1 = KRVPointAtDistanceAndAngle(radius + 5, 1, {0, 0, 0});
    const KRVPoint end2 = KRVPointAtDistanceAndAngle(radius + 5, 21, {0, 0, 0});
    r.support1_end_x = end1.x, r.support1_end_y = end1.y;
    r.support2_end_x = end2.x, r.support2_end_y = end2.y;
    const double expected = 2 * radius * std::numbers::pi * 2 / 360;
    for (const double start : {359.0, -1.0}) {
        SCOPED_TRACE(start);
        r.start_angle = start;
        r.end_angle = 23;
        Drawing drawing;
        const auto dimension =
            readShape<KRVAngleDimension>(drawing, feature("ANGULAR_DIMENSION", r));
        ASSERT_TRUE(dimension);
        EXPECT_NEAR(dimension->startAngle(), 1, 1e-9);
        EXPECT_NEAR(dimension->angle(), 20, 1e-9);
        const auto style = dimension->styleAs<KRVAngleDimensionStyle>();
        ASSERT_TRUE(style);
        EXPECT_NEAR(style->corner1(), expected, styleTolerance);
        EXPECT_NEAR(style->corner2(), expected, styleTolerance);
    }
}

TEST(SxfImportDimensions, RadiusAndDiameterComeFromTheirArrows)
{
    Drawing drawing;
    RadiusDim_StructDF radius{};
    radius.dim_line_start_x = 10, radius.dim_line_start_y = 10;
    radius.dim_line_end_x = 10, radius.dim_line_end_y = 22;
    radius.arrow_x = 10, radius.arrow_y = 20;
    radius.arrow_code = 2, radius.arrow_position = 1, radius.arrow_scale = 1.25;
    const auto r = readShape<KRVRadiusDimension>(drawing, feature("RADIUS_DIMENSION", radius));
    ASSERT_TRUE(r);
    expectPoint(r->centerOPoint(), {10, 10, 0});
    EXPECT_NEAR(r->radius(), 10, 1e-9);
    EXPECT_NEAR(r->angle(), 90, 1e-9);
    ASSERT_TRUE(r->styleAs<KRVRadiusDimensionStyle>());
    EXPECT_NEAR(r->styleAs<KRVRadiusDimensionStyle>()->corner1(), 2, styleTolerance);
    EXPECT_EQ(r->styleAs<KRVRadiusDimensionStyle>()->arrow1Position(), 1);

    DiameterDim_StructDF diameter{};
    diameter.dim_line_start_x = -3;
    diameter.dim_line_end_x = 14;
    diameter.arrow1_x = 0;
    diameter.arrow2_x = 10;
    diameter.arrow1_code = 1, diameter.arrow2_code = 4;
    const auto d =
        readShape<KRVDiameterDimension>(drawing, feature("DIAMETER_DIMENSION", diameter));
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->diameter(), 10, 1e-9);
    EXPECT_NEAR(d->angle(), 0, 1e-9);
    expectPoint(d->centerOPoint(), {5, 0, 0});
    const auto style = d->styleAs<KRVDiameterDimensionStyle>();
    ASSERT_TRUE(style);
    EXPECT_NEAR(style->corner1(), 3, styleTolerance);
    EXPECT_NEAR(style->corner2(), 4, styleTolerance);
    EXPECT_EQ(style->arrow2StyleCode(), 4);
}

// Text flag 1 gives every kind the record's text; any other flag but 0 gives it the radius
// dimension alone, the others keeping their measured text.
TEST(SxfImportDimensions, TheTextFlagDecidesWhoseTextIsShown)
{
    struct Case {
        int flag;
        bool radiusText;
        bool otherText;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.flag);
        Drawing drawing;
        LinearDim_StructDF linear = horizontalLine();
        AngularDim_StructDF angular{};
        angular.radius = 10, angular.end_angle = 90;
        RadiusDim_StructDF radius{};
        radius.arrow_x = 5;
        DiameterDim_StructDF diameter{};
        diameter.arrow2_x = 5;
        setText(linear, "L1", c.flag);
        setText(angular, "A1", c.flag);
        setText(radius, "R1", c.flag);
        setText(diameter, "D1", c.flag);
        const std::vector<std::pair<std::shared_ptr<KRVShape>, bool>> shapes = {
            {drawing.read(feature("LINEAR_DIMENSION", linear)), c.otherText},
            {drawing.read(feature("ANGULAR_DIMENSION", angular)), c.otherText},
            {drawing.read(feature("DIAMETER_DIMENSION", diameter)), c.otherText},
            {drawing.read(feature("RADIUS_DIMENSION", radius)), c.radiusText},
        };
        for (const auto& [shape, shown] : shapes) {
            const auto dimension = std::dynamic_pointer_cast<KRVDimension>(shape);
            ASSERT_TRUE(dimension);
            SCOPED_TRACE(dimension->classNameForCoder().toStdString());
            EXPECT_EQ(dimension->isNumberString(), shown);
            EXPECT_EQ(!dimension->numberString().isEmpty(), shown);
        }
        EXPECT_EQ(std::dynamic_pointer_cast<KRVDimension>(shapes.back().first)->isDisplayString(),
                  c.flag != 0);
    }
}

TEST(SxfImportDimensions, TheTextBlockPlacesTheRecordsText)
{
    Drawing drawing;
    RadiusDim_StructDF r{};
    r.arrow_x = 5;
    setText(r, "R12", 1);
    const auto dimension = readShape<KRVRadiusDimension>(drawing, feature("RADIUS_DIMENSION", r));
    ASSERT_TRUE(dimension);
    EXPECT_EQ(dimension->numberString(), QStringLiteral("R12"));
    EXPECT_FALSE(dimension->isFollowingLine());
    EXPECT_NEAR(dimension->fontSize(), 2.28 * 3.5, 1e-9);
    expectPoint(dimension->numOrigin(), {40, 5, 0});
    EXPECT_NEAR(dimension->stringInterval(), 0.5, 1e-9);
    EXPECT_NEAR(dimension->stringAngle(), 30, 1e-9);
    EXPECT_NEAR(dimension->stringSlant(), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(dimension->stringPlacement(), 2u);
    EXPECT_EQ(dimension->stringDirect(), 1u);

    // A text that is not CP932 is no text of the record's, not a row of replacement marks.
    setText(r, "\x81", 1);
    const auto broken = readShape<KRVRadiusDimension>(drawing, feature("RADIUS_DIMENSION", r));
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->isNumberString());
    EXPECT_FALSE(broken->numberString().contains(QChar::ReplacementCharacter));
}

TEST(SxfImportDimensions, LeaderPointsDropRepeatsAndBalloonsEndOnTheirCentre)
{
    Drawing drawing;
    Label_StructDF label{};
    label.xs = {0, 0, 5, 5, 9};
    label.ys = {0, 0, 5, 5, 9};
    label.point_count = 5;
    label.arrow_code = 7;
    label.arrow_scale = 2;
    const auto note = readShape<KRVLeaderNote>(drawing, feature("LABEL", label));
    ASSERT_TRUE(note);
    expectPoints(vertexesOf(*note), {{0, 0, 0}, {5, 5, 0}, {9, 9, 0}});
    ASSERT_TRUE(note->leaderStyle());
    EXPECT_EQ(note->leaderStyle()->arrow1StyleCode(), 7);
    EXPECT_FLOAT_EQ(note->leaderStyle()->arrow1Scale(), 2.0f);

    struct Case {
        int count;
        std::vector<double> xs;
        std::vector<KRVPoint> vertexes;
    };
    // A count of 0 takes the centre alone; a count past the points takes the points there are.
    // A leader all at the centre is none: a balloon of its centre alone is written so, as a
    // leader is a line of two points at least.
    for (const Case& c :
         {Case{2, {1, 15}, {{1, 1, 0}, {20, 20, 0}}}, Case{0, {}, {{20, 20, 0}}},
          Case{9, {1, 4, 15}, {{1, 1, 0}, {4, 4, 0}, {20, 20, 0}}},
          Case{2, {20, 20}, {{20, 20, 0}}}, Case{2, {14, 14}, {{14, 14, 0}, {20, 20, 0}}}}) {
        SCOPED_TRACE(c.count);
        Balloon_StructDF balloon{};
        balloon.point_count = c.count;
        balloon.xs = balloon.ys = c.xs;
        balloon.center_x = balloon.center_y = 20;
        balloon.radius = 6;
        const auto shape = readShape<KRVBalloon>(drawing, feature("BALLOON", balloon));
        ASSERT_TRUE(shape);
        expectPoints(vertexesOf(*shape), c.vertexes);
        EXPECT_NEAR(shape->radius(), 6, 1e-9);
        EXPECT_FALSE(shape->isDisplayString());
    }
}

// Every kind survives the file of either form: what the file gives back reads as the record.
TEST(SxfImportDimensions, EveryKindReadsTheSameThroughAFile)
{
    LinearDim_StructDF linear = horizontalLine();
    linear.support1_flag = 1;
    linear.support1_base_x = 0, linear.support1_base_y = -20;
    setText(linear, "100", 1);
    AngularDim_StructDF angular{};
    angular.layer = angular.color = angular.type = angular.line_width = 1;
    angular.radius = 10, angular.start_angle = 10, angular.end_angle = 80;
    RadiusDim_StructDF radius{};
    radius.layer = radius.color = radius.type = radius.line_width = 1;
    radius.arrow_x = 7;
    DiameterDim_StructDF diameter{};
    diameter.layer = diameter.color = diameter.type = diameter.line_width = 1;
    diameter.arrow2_x = 8;
    Label_StructDF label{};
    label.layer = label.color = label.type = label.line_width = 1;
    label.point_count = 3;
    label.xs = {0, 4, 9};
    label.ys = {0, 3, 3};
    setText(label, "note", 1);
    Balloon_StructDF balloon{};
    balloon.layer = balloon.color = balloon.type = balloon.line_width = 1;
    balloon.point_count = 2;
    balloon.xs = {0, 12};
    balloon.ys = {0, 0};
    balloon.center_x = 15;
    balloon.radius = 3;
    setText(balloon, "1", 1);
    const std::vector<sxf::Feature> features = {feature("LINEAR_DIMENSION", linear),
                                                feature("ANGULAR_DIMENSION", angular),
                                                feature("RADIUS_DIMENSION", radius),
                                                feature("DIAMETER_DIMENSION", diameter),
                                                feature("LABEL", label),
                                                feature("BALLOON", balloon)};
    for (const sxf::Form form : {sxf::Form::SFC, sxf::Form::Part21}) {
        SCOPED_TRACE(int(form));
        Drawing direct;
        Drawing throughFile;
        const auto read = throughFile.readThroughFile({}, features, form);
        ASSERT_EQ(read.size(), features.size());
        for (std::size_t i = 0; i < features.size(); ++i) {
            SCOPED_TRACE(features[i].name);
            const auto expected = std::dynamic_pointer_cast<KRVDimension>(direct.read(features[i]));
            const auto actual = std::dynamic_pointer_cast<KRVDimension>(read[i]);
            ASSERT_TRUE(expected);
            ASSERT_TRUE(actual);
            EXPECT_EQ(actual->classNameForCoder(), expected->classNameForCoder());
            EXPECT_EQ(actual->numberString(), expected->numberString());
            EXPECT_EQ(actual->isNumberString(), expected->isNumberString());
            EXPECT_EQ(actual->dimensionStyleValue(), expected->dimensionStyleValue());
            EXPECT_NEAR(actual->distance(), expected->distance(), 1e-9);
            EXPECT_EQ(actual->layerName(), expected->layerName());
        }
    }
}
