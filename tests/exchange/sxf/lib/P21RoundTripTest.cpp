#include "SfcTestSupport.h"

#include "exchange/sxf/lib/CP932.h"
#include "exchange/sxf/lib/P21Syntax.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace sfctest;

namespace {

std::string nameOf(const sxf::FeatureRecord& record)
{
    static const std::map<std::size_t, const char*> names = {
        {0, "POINT_MARKER"}, {1, "LINE"}, {2, "POLYLINE"},
        {3, "CIRCLE"},       {4, "ARC"},  {5, "ELLIPSE"},
        {6, "ELLIPSE_ARC"},  {7, "TEXT"}, {9, "EXTERNALLY_DEFINED_SYMBOL"},
        {20, "SFIG_LOCATE"}};
    return names.at(record.index());
}

// The fields of a record, for failure messages.
struct FieldPrinter {
    std::string out;
    void integer(int& v, sxf::fields::Code) { out += std::to_string(v) + " "; }
    void length(double& v) { out += std::to_string(v) + " "; }
    void real(double& v)
    {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.17g ", v);
        out += digits;
    }
    void text(char (&f)[SXFTextFieldSize], sxf::fields::Name)
    {
        out += "'" + std::string(f) + "' ";
    }
    void points(int& count, std::vector<double>& xs, std::vector<double>& ys)
    {
        out += std::to_string(count) + " ";
        for (std::size_t i = 0; i < xs.size(); ++i)
            out += std::to_string(xs[i]) + "," + std::to_string(ys[i]) + " ";
    }
    void pitches(int& segment, double (&pitch)[8])
    {
        for (int i = 0; i < segment; ++i)
            out += std::to_string(pitch[i]) + " ";
    }
    void hatching(Fill_area_style_hatching_StructDF&) {}
    void area(int&, int&, std::vector<int>&) {}
};

std::string shown(const sxf::FeatureRecord& record)
{
    return std::visit(
        [](auto r) {
            FieldPrinter printer;
            sxf::fields::fields(r, printer);
            return printer.out;
        },
        record);
}

// Everything a file gives back, in the reading protocol's order.
struct Drawing {
    std::vector<sxf::TableRecord> tables;
    std::vector<sxf::AssemblyRecord> assemblies;
    std::vector<std::vector<sxf::FeatureRecord>> features; // by assembly
    bool operator==(const Drawing&) const = default;
};

template <class T> T named(std::string_view name)
{
    T record{};
    setText(record.name, name);
    return record;
}

// The tables every drawing here writes: a hidden layer, user colours, a user
// line type of four pitches, width 0.35 and two fonts.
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
            Userdefined_Colour_StructDF{10, 200, 255},
            Userdefined_Colour_StructDF{0, 0, 0},
            named<Predefined_Linetype_StructDF>("continuous"),
            named<Predefined_Linetype_StructDF>("dashed"),
            dashes,
            Line_Width_StructDF{0.35},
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
            Ellipse_StructDF{1, 5, 1, 3, 0, 0, 8, 3, 30},
            Ellipse_Arc_StructDF{1, 5, 1, 3, 0, 0, 8, 3, 1, 60, 10, 200},
            text(1, 0),
            text(5, 0),
            text(9, 0),
            text(1, 90, japanese),
            symbol,
            plain};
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
        sxf::Reader reader;
        sxf::Header header;
        const auto error = reader.open(path(form), form, header);
        EXPECT_FALSE(error) << error->text();
        EXPECT_EQ(header.author, "me");
        EXPECT_EQ(header.version, "1.0$$3.1");
        EXPECT_EQ(reader.unknownCount(), 0u);
        Drawing drawing;
        for (int type = 1; type <= 7; ++type) {
            while (auto record = reader.readTable(sxf::TableType(type)).record)
                drawing.tables.push_back(*record);
        }
        for (int type = 1; type <= 3; ++type) {
            while (auto record = reader.readAssembly(sxf::AssemblyType(type)).record) {
                drawing.assemblies.push_back(*record);
                drawing.features.emplace_back();
                while (auto feature = reader.readNextFeature().record) {
                    EXPECT_EQ(feature->name, nameOf(feature->record));
                    drawing.features.back().push_back(feature->record);
                }
            }
        }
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
    for (const auto& feature : everyKind()) {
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
    write(sxf::Form::Part21, everyKind());
    write(sxf::Form::SFC, everyKind());
    const Drawing p21 = read(sxf::Form::Part21);
    EXPECT_EQ(p21.tables, tables());
    ASSERT_EQ(p21.features.size(), 3u);
    EXPECT_EQ(p21.features[1], everyKind());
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
    EXPECT_NE(file.find("=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()"
                        "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')STYLED_ITEM(("),
              std::string::npos);
    EXPECT_NE(file.find("TEXT_LITERAL_WITH_EXTENT('$$SXF_baseline left','abc',"),
              std::string::npos);
    EXPECT_NE(file.find("DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_4_inner',("),
              std::string::npos);
    EXPECT_NE(file.find("LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.350000),#10)"),
              std::string::npos);
    EXPECT_NE(file.find("INVISIBILITY(("), std::string::npos);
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
        const auto point = file.rfind("CARTESIAN_POINT('',", literal);
        ASSERT_NE(point, std::string::npos);
        EXPECT_EQ(file.substr(point + 19, std::strlen(row.placed)), row.placed);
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
    const auto readAll = [](std::string_view data) {
        sxf::Reader reader;
        sxf::Header header;
        const auto error = reader.openData(data, sxf::Form::Part21, header);
        EXPECT_FALSE(error) << error->text();
        Drawing drawing;
        for (int type = 1; type <= 7; ++type) {
            while (auto record = reader.readTable(sxf::TableType(type)).record)
                drawing.tables.push_back(*record);
        }
        while (auto record = reader.readAssembly(sxf::AssemblyType::Sheet).record) {
            drawing.assemblies.push_back(*record);
            drawing.features.emplace_back();
            while (auto feature = reader.readNextFeature().record)
                drawing.features.back().push_back(feature->record);
        }
        return drawing;
    };
    const Drawing first = readAll(file);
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
    EXPECT_TRUE(readAll(readFile(path)) == first);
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
    EXPECT_EQ(p[4].items[1].items[1].real, 25);
    EXPECT_EQ(p[5].type, sxf::p21::Value::Type::Null);
    EXPECT_EQ(p[6].type, sxf::p21::Value::Type::Derived);
    EXPECT_EQ(p[7].text, "T");
    EXPECT_EQ(p[8].text, "B");
    EXPECT_EQ(p[9].ref, 7);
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

    sxf::Reader reader;
    sxf::Header header;
    EXPECT_TRUE(reader.openData(p21File(""), sxf::Form(3), header));
    EXPECT_TRUE(reader.openData(p21File(""), sxf::Form::SFC, header));
    EXPECT_FALSE(reader.openData(p21File(""), sxf::Form::Part21, header));
}

} // namespace
