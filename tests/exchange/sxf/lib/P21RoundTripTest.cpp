#include "DrawingRecords.h"
#include "SfcTestSupport.h"

#include "exchange/sxf/lib/CP932.h"
#include "exchange/sxf/lib/P21Syntax.h"
#include "exchange/sxf/lib/SfcSyntax.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace sfctest;

namespace {

template <class T> T named(std::string_view name)
{
    T record{};
    setText(record.name, name);
    return record;
}

// The tables every drawing here writes: a hidden layer, predefined colours of
// both kinds the form gives them (deeppink is no colour of the schema), user
// colours, predefined line types of codes 1, 2 and 8, a user line type of four
// pitches, the predefined width 0.35 (code 4) and the user width 0.3 (code
// 11), and two fonts.
std::vector<sxf::TableRecord> tables()
{
    Layer_StructDF shown = named<Layer_StructDF>("shown");
    shown.flag = 1;
    Layer_StructDF hidden = named<Layer_StructDF>("hidden");
    hidden.flag = 0;
    Userdefined_Linetype_StructDF dashes = named<Userdefined_Linetype_StructDF>("dashes");
    dashes.segment = 4;
    dashes.pitch[0] = 3;
    dashes.pitch[1] = 1.5;
    dashes.pitch[2] = 0.5;
    dashes.pitch[3] = 1.5;
    return {shown,
            hidden,
            named<Predefined_Colour_StructDF>("black"),
            named<Predefined_Colour_StructDF>("red"),
            named<Predefined_Colour_StructDF>("green"),
            named<Predefined_Colour_StructDF>("blue"),
            named<Predefined_Colour_StructDF>("yellow"),
            named<Predefined_Colour_StructDF>("deeppink"),
            Userdefined_Colour_StructDF{10, 200, 255},
            Userdefined_Colour_StructDF{0, 0, 0},
            named<Predefined_Linetype_StructDF>("continuous"),
            named<Predefined_Linetype_StructDF>("dashed"),
            named<Predefined_Linetype_StructDF>("chain"),
            dashes,
            Line_Width_StructDF{0.35},
            Line_Width_StructDF{0.3},
            named<Text_Font_StructDF>("MS Gothic"),
            named<Text_Font_StructDF>("MS Mincho")};
}

Text_StructDF text(int basePoint, double angle, std::string_view content = "abc")
{
    Text_StructDF t{};
    t.layer = 1;
    t.color = 17;
    t.font = 2;
    setText(t.text, content);
    t.text_x = 10;
    t.text_y = 20;
    t.height = 4;
    t.width = 12;
    t.spacing = 0.5;
    t.angle = angle;
    t.slant = 15;
    t.base_point = basePoint;
    t.direction = 1;
    return t;
}

Arc_StructDF arc(int direction)
{
    Arc_StructDF a{2, 18, 17, 11, 5, 6, 7, direction, 30, 120};
    return a;
}

// A text of a dimension, label or balloon, the rest of the record as given.
template <class R> R withText(R r)
{
    Text_StructDF t = text(4, 30);
    r.text_flag = 1;
    sxf::p21::eachTextField(r, t,
                            [](auto& to, const auto& from) { std::memcpy(&to, &from, sizeof to); });
    return r;
}

template <class R> R withHead(R r, int layer, int colour, int type, int width)
{
    r.layer = layer;
    r.color = colour;
    r.type = type;
    r.line_width = width;
    return r;
}

// Dimensions with both, one or no support lines and arrows, labels and
// balloons, with and without text.
std::vector<sxf::FeatureRecord> callouts()
{
    LinearDim_StructDF linear = withText(withHead(LinearDim_StructDF{}, 1, 17, 2, 4));
    linear.dim_line_start_x = 0;
    linear.dim_line_start_y = 10;
    linear.dim_line_end_x = 50;
    linear.dim_line_end_y = 10;
    linear.support1_flag = 1;
    linear.support1_base_x = 0;
    linear.support1_base_y = 0;
    linear.support1_start_x = 0;
    linear.support1_start_y = 2;
    linear.support1_end_x = 0;
    linear.support1_end_y = 12;
    linear.support2_flag = 1;
    linear.support2_base_x = 50;
    linear.support2_base_y = -5;
    linear.support2_start_x = 50;
    linear.support2_start_y = -3;
    linear.support2_end_x = 50;
    linear.support2_end_y = 12;
    linear.arrow1_code = 1;
    linear.arrow1_position = 1;
    linear.arrow1_x = 0;
    linear.arrow1_y = 10;
    linear.arrow1_scale = 1;
    linear.arrow2_code = 3;
    linear.arrow2_position = 2;
    linear.arrow2_x = 50;
    linear.arrow2_y = 10;
    linear.arrow2_scale = 1.5;
    LinearDim_StructDF bare = linear;
    bare.support1_flag = 0;
    bare.support1_base_x = bare.support1_base_y = bare.support1_start_x = 0;
    bare.support1_start_y = bare.support1_end_x = bare.support1_end_y = 0;
    bare.arrow2_code = bare.arrow2_position = 0;
    bare.arrow2_x = bare.arrow2_y = bare.arrow2_scale = 0;
    bare.text_flag = 0;
    bare.font = 0;
    std::memset(bare.text, 0, sizeof bare.text);
    bare.text_x = bare.text_y = bare.height = bare.width = bare.spacing = 0;
    bare.angle = bare.slant = 0;
    bare.base_point = bare.direction = 0;

    AngularDim_StructDF angular = withText(withHead(AngularDim_StructDF{}, 2, 3, 1, 11));
    angular.center_x = 5;
    angular.center_y = 5;
    angular.radius = 20;
    angular.start_angle = 10;
    angular.end_angle = 100;
    angular.support2_flag = 1;
    angular.support2_base_x = 5;
    angular.support2_base_y = 5;
    angular.support2_start_x = 5;
    angular.support2_start_y = 7;
    angular.support2_end_x = 5;
    angular.support2_end_y = 27;
    angular.arrow1_code = 2;
    angular.arrow1_position = 1;
    angular.arrow1_x = 24.696155;
    angular.arrow1_y = 8.472964;
    angular.arrow1_scale = 1;
    CurveDim_StructDF curve{};
    static_assert(sizeof curve == sizeof angular);
    std::memcpy(static_cast<void*>(&curve), &angular, sizeof curve);

    RadiusDim_StructDF radius = withText(withHead(RadiusDim_StructDF{}, 1, 1, 1, 1));
    radius.dim_line_start_x = 10;
    radius.dim_line_start_y = 10;
    radius.dim_line_end_x = 20;
    radius.dim_line_end_y = 25;
    radius.arrow_code = 1;
    radius.arrow_position = 1;
    radius.arrow_x = 20;
    radius.arrow_y = 25;
    radius.arrow_scale = 1;
    DiameterDim_StructDF diameter = withText(withHead(DiameterDim_StructDF{}, 1, 4, 1, 2));
    diameter.dim_line_start_x = -10;
    diameter.dim_line_start_y = 0;
    diameter.dim_line_end_x = 10;
    diameter.dim_line_end_y = 0;
    diameter.arrow1_code = 1;
    diameter.arrow1_position = 1;
    diameter.arrow1_x = -10;
    diameter.arrow1_scale = 1;
    diameter.arrow2_code = 1;
    diameter.arrow2_position = 1;
    diameter.arrow2_x = 10;
    diameter.arrow2_scale = 1;

    Label_StructDF label = withText(withHead(Label_StructDF{}, 1, 2, 1, 1));
    label.point_count = 3;
    label.xs = {0, 10, 30};
    label.ys = {0, 10, 10};
    label.arrow_code = 4;
    label.arrow_scale = 1;
    Label_StructDF plainLabel = label;
    plainLabel.arrow_code = 0;
    plainLabel.arrow_scale = 0;
    Balloon_StructDF balloon = withText(withHead(Balloon_StructDF{}, 2, 1, 1, 1));
    balloon.point_count = 2;
    balloon.xs = {0, 20};
    balloon.ys = {0, 15};
    balloon.center_x = 25;
    balloon.center_y = 15;
    balloon.radius = 5;
    balloon.arrow_code = 1;
    balloon.arrow_scale = 2;
    return {linear, bare, angular, curve, radius, diameter, label, plainLabel, balloon};
}

Attribute_StructDF attribute()
{
    Attribute_StructDF a{};
    setText(a.p_name, "project");
    setText(a.c_type, *sxf::cp932::fromUtf8("道路"));
    setText(a.c_name, "works");
    setText(a.d_name, "it's a plan");
    setText(a.d_scale, "1:100");
    a.d_year = 2024;
    a.d_month = 12;
    a.d_day = 31;
    setText(a.c_owner, "owner");
    return a;
}

// Every kind this library writes in both forms, each with its own head.
std::vector<sxf::FeatureRecord> everyKind()
{
    Polyline_StructDF polyline{1, 2, 2, 4, 3, {0, 10, 20}, {0, 5, 0}};
    Externally_Defined_Symbol_StructDF symbol{};
    symbol.layer = 1;
    symbol.color_flag = 1;
    symbol.color = 3;
    setText(symbol.name, "north");
    symbol.start_x = 50;
    symbol.start_y = 60;
    symbol.rotate_angle = 45;
    symbol.scale = 2;
    Externally_Defined_Symbol_StructDF plain = symbol;
    plain.color_flag = 0;
    plain.color = 0;
    std::string japanese = *sxf::cp932::fromUtf8("小構造物図 it's");
    return {Point_Marker_StructDF{1, 2, 4, 5, 3, 30, 1.5},
            Line_StructDF{1, 1, 1, 1, 0, 0, 10, 20},
            Line_StructDF{0, 17, 17, 11, -5.25, 3, 0, 0},
            polyline,
            Circle_StructDF{2, 4, 2, 9, 1, 2, 3.5},
            arc(0),
            arc(1),
            Ellipse_StructDF{1, 9, 8, 3, 0, 0, 8, 3, 30},
            Ellipse_Arc_StructDF{1, 5, 1, 3, 0, 0, 8, 3, 1, 60, 10, 200},
            text(1, 0),
            text(5, 0),
            text(9, 0),
            text(1, 90, japanese),
            symbol,
            plain,
            Spline_StructDF{1, 2, 1, 3, 1, 7, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 1, 0, -1, -1, 0}},
            Spline_StructDF{1, 2, 1, 3, 1, 5, {0, 1, 2, 3, 4}, {0, 1, 1, 0, 2}},
            Spline_StructDF{2, 17, 17, 11, 0, 6, {0, 1, 2, 3, 2, 1}, {0, 1, 1, 0, -1, -1}},
            Spline_StructDF{1, 1, 1, 1, 0, 2, {0, 1}, {0, 1}},
            Clothoid_StructDF{1, 4, 2, 5, 10, 20, 60, 0, 45, 0, 30},
            Clothoid_StructDF{2, 5, 1, 1, -3, 0, 25.5, 1, 300, 10.25, 40},
            attribute()};
}

