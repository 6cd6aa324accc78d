// A drawing in the Part 21 form as other programs write it, written by hand
// (fixtures/structure_drawing.p21): complex instances for every occurrence, a
// linear dimension and a leader as callouts, figures named by their kinds,
// placements on the placements' own layer, a hatch of two families, the sheet
// by its size and title, and texts as \X2\ strings (構 has the trail byte 0x5C
// in CP932).

#include "DrawingRecords.h"
#include "SfcTestSupport.h"

#include "exchange/sxf/lib/CP932.h"
#include "exchange/sxf/lib/P21Syntax.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sfctest;

// Named apart from the other tests of the folder, which build as one source.
namespace p21fixture {

std::string fixture()
{
    return readFile(std::string(TRALM_SOURCE_DIR) +
                    "/tests/exchange/sxf/fixtures/structure_drawing.p21");
}

std::string cp932(std::string_view utf8)
{
    return *sxf::cp932::fromUtf8(utf8);
}

template <class T> T named(std::string_view utf8)
{
    T record{};
    setText(record.name, cp932(utf8));
    return record;
}

Layer_StructDF layer(std::string_view name, int flag)
{
    Layer_StructDF r = named<Layer_StructDF>(name);
    r.flag = flag;
    return r;
}

Sfigorg_StructDF figure(std::string_view name, int kind)
{
    Sfigorg_StructDF r = named<Sfigorg_StructDF>(name);
    r.flag = kind;
    return r;
}

Sfigloc_StructDF placement(int layer, std::string_view name, double x, double y, double angle,
                           double ratio)
{
    Sfigloc_StructDF r = named<Sfigloc_StructDF>(name);
    r.layer = layer;
    r.x = x;
    r.y = y;
    r.angle = angle;
    r.ratio_x = r.ratio_y = ratio;
    return r;
}

Text_StructDF text(std::string_view content, double x, double y, double height, double width,
                   double spacing, int basePoint)
{
    Text_StructDF t{};
    t.color = 8;
    t.font = 1;
    setText(t.text, cp932(content));
    t.text_x = x;
    t.text_y = y;
    t.height = height;
    t.width = width;
    t.spacing = spacing;
    t.base_point = basePoint;
    t.direction = 1;
    return t;
}

template <class R> R headed(int layer, int colour, int type, int width)
{
    R r{};
    r.layer = layer;
    r.color = colour;
    r.type = type;
    r.line_width = width;
    return r;
}

template <class R> R withText(R r, const Text_StructDF& t)
{
    r.text_flag = 1;
    sxf::p21::eachTextField(r, t,
                            [](auto& to, const auto& from) { std::memcpy(&to, &from, sizeof to); });
    return r;
}

// Dimension and leader on layer 3, white (8), continuous (1), 0.18 mm (2).
LinearDim_StructDF dimension()
{
    LinearDim_StructDF d =
        withText(headed<LinearDim_StructDF>(3, 8, 1, 2), text("1,500", 175, 101, 3.5, 10.5, 0, 2));
    d.dim_line_start_x = 100;
    d.dim_line_start_y = 100;
    d.dim_line_end_x = 250;
    d.dim_line_end_y = 100;
    d.support1_flag = 1;
    d.support1_base_x = 100;
    d.support1_base_y = 80;
    d.support1_start_x = 100;
    d.support1_start_y = 82;
    d.support1_end_x = 100;
    d.support1_end_y = 103;
    d.support2_flag = 1;
    d.support2_base_x = 250;
    d.support2_base_y = 85;
    d.support2_start_x = 250;
    d.support2_start_y = 87;
    d.support2_end_x = 250;
    d.support2_end_y = 103;
    // Filled arrows: the first points outward, the second inward.
    d.arrow1_code = 6;
    d.arrow1_position = 1;
    d.arrow1_x = 100;
    d.arrow1_y = 100;
    d.arrow1_scale = 1;
    d.arrow2_code = 6;
    d.arrow2_position = 2;
    d.arrow2_x = 250;
    d.arrow2_y = 100;
    d.arrow2_scale = 1;
    return d;
}

Label_StructDF leader()
{
    Label_StructDF l =
        withText(headed<Label_StructDF>(3, 8, 1, 2), text("注記", 322, 321, 3, 6, 0, 1));
    l.point_count = 3;
    l.xs = {300, 320, 360};
    l.ys = {300, 320, 320};
    l.arrow_code = 9; // open arrow
    l.arrow_scale = 1.5;
    return l;
}

// Green continuous 0.18 mm lines at 45 degrees 3 mm apart, and deeppink
// chain lines of the user width 0.3 mm (11) at 135 degrees 5 mm apart.
Fill_area_style_hatching_StructDF hatch()
{
    Fill_area_style_hatching_StructDF h{};
    h.layer = 1;
    h.line_count = 2;
    h.line_colors[0] = 3;
    h.line_types[0] = 1;
    h.line_widths[0] = 2;
    h.start_xs[0] = 50;
    h.start_ys[0] = 50;
    h.spacings[0] = 3;
    h.angles[0] = 45;
    h.line_colors[1] = 9;
    h.line_types[1] = 8;
    h.line_widths[1] = 11;
    h.spacings[1] = 5;
    h.angles[1] = 135;
    h.outline_curve = 1;
    return h;
}

Text_StructDF sheetText()
{
    Text_StructDF t = text("構造図", 100, 50, 5, 60, 0.5, 1);
    t.layer = 1;
    return t;
}

struct AssemblyCase {
    const char* what;
    sxf::AssemblyRecord record;
    std::vector<sxf::FeatureRecord> features;
};

// In the reading protocol's order: the sheet, the figures (a figure after
// those it places), the composite curve.
std::vector<AssemblyCase> assemblies()
{
    Sheet_StructDF sheet = named<Sheet_StructDF>("構造一般図");
    sheet.sheet_type = 1;
    sheet.orient = 1;
    sheet.width = 841;
    sheet.height = 594;
    return {
        {"the sheet, A1 landscape, named by the drawing's title",
         sheet,
         {sheetText(), dimension(), leader(), hatch(), placement(0, "平面図", 420.5, 297, 90, 0.01),
          placement(0, "枠", 0, 0, 0, 1)}},
        {"a part item", figure("部品", 4), {Circle_StructDF{1, 8, 1, 2, 5, 5, 4}}},
        {"a partial drawing placing the part on a hidden layer",
         figure("平面図", 1),
         {Line_StructDF{2, 3, 8, 4, 0, -30, 0, 30}, Arc_StructDF{2, 3, 8, 4, 0, 0, 20, 0, 0, 90},
          placement(4, "部品", 10, 20, 0, 2)}},
        {"a group",
         figure("枠", 3),
         {Polyline_StructDF{1, 8, 1, 2, 5, {0, 841, 841, 0, 0}, {0, 0, 594, 594, 0}},
          Point_Marker_StructDF{1, 8, 20, 20, 4, 0, 1}}},
        {"the hatch's outline, not stroked",
         Ccurve_Org_StructDF{8, 1, 2, 0},
         {Polyline_StructDF{0, 8, 1, 2, 5, {50, 150, 150, 50, 50}, {50, 50, 120, 120, 50}}}},
    };
}

std::vector<sxf::TableRecord> tables()
{
    Userdefined_Linetype_StructDF dots = named<Userdefined_Linetype_StructDF>("fine dots");
    dots.segment = 2;
    dots.pitch[0] = 0.5;
    dots.pitch[1] = 1;
    // The placements' own layer takes no code: 外形線 is layer 1.
    return {layer("外形線", 1),
            layer("中心線", 1),
            layer("寸法", 1),
            layer("部品", 0),
            layer("空き", 1),
            named<Predefined_Colour_StructDF>("white"),
            named<Predefined_Colour_StructDF>("green"),
            named<Predefined_Colour_StructDF>("deeppink"),
            Userdefined_Colour_StructDF{128, 64, 0},
            named<Predefined_Linetype_StructDF>("continuous"),
            named<Predefined_Linetype_StructDF>("chain"),
            dots,
            Line_Width_StructDF{0.18},
            Line_Width_StructDF{0.35},
            Line_Width_StructDF{0.3},
            named<Text_Font_StructDF>("ＭＳ ゴシック")};
}

void expectAssemblies(const Drawing& drawing)
{
    const auto expected = assemblies();
    ASSERT_EQ(drawing.assemblies.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_TRUE(drawing.assemblies[i] == expected[i].record);
        ASSERT_EQ(drawing.features[i].size(), expected[i].features.size());
        for (std::size_t k = 0; k < expected[i].features.size(); ++k) {
            SCOPED_TRACE(nameOf(expected[i].features[k]));
            EXPECT_EQ(shown(drawing.features[i][k]), shown(expected[i].features[k]));
            EXPECT_TRUE(drawing.features[i][k] == expected[i].features[k]);
        }
    }
}

TEST(P21Fixture, ReadsExactlyTheRecordsTheFileHolds)
{
    sxf::Header header;
    const Drawing drawing = readDrawing(fixture(), sxf::Form::Part21, &header);
    EXPECT_EQ(header.author, "drafter");
    EXPECT_EQ(header.translator, "other CAD 2.0");
    EXPECT_EQ(drawing.tables, tables());
    expectAssemblies(drawing);
    EXPECT_EQ(drawing.unknown, 0u);
}

TEST(P21Fixture, WrittenBackByOurWriterReadsTheSame)
{
    const Drawing first = readDrawing(fixture(), sxf::Form::Part21);
    TemporaryFolder folder;
    const std::string path = folder.path("back.p21").string();
    writeDrawing(path, sxf::Form::Part21, first);
    const Drawing back = readDrawing(readFile(path), sxf::Form::Part21);
    EXPECT_EQ(back.tables, tables());
    expectAssemblies(back);
    EXPECT_EQ(back.unknown, 0u);
    EXPECT_TRUE(back == first);
}

} // namespace p21fixture
