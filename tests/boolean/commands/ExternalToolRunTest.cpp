/*
 * Drives the boolean commands through an external process named in the user defaults and checks
 * what reaches the layer, the selection, the undo stack and the status line. A test builds a
 * ToolDocument, stores the command line of the tool, starts a command and then spins the event
 * loop until the shared controller no longer runs. The outcome can be checked only after that
 * wait, because a started tool answers after the command method has returned. The controller and
 * the user defaults are shared by the whole process, so a test sets what it depends on, and the
 * document puts the run limit back when it ends.
 */
#include "BooleanCommandTestSupport.h"

#include "boolean/KRVAddGLOperationCommand.h"
#include "boolean/KRVGLOperationController.h"
#include "boolean/KRVGLPathString.h"
#include "boolean/KRVSubtractWithRemainOperationCommand.h"
#include "platform/UserDefaults.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "ui/palettes/KRVGLOperationPaletteController.h"
#include "view/KRVDrawWindow.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using commandtest::BeepCounter;
using commandtest::ViewDocument;

namespace {

using booleancommandtest::ShapeList;
using booleancommandtest::squareShape;
using Controller = KRVGLOperationController;

// Upper bound for one wait. When it runs out qWaitFor returns false and the ASSERT around it
// fails, so a tool that hangs cannot hang the test run.
constexpr int waitMs = 20000;

// The union of the squares (0, 0)-(10, 10) and (5, 5)-(15, 15), as a tool would answer it.
const QString unionAnswer = QStringLiteral("Y{(0,10,10,15,15,5,5,0)} {(0,0,5,5,15,15,10,10)};\n");

// A document with two squares selected, and the stand-in tool within reach.
struct ToolDocument : ViewDocument {
    BeepCounter beeps;
    // Removed with its contents when the document goes, so answer and log files can be used only
    // while the document lives.
    QTemporaryDir dir;
    std::shared_ptr<KRVPolygon> a = squareShape(0, 0, 10, 10);
    std::shared_ptr<KRVPolygon> b = squareShape(5, 5, 15, 15);

    ToolDocument()
    {
        // The order matters: a is the first selected shape and b the second, and the tool receives
        // them in the opposite order.
        booleancommandtest::placeOnLayer(*this, {a, b});
        view.selectManager()->replaceSelectedShapes({a, b});
        // Starting from an empty undo stack lets canUndo() tell whether the command itself
        // recorded anything.
        undo().removeAllActions();
    }
    ~ToolDocument()
    {
        // The controller outlives the document, so a short limit set by one test would otherwise
        // stop the tools of the tests after it.
        Controller::sharedGLOperationController().setRunLimit(Controller::defaultRunLimit);
    }