class P21RoundTrip : public ::testing::Test {
protected:
    // A drawing of figure "inner" (the features), figure "outer" placing
    // "inner", and the sheet placing "outer".
    void write(sxf::Form form, const std::vector<sxf::FeatureRecord>& features)
    {
        sxf::Writer writer;
        expectOk(writer.open(path(form), form, {"me", "us", "tool", "1.0"}));
        for (const auto& table : tables())
            expectOk(writer.writeTable(table));
        Sfigorg_StructDF inner = named<Sfigorg_StructDF>("inner");
        inner.flag = 4;
        expectOk(writer.writeAssembly(inner));
        for (const auto& feature : features)
            expectOk(writer.writeFeature(nameOf(feature), feature));
        Sfigorg_StructDF outer = named<Sfigorg_StructDF>("outer");
        outer.flag = 3;
        expectOk(writer.writeAssembly(outer));
        Sfigloc_StructDF place = named<Sfigloc_StructDF>("inner");
        place.layer = 2;
        place.x = 100;
        place.y = 50;
        place.angle = 30;
        place.ratio_x = 2;
        place.ratio_y = 0.5;
        expectOk(writer.writeFeature("SFIG_LOCATE", place));
        Sheet_StructDF sheet = named<Sheet_StructDF>("A3");
        sheet.sheet_type = 3;
        sheet.orient = 1;
        sheet.width = 420;
        sheet.height = 297;
        expectOk(writer.writeAssembly(sheet));
        place = named<Sfigloc_StructDF>("outer");
        place.ratio_x = place.ratio_y = 1;
        expectOk(writer.writeFeature("SFIG_LOCATE", place));
        expectOk(writer.close());
    }

