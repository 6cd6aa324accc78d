/*
 * Checks how sxf::Reader opens SFC data: a table of faulty inputs must be refused with the
 * expected message and record id, and several unusual but valid spellings must still be read.
 * Inputs are mostly built in memory, by wrapping blocks with sfcFile and handing the result to
 * openData; two tests go through open with a file on disk. Reading follows a fixed order of calls:
 * open the data, then read a table or an assembly, then take features until no record comes. In
 * the data a feature stands before the assembly it belongs to, so the sheet block is placed after
 * its features.
 */
#include "SfcTestSupport.h"

#include <gtest/gtest.h>

using namespace sfctest;

namespace {

// The id 900 stays clear of the ids 10, 20 and 30 that the cases give to other blocks. In the file
// the name reads \'s\', since each doubled backslash in the source is a single one there.
const std::string sheet =
    "/*SXF\n#900 = drawing_sheet_feature(\\'s\\','1','1','420','297')\nSXF*/\n";
const std::string line =
    "/*SXF\n#10 = line_feature('1','1','1','1','0.0','0.0','1.0','1.0')\nSXF*/\n";

std::string block(std::string_view record, int id = 10)
{
    return "/*SXF\n#" + std::to_string(id) + " = " + std::string(record) + "\nSXF*/\n";
}

struct Refusal {
    const char* what;
    std::string file;
    const char* message; // part of the error's message
    long line;           // 0: not checked
    // Compared in every case. It is 0 for errors tied to no record, such as a bad header or a
    // missing ENDSEC.
    long id;
};

class SfcRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SfcRefusal, IsRefusedWithItsPlace)
{
    const Refusal& c = GetParam();
    sxf::Reader reader;
    sxf::Header header;
    const auto error = reader.openData(c.file, header);
    // Stops the test if the file was accepted, because the checks below dereference error.
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->call, "open");
    // Searches for a part of the message, so the wording around it can change without breaking the
    // case.
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->text();
    if (c.line > 0) {
        EXPECT_EQ(error->line, c.line) << error->text();
    }
    EXPECT_EQ(error->id, c.id) << error->text();
    // A refused file leaves nothing to read.
    EXPECT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).error);
}

// Changes a copy of the text, at the first match only, so that replacing 'a' hits the author in
// FILE_NAME. The searched text must occur: otherwise find gives npos and replace throws
// std::out_of_range.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Holds six parameters and leaves the list open. One more value completes a circle, so the cases
// that add 'nan', 'inf' or '1e15' fail on the number itself, while adding two values makes eight
// parameters, one too many.
const std::string circleWord = "circle_feature('1','1','1','1','0.0','0.0',";

