// SFC files typed by hand as other programs write them (tests/exchange/sxf/fixtures):
// reading each gives exactly the records it holds. Texts are CP932 bytes; the
// comments give them as they read.

#include "SfcTestSupport.h"

#include <gtest/gtest.h>

using namespace sfctest;

namespace {

// One curve, figure or sheet together with the features that belong to it. The reader hands out
// the record first and its features after it, and the two are compared separately in expectSame.
struct Assembly {
    sxf::AssemblyRecord record;
    std::vector<sxf::Feature> features;
};

// What a file holds, in the order the reader hands it out.
struct Contents {
    sxf::Header header;
    // Records of one type stand together even if the file mixes them, because readAll asks for one
    // type after the other. An expected list has to be sorted the same way.
    std::vector<sxf::TableRecord> tables; // by table type, in file order within a type
    std::vector<Assembly> assemblies;     // curves, figures, the sheet
};

// Pairs a record with the feature name it is read under. The name is given by hand and not derived
// from the record's type, so a test also notices a record that arrives under a different name.
template <class Record> sxf::Feature feature(const char* name, Record record)
{
    return {name, sxf::FeatureRecord(std::move(record))};
}

// Drains the reader in a fixed order: header, tables, then assemblies with their features. It
// returns a value, so it can use only the EXPECT macros; the ASSERT ones need a function that
// returns void. After a failed open it therefore goes on, and expectSame reports what is missing.
Contents readAll(const std::string& path)
{
    Contents read;
    sxf::Reader reader;
    const auto error = reader.open(path, read.header);
    // The text is fetched only when there is an error, as the message is built from an optional
    // result.
    EXPECT_FALSE(error) << (error ? error->text() : "");
    // The seven table types come in the order the expected lists use: layers, predefined and
    // user-defined colours, predefined and user-defined line types, line widths, fonts.
    for (int type = 1; type <= 7; ++type) {
        // The first result without a record ends the type. If that comes too early, the number of
        // tables differs in expectSame.
        while (auto next = reader.readTable(sxf::TableType(type)).record)
            read.tables.push_back(*next);
    }
    // Counts down so that curves come before figures and the sheet comes last. The expected
    // assemblies are compared by index, so they must be listed in this order.
    for (const int type : {3, 2, 1}) {
        while (auto next = reader.readAssembly(sxf::AssemblyType(type)).record) {
            Assembly assembly{*next, {}};
            // readNextFeature takes no assembly as argument: it continues the one readAssembly
            // gave last. The features must be read to their end here, before the outer loop asks
            // for the next assembly.
            while (auto feature = reader.readNextFeature().record)
                assembly.features.push_back(*feature);
            read.assemblies.push_back(std::move(assembly));
        }
    }
    // Checked after all reading is done, so that a feature counted as unknown anywhere on the way
    // fails the test, even if the known records all agree.
    EXPECT_EQ(reader.unknownCount(), 0u);
    return read;
}

// Lists the records one by one, so that a difference names the record.
void expectSame(const Contents& read, const Contents& expected)
{
    EXPECT_EQ(read.header.author, expected.header.author);
    EXPECT_EQ(read.header.organization, expected.header.organization);
    EXPECT_EQ(read.header.translator, expected.header.translator);
    EXPECT_EQ(read.header.version, expected.header.version);
    // An ASSERT, because the loop below indexes both lists with the same i. If the sizes differ,
    // it leaves expectSame at once and the assemblies are not compared.
    ASSERT_EQ(read.tables.size(), expected.tables.size());
    for (std::size_t i = 0; i < read.tables.size(); ++i)
        EXPECT_TRUE(read.tables[i] == expected.tables[i]) << "table record " << i;
    ASSERT_EQ(read.assemblies.size(), expected.assemblies.size());
    for (std::size_t a = 0; a < read.assemblies.size(); ++a) {
        const Assembly& got = read.assemblies[a];
        const Assembly& want = expected.assemblies[a];
        // EXPECT_TRUE on == needs no way to print a record, so the index in the message is what
        // identifies it. Numbers inside the records have to match as the records' own == defines
        // it.
        EXPECT_TRUE(got.record == want.record) << "assembly " << a;
        // Guards the indexing of want.features below. It ends the whole function, not just this
        // assembly, so later assemblies stay unreported.
        ASSERT_EQ(got.features.size(), want.features.size()) << "assembly " << a;
        for (std::size_t f = 0; f < got.features.size(); ++f) {
            // Compared on its own, so that a wrong name and a wrong content show up as two
            // different failures.
            EXPECT_EQ(got.features[f].name, want.features[f].name)
                << "assembly " << a << ", feature " << f;
            EXPECT_TRUE(got.features[f].record == want.features[f].record)
                << "assembly " << a << ", feature " << f << " (" << want.features[f].name << ")";
        }
    }
}

// 構造物
#define STRUCTURE "\x8D\x5C\x91\xA2\x95\xA8"
// 部品A
#define PART "\x95\x94\x95iA"
// 平面図
#define PLAN "\x95\xBD\x96\xCA\x90}"

// Every kind of record, with LF line ends.
Contents structure()
{
    Contents c;
    // Header texts are expected as ordinary characters of this source, while the texts in the
    // records below are expected as raw CP932 bytes.
    c.header = {"山田", "Kozo Sekkei", "Drafting program 2.0", "SXF3.1$$3.1"};
    // The dotted line type gives the number of its pitches, 2, before the pitches themselves. The
    // Gothic font's literal is split before "b" because a hex escape takes in all hex digits that
    // follow: "\x83b" would be read as one escape and not as the byte 83 and the letter b.
    c.tables = {
        Layer_StructDF{STRUCTURE, 1},
        Layer_StructDF{"\x90\xA1\x96@\x90\xFC", 1}, // 寸法線
        Layer_StructDF{"hidden notes", 0},
        Predefined_Colour_StructDF{"black"},
        Predefined_Colour_StructDF{"red"},
        Predefined_Colour_StructDF{"green"},
        Predefined_Colour_StructDF{"blue"},
        Predefined_Colour_StructDF{"yellow"},
        Predefined_Colour_StructDF{"white"},
        Userdefined_Colour_StructDF{255, 127, 0},
        Predefined_Linetype_StructDF{"continuous"},
        Predefined_Linetype_StructDF{"dashed"},
        Userdefined_Linetype_StructDF{"dotted", 2, {0.2, 0.8}},
        Line_Width_StructDF{0.13},
        Line_Width_StructDF{0.35},
        Line_Width_StructDF{0.45},
        Text_Font_StructDF{"\x82l\x82r \x83S\x83V\x83"
                           "b\x83N"}, // ＭＳ ゴシック
        Text_Font_StructDF{"Arial"},
    };
    // The members' style codes are 0 in the file: they read as their curve's.
    c.assemblies.push_back(
        {Ccurve_Org_StructDF{1, 1, 1, 1},
         {feature("POLYLINE",
                  Polyline_StructDF{0, 1, 1, 1, 5, {0, 100, 100, 0, 0}, {0, 0, 50, 50, 0}})}});
    // A closed outline made of two members. The arc around 150, 25 with radius 10 runs from 0 to
    // 180 degrees and ends at 140, 25; the polyline goes from there back to 160, 25. The curve's
    // first three codes 2, 2, 3 appear again in both members after their layer 0, but its fourth
    // value, 0, does not.
    c.assemblies.push_back(
        {Ccurve_Org_StructDF{2, 2, 3, 0},
         {feature("ARC", Arc_StructDF{0, 2, 2, 3, 150, 25, 10, 0, 0, 180}),
          feature("POLYLINE", Polyline_StructDF{0, 2, 2, 3, 2, {140, 160}, {25, 25}})}});
    // Closed by a single member: the elliptical arc runs from 0 to 360 degrees. Its style codes
    // 17, 1, 2 are again those of the curve.
    c.assemblies.push_back({Ccurve_Org_StructDF{17, 1, 2, 1},
                            {feature("ELLIPSE_ARC", Ellipse_Arc_StructDF{0, 17, 1, 2, 250, 25, 20,
                                                                         10, 0, 0, 0, 360})}});
    // The spline goes from 300, 0 to 330, 0 and the polyline leads back to 300, 0. In both, the
    // point count, 4 and 2, has to agree with the length of the coordinate lists.
    c.assemblies.push_back(
        {Ccurve_Org_StructDF{1, 1, 1, 0},
         {feature("SPLINE",
                  Spline_StructDF{0, 1, 1, 1, 1, 4, {300, 310, 320, 330}, {0, 10, 10, 0}}),
          feature("POLYLINE", Polyline_StructDF{0, 1, 1, 1, 2, {330, 300}, {0, 0}})}});
    // Members of a figure keep the layer and style codes they have themselves; unlike those of a
    // curve they take nothing from the record above them. The plan below places this figure by its
    // name, PART.
    c.assemblies.push_back({Sfigorg_StructDF{PART, 4},
                            {feature("LINE", Line_StructDF{1, 1, 1, 1, 0, 0, 10, 0}),
                             feature("CIRCLE", Circle_StructDF{1, 2, 1, 2, 5, 5, 2.5})}});
    // The second byte of the first character in the text is 5C, the code of a backslash. It has to
    // come through as part of the character and not as an escape.
    c.assemblies.push_back(
        {Sfigorg_StructDF{"group 1", 3},
         {feature("POLYLINE", Polyline_StructDF{2, 17, 17, 11, 3, {0, 5, 10}, {0, 5, 0}}),
          feature("TEXT", Text_StructDF{2, 1, 1, "\x95\x5C\x8E\xA6", // 表示
                                        0, 10, 3.5, 7, 0, 0, 0, 1, 1})}});
    c.assemblies.push_back(
        {Sfigorg_StructDF{PLAN, 1},
         {
             feature("POINT_MARKER", Point_Marker_StructDF{1, 1, 20, 30, 1, 0, 1}),
             feature("LINE", Line_StructDF{1, 1, 2, 1, 0, 0, 100, 0}),
             feature("ARC", Arc_StructDF{1, 2, 1, 1, 50, 50, 20, 1, 90, 0}),
             feature("ELLIPSE", Ellipse_StructDF{1, 3, 1, 1, 100, 100, 30, 15, 30}),
             feature("ELLIPSE_ARC",
                     Ellipse_Arc_StructDF{1, 4, 1, 1, 150, 100, 30, 15, 0, 0, 0, 90}),
             feature(
                 "SPLINE",
                 Spline_StructDF{
                     1, 1, 1, 1, 1, 7, {0, 10, 20, 30, 40, 50, 60}, {0, 10, 10, 0, -10, -10, 0}}),
             feature("CLOTHOID", Clothoid_StructDF{1, 1, 1, 1, 0, 0, 60, 0, 45, 0, 30}),
             feature("EXTERNALLY_DEFINED_SYMBOL",
                     Externally_Defined_Symbol_StructDF{1, 1, 2, "north arrow", 10, 10, 0, 1}),
             feature("SFIG_LOCATE", Sfigloc_StructDF{1, PART, 50, 20, 45, 2, 2}),
             // The fields in the groups of the file.
             // clang-format off
             feature("LINEAR_DIMENSION",
                     LinearDim_StructDF{2, 1, 1, 1,
                                        0, -10, 100, -10,
                                        1, 0, 0, 0, -2, 0, -12,
                                        1, 100, 0, 100, -2, 100, -12,
                                        1, 1, 0, -10, 1,
                                        1, 1, 100, -10, 1,
                                        1, 2, "100", 50, -9, 3.5, 10.5, 0, 0, 0, 8, 1}),
             // Without support lines, and without its second arrow point.
             feature("LINEAR_DIMENSION",
                     LinearDim_StructDF{2, 1, 1, 1,
                                        0, -20, 50, -20,
                                        0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0,
                                        1, 1, 0, -20, 1,
                                        0, 0, 0, 0, 1,
                                        1, 2, "50", 25, -19, 3.5, 7, 0, 0, 0, 8, 1}),
             feature("ANGULAR_DIMENSION",
                     AngularDim_StructDF{2, 1, 1, 1,
                                         0, 0, 30, 0, 90,
                                         0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0,
                                         1, 1, 30, 0, 1,
                                         1, 1, 0, 30, 1,
                                         1, 2, "90\x81\x8B" /* 90° */, 21, 21, 3.5, 10.5, 0, 45, 0, 8, 1}),
             feature("RADIUS_DIMENSION",
                     RadiusDim_StructDF{2, 1, 1, 1,
                                        0, 0, 20, 0,
                                        1, 1, 20, 0, 1,
                                        1, 2, "R20", 10, 1, 3.5, 10.5, 0, 0, 0, 8, 1}),
             feature("DIAMETER_DIMENSION",
                     DiameterDim_StructDF{2, 1, 1, 1,
                                          -20, 0, 20, 0,
                                          1, 1, -20, 0, 1,
                                          1, 1, 20, 0, 1,
                                          1, 2, "\x83\xD3" "40" /* φ40 */, 0, 1, 3.5, 10.5, 0, 0, 0, 8, 1}),
             feature("CURVE_DIMENSION",
                     CurveDim_StructDF{2, 1, 1, 1,
                                       0, 0, 40, 0, 60,
                                       0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0, 0, 0,
                                       1, 1, 40, 0, 1,
                                       1, 1, 20, 34.641016, 1,
                                       1, 2, "41.9", 34.641016, 20, 3.5, 14, 0, 30, 0, 8, 1}),
             feature("LABEL", Label_StructDF{2, 1, 1, 1,
                                             3, {0, 20, 40}, {0, 20, 20},
                                             1, 1,
                                             1, 1, STRUCTURE, 20, 21, 3.5, 10.5, 0, 0, 0, 1, 1}),
             // A leader without text: no font and an empty string.
             feature("LABEL", Label_StructDF{2, 1, 1, 1,
                                             2, {0, 10}, {0, 10},
                                             1, 1,
                                             0, -1, "", 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             feature("BALLOON", Balloon_StructDF{2, 1, 1, 1,
                                                 2, {0, 25}, {0, 25},
                                                 30, 30, 7.071068,
                                                 1, 1,
                                                 1, 1, "1", 30, 30, 3.5, 2.5, 0, 0, 0, 5, 1}),
             // clang-format on
         }});
    // Two line patterns, so each of the lists up to the angles 45 and 135 has two entries. The
    // last values are the outline, curve 2, then the number of holes, 1, and the hole itself,
    // curve 4.
    Fill_area_style_hatching_StructDF hatching{1,      2,      {1, 2},    {1, 2}, {1, 2}, {0, 1},
                                               {0, 0}, {2, 4}, {45, 135}, 2,      1,      {4}};
    // The sheet places two figures from above by name. The plan's scale 0.02 is 1 / 50, which fits
    // the "1:50" in the attribute. The missing contract number is expected as an empty string,
    // with the fields after it still in their places.
    c.assemblies.push_back(
        {Sheet_StructDF{"A1", 1, 1, 841, 594},
         {
             feature("SFIG_LOCATE", Sfigloc_StructDF{0, PLAN, 100, 100, 0, 0.02, 0.02}),
             feature("SFIG_LOCATE", Sfigloc_StructDF{3, "group 1", 700, 50, 0, 1, 1}),
             feature("TEXT",
                     Text_StructDF{1, 8, 2, "\x8D\x5C\x91\xA2\x88\xEA\x94\xCA\x90}", // 構造一般図
                                   600, 30, 7, 35, 0.5, 0, 0, 1, 1}),
             feature("FILL_AREA_STYLE_COLOUR", Fill_area_style_colour_StructDF{1, 3, 1, 0, {}}),
             feature("FILL_AREA_STYLE_HATCHING", hatching),
             feature("EXTERNALLY_DEFINED_HATCH",
                     Externally_Defined_Hatch_StructDF{
                         1, "\x83R\x83\x93\x83N\x83\x8A\x81[\x83g", 3, 0, {}}), // コンクリート
             feature("FILL_AREA_STYLE_TILES",
                     Fill_area_style_tiles_Struct{
                         1, "tile1", 1, 0, 0, 5, 0, 5, 90, 1, 1, 0, 1, 1, {3}}),
             // The file has no contract number.
             feature("ATTRIBUTE",
                     Attribute_StructDF{"\x89\xCD\x90\xEC\x89\xFC\x8F"
                                        "C",             // 河川改修
                                        "\x93y\x96\xD8", // 土木
                                        STRUCTURE "\x95\xE2\x8F"
                                                  "C", // 構造物補修
                                        "",
                                        "\x88\xEA\x94\xCA\x90}", // 一般図
                                        "S-01",
                                        "\x8D\x5C\x91\xA2\x90}", // 構造図
                                        "1:50", 2024, 5, 1,
                                        "\x8D\x5C\x91\xA2\x90\xDD\x8Cv",           // 構造設計
                                        "\x8D\x91\x93y\x8C\xF0\x92\xCA\x8F\xC8"}), // 国土交通省
         }});
    return c;
}

// 測量図
#define SURVEY "\x91\xAA\x97\xCA\x90}"

// A survey plan with CRLF line ends: coordinates of survey size, an organization
// in CP932 in the header, texts whose trail bytes are backslashes, and a
// drawing attribute of blanks after the sheet.
Contents surveyPlan()
{
    Contents c;
    // The organization is CP932 in the file but is expected here in the characters of this source,
    // so this line tests the conversion of the header.
    c.header = {"surveyor", "構造設計", "Survey CAD 8", "SXF3.1$$3.1"};
    c.tables = {
        Layer_StructDF{"\x8A\xEE\x8F\x80\x93_", 1}, // 基準点
        Layer_StructDF{"\x93\xB9\x98H", 1},         // 道路
        Predefined_Colour_StructDF{"green"},
        Line_Width_StructDF{0.18},
        Text_Font_StructDF{"\x82l\x82r \x96\xBE\x92\xA9"}, // ＭＳ 明朝
    };
    // A square of 2000 by 2000: 48999000 to 49001000 and -120000 to -118000. It takes five points,
    // since the first is repeated to close it. Whole numbers of this size are exact in a double,
    // so a digit lost in reading makes the comparison fail.
    c.assemblies.push_back(
        {Ccurve_Org_StructDF{3, 1, 1, 1},
         {feature("POLYLINE", Polyline_StructDF{0,
                                                3,
                                                1,
                                                1,
                                                5,
                                                {48999000, 49001000, 49001000, 48999000, 48999000},
                                                {-120000, -120000, -118000, -118000, -120000}})}});
    // One pattern, so its lists have one entry each. There are no holes: the count is 0 and the
    // list is empty.
    Fill_area_style_hatching_StructDF hatching{2,         1,     {3},  {1}, {1}, {48999000},
                                               {-120000}, {100}, {45}, 1,   0,   {}};
    // In the text, each of the four characters ends in the byte 5C, the last one right at the end
    // of the string. The label has no text either, but unlike the one in structure() its text flag
    // is 1 and its text point repeats the leader's end, 49000200, -119300. The values are expected
    // as filed, not reset to zero.
    c.assemblies.push_back(
        {Sfigorg_StructDF{SURVEY, 2},
         {
             feature("LINE", Line_StructDF{2, 3, 1, 1, 48999000, -119000, 49001000, -119000}),
             feature("POINT_MARKER", Point_Marker_StructDF{1, 3, 49000000, -119500, 3, 0, 1}),
             feature("TEXT", Text_StructDF{1, 3, 1, "\x83\x5C\x8D\x5C\x94\x5C\x8F\x5C", // ソ構能十
                                           49000010, -119490, 2.5, 10, 0, 0, 0, 1, 1}),
             feature("LABEL", Label_StructDF{1,
                                             3,
                                             1,
                                             1,
                                             2,
                                             {49000000, 49000200},
                                             {-119500, -119300},
                                             0,
                                             1,
                                             1,
                                             -1,
                                             "",
                                             49000200,
                                             -119300,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             1,
                                             1}),
             feature("FILL_AREA_STYLE_HATCHING", hatching),
         }});
    // The blank fields are expected as one blank each and the fourth as an empty string, so the
    // two must stay distinct.
    c.assemblies.push_back(
        {Sheet_StructDF{"A3", 3, 1, 420, 297},
         {feature("SFIG_LOCATE", Sfigloc_StructDF{0, SURVEY, 420, 297, 90, 0.002, 0.002}),
          feature("ATTRIBUTE",
                  Attribute_StructDF{" ", " ", " ", "", " ", " ", " ", " ", 0, 1, 1, " ", " "})}});
    return c;
}

// A file of our own older string form, '\'text\''.
Contents olderStrings()
{
    Contents c;
    c.header = {"author", "org", "TRALM_Ver1.0", "1.0$$3.1"};
    // This file has no curves and no figures: readAll finds nothing for those two types, and the
    // sheet is the first assembly.
    c.tables = {Layer_StructDF{"layer 1", 1},
                Text_Font_StructDF{"\x82l\x82r \x96\xBE\x92\xA9"}}; // ＭＳ 明朝
    // The apostrophe inside the text is the same character that delimits the string, and the first
    // character again has 5C as its second byte. Neither may end the text early.
    c.assemblies.push_back(
        {Sheet_StructDF{"A3", 3, 1, 420, 297},
         {feature("TEXT", Text_StructDF{1, 1, 1, "\x8D\x5C\x91\xA2 it's", // 構造 it's
                                        10, 20, 3.5, 14, 0, 0, 0, 1, 1})}});
    return c;
}

// The contents are held as a function, so the expected records are built when the test runs and
// not when the tests are registered.
struct Fixture {
    const char* file;
    Contents (*contents)();
};

class SfcFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(SfcFixture, ReadsExactlyTheRecordsItHolds)
{
    // TRALM_SOURCE_DIR has to be a string literal, as it is joined to the next one by the
    // preprocessor's rules for adjacent strings. The path then does not depend on the directory
    // the test is started in.
    const std::string path =
        std::string(TRALM_SOURCE_DIR "/tests/exchange/sxf/fixtures/") + GetParam().file;
    expectSame(readAll(path), GetParam().contents());
}

// A new fixture needs its file in the fixtures directory, a function that returns its contents,
// and an entry here.
INSTANTIATE_TEST_SUITE_P(Files, SfcFixture,
                         ::testing::Values(Fixture{"structure.sfc", &structure},
                                           Fixture{"survey_plan.sfc", &surveyPlan},
                                           Fixture{"older_strings.sfc", &olderStrings}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is cut at the first dot: "survey_plan.sfc" becomes
                             // "survey_plan". What is left must be unique among the fixtures.
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