    Drawing read(sxf::Form form)
    {
        sxf::Header header;
        const Drawing drawing = readDrawing(readFile(path(form)), form, &header);
        EXPECT_EQ(header.author, "me");
        EXPECT_EQ(header.version, "1.0$$3.1");
        EXPECT_EQ(drawing.unknown, 0u);
        return drawing;
    }

    std::string path(sxf::Form form) const
    {
        return folder.path(form == sxf::Form::SFC ? "d.sfc" : "d.p21").string();
    }

    TemporaryFolder folder;
};

TEST_F(P21RoundTrip, EachKindReadsBackFieldEqualAndAsTheSfcFormGivesIt)
{
    auto kinds = everyKind();
    for (const auto& callout : callouts())
        kinds.push_back(callout);
    for (const auto& feature : kinds) {
        SCOPED_TRACE(nameOf(feature));
        write(sxf::Form::Part21, {feature});
        write(sxf::Form::SFC, {feature});
        const Drawing p21 = read(sxf::Form::Part21);
        const Drawing sfc = read(sxf::Form::SFC);
        ASSERT_EQ(p21.features.size(), 3u);
        ASSERT_EQ(p21.features[1].size(), 1u);
        EXPECT_EQ(shown(p21.features[1][0]), shown(feature));
        EXPECT_TRUE(p21 == sfc);
    }
}

TEST_F(P21RoundTrip, AllKindsTogetherKeepTablesFiguresAndOrder)
{
    auto kinds = everyKind();
    for (const auto& callout : callouts())
        kinds.push_back(callout);
    write(sxf::Form::Part21, kinds);
    write(sxf::Form::SFC, kinds);
    const Drawing p21 = read(sxf::Form::Part21);
    EXPECT_EQ(p21.tables, tables());
    ASSERT_EQ(p21.features.size(), 3u);
    ASSERT_EQ(p21.features[1].size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(nameOf(kinds[i]));
        EXPECT_EQ(shown(p21.features[1][i]), shown(kinds[i]));
        EXPECT_TRUE(p21.features[1][i] == kinds[i]);
    }
    EXPECT_TRUE(p21 == read(sxf::Form::SFC));
}

