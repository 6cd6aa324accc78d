/*
 * Drives the shared table panel through the displayTable script command and checks what the script
 * gets back. A test sends a record whose four-character keywords choose the kind of editor for the
 * rows, edits cells or presses buttons as a user would, and reads the record that arrives when the
 * panel closes. That answer comes through the command's suspension and not from execute, so the
 * panel has to be closed before the answer is read. The panel is one object for the whole process:
 * explanation, window title and return code carry over from one table to the next. The swatch test
 * at the end needs no panel and paints into an image.
 */
#include "ScriptingSupport.h"
#include "WindowedDocument.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "scripting/KRVColorWellCell.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptSuspension.h"
#include "scripting/KRVScriptTableView.h"
#include "scripting/KRVTableForScriptController.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using D = KRVScriptDescriptor;

// Text that gives no code becomes 0, so callers get a plain code and a mistyped keyword shows up
// as a failed comparison.
KRVFourCharCode tableCode(const char* text)
{
    return KRVFourCharCodeFromText(QString::fromLatin1(text)).value_or(0);
}

// Codes go in as text as well: {"LineWidthList", "11"} is a list of two texts, and the panel has
// to read the number 11 out of the second one.
D textList(std::initializer_list<const char*> items)
{
    D list = D::list();
    for (const char* item : items)
        list.appendItem(D::text(QString::fromUtf8(item)));
    return list;
}

// The table panel as a script meets it: displayTable shows it and answers when it closes.
class ScriptTablePanel : public ::testing::Test {
protected:
    // A test that stops early at an ASSERT can leave the shared panel open, and the next
    // displayTable would then be refused. Closing it here, before the fixture's members are
    // destroyed, also means that the receiver set in show still writes into a living answer.
    void TearDown() override
    {
        if (panel().isVisible())
            panel().reject();
    }

    static KRVTableForScriptController& panel()
    {
        return KRVTableForScriptController::sharedTableForScriptController();
    }

    // Sends displayTable; the panel is up when it returns (unless the command failed).
    void show(const D& record, const QMap<QString, D>& arguments = {})
    {
        // Loops show several tables with one fixture; an answer left from the table before would
        // pass for the answer of this one.
        answer.reset();
        KRVScriptCommand command(QStringLiteral("displayTable"), record, arguments);
        command.execute(document.application);
        errorNumber = command.scriptErrorNumber();
        // The suspension exists only after execute has put the panel up, and a refused command has
        // none, hence the check. The receiver captures this fixture, so the panel must close
        // before the fixture goes.
        if (const auto& suspension = command.suspension())
            suspension->setReceiver([this](const KRVScriptSuspension::Answer& a) { answer = a; });
    }

    // Closes the panel with the button; the record it answered.
    D closeWith(QPushButton& button)
    {
        EXPECT_TRUE(panel().isVisible());
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_TRUE(answer.has_value()) << "the panel gave no answer";
        EXPECT_FALSE(panel().isVisible());
        // Without an answer a null descriptor goes back, so the caller fails at its own comparison
        // instead of reading an empty optional.
        return answer ? answer->result : D();
    }

    static D answered(const D& record, const char* keyword)
    {
        return record.itemForKeyword(tableCode(keyword));
    }

    // The order of the members matters: application refers into runner, so runner has to be built
    // before it. Destruction runs backwards, so the windowed document goes while the runner still
    // exists.
    struct Document {
        ScriptRunner runner;
        WindowedDocument windowed;
        KRVApplication& application = runner.application;
    } document;
    // Empty until the panel closes, which keeps "no answer yet" apart from an answer whose rows
    // are null.
    std::optional<KRVScriptSuspension::Answer> answer;
    int errorNumber = 0;
};

// The return code lives as long as the process; every script runner starts it afresh, so its
// start value shows whatever ran before in the same process.
using ScriptTableReturnCodeAtStart = ScriptTablePanel;

