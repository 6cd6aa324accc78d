/*
 * Writes SFC files through sxf::Writer and reads them back through sxf::Reader, comparing the
 * records and in some tests the bytes of the file as well. The caller opens an assembly first and
 * then writes its features, but the file has another order: tables, then figures, then the sheet,
 * then layers, with each assembly record behind its features. The file is read only after close.
 * The fixture gives each test its own folder and file, and the free functions before it build
 * sample records and supply the feature names that writeFeature takes.
 */
#include "SfcTestSupport.h"

#include "exchange/sxf/lib/CP932.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sfctest;

namespace {

struct Written {
    std::vector<sxf::TableRecord> tables;
    std::vector<sxf::FeatureRecord> figureFeatures;
    Sfigloc_StructDF placement{};
};

// Builds one sample for each alternative of the variant, in the variant's order, leaving out the
// placement. The pointer is there only so that the compiler can deduce T; callers pass a null
// pointer, and it is never dereferenced.
template <class... T> std::vector<sxf::FeatureRecord> everyFeature(std::variant<T...>*)
{
    std::vector<sxf::FeatureRecord> records;
    (records.emplace_back(sampleRecord<T>()), ...);
    // The placement goes onto the sheet.
    std::erase_if(records,
                  [](const auto& r) { return std::holds_alternative<Sfigloc_StructDF>(r); });
    return records;
}

// Deduces the record types from a null pointer in the same way as everyFeature. The order of the
// variant is kept, and the test relies on it when it turns an index into a table type.
template <class... T> std::vector<sxf::TableRecord> everyTable(std::variant<T...>*)
{
    return {sxf::TableRecord(sampleRecord<T>())...};
}

std::string featureName(const sxf::FeatureRecord& record)
{
    // Indexed by the position of the alternative in FeatureRecord, so index 1 gives LINE. A new or
    // moved alternative needs the same change here, since the index is not checked against the
    // length of the list.
    static const char* names[] = {"POINT_MARKER",
                                  "LINE",
                                  "POLYLINE",
                                  "CIRCLE",
                                  "ARC",
                                  "ELLIPSE",
                                  "ELLIPSE_ARC",
                                  "TEXT",
                                  "SPLINE",
                                  "EXTERNALLY_DEFINED_SYMBOL",
                                  "LINEAR_DIMENSION",
                                  "ANGULAR_DIMENSION",
                                  "RADIUS_DIMENSION",
                                  "DIAMETER_DIMENSION",
                                  "LABEL",
                                  "BALLOON",
                                  "EXTERNALLY_DEFINED_HATCH",
                                  "FILL_AREA_STYLE_COLOUR",
                                  "FILL_AREA_STYLE_HATCHING",
                                  "FILL_AREA_STYLE_TILES",
                                  "SFIG_LOCATE",
                                  "ATTRIBUTE",
                                  "CLOTHOID",
                                  "CURVE_DIMENSION"};
    return names[record.index()];
}

// Returns the error's text, or an empty string on success, so that a failed comparison with ""
// prints the reason. The header and reader belong to the caller, who goes on reading from them.
std::string readBack(const std::filesystem::path& path, sxf::Header& header, sxf::Reader& reader)
{
    const auto error = reader.open(path.string(), header);
    return error ? error->text() : "";
}

class SfcRoundTrip : public ::testing::Test {
protected:
    // Writes a sheet holding the given features, nothing else.
    std::string writeSheet(const std::vector<sxf::FeatureRecord>& features)
    {
        sxf::Writer writer;
        expectOk(writer.open(file.string(), sxf::Form::SFC, {}));
        // The fields left at zero show up in the file: the sheet is written as
        // drawing_sheet_feature with '0' four times after its name.
        Sheet_StructDF sheet{};
        setText(sheet.name, "A3");
        // The features written next go to this assembly, so it has to be opened first even though
        // its record follows them in the file.
        expectOk(writer.writeAssembly(sheet));
        for (const auto& feature : features)
            expectOk(writer.writeFeature(featureName(feature), feature));
        expectOk(writer.close());
        return readFile(file);
    }
    std::vector<sxf::FeatureRecord> readSheet()
    {
        sxf::Reader reader;
        sxf::Header header;
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value
        // and this function returns a vector.
        EXPECT_EQ(readBack(file, header, reader), "");
        std::vector<sxf::FeatureRecord> features;
        EXPECT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
        // Stops at the first answer without a record and does not look at its error. Callers
        // therefore check the number of features before they index the result.
        while (auto next = reader.readNextFeature().record)
            features.push_back(next->record);
        return features;
    }