// A feature of a composite curve as files of the Part 21 form give it: its
// geometry alone, which takes the curve's style and no layer.
template <class R> sxf::FeatureRecord member(R r, const Ccurve_Org_StructDF& curve)
{
    r.layer = 0;
    r.color = curve.color;
    r.type = curve.type;
    r.line_width = curve.line_width;
    return r;
}

// Composite curves of every curve kind, one stroked and two not, and areas of
// each fill kind bounded by them, one with two holes; the areas come before
// the curves they name as well as after.
TEST_F(P21RoundTrip, CompositeCurvesAndAreasKeepTheirNumbers)
{
    Fill_area_style_colour_StructDF colour{1, 17, 3, 2, {1, 2}};
    Fill_area_style_hatching_StructDF hatching{};
    hatching.layer = 2;
    hatching.line_count = 2;
    hatching.line_colors[0] = 2;
    hatching.line_types[0] = 1;
    hatching.line_widths[0] = 1;
    hatching.start_xs[0] = 1;
    hatching.start_ys[0] = 2;
    hatching.spacings[0] = 2.5;
    hatching.angles[0] = 45;
    hatching.line_colors[1] = 18;
    hatching.line_types[1] = 17;
    hatching.line_widths[1] = 11;
    hatching.start_xs[1] = -1;
    hatching.spacings[1] = 4;
    hatching.angles[1] = 135;
    hatching.outline_curve = 1;
    Fill_area_style_tiles_Struct tiles{};
    tiles.layer = 1;
    setText(tiles.name, "brick");
    tiles.color = 4;
    tiles.origin_x = 3;
    tiles.origin_y = 4;
    tiles.x_step = 10;
    tiles.x_angle = 0;
    tiles.y_step = 5;
    tiles.y_angle = 90;
    tiles.scale_x = 2;
    tiles.scale_y = 1.5;
    tiles.symbol_angle = 30;
    tiles.outline_curve = 2;
    Externally_Defined_Hatch_StructDF external{};
    external.layer = 1;
    setText(external.name, "sand");
    external.outline_curve = 3;
    external.inner_count = 1;
    external.inner_curves = {1};
    const Ccurve_Org_StructDF heads[] = {{17, 2, 4, 1}, {1, 1, 1, 0}, {3, 17, 11, 0}};
    const std::vector<std::vector<sxf::FeatureRecord>> curves = {
        {member(Line_StructDF{1, 1, 1, 1, 0, 0, 10, 0}, heads[0]),
         member(Arc_StructDF{1, 1, 1, 1, 10, 5, 5, 0, 270, 90}, heads[0]),
         member(Polyline_StructDF{1, 1, 1, 1, 3, {10, 0, 0}, {10, 10, 0}}, heads[0])},
        {member(Spline_StructDF{2, 2, 1, 3, 0, 7, {0, 1, 2, 3, 2, 1, 0}, {0, 1, 1, 0, -1, -1, 0}},
                heads[1])},
        {member(Ellipse_Arc_StructDF{1, 5, 1, 3, 0, 0, 8, 3, 1, 60, 10, 200}, heads[2]),
         member(Clothoid_StructDF{1, 4, 2, 5, 10, 20, 60, 0, 45, 0, 30}, heads[2]),
         member(Circle_StructDF{0, 1, 1, 1, 1, 2, 3}, heads[2]),
         member(Ellipse_StructDF{0, 1, 1, 1, 5, 6, 4, 2, 15}, heads[2])}};

    for (const sxf::Form form : {sxf::Form::Part21, sxf::Form::SFC}) {
        sxf::Writer writer;
        expectOk(writer.open(path(form), form, {"me", "us", "tool", "1.0"}));
        for (const auto& table : tables())
            expectOk(writer.writeTable(table));
        Sfigorg_StructDF early = named<Sfigorg_StructDF>("early");
        early.flag = 1;
        expectOk(writer.writeAssembly(early));
        expectOk(writer.writeFeature("FILL_AREA_STYLE_COLOUR", colour));
        for (std::size_t k = 0; k < curves.size(); ++k) {
            expectOk(writer.writeAssembly(heads[k]));
            for (const auto& feature : curves[k])
                expectOk(writer.writeFeature(nameOf(feature), feature));
        }
        expectOk(writer.writeAssembly(named<Sheet_StructDF>("sheet")));
        expectOk(writer.writeFeature("FILL_AREA_STYLE_HATCHING", hatching));
        expectOk(writer.writeFeature("FILL_AREA_STYLE_TILES", tiles));
        expectOk(writer.writeFeature("EXTERNALLY_DEFINED_HATCH", external));
        expectOk(writer.close());
    }
    const Drawing p21 = read(sxf::Form::Part21);
    ASSERT_EQ(p21.assemblies.size(), 5u);
    EXPECT_EQ(p21.assemblies[2], sxf::AssemblyRecord(heads[0]));
    EXPECT_EQ(p21.assemblies[3], sxf::AssemblyRecord(heads[1]));
    EXPECT_EQ(p21.assemblies[4], sxf::AssemblyRecord(heads[2]));
    for (std::size_t k = 0; k < curves.size(); ++k)
        EXPECT_EQ(p21.features[2 + k], curves[k]);
    ASSERT_EQ(p21.features[1].size(), 1u);
    EXPECT_EQ(shown(p21.features[1][0]), shown(colour));
    ASSERT_EQ(p21.features[0].size(), 3u);
    EXPECT_EQ(shown(p21.features[0][0]), shown(hatching));
    EXPECT_EQ(shown(p21.features[0][1]), shown(tiles));
    EXPECT_EQ(shown(p21.features[0][2]), shown(external));
    EXPECT_TRUE(p21 == read(sxf::Form::SFC));
}

