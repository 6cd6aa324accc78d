/*
 * Opens the document value sheet on a small document and checks how edits travel from its widgets
 * to the stored values. The fixture fills the document, adds a letter that shows the contract name
 * and opens the sheet, whose end code lands in endCode. Edits gather in the editor's own item;
 * buttonAction(true) stores them and counts the differing values, buttonAction(false) drops them.
 * Tests that need a second round call open() again, which loads the stored values afresh.
 */
#include "annotations/KRVLetter.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/TextStorage.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVGroup.h"
#include "ui/panels/KRVDocumentValueEditPaletteController.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Noon UTC keeps the calendar day the same in zones less than twelve hours away, so the expected
// date texts hold there.
const QDateTime firstDate(QDate(2026, 12, 5), QTime(12, 0), QTimeZone::utc());

// A document with a contract name, a memo and four of the five dated values (the fifth
// missing), and a letter showing the contract name. The editor's sheet is open on it.
struct ValueSheet : SectionDocument, ::testing::Test {
    KRVDocumentValueEditPaletteController editor;
    std::shared_ptr<KRVLetter> nameLetter = std::make_shared<KRVLetter>();
    // 0 means that no sheet has ended yet; OK sets 1 and Cancel -1. open() does not reset it.
    int endCode = 0;

    ValueSheet()
    {
        QVariantMap values{{KRVContractNameKey, QStringLiteral("A")},
                           {KRVDraughtingNumberKey, qint64(3)},
                           {KRVDocumentMemoKey, pf::objectVariant(std::make_shared<pf::TextStorage>(
                                                    QStringLiteral("note")))}};
        // The loop stops at 4 on purpose: the tests rely on the fifth dated value having no
        // record.
        for (int tag = 1; tag <= 4; ++tag)
            values.insert(
                KRVDocumentDatedValueKey(tag),
                QVariantMap{{KRVDatedValueDateKey, firstDate}, {KRVDatedValueStyleKey, qint64(2)}});
        document->setDocumentValuesDic(values);
        nameLetter->setLayerItem(addLayers({QStringLiteral("notes")}).front());
        nameLetter->setSectionItem(section);
        {
            // Setting the line here leaves no undo action behind. The block ends the pause before
            // the shape is added.
            const pf::UndoRegistrationPause pause(&undo());
            nameLetter->setLine(QStringLiteral("$$P_Name"));
        }
        // The bounds are measured once the line is set, as a later test takes this width as its
        // starting point.
        nameLetter->makeRealBounds();
        section->addShapes({nameLetter});
        open();
    }
    ~ValueSheet() override
    {
        editor.orderOut();
        editor.setContentObject(nullptr);
    }

    void open()
    {
        editor.setContentObject(document);
        editor.beginSheet(nullptr, [this](int code) { endCode = code; });
    }
    // A missing key gives an invalid QVariant, which differs from a stored empty map.
    QVariant stored(const QString& key) const { return document->documentValuesDic()->value(key); }
    // Gives the fifth dated value its own record first: the document lacks one.
    void okOnceToFillTheFifthDate()
    {
        editor.buttonAction(true);
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        open();
    }
};

TEST_F(ValueSheet, OkStoresEveryValueAndCountsTheDifferingOnes)
{
    // The missing fifth dated value comes back as an empty record, a change of its own.
    editor.buttonAction(true);
    EXPECT_EQ(endCode, 1);
    EXPECT_EQ(document->changeCount(), 1);
    // An empty map, not an absent key: this added record is the one change counted above.
    EXPECT_EQ(stored(KRVDocumentDatedValueKey(5)), QVariant(QVariantMap()));
    EXPECT_EQ(stored(KRVDraughtingNumberKey), QVariant(qint64(3))) << "an untouched number";
    EXPECT_EQ(KRVDocument::memoOf(*document->documentValuesDic())->string(),
              QStringLiteral("note"));

    // With the count cleared and the fifth record now in place, a second OK has no difference left
    // to count.
    document->updateChangeCount(pf::UndoManager::Change::Cleared);
    open();
    editor.buttonAction(true);
    EXPECT_EQ(document->changeCount(), 0) << "nothing changed";

    open();
    editor.stylePopUp(2).setCurrentIndex(4);
    editor.fieldForKey(KRVDraughtingNumberKey)->setText(QStringLiteral("7"));
    // setText does not emit textEdited, which a user's typing would, so the signal is sent by hand
    // with the same text.
    emit editor.fieldForKey(KRVDraughtingNumberKey)->textEdited(QStringLiteral("7"));
    editor.buttonAction(true);
    EXPECT_EQ(document->changeCount(), 2) << "a style and a number";
    EXPECT_EQ(stored(KRVDocumentDatedValueKey(2)).toMap().value(KRVDatedValueStyleKey),
              QVariant(qint64(4)));
    // The style and the date share one record, so changing the style must carry the date along.
    EXPECT_EQ(stored(KRVDocumentDatedValueKey(2)).toMap().value(KRVDatedValueDateKey),
              QVariant(firstDate));
    EXPECT_EQ(stored(KRVDraughtingNumberKey), QVariant(qint64(7)));
}

