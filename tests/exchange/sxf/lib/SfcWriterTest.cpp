/*
 * Checks what sxf::Writer leaves on disk and what it answers when it refuses a call. The fixture
 * puts a known old file at the target path, opens a writer on that same path, then compares the
 * file's bytes and the folder's entry count after a refusal, a full disk, a failed rename, a
 * success or a writer dropped unclosed. The parameterised suite has no old file: each row of its
 * table drives a fresh writer into one error and names a fragment its message must hold. An empty
 * optional means success throughout, so ASSERT_FALSE on a writer call asserts that it worked.
 */
#include "SfcTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/resource.h>

using namespace sfctest;

namespace {

class SfcWriter : public ::testing::Test {
protected:
    void SetUp() override { writeFile(file, old); }

    // Counts subfolders as well as files but doesn't descend into them. A part file left beside
    // the target raises the count by one.
    std::size_t filesInFolder() const
    {
        return std::distance(std::filesystem::directory_iterator(folder.path()),
                             std::filesystem::directory_iterator());
    }
    // Brings the writer to the point just before close(), which is left to the test. The assembly
    // has to precede the features, since a feature without one is refused. The first error ends
    // the sequence and is handed back.
    std::optional<sxf::Error> writeSheet(sxf::Writer& writer, std::size_t lines = 1)
    {
        if (auto error = writer.open(file.string(), sxf::Form::SFC, {}))
            return error;
        if (auto error = writer.writeAssembly(Sheet_StructDF{}))
            return error;
        for (std::size_t i = 0; i < lines; ++i) {
            // The first four values are codes (the second is the colour, the fourth the line
            // width), the last four are coordinates.
            if (auto error = writer.writeFeature("LINE", Line_StructDF{1, 1, 1, 1, 0, 0, 1, 1}))
                return error;
        }
        return std::nullopt;
    }