TEST_F(P21RoundTrip, FileIsWrittenAsTheFormSays)
{
    write(sxf::Form::Part21, {arc(0), text(1, 0)});
    const std::string file = readFile(path(sxf::Form::Part21));
    EXPECT_EQ(file.rfind("ISO-10303-21;\r\nHEADER;\r\n"
                         "FILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\r\n",
                         0),
              0u);
    EXPECT_NE(file.find("DATA;\r\n#10=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\r\n"
                        "#20=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("(PARAMETER_VALUE(0.523598775598299)),(PARAMETER_VALUE(2.09439510239320)),"
                        ".T.,.PARAMETER.);"),
              std::string::npos)
        << file;
    // Complex instances of the partial entities in name order, as other
    // programs read them.
    for (const char* expected :
         {"=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()DRAUGHTING_ANNOTATION_OCCURRENCE()"
          "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM(' ')STYLED_ITEM((",
          "TEXT_LITERAL_WITH_EXTENT('$$SXF_baseline left','abc',", "=(TEXT_STYLE(' ',#",
          "DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_P_inner',(",
          "DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_G_outer',(", "SYMBOL_REPRESENTATION_MAP(#",
          "=(ANNOTATION_SYMBOL()GEOMETRIC_REPRESENTATION_ITEM()MAPPED_ITEM(#",
          "=(ANNOTATION_OCCURRENCE()ANNOTATION_SUBFIGURE_OCCURRENCE()ANNOTATION_SYMBOL_OCCURRENCE("
          ")",
          "PRESENTATION_LAYER_ASSIGNMENT('$$SXF_dummy_layer_for_subfigure',' ',(#",
          "DRAWING_SHEET_REVISION('A3_horizontal',(", "'JAPANESE','A3');",
          "DRAUGHTING_PRE_DEFINED_COLOUR('yellow');", "COLOUR_RGB('$$SXF_deeppink',",
          "DRAUGHTING_PRE_DEFINED_CURVE_FONT('chain');",
          "LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.350000),#10)", "INVISIBILITY(("})
        EXPECT_NE(file.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(file.ends_with("ENDSEC;\r\nEND-ISO-10303-21;\r\n"));
}

struct TextRow {
    int basePoint;
    double angle;
    const char* placed; // the coordinates of the placement's point
};

TEST_F(P21RoundTrip, TextIsPlacedOnItsRowAndReadBackToItsAnchor)
{
    const TextRow rows[] = {{1, 0, "(10.000000,22.000000)"},
                            {5, 0, "(10.000000,18.000000)"},
                            {9, 0, "(10.000000,16.000000)"},
                            {1, 90, "(8.000000,20.000000)"}};
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.basePoint);
        write(sxf::Form::Part21, {text(row.basePoint, row.angle)});
        const std::string file = readFile(path(sxf::Form::Part21));
        // The text's placement is the point written just before its direction.
        const auto literal = file.find("TEXT_LITERAL_WITH_EXTENT");
        const auto point = file.rfind("CARTESIAN_POINT(' ',", literal);
        ASSERT_NE(point, std::string::npos);
        EXPECT_EQ(file.substr(point + 20, std::strlen(row.placed)), row.placed);
        const Drawing drawing = read(sxf::Form::Part21);
        EXPECT_EQ(shown(drawing.features[1][0]), shown(text(row.basePoint, row.angle)));
    }
}