TEST_F(ValueSheet, CancelLeavesTheDocumentAsItWas)
{
    // A copy of the values, taken before one edit of each kind: a text, a style, a date and the
    // memo.
    const QVariantMap before = *document->documentValuesDic();
    editor.fieldForKey(KRVContractNameKey)->setText(QStringLiteral("B"));
    emit editor.fieldForKey(KRVContractNameKey)->textEdited(QStringLiteral("B"));
    editor.stylePopUp(1).setCurrentIndex(0);
    editor.todayButtonAction(3);
    editor.memoField().setPlainText(QStringLiteral("changed"));

    editor.buttonAction(false);
    EXPECT_EQ(endCode, -1);
    EXPECT_EQ(document->changeCount(), 0);
    EXPECT_EQ(stored(KRVContractNameKey), before.value(KRVContractNameKey));
    EXPECT_EQ(stored(KRVDocumentDatedValueKey(1)), before.value(KRVDocumentDatedValueKey(1)));
    EXPECT_EQ(stored(KRVDocumentDatedValueKey(3)), before.value(KRVDocumentDatedValueKey(3)));
    // The memo is stored as a text object, not as a string, so its characters are compared with
    // the literal.
    EXPECT_EQ(KRVDocument::memoOf(*document->documentValuesDic())->string(),
              QStringLiteral("note"));
}

TEST_F(ValueSheet, DateTextsFollowTheirRows)
{
    EXPECT_EQ(editor.dateString(1).text(), QStringLiteral("26/12/5")) << "shown on opening";
    EXPECT_TRUE(editor.dateString(5).text().isEmpty()) << "no dated value";

    // 2026 is year 8 of the Reiwa era, so style 6 gives 08, then month 12 and day 05, padded to
    // two digits. Style 2 above pads nothing.
    editor.stylePopUp(1).setCurrentIndex(6);
    EXPECT_EQ(editor.dateString(1).text(), QStringLiteral("081205")) << "the era year";

    editor.datePicker(2).setDateTime(QDateTime(QDate(2025, 1, 2), QTime(12, 0), QTimeZone::utc()));
    // The text is polled for up to ten seconds, as it need not follow the picker at once.
    QTRY_COMPARE_WITH_TIMEOUT(editor.dateString(2).text(), QStringLiteral("25/1/2"), 10000);

    editor.todayButtonAction(4);
    // Read from the editor's item before OK, and kept with its time of day so that the stored
    // value can be compared exactly.
    const QDateTime today = editor.editItem()
                                .value(KRVDocumentDatedValueKey(4))
                                .toMap()
                                .value(KRVDatedValueDateKey)
                                .toDateTime();
    EXPECT_EQ(today.date(), QDate::currentDate());
    EXPECT_EQ(editor.datePicker(4).date(), QDate::currentDate());
    // Its OK is what stores the edits made above; afterwards the sheet is open again.
    okOnceToFillTheFifthDate();
    EXPECT_EQ(stored(KRVDocumentDatedValueKey(4)).toMap().value(KRVDatedValueDateKey),
              QVariant(today));
}

// Regression: a letter inside a group kept measuring the old value after OK.
TEST_F(ValueSheet, PlaceholderLettersShowTheNewValueAfterOkAlsoInAGroup)
{
    auto member = std::make_shared<KRVLetter>();
    {
        const pf::UndoRegistrationPause pause(&undo());
        member->setLine(QStringLiteral("$$P_Name"));
    }
    auto group = std::make_shared<KRVGroup>();
    group->addChild(member);
    group->setLayerItem(nameLetter->layerItem());
    group->setSectionItem(section);
    group->makeRealBounds();
    section->addShapes({group});
    const double before = nameLetter->realBounds().size.width;
    // Both letters show the same text, so one starting width serves for both checks below.
    ASSERT_EQ(member->realBounds().size.width, before);

    editor.fieldForKey(KRVContractNameKey)->setText(QStringLiteral("Bridge 7"));
    emit editor.fieldForKey(KRVContractNameKey)->textEdited(QStringLiteral("Bridge 7"));
    // Typing changes only the editor's item, so the letters must keep their width until OK.
    EXPECT_EQ(nameLetter->realBounds().size.width, before) << "nothing before OK";
    editor.buttonAction(true);
    EXPECT_EQ(stored(KRVContractNameKey), QVariant(QStringLiteral("Bridge 7")));
    for (const auto* letter : {nameLetter.get(), member.get()}) {
        SCOPED_TRACE(letter == member.get() ? "in the group" : "on the sheet");
        EXPECT_EQ(letter->reference(), QStringLiteral("Bridge 7"));
        // The shown name grows from one character to eight, so a letter that was measured again
        // must be wider.
        EXPECT_GT(letter->realBounds().size.width, before);
    }
    // The member is the group's only child, so their bounds must agree; a group left with its old
    // bounds would fail here.
    EXPECT_EQ(group->realBounds(), member->realBounds());
}