// The alias gives this test a suite name of its own on the same fixture. The code can be read by
// the returnCode command and by the scriptingReturnCode property, and both have to show the same
// start value.
TEST_F(ScriptTableReturnCodeAtStart, IsZeroUntilATableCloses)
{
    ScriptRunner& s = document.runner;
    EXPECT_EQ(s.run(QStringLiteral("returnCode")).int32Value(), 0);
    EXPECT_EQ(s.get(QStringLiteral("scriptingReturnCode")).int32Value(), 0);
}

// The last three letters choose the family and the first becomes the lower case start of the
// title: DClr splits into D and Clr, which gives family 3 and "d Color". Both parts must fit. UVle
// has a known ending but a first letter that is not accepted, and aVle fails because its first
// letter is lower case; they give -1 and "no key".
TEST_F(ScriptTablePanel, KeywordFamiliesGiveDefaultTitles)
{
    struct Row {
        const char* keyword;
        int family;
        const char* title;
    } rows[] = {
        {"AVle", 0, "a Value"}, {"TBol", 1, "t Bool"},  {"CLst", 2, "c List"},
        {"DClr", 3, "d Color"}, {"EAry", 4, "e Array"}, {"UVle", -1, "no key"},
        {"aVle", -1, "no key"}, {"pJnm", -1, "no key"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyword);
        const KRVFourCharCode keyword = tableCode(row.keyword);
        EXPECT_EQ(KRVTableForScriptController::typeOfAEKeyword(keyword), row.family);
        EXPECT_EQ(KRVTableForScriptController::keywordOfAEKeyword(keyword),
                  QString::fromLatin1(row.title));
    }
}