// Files as other writers put the same things.
TEST(P21Reading, OtherWritersTrimsByPointAndAnyInstanceOrder)
{
    const std::string file = p21File(
        "#90=DRAWING_SHEET_REVISION('s',(#80,#81),#1,'x');\n"
        "#80=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()"
        "REPRESENTATION_ITEM('')STYLED_ITEM((#70),#60));\n"
        "#81=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()"
        "REPRESENTATION_ITEM('')STYLED_ITEM((#70),#61));\n"
        "#70=PRESENTATION_STYLE_ASSIGNMENT((#65));\n"
        "#65=CURVE_STYLE('',#66,POSITIVE_LENGTH_MEASURE(0.25),#67);\n"
        "#66=DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');\n"
        "#67=DRAUGHTING_PRE_DEFINED_COLOUR('green');\n"
        "#60=TRIMMED_CURVE('',#50,(#41,PARAMETER_VALUE(9.)),(#42),.T.,.CARTESIAN.);\n"
        "#61=TRIMMED_CURVE('',#51,(#43),(#44),.F.,.CARTESIAN.);\n"
        "#50=LINE('',#40,#45);\n#45=VECTOR('',#46,1.);\n#46=DIRECTION('',(1.,0.));\n"
        "#51=CIRCLE('',#52,5.);\n#52=AXIS2_PLACEMENT_2D('',#40,$);\n"
        "#40=CARTESIAN_POINT('',(0.,0.));\n#41=CARTESIAN_POINT('',(1.,0.));\n"
        "#42=CARTESIAN_POINT('',(4.,0.));\n#43=CARTESIAN_POINT('',(0.,5.));\n"
        "#44=CARTESIAN_POINT('',(-5.,0.));\n#1=SOMETHING_ELSE('');\n");
    sxf::Reader reader;
    sxf::Header header;
    const auto error = reader.openData(file, sxf::Form::Part21, header);
    ASSERT_FALSE(error) << error->text();
    ASSERT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
    EXPECT_EQ(reader.readNextFeature().record->record,
              sxf::FeatureRecord(Line_StructDF{0, 3, 1, 3, 1, 0, 4, 0}));
    EXPECT_EQ(reader.readNextFeature().record->record,
              sxf::FeatureRecord(Arc_StructDF{0, 3, 1, 3, 0, 0, 5, 1, 90, 180}));
    EXPECT_FALSE(reader.readNextFeature().record);
}

// B-spline curves as other writers give splines: read as their Bezier
// segments, lower degrees raised to cubics; rational ones are not read.
TEST(P21Reading, OtherWritersBSplinesAreReadAsBezierSegments)
{
    const std::string item =
        "=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()"
        "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')STYLED_ITEM((),";
    const std::string file = p21File(
        "#1=CARTESIAN_POINT('',(0.,0.));\n#2=CARTESIAN_POINT('',(0.,4.));\n"
        "#3=CARTESIAN_POINT('',(4.,4.));\n#4=CARTESIAN_POINT('',(8.,4.));\n"
        "#5=CARTESIAN_POINT('',(8.,0.));\n#6=CARTESIAN_POINT('',(3.,3.));\n"
        "#7=CARTESIAN_POINT('',(6.,0.));\n"
        "#10=B_SPLINE_CURVE_WITH_KNOTS('',3,(#1,#2,#3,#4,#5),.UNSPECIFIED.,.F.,.F.,(4,1,4),"
        "(0.,0.5,1.),.UNSPECIFIED.);\n"
        "#11=B_SPLINE_CURVE_WITH_KNOTS('',2,(#1,#6,#7),.UNSPECIFIED.,.F.,.F.,(3,3),(0.,1.),"
        ".UNSPECIFIED.);\n"
        "#12=B_SPLINE_CURVE_WITH_KNOTS('',1,(#1,#2,#3,#1),.POLYLINE_FORM.,.T.,.F.,(2,1,1,2),"
        "(0.,1.,2.,3.),.UNSPECIFIED.);\n"
        "#13=(B_SPLINE_CURVE(2,(#1,#6,#7),.UNSPECIFIED.,.F.,.F.)B_SPLINE_CURVE_WITH_KNOTS((3,3),"
        "(0.,1.),.UNSPECIFIED.)BOUNDED_CURVE()CURVE()GEOMETRIC_REPRESENTATION_ITEM()"
        "RATIONAL_B_SPLINE_CURVE((1.,2.,1.))REPRESENTATION_ITEM(''));\n"
        "#20" +
        item + "#10));\n#21" + item + "#11));\n#22" + item + "#12));\n#23" + item +
        "#13));\n#30=DRAWING_SHEET_REVISION('s',(#20,#21,#22,#23),$,'x');\n");
    sxf::Reader reader;
    sxf::Header header;
    const auto error = reader.openData(file, sxf::Form::Part21, header);
    ASSERT_FALSE(error) << error->text();
    ASSERT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
    const Spline_StructDF expected[] = {
        {0, 1, 1, 1, 1, 7, {0, 0, 2, 4, 6, 8, 8}, {0, 4, 4, 4, 4, 4, 0}},
        {0, 1, 1, 1, 1, 4, {0, 2, 4, 6}, {0, 2, 2, 0}},
        {0,
         1,
         1,
         1,
         0,
         9,
         {0, 0, 0, 0, 4.0 / 3, 8.0 / 3, 4, 8.0 / 3, 4.0 / 3},
         {0, 4.0 / 3, 8.0 / 3, 4, 4, 4, 4, 8.0 / 3, 4.0 / 3}}};
    for (const auto& spline : expected) {
        const auto feature = reader.readNextFeature().record;
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->name, "SPLINE");
        EXPECT_EQ(shown(feature->record), shown(spline));
    }
    EXPECT_FALSE(reader.readNextFeature().record);
    EXPECT_EQ(reader.unknownCount(), 1u);
}