    TemporaryFolder folder;
    // Must be declared after folder, since members are initialized in the order of their
    // declaration and this one calls folder.path.
    std::filesystem::path file = folder.path("drawing.sfc");
};

TEST_F(SfcRoundTrip, EveryRecordKindReadsBackFieldEqual)
{
    const auto tables = everyTable(static_cast<sxf::TableRecord*>(nullptr));
    const auto features = everyFeature(static_cast<sxf::FeatureRecord*>(nullptr));
    Ccurve_Org_StructDF curve = sampleRecord<Ccurve_Org_StructDF>();
    Sfigorg_StructDF figure{};
    setText(figure.name, "part");
    figure.flag = 4;
    Sheet_StructDF sheet = sampleRecord<Sheet_StructDF>();
    Sfigloc_StructDF placement = sampleRecord<Sfigloc_StructDF>();
    // A placement refers to its figure by name, so this has to match the name given to the figure
    // above, and the figure has to come first in the file.
    setText(placement.name, "part");
    Line_StructDF boundary = sampleRecord<Line_StructDF>();

    sxf::Writer writer;
    expectOk(writer.open(file.string(), sxf::Form::SFC, {"me", "us", "tool", "1.0"}));
    for (const auto& table : tables)
        expectOk(writer.writeTable(table));
    // Two equal curves, each with its own boundary line, show that reading a curve advances to the
    // next one and that its features end with it.
    for (int i = 0; i < 2; ++i) {
        expectOk(writer.writeAssembly(curve));
        expectOk(writer.writeFeature("LINE", boundary));
    }
    expectOk(writer.writeAssembly(figure));
    for (const auto& feature : features)
        expectOk(writer.writeFeature(featureName(feature), feature));
    expectOk(writer.writeAssembly(sheet));
    expectOk(writer.writeFeature("SFIG_LOCATE", placement));
    expectOk(writer.close());

    sxf::Reader reader;
    sxf::Header header;
    ASSERT_EQ(readBack(file, header, reader), "");
    EXPECT_EQ(header.author, "me");
    EXPECT_EQ(header.organization, "us");
    EXPECT_EQ(header.translator, "tool");
    // The writer adds "$$3.1" to the version it was given, here "1.0".
    EXPECT_EQ(header.version, "1.0$$3.1");
    // Each keyword the writer produced must be one the reader knows; a mismatch would be skipped
    // and show up in this count.
    EXPECT_EQ(reader.unknownCount(), 0u);
    for (const auto& table : tables) {
        // Table types count from 1 and variant indexes from 0, so the first alternative is type 1.
        const auto type = sxf::TableType(table.index() + 1);
        EXPECT_EQ(reader.readTable(type).record, table) << "table type " << int(type);
        // One record of each kind was written, so a second read of the same type finds none.
        EXPECT_FALSE(reader.readTable(type).record);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(reader.readAssembly(sxf::AssemblyType::CompositeCurve).record,
                  sxf::AssemblyRecord(curve));
        const auto line = reader.readNextFeature().record;
        ASSERT_TRUE(line);
        EXPECT_EQ(line->name, "LINE");
        EXPECT_EQ(line->record, sxf::FeatureRecord(boundary));
        EXPECT_FALSE(reader.readNextFeature().record);
    }
    EXPECT_FALSE(reader.readAssembly(sxf::AssemblyType::CompositeCurve).record);
    EXPECT_EQ(reader.readAssembly(sxf::AssemblyType::Figure).record, sxf::AssemblyRecord(figure));
    for (const auto& feature : features) {
        const auto read = reader.readNextFeature().record;
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name, featureName(feature));
        // The comparison sits inside EXPECT_TRUE so that a failure prints the feature's name.
        EXPECT_TRUE(read->record == feature) << featureName(feature);
    }
    EXPECT_FALSE(reader.readNextFeature().record);
    EXPECT_EQ(reader.readAssembly(sxf::AssemblyType::Sheet).record, sxf::AssemblyRecord(sheet));
    const auto read = reader.readNextFeature().record;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "SFIG_LOCATE");
    EXPECT_EQ(read->record, sxf::FeatureRecord(placement));
}