INSTANTIATE_TEST_SUITE_P(
    BadInput, SfcRefusal,
    ::testing::Values(
        Refusal{"not a step file", "hello", "bad header", 1, 0},
        Refusal{"another description", replaced(sfcFile(sheet), "feature_mode", "instance_mode"),
                "SFC form", 0, 0},
        Refusal{"no FILE_NAME", replaced(sfcFile(sheet), "FILE_NAME", "FILE_NOME"), "FILE_NAME", 0,
                0},
        Refusal{"header string unterminated", replaced(sfcFile(sheet), "'a'", "'a"), "bad header",
                0, 0},
        Refusal{
            "block unterminated",
            sfcFile("/*SXF\n#10 = line_feature('1','1','1','1','0.0','0.0','1.0','1.0')\n", false),
            "unterminated block", 0, 10},
        Refusal{
            "block without its end marker",
            sfcFile(block("line_feature('1','1','1','1','0.0','0.0','1.0','1.0')").substr(0, 70)),
            "SXF*/", 0, 10},
        Refusal{"an older string unterminated",
                sfcFile("/*SXF\n#10 = text_string_feature('1','1','1','\\'abc", false),
                "unterminated string", 9, 10},
        Refusal{
            "too few parameters",
            sfcFile(line + block("line_feature('1','1','1','1','0.0','0.0','1.0')", 20) + sheet),
            "wrong parameter count", 12, 20},
        Refusal{"too many parameters", sfcFile(block(circleWord + "'1.0','1.0')") + sheet),
                "wrong parameter count", 9, 10},
        Refusal{"count and list differ",
                sfcFile(block("polyline_feature('1','1','1','1','3','(0,1)','(0,1)')") + sheet),
                "point_count 3", 9, 10},
        Refusal{"inner count and list differ",
                sfcFile(block("composite_curve_org_feature('1','1','1','1')", 10) +
                        block("fill_area_style_colour_feature('1','1','1','2','(1)')", 20) + sheet),
                "inner_count 2", 0, 20},
        Refusal{"colour code out of range",
                sfcFile(block("line_feature('1','300','1','1','0','0','1','1')") + sheet),
                "colour code 300", 9, 10},
        Refusal{"line type 16",
                sfcFile(block("line_feature('1','1','16','1','0','0','1','1')") + sheet),
                "line type code 16", 9, 10},
        Refusal{"five hatch families",
                sfcFile(block("fill_area_style_hatching_feature('1','5')") + sheet), "line_count 5",
                9, 10},
        Refusal{"not a number", sfcFile(block(circleWord + "'nan')") + sheet),
                "not a finite number", 9, 10},
        Refusal{"infinite", sfcFile(block(circleWord + "'inf')") + sheet), "not a finite number", 9,
                10},
        Refusal{"huge", sfcFile(block(circleWord + "'1e15')") + sheet), "not a finite number", 9,
                10},
        Refusal{"integer overflow",
                sfcFile(block("line_feature('1','1','1','4294967297','0','0','1','1')") + sheet),
                "not an integer", 9, 10},
        Refusal{"placement before its figure",
                sfcFile(block("sfig_locate_feature('0',\\'f\\','0','0','0','1','1')", 10) +
                        block("sfig_org_feature(\\'f\\','4')", 20) + sheet),
                "before its figure", 9, 10},
        Refusal{"duplicate figure names",
                sfcFile(block("sfig_org_feature(\\'f\\','4')", 10) +
                        block("sfig_org_feature(\\'f\\','3')", 20) + sheet),
                "a second figure named \"f\"", 12, 20},
        Refusal{"a fill naming a missing curve",
                sfcFile(block("composite_curve_org_feature('1','1','1','1')", 10) +
                        block("fill_area_style_colour_feature('1','1','2','0','()')", 20) + sheet),
                "composite curve 2", 12, 20},
        Refusal{"a string of 257 bytes",
                sfcFile(block("text_string_feature('1','1','1',\\'" + std::string(257, 'x') +
                              "\\','0','0','1','1','0','0','0','1','1')") +
                        sheet),
                "longer than 256 bytes", 9, 10},
        Refusal{"a lone lead byte ends a string",
                sfcFile(block("text_string_feature('1','1','1',\\'\x82'\\','0','0','1','1','0','"
                              "0','0','1','1')") +
                        sheet),
                "not CP932", 9, 10},
        Refusal{"a predefined colour of another name",
                sfcFile(block("pre_defined_colour_feature(\\'pink\\')") + sheet),
                "not a predefined colour", 9, 10},
        Refusal{"features after the last assembly", sfcFile(sheet + line), "belong to none", 12,
                10},
        Refusal{"a second sheet", sfcFile(sheet + sheet), "second sheet", 12, 900},
        Refusal{"no end of the data", sfcFile(sheet, false), "ENDSEC", 0, 0},
        Refusal{"a string unterminated", sfcFile("/*SXF\n#10 = text_font_feature(\\'abc')", false),
                "unterminated string", 9, 10},
        Refusal{"a string holding \\' in the older form",
                sfcFile(block("text_font_feature('\\'it\\'s\\'')")), "no string can hold", 9, 10},
        Refusal{"a string holding \\'", sfcFile(block("text_font_feature(\\'it\\'s\\')")),
                "expected , or )", 9, 10},
        Refusal{"a block closed by another mark",
                sfcFile("/*SXF3\n#10 = width_feature('0.25')\nSXF4*/\n" + sheet), "SXF*/", 0, 10},
        Refusal{"style code 0 outside a composite curve",
                sfcFile(block("line_feature('1','1','0','1','0','0','1','1')") + sheet),
                "line type code 0", 9, 10},
        Refusal{"colour 0 on a text in a composite curve",
                sfcFile(block("text_string_feature('1','0','1',\\'t\\','0','0','1','1','0','0','0'"
                              ",'1','1')") +
                        block("composite_curve_org_feature('1','1','1','1')", 20) + sheet),
                "colour code 0", 9, 10},
        Refusal{"a placement in a composite curve",
                sfcFile(block("sfig_org_feature(\\'f\\','4')", 10) +
                        block("sfig_locate_feature('0',\\'f\\','0','0','0','1','1')", 20) +
                        block("composite_curve_org_feature('1','1','1','1')", 30) + sheet),
                "placement in a composite curve", 12, 20},
        Refusal{"a composite curve of colour 0",
                sfcFile(block("composite_curve_org_feature('0','1','1','1')") + sheet),
                "colour code 0", 9, 10},
        Refusal{"text font code -2",
                sfcFile(block("text_string_feature('1','1','-2',\\'t\\','0','0','1','1','0','0',"
                              "'0','1','1')") +
                        sheet),
                "text font code -2", 9, 10}),
    [](const auto& info) {
        // GoogleTest needs a different name for each case, made of letters, digits and
        // underscores, so two descriptions must not differ in punctuation alone. For example, "not
        // a step file" becomes not_a_step_file.
        std::string name = info.param.what;
        // std::isalnum is undefined for negative values, which a plain char can hold, hence the
        // cast to unsigned char.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(SfcReader, ReadsOtherMarkersLineEndsAndSkipsUnknownKeywords)
{
    const std::string file = sfcFile(
        "/*SXF3.1\r\n#10 = line_feature('1','1','1','1','0.0','0.0','1.0','1.0')\r\nSXF*/\r\n"
        "/*SXF3\n#20 = future_thing_feature('1','(2)')\nSXF*/\n"
        "/*SXF\n#30 = LINE_FEATURE( '1' , '1','1','1','0','0','2','2' )\nSXF*/\n" +
        sheet);
    sxf::Reader reader;
    sxf::Header header;
    const auto error = reader.openData(file, header);
    ASSERT_FALSE(error) << error->text();
    // The one unknown keyword is future_thing_feature; it is counted and raises no error.
    EXPECT_EQ(reader.unknownCount(), 1u);
    EXPECT_EQ(header.author, "a");
    EXPECT_EQ(header.version, "v$$3.1");
    ASSERT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
    // The two lines end at 1.0 and 2.0, so this pair shows that reading goes from #10 straight to
    // #30, with nothing returned for the skipped #20.
    EXPECT_EQ(std::get<Line_StructDF>(reader.readNextFeature().record->record).end_x, 1.0);
    EXPECT_EQ(std::get<Line_StructDF>(reader.readNextFeature().record->record).end_x, 2.0);
    EXPECT_FALSE(reader.readNextFeature().record);
}

// A string is \'text\'; our older files wrote '\'text\''.
TEST(SfcReader, ReadsBothStringForms)
{
    // On the left is the parameter as it stands in the file, on the right the text expected from
    // it. Where the text ends in a backslash, the file has two backslashes and a quote: the first
    // backslash belongs to the text, and only the last two bytes close the string.
    const std::pair<std::string, std::string> cases[] = {
        {"\\'red\\'", "red"},
        {"'\\'red\\''", "red"},
        {"\\'\\'", ""},
        {"\\' \\'", " "},
        {"\\'\x8D\x5C\\'", "\x8D\x5C"}, // the trail byte of 構 is a backslash
        {"'\\'\x8D\x5C\\''", "\x8D\x5C"},
        {"\\'ends in \\\\'", "ends in \\"},
        {"\\'blank after\\' ", "blank after"},
    };
    for (const auto& [parameter, text] : cases) {
        sxf::Reader reader;
        sxf::Header header;
        // The block stands alone here: a file with a table record and no sheet still opens.
        const auto error =
            reader.openData(sfcFile(block("text_font_feature(" + parameter + ")")), header);
        ASSERT_FALSE(error) << parameter << ": " << error->text();
        const auto font = reader.readTable(sxf::TableType::TextFont).record;
        ASSERT_TRUE(font) << parameter;
        EXPECT_EQ(std::string(std::get<Text_Font_StructDF>(*font).name), text) << parameter;
    }
}

TEST(SfcReader, RefusesFilesOverOneGigabyteUnread)
{
    TemporaryFolder folder;
    const auto path = folder.path("huge.sfc");
    writeFile(path, sfcFile(sheet));
    // The new size is 1073741825 bytes, one more than 2^30. The message is checked below because
    // the added zero bytes are no valid data either, and the refusal has to be about the size.
    std::filesystem::resize_file(path, (std::uintmax_t(1) << 30) + 1); // sparse
    sxf::Reader reader;
    sxf::Header header;
    const auto error = reader.open(path.string(), header);
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("larger than 1 GB"), std::string::npos);
}

TEST(SfcReader, CallsOutOfTurnAnswerErrors)
{
    sxf::Reader reader;
    // Nothing has been opened yet, so even a valid table type answers with an error.
    EXPECT_TRUE(reader.readTable(sxf::TableType::Layer).error);
    sxf::Header header;
    ASSERT_FALSE(reader.openData(sfcFile(sheet), header));
    EXPECT_TRUE(reader.readNextFeature().error); // no assembly read yet
    EXPECT_TRUE(reader.readTable(sxf::TableType(9)).error);
    // A known table type with no record in the file gives an empty record, unlike the type 9
    // above, which is an error.
    EXPECT_FALSE(reader.readTable(sxf::TableType::Layer).record);
}

} // namespace

namespace {

TEST(SfcReader, ReadsTheOtherSpellingsOfKeywords)
{
    sxf::Reader reader;
    sxf::Header header;
    // TRALM_SOURCE_DIR has to be a string literal, as it is joined with the path at compile time.
    const auto error =
        reader.open(TRALM_SOURCE_DIR "/tests/fuzz/sfc_reader/seeds/other_spellings.sfc", header);
    ASSERT_FALSE(error) << error->text();
    EXPECT_TRUE(reader.readAssembly(sxf::AssemblyType::CompositeCurve).record);
    // Features come from the assembly read last, so the sheet has to be read after the curve and
    // before readNextFeature.
    ASSERT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).record);
    const auto tiles = reader.readNextFeature().record;
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->name, "FILL_AREA_STYLE_TILES");
    EXPECT_STREQ(std::get<Fill_area_style_tiles_Struct>(tiles->record).name, "tile");
    EXPECT_EQ(reader.readNextFeature().record->name, "EXTERNALLY_DEFINED_SYMBOL");
}

} // namespace