// A style that names a record of another table, say a line width as its
// colour, gives no code of it: the code of a width would name no colour.
TEST(P21Reading, RecordsOfAnotherTableAreNoCodes)
{
    const std::string file = p21File(
        "#10=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
        "#20=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.3),#10);\n"
        "#30=EXTERNALLY_DEFINED_TEXT_FONT('MS Gothic',$);\n"
        "#40=CURVE_STYLE('',#30,#20,#20);\n#41=PRESENTATION_STYLE_ASSIGNMENT((#40));\n"
        "#50=CARTESIAN_POINT('',(0.,0.));\n#51=AXIS2_PLACEMENT_2D('',#50,$);\n"
        "#52=CIRCLE('',#51,5.);\n"
        "#60=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()GEOMETRIC_REPRESENTATION_ITEM()"
        "REPRESENTATION_ITEM('')STYLED_ITEM((#41),#52));\n"
        "#90=DRAWING_SHEET_REVISION('s',(#60),$,'x');\n");
    sxf::Reader reader;
    sxf::Header header;
    const auto error = reader.openData(file, sxf::Form::Part21, header);
    ASSERT_FALSE(error) << error->text();
    ASSERT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
    EXPECT_EQ(reader.readNextFeature().record->record,
              sxf::FeatureRecord(Circle_StructDF{0, 1, 1, 11, 0, 0, 5}));
}

// A style whose colour or curve font is absent or names no such record reads
// as colour 1 and line type 1 even when the file lists neither; what a read
// gives must write back, and read again the same.
TEST(P21Reading, StylesWithoutUsableColourOrFontWriteBack)
{
    const std::string item = "=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()"
                             "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')STYLED_ITEM((";
    const std::string file =
        p21File("#40=DRAUGHTING_PRE_DECINED_COLOUR('black');\n"
                "#50=DRAUGHTING_PRE_DEFINED_COLOUR('red');\n"
                "#60=CARTESIAN_POINT('',(0.,0.));\n#61=CARTESIAN_POINT('',(10.,20.));\n"
                "#62=DIRECTION('',(1.,0.));\n#63=AXIS2_PLACEMENT_2D('',#60,#62);\n"
                "#64=CIRCLE('',#63,5.);\n"
                "#70=CURVE_STYLE('',$,POSITIVE_LENGTH_MEASURE(0.35),#40);\n"
                "#71=PRESENTATION_STYLE_ASSIGNMENT((#70));\n"
                "#72=CURVE_STYLE('',#60,$,$);\n#73=PRESENTATION_STYLE_ASSIGNMENT((#72));\n"
                "#80" +
                item + "#71),#64));\n#81" + item +
                "#73),#64));\n"
                "#1=SOMETHING_ELSE('');\n#90=DRAWING_SHEET_REVISION('s',(#80,#81),#1,'x');\n");
    const Drawing first = readDrawing(file, sxf::Form::Part21);
    ASSERT_EQ(first.tables.size(), 1u);
    ASSERT_EQ(first.features.size(), 1u);
    EXPECT_EQ(first.features[0],
              (std::vector<sxf::FeatureRecord>{Circle_StructDF{0, 1, 1, 4, 0, 0, 5},
                                               Circle_StructDF{0, 1, 1, 1, 0, 0, 5}}));

    TemporaryFolder folder;
    const std::string path = folder.path("back.p21").string();
    sxf::Writer writer;
    expectOk(writer.open(path, sxf::Form::Part21, {}));
    for (const auto& table : first.tables)
        expectOk(writer.writeTable(table));
    expectOk(writer.writeAssembly(first.assemblies[0]));
    for (const auto& feature : first.features[0])
        expectOk(writer.writeFeature("CIRCLE", feature));
    expectOk(writer.close());
    EXPECT_TRUE(readDrawing(readFile(path), sxf::Form::Part21) == first);
}