// Regression: typed into the number fields, "KC-012" was stored and shown as -12 and "1:10,
// joint 1:2" as "110,12": the fields dropped the keys they took for no part of a number.
TEST_F(ValueSheet, TheDrawingNumberAndScaleKeepWhatIsTyped)
{
    struct Row {
        const char* name;
        QString key;
        QString typed;
        QVariant stored;
    };
    // The rows together give the rule: text becomes an integer only if that integer prints back as
    // the same text. "-12" does; "012" would come back as "12", and twenty nines exceed the 64-bit
    // range of about 9.2e18, so both stay text.
    const Row rows[] = {
        {"a drawing number of letters and digits", KRVDraughtingNumberKey, QStringLiteral("KC-012"),
         QStringLiteral("KC-012")},
        {"a scale of two ratios", KRVDrawingScaleKey, QStringLiteral("1:10, joint 1:2"),
         QStringLiteral("1:10, joint 1:2")},
        {"a whole number stays a number", KRVDraughtingNumberKey, QStringLiteral("-12"),
         qint64(-12)},
        {"leading zeros stay", KRVDraughtingNumberKey, QStringLiteral("012"),
         QStringLiteral("012")},
        {"a number past the integers stays text", KRVDrawingScaleKey,
         QStringLiteral("99999999999999999999"), QStringLiteral("99999999999999999999")},
    };
    QDialog& window = editor.window();
    window.activateWindow();
    // The keys are typed into a focused field, which takes an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto letter = std::make_shared<KRVLetter>();
    letter->setLayerItem(nameLetter->layerItem());
    letter->setSectionItem(section);
    {
        const pf::UndoRegistrationPause pause(&undo());
        letter->setLine(QStringLiteral("$$D_Num"));
    }
    section->addShapes({letter});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open();
        QLineEdit& field = *editor.fieldForKey(row.key);
        field.setFocus();
        // The field opens with what an earlier row stored, "KC-012" when "-12" is to be typed.
        // Selecting it lets the new keys replace it.
        field.selectAll();
        QTest::keyClicks(&field, row.typed);
        EXPECT_EQ(field.text(), row.typed);
        editor.buttonAction(true);
        // The previous row ended with Cancel and left -1, so a 1 here comes from this OK.
        ASSERT_EQ(endCode, 1);
        EXPECT_EQ(stored(row.key), row.stored);
        // The letter's placeholder shows the drawing number, so the scale rows say nothing about
        // it.
        if (row.key == KRVDraughtingNumberKey)
            EXPECT_EQ(letter->reference(), row.typed);
        open();
        EXPECT_EQ(editor.fieldForKey(row.key)->text(), row.typed) << "shown again";
        editor.buttonAction(false);
    }
}

// The number of drawings refusing its text keeps the sheet open and writes nothing.
TEST_F(ValueSheet, ARefusedFieldKeepsTheSheetOpen)
{
    QDialog& window = editor.window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit& number = *editor.fieldForKey(KRVDraughtingNumberTotalKey);
    number.setFocus();
    ASSERT_TRUE(number.hasFocus());
    // A lone minus sign can begin a number but is none, so the field has no count to give.
    number.setText(QStringLiteral("-"));
    editor.buttonAction(true);
    EXPECT_TRUE(editor.isSheetRunning());
    // Still 0: the end callback has not run, so the refused OK did not end the sheet.
    EXPECT_EQ(endCode, 0);
    EXPECT_EQ(document->changeCount(), 0);

    // Digits typed in its place are taken as the count.
    number.clear();
    QTest::keyClicks(&number, QStringLiteral("12"));
    editor.buttonAction(true);
    EXPECT_EQ(endCode, 1);
    EXPECT_EQ(stored(KRVDraughtingNumberTotalKey), QVariant(qint64(12)));
}

} // namespace