    // Empty when the build names no interpreter; SKIP_WITHOUT_PYTHON tests for exactly that.
    static QString python()
    {
#ifdef TRALM_PYTHON3
        return QStringLiteral(TRALM_PYTHON3);
#else
        return {};
#endif
    }
    // The stand-in run by python with the arguments that lead every run.
    void setTool(const QStringList& leading)
    {
        // The stored list is the program, then the script, then the mode word with its files. The
        // operation name and the two path strings follow these at each run.
        pf::UserDefaults::standardUserDefaults().setObject(
            QStringList{python(), QStringLiteral(TRALM_SOURCE_DIR) +
                                      "/tests/boolean/commands/stand_in_boolean_tool.py"} +
                leading,
            QStringLiteral("externalBooleanTool"));
    }
    QString file(const QString& name) const
    {
        return dir.filePath(name);
    }
    // Returns the full path so that a call can stand directly in the list given to setTool. The
    // file is closed when f goes out of scope, so the text is on disk before a tool starts.
    QString writeFile(const QString& name, const QString& text) const
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return f.fileName();
    }
    ShapeList onLayer() const
    {
        return booleancommandtest::shapesOnLayer(*this);
    }
    QString statusLine()
    {
        return window.window()->statusBar()->currentMessage();
    }
    // Until the running tool has ended and its end has been handled.
    static bool waitForTheTool()
    {
        // qWaitFor processes events while it waits, which the handling of the tool's end needs. It
        // returns true at once if nothing is running, so it also serves tools that never started.
        return QTest::qWaitFor(
            [] { return !Controller::sharedGLOperationController().isRunning(); }, waitMs);
    }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and must
// therefore end the test body itself.
#define SKIP_WITHOUT_PYTHON()                                                                      \
    if (ToolDocument::python().isEmpty())                                                          \
    GTEST_SKIP() << "python3 runs the stand-in tool"

TEST(ExternalTool, WithoutAToolSetTheCommandBeepsSaysSoAndChangesNothing)
{
    ToolDocument doc;
    // The defaults are shared, so the key is removed explicitly; a tool set earlier would
    // otherwise still be found.
    pf::UserDefaults::standardUserDefaults().removeObjectForKey(
        QStringLiteral("externalBooleanTool"));
    auto command = std::make_shared<KRVAddGLOperationCommand>();
    command->glActionInternalCommandMethod(QStringLiteral("add"), &doc.view);
    EXPECT_EQ(doc.beeps.beeps, 1);
    EXPECT_TRUE(doc.statusLine().contains(QStringLiteral("No external boolean tool")));
    // No wait comes before this check: without a tool the refusal is complete when the command
    // method returns.
    EXPECT_FALSE(Controller::sharedGLOperationController().isRunning());
    EXPECT_EQ(doc.onLayer(), (ShapeList{doc.a, doc.b}));
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_EQ(command->shape1(), nullptr);
}

TEST(ExternalTool, UnionGivesTheAnswersRingsInPlaceOfBothSourcesInOneUndoStep)
{
    SKIP_WITHOUT_PYTHON();
    ToolDocument doc;
    const QString log = doc.file("args.json");
    doc.setTool({QStringLiteral("record"), log, doc.writeFile("answer", unionAnswer)});
    auto command = std::make_shared<KRVAddGLOperationCommand>();
    command->glActionInternalCommandMethod(QStringLiteral("add"), &doc.view);
    ASSERT_TRUE(ToolDocument::waitForTheTool());

    // The operation, then the second selected shape and the first, with no shell between:
    // the texts arrive as they were written.
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QJsonObject recorded = QJsonDocument::fromJson(logFile.readAll()).object();
    const QJsonArray args = recorded.value("args").toArray();
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[0].toString(), "add_0");
    EXPECT_EQ(args[1].toString(), KRVPathStringWithIsFlat(*doc.b, true));
    EXPECT_EQ(args[2].toString(), KRVPathStringWithIsFlat(*doc.a, true));
    // The tool runs in the directory of its program. Both sides are made canonical because a
    // symbolic link could spell the same directory in two ways.
    EXPECT_EQ(QFileInfo(recorded.value("cwd").toString()).canonicalFilePath(),
              QFileInfo(QFileInfo(ToolDocument::python()).absolutePath()).canonicalFilePath());

    const ShapeList after = doc.onLayer();
    ASSERT_EQ(after.size(), 1u);
    const auto* result = dynamic_cast<const KRVPolygon*>(after[0].get());
    ASSERT_NE(result, nullptr);
    // The first braces hold the x values and the second the y values: (0,0), (10,0), (10,5),
    // (15,5), (15,15), (5,15), (5,10), (0,10). All eight corners must survive.
    EXPECT_EQ(result->outLine()->vertexes().size(), 8u);
    EXPECT_EQ(*doc.view.selectManager()->selectedShapes(), after);
    EXPECT_EQ(doc.beeps.beeps, 0);
    EXPECT_EQ(command->shape1(), nullptr);

    // A single undo has to bring back both sources and take away the result; the empty stack
    // afterwards shows that there was no second step.
    doc.undo().undo();
    EXPECT_EQ(doc.onLayer(), (ShapeList{doc.a, doc.b}));
    EXPECT_FALSE(doc.undo().canUndo());
}