TEST(P21Strings, EscapesDecode)
{
    const std::string data = "#10=A('\\X2\\5C0F69CB9020726956F3\\X0\\','it''s','\\S\\e',"
                             "'a\\\\b',('x',(1,2.5E1)),$,*,.T.,B(3),#7);\nENDSEC;";
    sxf::p21::Document document;
    std::size_t offset = 0;
    ASSERT_FALSE(sxf::p21::readInstances(data, offset, document));
    const auto& instances = document.instances;
    ASSERT_EQ(instances.size(), 1u);
    const auto& p = instances[0].parts[0].params;
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(p[0].text, "小構造物図");
    EXPECT_EQ(p[1].text, "it's");
    EXPECT_EQ(p[2].text, "å");
    EXPECT_EQ(p[3].text, "a\\b");
    EXPECT_EQ(p[4].items()[1].items()[1].real, 25);
    EXPECT_EQ(p[5].type, sxf::p21::Value::Type::Null);
    EXPECT_EQ(p[6].type, sxf::p21::Value::Type::Derived);
    EXPECT_EQ(p[7].text, "T");
    EXPECT_EQ(p[8].text, "B");
    EXPECT_EQ(p[9].ref, 7);
}

// A predefined colour or line type that the tables lack is written where it is
// first used, by its name, and reads back with its code and a record; a
// predefined width needs no record. Our older writer took such codes for
// positions in the tables and refused them.
TEST(P21Writing, PredefinedCodesWithoutRecordsAreWrittenWhereUsed)
{
    TemporaryFolder folder;
    const std::string path = folder.path("d.p21").string();
    sxf::Writer writer;
    expectOk(writer.open(path, sxf::Form::Part21, {}));
    expectOk(writer.writeTable(named<Predefined_Linetype_StructDF>("continuous")));
    expectOk(writer.writeAssembly(named<Sheet_StructDF>("s")));
    const Line_StructDF line{0, 12, 10, 3, 0, 0, 1, 1};
    expectOk(writer.writeFeature("LINE", line));
    expectOk(writer.close());
    const std::string file = readFile(path);
    EXPECT_NE(file.find("COLOUR_RGB('$$SXF_lightgreen',"), std::string::npos);
    EXPECT_NE(file.find("DRAUGHTING_PRE_DEFINED_CURVE_FONT('dashed dotted')"), std::string::npos);
    const Drawing drawing = readDrawing(file, sxf::Form::Part21);
    EXPECT_EQ(drawing.tables, (std::vector<sxf::TableRecord>{
                                  named<Predefined_Colour_StructDF>("lightgreen"),
                                  named<Predefined_Linetype_StructDF>("continuous"),
                                  named<Predefined_Linetype_StructDF>("dashed dotted")}));
    ASSERT_EQ(drawing.features.size(), 1u);
    EXPECT_EQ(drawing.features[0], std::vector<sxf::FeatureRecord>{line});
}

TEST(P21Writing, FaultsAreAnsweredAndNothingIsWritten)
{
    TemporaryFolder folder;
    const std::string path = folder.path("d.p21").string();
    sxf::Writer writer;
    EXPECT_TRUE(writer.open(path, sxf::Form(2), {}));
    expectOk(writer.open(path, sxf::Form::Part21, {}));
    expectOk(writer.writeTable(named<Predefined_Linetype_StructDF>("continuous")));
    expectOk(writer.writeTable(named<Predefined_Colour_StructDF>("blue")));
    expectOk(writer.writeAssembly(named<Sheet_StructDF>("s")));
    // A colour code that names no colour of the file is answered by its call,
    // and close then writes nothing.
    auto error = writer.writeFeature("LINE", Line_StructDF{0, 40, 1, 1, 0, 0, 1, 1});
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("colour code 40"), std::string::npos) << error->text();
    EXPECT_TRUE(writer.writeTable(named<Layer_StructDF>("late")));
    error = writer.close();
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("colour code 40"), std::string::npos) << error->text();
    EXPECT_FALSE(std::filesystem::exists(path));

    expectOk(writer.open(path, sxf::Form::Part21, {}));
    expectOk(writer.writeAssembly(named<Sheet_StructDF>("s")));
    Text_StructDF t = text(10, 0);
    t.font = 0;
    t.layer = 0;
    error = writer.writeFeature("TEXT", t);
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("base point 10"), std::string::npos);
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(std::filesystem::exists(path));

    // A composite curve is made of curves only.
    expectOk(writer.open(path, sxf::Form::Part21, {}));
    expectOk(writer.writeAssembly(Ccurve_Org_StructDF{1, 1, 1, 1}));
    expectOk(writer.writeFeature("LINE", Line_StructDF{0, 1, 1, 1, 0, 0, 1, 1}));
    error = writer.writeFeature("TEXT", text(1, 0));
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("composite curve is made of"), std::string::npos);
    EXPECT_TRUE(writer.close());

    sxf::Reader reader;
    sxf::Header header;
    EXPECT_TRUE(reader.openData(p21File(""), sxf::Form(3), header));
    EXPECT_TRUE(reader.openData(p21File(""), sxf::Form::SFC, header));
    EXPECT_FALSE(reader.openData(p21File(""), sxf::Form::Part21, header));
}

} // namespace