TEST_F(SfcRoundTrip, BlocksAreWrittenAsTheFormSays)
{
    Line_StructDF line{1, 1, 1, 1, 0, 0, 10, 0};
    Arc_StructDF arc{};
    arc.layer = arc.color = arc.type = arc.line_width = 1;
    arc.radius = 12.5;
    // Angles are expected with 15 significant digits and lengths with six decimals: 30 becomes
    // 30.0000000000000 and 0.5 becomes 0.500000000000000, while the radius 12.5 becomes 12.500000.
    arc.start_angle = 30;
    arc.end_angle = 0.5;
    Attribute_StructDF attribute{};
    setText(attribute.p_name, "P");
    // This field has no place among the twelve parameters expected below, so its text must not
    // appear there.
    setText(attribute.c_no, "not in the form");
    setText(attribute.d_scale, "1:100");
    setText(attribute.c_owner, "O");
    attribute.d_year = 2024;
    attribute.d_month = 5;
    attribute.d_day = 1;
    const std::string text = writeSheet({line, arc, attribute});
    // Strings carry \' on both sides and no quotes; the drawing attribute is
    // marked with the version of the standard.
    EXPECT_NE(
        text.find("\r\nDATA;\r\n/*SXF\r\n#10 = line_feature('1','1','1','1','0.000000',"
                  "'0.000000','10.000000','0.000000')\r\nSXF*/\r\n\r\n/*SXF\r\n#20 = "
                  "arc_feature('1','1','1','1','0.000000','0.000000','12.500000','0',"
                  "'30.0000000000000','0.500000000000000')\r\nSXF*/\r\n\r\n/*SXF3\r\n#30 = "
                  "drawing_attribute_feature(\\'P\\',\\'\\',\\'\\',\\'\\',\\'\\',\\'\\',"
                  "\\'1:100\\','2024','5','1',\\'\\',\\'O\\')\r\nSXF3*/\r\n\r\n/*SXF\r\n#40 = "
                  "drawing_sheet_feature(\\'A3\\','0','0','0','0')\r\nSXF*/"),
        std::string::npos)
        << text;
    // rfind with position 0 can match only at the start of the text, so this checks a prefix.
    // FILE_NAME carries the bare file name without its folder, and the comparison stops before the
    // next field.
    EXPECT_EQ(text.rfind("ISO-10303-21;\r\nHEADER;\r\n"
                         "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\n"
                         "FILE_NAME('drawing.sfc','",
                         0),
              0u);
    EXPECT_NE(text.find("FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("ENDSEC;\r\nEND-ISO-10303-21;\r\n"));
}

// The calls come in the order layer, sheet, line, width, figure. The file must have width #10,
// figure #20, line #30, sheet #40 and layer #50, so ids follow the order in the file and not that
// of the calls.
TEST_F(SfcRoundTrip, TablesComeFirstFiguresBeforeTheSheetAndLayersLast)
{
    sxf::Writer writer;
    expectOk(writer.open(file.string(), sxf::Form::SFC, {}));
    Layer_StructDF layer{};
    setText(layer.name, "L");
    layer.flag = 1;
    expectOk(writer.writeTable(layer));
    Sheet_StructDF sheet{};
    expectOk(writer.writeAssembly(sheet));
    expectOk(writer.writeFeature("LINE", Line_StructDF{1, 1, 1, 1, 0, 0, 1, 1}));
    // Written after the sheet was opened, yet it has to land before all assemblies.
    expectOk(writer.writeTable(Line_Width_StructDF{0.25}));
    Sfigorg_StructDF figure{};
    setText(figure.name, "f");
    figure.flag = 3;
    expectOk(writer.writeAssembly(figure));
    expectOk(writer.close());
    const std::string text = readFile(file);
    // A text that is not found gives npos, the largest value, which fails on the left side of
    // EXPECT_LT. That is why #20 and #30 appear again on the left in the check that follows.
    const auto at = [&](std::string_view what) { return text.find(what); };
    EXPECT_LT(at("#10 = width_feature"), at("#20 = sfig_org_feature"));
    EXPECT_LT(at("#20 = sfig_org"), at("#30 = line_feature"));
    EXPECT_LT(at("#30 = line"), at("#40 = drawing_sheet_feature"));
    EXPECT_NE(at("#50 = layer_feature(\\'L\\','1')"), std::string::npos);
}

TEST_F(SfcRoundTrip, JapaneseTextsKeepTheirBytes)
{
    const auto name = sxf::cp932::fromUtf8("小構造物図");
    ASSERT_TRUE(name);
    // The wave dash of Windows, not of strict Shift-JIS.
    EXPECT_EQ(sxf::cp932::fromUtf8("～"), "\x81\x60");
    // CP932 pairs the bytes 81 60 with U+FF5E, where strict Shift-JIS has U+301C, so both
    // directions are checked.
    EXPECT_EQ(sxf::cp932::toUtf8("\x81\x60"), "～");
    // 128 characters of two bytes make 256 bytes, the longest text the reader accepts.
    std::string longest;
    for (int i = 0; i < 128; ++i)
        longest += "\x8D\x5C"; // 構: its trail byte is a backslash

    // The last text holds quotes and a backslash, but with a blank between the backslash and the
    // quote after it, because a backslash directly before a quote would close the string.
    std::vector<sxf::FeatureRecord> texts;
    for (const std::string& text : {*name, std::string("\x81\x60"), longest,
                                    std::string("ends in \\"), std::string("it's 'x' \\ '")}) {
        Text_StructDF record{};
        record.layer = record.color = record.font = 1;
        setText(record.text, text);
        texts.emplace_back(record);
    }
    writeSheet(texts);
    const auto read = readSheet();
    // Has to stop the test on a mismatch, as the loop indexes read by the positions in texts.
    ASSERT_EQ(read.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_TRUE(read[i] == texts[i]) << std::get<Text_StructDF>(texts[i]).text;
    EXPECT_EQ(sxf::cp932::toUtf8(std::get<Text_StructDF>(read[0]).text), "小構造物図");
}

TEST_F(SfcRoundTrip, NonAsciiHeaderTextsAreEscaped)
{
    sxf::Writer writer;
    // Header texts are handed over as UTF-8, unlike the texts of records, which are CP932 bytes.
    expectOk(writer.open(file.string(), sxf::Form::SFC, {"山田 'quote' \\", "組織", "t", "v"}));
    expectOk(writer.writeAssembly(Sheet_StructDF{}));
    expectOk(writer.close());
    EXPECT_NE(
        readFile(file).find("('\\X2\\5C717530\\X0\\ ''quote'' \\\\'),('\\X2\\7D447E54\\X0\\')"),
        std::string::npos)
        << readFile(file);
    sxf::Reader reader;
    sxf::Header header;
    ASSERT_EQ(readBack(file, header, reader), "");
    EXPECT_EQ(header.author, "山田 'quote' \\");
    EXPECT_EQ(header.organization, "組織");
}

// Members of a composite curve may leave their style codes to the curve, as
// other programs write them; they read back with the curve's.
TEST_F(SfcRoundTrip, CurveMembersTakeTheCurvesCodes)
{
    sxf::Writer writer;
    expectOk(writer.open(file.string(), sxf::Form::SFC, {}));
    // The curve has colour 2, line type 3 and line width 4, the codes its member is expected to
    // take over.
    expectOk(writer.writeAssembly(Ccurve_Org_StructDF{2, 3, 4, 1}));
    expectOk(writer.writeFeature("POLYLINE", Polyline_StructDF{0, 0, 0, 0, 2, {0, 1}, {0, 1}}));
    expectOk(writer.writeAssembly(Sheet_StructDF{}));
    expectOk(writer.close());
    // The zeros stay in the file; the curve's codes are filled in by the reader, not by the
    // writer.
    EXPECT_NE(readFile(file).find("polyline_feature('0','0','0','0','2',"), std::string::npos);
    sxf::Reader reader;
    sxf::Header header;
    ASSERT_EQ(readBack(file, header, reader), "");
    ASSERT_TRUE(reader.readAssembly(sxf::AssemblyType::CompositeCurve).record);
    const auto member = reader.readNextFeature().record;
    ASSERT_TRUE(member);
    // Of the four leading zeros, the last three become 2, 3 and 4. The first, the layer, stays 0
    // because the curve has no layer to give.
    EXPECT_TRUE(member->record ==
                sxf::FeatureRecord(Polyline_StructDF{0, 2, 3, 4, 2, {0, 1}, {0, 1}}));
}

// Each record read is a fresh one: a short text after a long one carries none of
// the long one's bytes, and a line after a dimension none of its fields.
TEST_F(SfcRoundTrip, ARecordCarriesNothingOfTheOneBefore)
{
    Text_StructDF longText{};
    longText.layer = longText.color = longText.font = 1;
    longText.height = 3;
    setText(longText.text, std::string(200, 'x'));
    Text_StructDF shortText{};
    shortText.layer = shortText.color = shortText.font = 1;
    setText(shortText.text, "y");
    // Three points are followed by a record with one, so values left over from the first would
    // show in the unused places of the second.
    Polyline_StructDF many{1, 1, 1, 1, 3, {0, 1, 2}, {0, 1, 2}};
    Polyline_StructDF few{1, 1, 1, 1, 1, {5}, {6}};
    writeSheet({longText, shortText, many, few});
    const auto read = readSheet();
    ASSERT_EQ(read.size(), 4u);
    EXPECT_TRUE(read[1] == sxf::FeatureRecord(shortText));
    EXPECT_TRUE(read[3] == sxf::FeatureRecord(few));
}

} // namespace