TEST(ExternalTool, SubtractWithRemainKeepsTheFirstSelectedShape)
{
    SKIP_WITHOUT_PYTHON();
    ToolDocument doc;
    // The answer is b without the shared corner: (10,5), (15,5), (15,15), (5,15), (5,10), (10,10),
    // an outline of area 75.
    doc.setTool({QStringLiteral("answer"),
                 doc.writeFile("answer", "Y{(10,15,15,5,5,10)} {(5,5,15,15,10,10)};")});
    auto command = std::make_shared<KRVSubtractWithRemainOperationCommand>();
    command->glActionInternalCommandMethod(QStringLiteral("sub"), &doc.view);
    ASSERT_TRUE(ToolDocument::waitForTheTool());
    const ShapeList after = doc.onLayer();
    ASSERT_EQ(after.size(), 2u);
    // The cutter stays as the very same object in front, while b gives way to a new shape behind
    // it.
    EXPECT_EQ(after[0], doc.a);
    EXPECT_NE(after[1], doc.b);
}

TEST(ExternalTool, FailuresOfTheToolAreReportedAndChangeNothing)
{
    SKIP_WITHOUT_PYTHON();
    struct Row {
        const char* name;
        // The number of entries steers the loop below: none means a program that does not exist,
        // and two means that the second is replaced by the path of a file.
        QStringList leading;
        QString message;
        // Rows that give no limit run with the default one; only the sleeping tool needs a short
        // limit, so that the test does not wait for the full time.
        std::chrono::milliseconds runLimit = Controller::defaultRunLimit;
    };
    const Row rows[] = {
        {"a tool that runs past its time is stopped",
         {"sleep"},
         "took too long",
         std::chrono::milliseconds(1500)},
        {"an answer of 20 MiB is refused", {"flood"}, "too large"},
        {"a tool that fails", {"fail"}, "exit code 3"},
        {"a tool that writes nothing", {"silent"}, "gave no answer"},
        {"an answer that does not read", {"answer", "@bad"}, "could not be read"},
        {"a tool that is not there", {}, "could not be started"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ToolDocument doc;
        Controller::sharedGLOperationController().setRunLimit(row.runLimit);
        QStringList leading = row.leading;
        // The file can be written only here, since its directory belongs to the document made for
        // this row. Its text has no closing semicolon, unlike the answers that are accepted.
        if (leading.size() == 2)
            leading[1] = doc.writeFile("bad", "Y{(0,1,2)} {(0,1,2)}");
        // The name points into this row's new temporary directory, where no such file was written,
        // so the start itself fails.
        if (row.leading.isEmpty())
            pf::UserDefaults::standardUserDefaults().setObject(
                QStringList{doc.file("no-such-tool")}, QStringLiteral("externalBooleanTool"));
        else
            doc.setTool(leading);
        auto command = std::make_shared<KRVAddGLOperationCommand>();
        command->glActionInternalCommandMethod(QStringLiteral("add"), &doc.view);
        ASSERT_TRUE(ToolDocument::waitForTheTool());
        EXPECT_EQ(doc.beeps.beeps, 1);
        EXPECT_TRUE(doc.statusLine().contains(row.message)) << doc.statusLine().toStdString();
        EXPECT_EQ(doc.onLayer(), (ShapeList{doc.a, doc.b}));
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_EQ(command->shape1(), nullptr);
    }
}

TEST(ExternalTool, ASecondRequestStopsTheRunningToolAndItsLateAnswerIsDropped)
{
    SKIP_WITHOUT_PYTHON();
    ToolDocument doc;
    const QString ready = doc.file("ready");
    doc.setTool({QStringLiteral("late"), ready, doc.writeFile("answer", unionAnswer)});
    auto first = std::make_shared<KRVAddGLOperationCommand>();
    first->glActionInternalCommandMethod(QStringLiteral("add"), &doc.view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ready); }, waitMs));

    auto second = std::make_shared<KRVSubtractWithRemainOperationCommand>();
    // This request starts nothing of its own. It beeps, reports the running tool and has that tool
    // stopped, so neither command changes the drawing.
    second->glActionInternalCommandMethod(QStringLiteral("sub"), &doc.view);
    EXPECT_EQ(doc.beeps.beeps, 1);
    EXPECT_TRUE(doc.statusLine().contains(QStringLiteral("still running")));
    ASSERT_TRUE(ToolDocument::waitForTheTool());

    EXPECT_EQ(doc.onLayer(), (ShapeList{doc.a, doc.b}));
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_EQ(first->shape1(), nullptr);
    EXPECT_EQ(second->shape1(), nullptr);
}