    // Must stay above file: members are initialised in the order of their declaration, and file is
    // built from folder.path().
    TemporaryFolder folder;
    std::filesystem::path file = folder.path("old.sfc");
    const std::string old = "the old drawing";
};

TEST_F(SfcWriter, ARefusedCallKeepsTheOldFile)
{
    sxf::Writer writer;
    ASSERT_FALSE(writeSheet(writer));
    // The count says 4 while both lists hold two values, and this mismatch is what gets the record
    // refused.
    Polyline_StructDF bad{1, 1, 1, 1, 4, {0, 1}, {0, 1}};
    const auto refused = writer.writeFeature("POLYLINE", bad);
    // ASSERT, not EXPECT: the next lines dereference the optional, so the test has to stop here if
    // it is empty.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->call, "writeFeature");
    EXPECT_NE(refused->message.find("point_count 4"), std::string::npos);
    // The sheet and the line before the bad record were accepted, yet close() must answer an error
    // too and not write a drawing that lacks a record.
    const auto closed = writer.close();
    ASSERT_TRUE(closed);
    EXPECT_NE(closed->message.find("nothing written"), std::string::npos);
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(SfcWriter, AWriteThatFailsOnDiskKeepsTheOldFileAndLeavesNoPart)
{
    sxf::Writer writer;
    // Enough features to pass the limit set below: even at 3 bytes each, 2000 of them make 6000
    // bytes against 4096.
    ASSERT_FALSE(writeSheet(writer, 2000));
    // The disk "fills up" after 4 KB.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored by now. Its default action would end the whole test process at the limit;
    // ignored, the write itself fails and the writer can report it.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit keeps its value, because an unprivileged
    // process could not raise it again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto error = writer.close();
    // The limit and the handler hold for the whole process, so both are put back before the first
    // ASSERT, which returns from the test when it fails.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->call, "close");
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(SfcWriter, AFailedRenameLeavesNoPart)
{
    // The target becomes a folder that isn't empty, which a file can't be renamed onto. Opening
    // and writing must still succeed, so that the error comes from close().
    file = folder.path("a folder");
    std::filesystem::create_directory(file);
    std::filesystem::create_directory(file / "inside");
    sxf::Writer writer;
    ASSERT_FALSE(writeSheet(writer));
    EXPECT_TRUE(writer.close());
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_EQ(filesInFolder(), 2u); // the old file and the folder
}

TEST_F(SfcWriter, ASuccessfulCloseReplacesTheOldFile)
{
    sxf::Writer writer;
    ASSERT_FALSE(writeSheet(writer));
    ASSERT_FALSE(writer.close());
    EXPECT_TRUE(readFile(file).starts_with("ISO-10303-21;"));
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(SfcWriter, AnUnclosedWriterWritesNothing)
{
    {
        // The inner block destroys the writer without close() before the file is read.
        sxf::Writer writer;
        ASSERT_FALSE(writeSheet(writer));
    }
    EXPECT_EQ(readFile(file), old);
}

// One row of the refusal table: what labels the row and becomes its test name, call does any setup
// and returns the answer under test, and message is a fragment of the expected error, not the full
// text.
struct BadRecord {
    const char* what;
    std::function<std::optional<sxf::Error>(sxf::Writer&)> call;
    const char* message;
};

class SfcWriterRefusal : public ::testing::TestWithParam<BadRecord> {};

TEST_P(SfcWriterRefusal, AnswersTheError)
{
    TemporaryFolder folder;
    sxf::Writer writer;
    ASSERT_FALSE(writer.open(folder.path("x.sfc").string(), sxf::Form::SFC, {}));
    const auto error = GetParam().call(writer);
    ASSERT_TRUE(error) << GetParam().what;
    EXPECT_NE(error->message.find(GetParam().message), std::string::npos) << error->text();
}

// Gives the codes a valid 1 so that the text alone can be the reason for a refusal; the remaining
// fields are zero.
Text_StructDF textOf(std::string_view text)
{
    Text_StructDF record{};
    record.layer = record.color = record.font = 1;
    setText(record.text, text);
    return record;
}

Sfigorg_StructDF figureNamed(std::string_view name)
{
    Sfigorg_StructDF figure{};
    setText(figure.name, name);
    figure.flag = 4;
    return figure;
}

Sfigloc_StructDF placementOf(std::string_view name)
{
    Sfigloc_StructDF placement{};
    setText(placement.name, name);
    placement.ratio_x = placement.ratio_y = 1;
    return placement;
}

INSTANTIATE_TEST_SUITE_P(
    BadRecords, SfcWriterRefusal,
    ::testing::Values(
        BadRecord{"a feature before any assembly",
                  [](sxf::Writer& w) {
                      return w.writeFeature("LINE", Line_StructDF{1, 1, 1, 1, 0, 0, 0, 0});
                  },
                  "before any assembly"},
        BadRecord{"a name that is not the record's",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(Sheet_StructDF{});
                      return w.writeFeature("CIRCLE", Line_StructDF{1, 1, 1, 1, 0, 0, 0, 0});
                  },
                  "record of LINE"},
        BadRecord{"a text of 257 bytes",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(Sheet_StructDF{});
                      Text_StructDF text = textOf("");
                      // Fills the array to its last byte, leaving no terminating zero. setText
                      // can't build this case, as it takes at most 256 bytes.
                      std::memset(text.text, 'x', sizeof text.text);
                      return w.writeFeature("TEXT", text);
                  },
                  "longer than 256 bytes"},
        BadRecord{"a text that would end early",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(Sheet_StructDF{});
                      // The literal stands for four characters: a, a backslash, a quote and b. The
                      // backslash right before the quote is what makes the text refusable.
                      return w.writeFeature("TEXT", textOf("a\\'b"));
                  },
                  "end it early"},
        BadRecord{"a width code of 10",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(Sheet_StructDF{});
                      return w.writeFeature("LINE", Line_StructDF{1, 1, 1, 10, 0, 0, 0, 0});
                  },
                  "line width code 10"},
        BadRecord{"style code 0 outside a composite curve",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(Sheet_StructDF{});
                      return w.writeFeature("LINE", Line_StructDF{1, 0, 1, 1, 0, 0, 0, 0});
                  },
                  "colour code 0"},
        BadRecord{"an infinite coordinate",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(Sheet_StructDF{});
                      return w.writeFeature(
                          "LINE", Line_StructDF{1, 1, 1, 1, 0, 0,
                                                std::numeric_limits<double>::infinity(), 0});
                  },
                  "not finite"},
        BadRecord{"a placement inside its own figure",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(figureNamed("f"));
                      // The figure "f" is still the open assembly when the placement names it.
                      return w.writeFeature("SFIG_LOCATE", placementOf("f"));
                  },
                  "before that figure is complete"},
        BadRecord{"two figures of one name",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(figureNamed("f"));
                      return w.writeAssembly(figureNamed("f"));
                  },
                  "second figure"},
        BadRecord{"a fill naming curve 0",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(Sheet_StructDF{});
                      Fill_area_style_colour_StructDF fill{1, 1, 0, 0, {}};
                      return w.writeFeature("FILL_AREA_STYLE_COLOUR", fill);
                  },
                  "start at 1"},
        BadRecord{"a fill naming a curve the file does not hold",
                  [](sxf::Writer& w) {
                      (void)w.writeAssembly(Ccurve_Org_StructDF{1, 1, 1, 1});
                      (void)w.writeAssembly(Sheet_StructDF{});
                      // Curve 1, the outline, exists through the first assembly; curve 2, in the
                      // list of inner curves, doesn't.
                      Fill_area_style_colour_StructDF fill{1, 1, 1, 1, {2}};
                      // The error may come from either call: a missing curve can only be known for
                      // certain once the file is complete, so the row goes on to close() when the
                      // feature is accepted.
                      if (auto error = w.writeFeature("FILL_AREA_STYLE_COLOUR", fill))
                          return error;
                      return w.close();
                  },
                  "composite curve 2, which the file does not hold"},
        BadRecord{"a line type of one pitch",
                  [](sxf::Writer& w) {
                      Userdefined_Linetype_StructDF type{};
                      type.segment = 1;
                      return w.writeTable(type);
                  },
                  "segment 1"},
        BadRecord{"a 257th layer",
                  [](sxf::Writer& w) {
                      // Fills the table to its limit, so that the next call is the 257th.
                      for (int i = 0; i < 256; ++i)
                          (void)w.writeTable(Layer_StructDF{});
                      return w.writeTable(Layer_StructDF{});
                  },
                  "full at 256"},
        BadRecord{"an unknown colour name",
                  [](sxf::Writer& w) {
                      Predefined_Colour_StructDF colour{};
                      setText(colour.name, "pink");
                      return w.writeTable(colour);
                  },
                  "not a predefined colour"},
        BadRecord{"a zero line width",
                  [](sxf::Writer& w) { return w.writeTable(Line_Width_StructDF{0}); }, "above 0"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name: "a width code
        // of 10" becomes "a_width_code_of_10". Names must also be unique, so two labels can't
        // differ in punctuation alone.
        std::string name = info.param.what;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
