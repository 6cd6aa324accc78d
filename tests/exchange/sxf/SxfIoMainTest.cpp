/*
 * Tests a whole run of sxf_io_mainOnPath, which opens a file for writing or reading, hands it to a
 * step given by the caller and answers an error or nothing. The steps here write a minimal sheet,
 * read its header back, fail on purpose or ask for font names, and the tests compare the answer
 * with what is left on disk. Each run gets a temporary folder of its own, while the font name
 * palette is one shared object.
 */
#include "exchange/sxf/SXF_IO_Main.h"

#include "resources/KRVColorManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVGeneralManager.h"
#include "ui/panels/KRVMacToWindowsChangeFontNameController.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// A manager with only colours and fonts set, each linked to the general manager both ways. The one
// user colour is there so that a run can be seen to clear it.
std::shared_ptr<KRVGeneralManager> generalWithUserColour()
{
    const auto general = KRVGeneralManager::make();
    auto colors = std::make_shared<KRVColorManager>();
    colors->setGeneral(general);
    general->setManager(colors);
    colors->addColor(pf::Color(0.1, 0.2, 0.3));
    auto fonts = std::make_shared<KRVFontManager>();
    fonts->setGeneral(general);
    general->setManager(fonts);
    fonts->addMacFontName("Osaka");
    return general;
}

// The smallest drawing: one layer and an empty A4 sheet.
std::optional<sxf::Error> writeSheet(SXF_IO_Main&, sxf::Writer& writer)
{
    Layer_StructDF layer = SXF_IO_Main::layer_str();
    std::strcpy(layer.name, "L");
    layer.flag = 1;
    // The layer table goes in before the sheet assembly, and the first error is handed on at once.
    if (auto error = writer.writeTable(layer))
        return error;
    Sheet_StructDF sheet = SXF_IO_Main::Sheet_str();
    std::strcpy(sheet.name, "A4");
    sheet.sheet_type = 4;
    // A4 lying on its side, in millimetres.
    sheet.width = 297;
    sheet.height = 210;
    return writer.writeAssembly(sheet);
}

struct SxfRun {
    QTemporaryDir folder;
    // Initialized from folder, so it must stay declared after it. The folder and the file in it go
    // when the run object does.
    std::string path = folder.filePath("d.sfc").toStdString();

    std::optional<sxf::Error>
    write(SXF_IO_Main& main, const std::shared_ptr<KRVGeneralManager>& general, int fileType = 0)
    {
        return main.sxf_io_mainOnPath(path, "me", "us", "tool", "1.0", 0.01, 0.02,
                                      SXF_IO_Main::writeFlag, fileType, general);
    }
};

} // namespace

TEST(SxfIoMain, WriteAndReadAnswerSuccessAndStartAlike)
{
    SxfRun run;
    const auto general = generalWithUserColour();
    // Starts at -1, so a step that never ran cannot pass for one that found 0 colours.
    int colours = -1;
    SXF_IO_Main writing([&](SXF_IO_Main& main, sxf::Writer& writer) {
        EXPECT_EQ(main.general(), general);
        EXPECT_EQ(main.tolerance2(), 0.02);
        // Counted inside the step, because the claim is about the state at the moment the step
        // starts, after the run has prepared the managers.
        colours = int(general->colorManager()->userColors().size());
        return writeSheet(main, writer);
    });
    const auto written = run.write(writing, general);
    ASSERT_FALSE(written) << written->text();
    EXPECT_EQ(colours, 0) << "the user colours are rebuilt by the write";
    ASSERT_TRUE(std::filesystem::exists(run.path));

    // Puts a colour back after the write, so that the 0 expected below can only come from the
    // read.
    general->colorManager()->addColor(pf::Color(0.4, 0.5, 0.6));
    std::string author;
    // The writing step is left empty, as a run with the read flag calls only the reading one.
    SXF_IO_Main reading({}, [&](SXF_IO_Main&, sxf::Reader& reader, const sxf::Header& header) {
        author = header.author;
        colours = int(general->colorManager()->userColors().size());
        return reader.readAssembly(sxf::AssemblyType::Sheet).error;
    });
    const auto read = reading.sxf_io_mainOnPath(run.path, "", "", "", "", 0, 0,
                                                SXF_IO_Main::readFlag, 0, general);
    ASSERT_FALSE(read) << read->text();
    EXPECT_EQ(author, "me");
    EXPECT_EQ(colours, 0);
}