// The answer is handled in the event loop, after anything the user did while the tool ran.
TEST(ExternalTool, AnAnswerForSourcesNoLongerInTheDrawingIsDropped)
{
    SKIP_WITHOUT_PYTHON();
    ToolDocument doc;
    doc.setTool({QStringLiteral("answer"), doc.writeFile("answer", unionAnswer)});
    auto command = std::make_shared<KRVAddGLOperationCommand>();
    command->glActionInternalCommandMethod(QStringLiteral("add"), &doc.view);
    // Still running by necessity: the end of the tool is handled in the event loop, which this
    // test has not entered since the start.
    ASSERT_TRUE(Controller::sharedGLOperationController().isRunning());
    // Takes away a source between start and answer. When the answer arrives it no longer fits the
    // drawing, so a stays alone and no union appears.
    KRVCommand::removeShapes({doc.b});
    ASSERT_TRUE(ToolDocument::waitForTheTool());
    EXPECT_EQ(doc.onLayer(), ShapeList{doc.a});
    EXPECT_EQ(doc.beeps.beeps, 1);
    EXPECT_TRUE(doc.statusLine().contains(QStringLiteral("changed")))
        << doc.statusLine().toStdString();
    EXPECT_EQ(command->shape1(), nullptr);
}

TEST(ExternalTool, ACurvedOperandAsksForFlatOrCurvedResultsFirst)
{
    SKIP_WITHOUT_PYTHON();
    ToolDocument doc;
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{20, 0, 0}, {10, 10}});
    booleancommandtest::placeOnLayer(doc, {circle});
    // b stays on the layer but is not selected, so it takes no part in the operation and still
    // counts in the layer's size below.
    doc.view.selectManager()->replaceSelectedShapes({doc.a, circle});
    doc.undo().removeAllActions();
    const QString log = doc.file("args.json");
    doc.setTool({QStringLiteral("record"), log, doc.writeFile("answer", unionAnswer)});

    struct Row {
        const char* name;
        const char* type;
        bool ok;
    };
    const Row rows[] = {{"Cancel runs nothing", "flat", false},
                        {"curved results go as curved path strings", "curved", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVGLOperationPaletteController& palette =
            KRVGLOperationPaletteController::sharedGLOperationPaletteController();
        int runs = 0;
        // While this object lives, the callback answers the palette in place of a user, within the
        // call that starts the command.
        const KRVModalPaletteController::ModalRunnerScope runner(
            [&](KRVModalPaletteController& shown) {
                ++runs;
                ASSERT_EQ(&shown, &palette);
                // The radio buttons are found by object name, which the rows give as "flat" or
                // "curved". The choice has to be made before the click that closes the palette.
                shown.window().findChild<QRadioButton*>(row.type)->setChecked(true);
                (row.ok ? palette.okButton() : palette.cancelButton()).click();
            });
        auto command = std::make_shared<KRVAddGLOperationCommand>();
        command->glActionInternalCommandMethod(QStringLiteral("add"), &doc.view);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(Controller::sharedGLOperationController().isRunning(), row.ok);
        if (!row.ok) {
            EXPECT_EQ(command->shape1(), nullptr);
            // After Cancel there is no process to wait for and no log to read. The same document
            // then serves the next row, so Cancel must have left the selection intact.
            continue;
        }
        EXPECT_FALSE(command->isFlat());
        ASSERT_TRUE(ToolDocument::waitForTheTool());
        QFile logFile(log);
        ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
        const QJsonArray args =
            QJsonDocument::fromJson(logFile.readAll()).object().value("args").toArray();
        ASSERT_EQ(args.size(), 3);
        // The square goes curved: its sides as brackets.
        EXPECT_TRUE(args[2].toString().contains(QLatin1Char('[')));
        // Three shapes were on the layer; a and the circle gave way to one result and b stayed,
        // which makes two.
        EXPECT_EQ(doc.onLayer().size(), 2u);
    }
}

} // namespace