TEST_F(ScriptTablePanel, TitlesAreTakenOnlyWhenThereIsOneForEachRow)
{
    // AVle stands before ABol although its code is the larger one; the rows are expected in the
    // order of the record, not in the order of the codes.
    const D record =
        D::record({{tableCode("AVle"), D::text("10")}, {tableCode("ABol"), D::boolean(true)}});
    struct Row {
        const char* name;
        // Without a value the titles argument is left out of the command, which is not the same as
        // sending an empty list.
        std::optional<D> titles;
        QStringList shown;
    } rows[] = {
        {"no titles", std::nullopt, {"a Value", "a Bool"}},
        {"three titles for two rows",
         textList({"Width", "Visible", "Extra"}),
         {"a Value", "a Bool"}},
        {"one title each", textList({"Width", "Visible"}), {"Width", "Visible"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QMap<QString, D> arguments;
        if (row.titles)
            arguments.insert(QStringLiteral("titles"), *row.titles);
        show(record, arguments);
        ASSERT_EQ(errorNumber, 0);
        QStringList shown;
        // Column 0 holds the titles and column 1 the values. With three titles for two rows none
        // of them is used, not even the first two.
        for (int i = 0; i < panel().tableView().rowCount(); ++i)
            shown << panel().tableView().item(i, 0)->text();
        EXPECT_EQ(shown, row.shown);
        // The loop has to close the panel before its next turn, since displayTable is refused
        // while a table is up.
        closeWith(panel().cancelButton());
    }
}

// Line widths and dashes enough to reach past the codes that their lists leave out (a new
// file here starts without any).
void addWidthsAndDashes(const std::shared_ptr<KRVGeneralManager>& general)
{
    const auto widths = general->lineWidthManager();
    for (long code = 1; code <= 12; ++code) {
        // Without code 10 the codes 1 to 9 sit at the indexes 0 to 8 and code 11 at index 9, where
        // code minus one would give 10.
        if (code == 10)
            continue;
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setLineWidth(0.1 * double(code));
        item->setLineWidthCode(code);
        item->setManager(widths);
        widths->addLineWidthItem(item);
    }
    const auto dashes = general->dashManager();
    for (long code = 1; code <= 18; ++code) {
        // The gap at 16 puts code 17 at index 15, while code 15 lies before the gap and keeps
        // index 14.
        if (code == 16)
            continue;
        auto item = std::make_shared<KRVDashItem>();
        item->setDashCode(code);
        item->setManager(dashes);
        dashes->addDashItem(item);
    }
}

// A list row comes in two forms. A list name with a code, as in {"DashList", "17"}, shows the
// index of that code and answers the code, or for layers the layer's name. A list of choices with
// a number counts from one: 2 of red, green, blue shows index 1 and answers "green". If the first
// choice is DashList, the dashes take the place of the choices, so 2 answers the integer 2 and not
// "x".
TEST_F(ScriptTablePanel, ListRowsShowTheIndexOfTheirCodeAndAnswerTheCodeBack)
{
    const auto general = document.windowed.document->generalManager();
    addWidthsAndDashes(general);
    struct Row {
        const char* name;
        D value;
        // Counted from zero and kept even where no entry stands behind it: 99 gives 98, and 5 out
        // of one choice gives 4. Such a row answers null.
        long shownIndex;
        D answer;
        qsizetype entries; // -1: not checked
    } rows[] = {
        {"line width 11 skips the code 10", textList({"LineWidthList", "11"}), 9, D::integer(11),
         qsizetype(general->lineWidthManager()->items().size())},
        {"line width 9", textList({"LineWidthList", "9"}), 8, D::integer(9), -1},
        {"dash 17 skips the code 16", textList({"DashList", "17"}), 15, D::integer(17),
         qsizetype(general->dashManager()->items().size())},
        {"dash 15", textList({"DashList", "15"}), 14, D::integer(15), -1},
        {"the second of three choices", D::list({textList({"red", "green", "blue"}), D::text("2")}),
         1, D::text("green"), 3},
        {"a first choice DashList shows the dashes",
         D::list({textList({"DashList", "x", "y"}), D::text("2")}), 1, D::integer(2),
         qsizetype(general->dashManager()->items().size())},
        {"a layer list without a code chooses the first layer", textList({"LayerList"}), 0,
         D::text(general->layerManager()->items().front()->layerName()),
         qsizetype(general->layerManager()->items().size())},
        {"a layer index without a layer", textList({"LayerList", "99"}), 98, D(), -1},
        {"a hatch index without a hatch", textList({"HatchList", "99"}), 98, D(), -1},
        {"a choice outside the choices", D::list({textList({"red"}), D::text("5")}), 4, D(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        show(D::record({{tableCode("ALst"), row.value}}));
        ASSERT_EQ(errorNumber, 0);
        EXPECT_EQ(panel().valueAtRow(0).toLongLong(), row.shownIndex);
        auto* popUp = qobject_cast<QComboBox*>(panel().cells().at(0).data());
        ASSERT_TRUE(popUp);
        // Rows marked -1 compare only the index stored in the row. Where that index lies past the
        // last entry, a QComboBox could not take it as its current index anyway.
        if (row.entries >= 0) {
            EXPECT_EQ(popUp->count(), row.entries);
            EXPECT_EQ(popUp->currentIndex(), row.shownIndex);
        }
        EXPECT_EQ(answered(closeWith(panel().okButton()), "ALst"), row.answer);
    }
}

TEST_F(ScriptTablePanel, EachFamilyAnswersItsEditedValue)
{
    show(D::record({{tableCode("AVle"), D::text("10")},
                    {tableCode("ABol"), D::boolean(false)},
                    {tableCode("ALst"), D::list({textList({"red", "green"}), D::text("1")})},
                    {tableCode("AClr"), D::typedData(D::typeRGBColor, QByteArray(6, '\0'))},
                    {tableCode("AAry"), D::text("3 4.5")}}));
    ASSERT_EQ(errorNumber, 0);
    KRVScriptTableView& table = panel().tableView();
    // The text row is edited in its table item; the check box and the pop-up are changed through
    // the widgets that cells() keeps under the same row number.
    table.item(0, 1)->setText(QStringLiteral("25"));
    qobject_cast<QCheckBox*>(panel().cells().at(1).data())->setChecked(true);
    qobject_cast<QComboBox*>(panel().cells().at(2).data())->setCurrentIndex(1);
    auto* colorCell = qobject_cast<KRVColorWellCell*>(panel().cells().at(3).data());
    ASSERT_TRUE(colorCell);
    // Does what a click on the colour cell of row 3 does: the table remembers the cell and the row
    // and opens the colour panel. This has to come before setCurrentColor, because the new colour
    // goes to the remembered row.
    colorCell->stopTracking(3);
    EXPECT_EQ(table.colorCell(), colorCell);
    EXPECT_EQ(table.clickedRow(), 3);
    EXPECT_TRUE(table.colorPanel().isVisible());
    table.colorPanel().setCurrentColor(QColor(255, 0, 0));

    const D record = closeWith(panel().okButton());
    EXPECT_EQ(answered(record, "AVle"), D::text("25"));
    EXPECT_EQ(answered(record, "ABol"), D::boolean(true));
    EXPECT_EQ(answered(record, "ALst"), D::text("green"));
    EXPECT_EQ(answered(record, "AClr"), KRVScriptingRGBColorDescriptor(pf::Color(1, 0, 0)));
    // The array row was given as the single text "3 4.5"; it is split at the blank and answered as
    // a list of two texts, not of numbers.
    EXPECT_EQ(answered(record, "AAry"), textList({"3", "4.5"}));
    // Closing the table takes the colour panel away too, so it cannot go on changing a row that
    // has been answered.
    EXPECT_FALSE(table.colorPanel().isVisible());
}

TEST_F(ScriptTablePanel, TypingAValueAndReturnAnswersWhatWasTyped)
{
    show(D::record({{tableCode("AVle"), D::text("10")}}));
    KRVScriptTableView& table = panel().tableView();
    // The first key starts the edit of the current value, the editor takes the rest.
    QTest::keyClick(&table, Qt::Key_2);
    // The open editor is the widget at the current index. The first key must have replaced the old
    // 10 by 2, so that the 5 sent to the editor makes 25.
    QWidget* editor = table.indexWidget(table.currentIndex());
    ASSERT_TRUE(editor) << "no edit began";
    QTest::keyClick(editor, Qt::Key_5);
    // Return ends the edit and the panel, with OK; the typed text must not be lost between.
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answered(answer->result, "AVle"), D::text("25"));
    // 1 shows that Return went the way of the OK button; a cancelled table would leave -1.
    EXPECT_EQ(KRVTableForScriptController::returnCode(), 1);
}

TEST_F(ScriptTablePanel, ReturnCodeTellsOkFromAnyOtherCloseAndBothAnswerTheRows)
{
    ScriptRunner& s = document.runner;
    const D record = D::record({{tableCode("AVle"), D::text("10")}});
    struct Row {
        const char* name;
        // The functions need no capture because panel() is static.
        std::function<void()> close;
        int code;
    } rows[] = {
        {"OK", [] { QTest::mouseClick(&panel().okButton(), Qt::LeftButton); }, 1},
        {"Cancel", [] { QTest::mouseClick(&panel().cancelButton(), Qt::LeftButton); }, -1},
        {"Escape", [] { QTest::keyClick(&panel(), Qt::Key_Escape); }, -1},
        {"window closed", [] { panel().close(); }, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        show(record);
        row.close();
        ASSERT_TRUE(answer.has_value());
        // The rows are answered after Cancel and Escape as well, so a script can tell a cancelled
        // table only by the return code.
        EXPECT_EQ(answered(answer->result, "AVle"), D::text("10"));
        EXPECT_EQ(s.run(QStringLiteral("returnCode")).int32Value(), row.code);
        EXPECT_EQ(s.get(QStringLiteral("scriptingReturnCode")).int32Value(), row.code);
    }
}

// The first table sets both texts, the second sends neither and the third sends only an
// explanation, so the title "Span" has to last through all three. The last table stays open and is
// closed by TearDown.
TEST_F(ScriptTablePanel, ExplanationAndTitleStayUntilACommandGivesNewOnes)
{
    const D record = D::record({{tableCode("AVle"), D::text("1")}});
    show(record, {{QStringLiteral("explanation"), D::text("Give the span")},
                  {QStringLiteral("windowTitle"), D::text("Span")}});
    closeWith(panel().okButton());
    show(record);
    EXPECT_EQ(panel().text(), QStringLiteral("Give the span"));
    EXPECT_EQ(panel().windowTitle(), QStringLiteral("Span"));
    closeWith(panel().okButton());
    show(record, {{QStringLiteral("explanation"), D::text("Now the height")}});
    EXPECT_EQ(panel().text(), QStringLiteral("Now the height"));
    EXPECT_EQ(panel().windowTitle(), QStringLiteral("Span"));
}

TEST_F(ScriptTablePanel, BadInputIsRefusedOrAnswersNothingForItsRow)
{
    // A text cannot be read as a record, so the command fails before the panel comes up.
    show(D::text("not a record"));
    EXPECT_EQ(errorNumber, KRVScriptCommand::errorCoercionFailed);
    EXPECT_FALSE(panel().isVisible());

    show(D::record({{tableCode("AVle"), D::text("1")}}));
    ASSERT_TRUE(panel().isVisible());
    // One panel at a time: a second one would take the first one's rows away.
    KRVScriptCommand second(QStringLiteral("displayTable"), D::record());
    second.execute(document.application);
    EXPECT_EQ(second.scriptErrorNumber(), KRVScriptCommand::errorEventFailed);
    // Without a suspension the refused command has no answer to wait for, and the first table
    // keeps its own receiver.
    EXPECT_FALSE(second.suspension());
    closeWith(panel().okButton());

    // A row whose keyword is outside the families has no editor and answers null.
    panel().setTableDatas(
        {QVariantMap{{QStringLiteral("odd"),
                      QVariantMap{{QStringLiteral("key"), qint32(tableCode("XXXX"))},
                                  {QStringLiteral("value"),
                                   QVariantList{QStringLiteral("a"), QStringLiteral("a")}}}}}});
    // The missing editor still takes a place in cells(), so that the indexes go on matching the
    // rows.
    EXPECT_EQ(panel().cells().at(0), nullptr);
    EXPECT_FALSE(panel().tableView().item(0, 1)->flags() & Qt::ItemIsEditable);
    const D result = KRVScriptingRecordDescriptor(panel().resultDictionary());
    // The count shows that the row is in the record with a null value and was not dropped from it.
    ASSERT_EQ(result.count(), 1);
    EXPECT_TRUE(answered(result, "XXXX").isNull());
}

TEST(ScriptTableColorCell, TheSwatchIsAtMost90WideAndInsetBy4Or3)
{
    const pf::Color red(1, 0, 0);
    struct Row {
        const char* name;
        int frameWidth;
        int drawnWidth;
        int inset;
    } rows[] = {
        {"wide frame", 200, 90, 4},
        {"narrow frame", 60, 60, 4},
        {"frame of 40", 40, 40, 3},
    };
    // Worked through for the frame of 200: the swatch is 90 wide, so the pixel at 45 is red, 3
    // still belongs to the border and 5 is red again, 89 is painted and 91 is not.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(220, 30, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; the check for alpha 0 beyond the swatch needs a
        // cleared ground.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            KRVColorWellCell::drawWithFrame(painter, QRectF(0, 0, row.frameWidth, 30), red);
        }
        // Half of the height of 30, away from the upper and lower border.
        const int y = 15;
        EXPECT_EQ(image.pixelColor(row.drawnWidth / 2, y), red.toQColor());
        EXPECT_NE(image.pixelColor(row.inset - 1, y), red.toQColor());
        EXPECT_EQ(image.pixelColor(row.inset + 1, y), red.toQColor());
        EXPECT_NE(image.pixelColor(row.drawnWidth - 1, y).alpha(), 0);
        EXPECT_EQ(image.pixelColor(row.drawnWidth + 1, y).alpha(), 0);
    }
}

} // namespace