// The fault: a run reported nothing to its caller, so a failed save or open went unseen.
TEST(SxfIoMain, FailuresAreAnsweredToTheCaller)
{
    SxfRun run;
    const auto general = generalWithUserColour();
    bool stepped = false;
    const auto step = [&](SXF_IO_Main& main, sxf::Writer& writer) {
        stepped = true;
        return writeSheet(main, writer);
    };
    struct Row {
        const char* name;
        std::string path;
        int rwFlag;
        int fileType;
        const char* mentions;
        // Tells whether the step is expected to run before the error comes; only the missing
        // folder row sets it.
        bool steps = false;
    };
    // A missing folder shows only when the writer closes, so there the step has already run. The
    // other three rows fail before any step: no file to open, a flag of 2 that is neither 0 (read)
    // nor 1 (write), and a form of 2.
    const Row rows[] = {
        {"a folder that does not exist", run.folder.filePath("none/d.sfc").toStdString(), 1, 0,
         "close", true},
        {"reading a file that is not there", run.folder.filePath("none.sfc").toStdString(), 0, 0,
         "open"},
        {"neither read nor write", run.path, 2, 0, "neither"},
        {"no such form", run.path, 1, 2, "form"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stepped = false;
        SXF_IO_Main main(step, [&](SXF_IO_Main&, sxf::Reader&, const sxf::Header&) {
            stepped = true;
            return std::optional<sxf::Error>();
        });
        const auto error = main.sxf_io_mainOnPath(row.path, "", "", "", "", 0, 0, row.rwFlag,
                                                  row.fileType, general);
        // ASSERT, since the next line dereferences the error.
        ASSERT_TRUE(error);
        EXPECT_NE(error->text().find(row.mentions), std::string::npos) << error->text();
        EXPECT_EQ(stepped, row.steps);
    }

    // A step that fails ends the run with its error, and no file is written.
    SXF_IO_Main failing([](SXF_IO_Main&, sxf::Writer& writer) {
        // A feature written with no table and no sheet before it; the writer's refusal becomes the
        // step's answer.
        return writer.writeFeature("LINE", Line_StructDF{});
    });
    const auto error = run.write(failing, general);
    ASSERT_TRUE(error);
    EXPECT_FALSE(std::filesystem::exists(run.path));
}

// The fault: Cancel in the palette of Windows names kept the edits and wrote the file anyway.
TEST(SxfIoMain, CancelInTheFontNamePaletteAbandonsTheSave)
{
    auto& palette = KRVMacToWindowsChangeFontNameController::
        sharedMacToWindowsChangeFontNamePaletteController();
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SxfRun run;
        const auto general = generalWithUserColour();
        QTimer timer;
        // An interval of 0 fires whenever the event loop is idle. The palette blocks inside the
        // step with a loop of its own, so the click has to come from a timer started before the
        // run.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Ticks can also come while the palette is closed, and those must not click.
            if (palette.window().isVisible())
                (ok ? palette.okButton() : palette.cancelButton()).click();
        });
        timer.start();
        SXF_IO_Main main([](SXF_IO_Main& main, sxf::Writer& writer) {
            // Leaving here skips writeSheet, and the error returned makes the run give up the
            // file.
            if (auto error = main.askWindowsFontNames())
                return error;
            return writeSheet(main, writer);
        });
        const auto error = run.write(main, general, 1);
        // OK must give no error and a file, Cancel an error and no file.
        EXPECT_EQ(bool(error), !ok);
        if (error) {
            EXPECT_EQ(error->message, SXF_IO_Main::notSavedError().message);
        }
        EXPECT_EQ(std::filesystem::exists(run.path), ok);
    }
}
