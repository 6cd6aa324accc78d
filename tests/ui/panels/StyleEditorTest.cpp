/*
 * Drives the style sheet as a user would and checks what reaches the document's styles. The
 * fixture links a style manager to a fresh document, fills it with three styles and opens the
 * sheet through its command; tests then edit through the list controller and the value controls,
 * and most finish with OK or Cancel. Edits land in the manager's own entries at once, so Cancel
 * has to restore while OK settles the current index and posts a change. The editor is one shared
 * object, so the fixture closes the sheet and detaches its content after each test.
 */
#include "../controls/ResourceListSupport.h"

#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "commands/sheets/KRVShowStyleEditPaletteCommand.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVStyleManager.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/controls/KRVTextField.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVStyleEditNibController.h"
#include "view/KRVDrawWindowController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using resourcelists::ResourceDocument;

namespace {

// A document with the styles a, b and c, b current, and the style sheet opened on it by its
// command.
struct StyleEditorTest : ::testing::Test {
    ResourceDocument doc;
    std::shared_ptr<KRVStyleManager> styles = KRVStyleManager::make();
    // A reference to the shared controller, not one of the fixture's own: it outlives the test,
    // and what is left in it would carry over to the next.
    KRVStyleEditNibController& editor = sharedStyleEditNibController();
    KRVShowStyleEditPaletteCommand command;
    int posts = 0;
    // The callback writes to posts through this. The token is declared after the counter, so it is
    // destroyed before the counter goes. The count is not reset, so expecting 0 or 1 posts also
    // covers the steps of the constructor.
    pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        QStringLiteral("stylesDidChange"), {}, [this](const pf::Notification&) { ++posts; });

    StyleEditorTest()
    {
        // The link is made in both directions, manager to general and general to manager, before
        // the command looks for the document's styles.
        styles->setGeneral(doc.general);
        doc.general->setManager(styles);
        for (const char* name : {"a", "b", "c"})
            resourcelists::addStyleTemplate(*styles, QString::fromLatin1(name));
        // Must come before the command: the sheet opens with the current entry selected, and index
        // 1, style b, is what Cancel is expected to bring back.
        styles->setCurrentIndex(1);
        command.actionCommandWithEvent(nullptr,
                                       doc.document->drawWindowController()->currentView());
    }
    ~StyleEditorTest() override
    {
        // Runs also when the test has already closed the sheet by a button. Clearing the content
        // afterwards keeps the shared editor from holding on to a document that ends with this
        // fixture.
        editor.endSheet(-1);
        editor.setContentObject(nullptr);
    }
    QStringList names() const
    {
        // Names in list order, so comparing them checks both which styles exist and how they are
        // arranged.
        QStringList result;
        for (const auto& entry : styles->styles())
            result << entry->styleName();
        return result;
    }
};

TEST_F(StyleEditorTest, OpensOnTheCurrentStyleWithCopiesKeptAside)
{
    ASSERT_TRUE(editor.isSheetRunning());
    // The selected object is the manager's own entry, while editStyles holds other objects of the
    // same names. That split lets edits show in the document immediately and still be undone by
    // Cancel.
    EXPECT_EQ(editor.dimensionWithStyleController().selectedObject(), styles->styles()[1]);
    ASSERT_EQ(editor.editStyles().size(), 3U);
    EXPECT_NE(editor.editStyles()[0], styles->styles()[0]);
    EXPECT_EQ(editor.editStyles()[2]->styleName(), "c");
}

TEST_F(StyleEditorTest, CancelPutsTheOpeningEntriesBackAndPostsNothing)
{
    editor.dimensionWithStyleController().add();
    editor.dimensionWithStyleController().setSelectionIndex(0);
    editor.dimensionWithStyleController().remove();
    // One added and one removed leaves 3 again, so the count alone would hide the edits; the names
    // tell the lists apart.
    ASSERT_EQ(styles->stylesCount(), 3);
    ASSERT_NE(names(), QStringList({"a", "b", "c"}));

    editor.buttonAction(false);
    EXPECT_EQ(names(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(styles->currentIndex(), 1);
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(doc.document->isDocumentEdited()) << "the edits were counted when made";
}

TEST_F(StyleEditorTest, OkMakesTheSelectedEntryCurrent)
{
    KRVArrayController& list = editor.dimensionWithStyleController();
    // Opening selected b, so remove needs no selection first. The list is then a, c, and choosing
    // a gives index 0, which differs from the opening index 1.
    list.remove();                               // the current one, b
    list.setSelectedObject(styles->styles()[0]); // a
    editor.buttonAction(true);
    EXPECT_EQ(names(), QStringList({"a", "c"}));
    EXPECT_EQ(styles->currentIndex(), 0);
    EXPECT_EQ(posts, 1);
}

TEST_F(StyleEditorTest, OkWithoutASelectionAndTheIndexPastTheEndTakesTheLast)
{
    // The fixture opened the sheet on b. It is cancelled, which posts nothing, and opened again
    // with c current, so the single post expected below belongs to OK.
    editor.buttonAction(false);
    styles->setCurrentIndex(2);
    command.actionCommandWithEvent(nullptr, doc.document->drawWindowController()->currentView());
    KRVArrayController& list = editor.dimensionWithStyleController();
    list.remove(); // c, the current one
    // With c gone two entries remain and the old index 2 lies past the end. With no selection to
    // go by, OK has to fall back to the last entry, index 1.
    list.clearSelection();
    editor.buttonAction(true);
    EXPECT_EQ(names(), QStringList({"a", "b"}));
    EXPECT_EQ(styles->currentIndex(), 1);
    EXPECT_EQ(posts, 1);
}

// Gives the control of the key a value as the user does: typed and confirmed, ticked, or
// chosen by the entry whose data is the value.
void enterValue(KRVStyleEditNibController& editor, const char* key, const QVariant& value)
{
    // A failed ASSERT here returns from this helper, not from the calling test, which goes on to
    // its own checks.
    QWidget* control = editor.valueControl(QString::fromLatin1(key));
    ASSERT_TRUE(control) << key;
    ASSERT_TRUE(control->isEnabled()) << key;
    if (auto* field = qobject_cast<KRVTextField*>(control)) {
        // Setting the text does not by itself confirm it, so the end of editing is asked for
        // explicitly; a true answer means the value was accepted.
        field->setText(value.toString());
        EXPECT_TRUE(field->textShouldEndEditing()) << key;
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // A click toggles the box, so it is made only if the state differs; otherwise it would
        // turn the wanted value into its opposite.
        if (box->isChecked() != value.toBool())
            box->click();
    } else if (auto* popUp = qobject_cast<QComboBox*>(control)) {
        // findData gives -1 when no entry carries the value, which the check below catches before
        // the index is used.
        const int index = popUp->findData(value);
        ASSERT_GE(index, 0) << key;
        popUp->setCurrentIndex(index);
        // Qt emits activated for a choice by the user, not for setCurrentIndex, so the signal is
        // sent by hand.
        emit popUp->activated(index);
    } else {
        FAIL() << key << " has a control of no known kind";
    }
}

QString shownText(KRVStyleEditNibController& editor, const char* key)
{
    auto* field = qobject_cast<KRVTextField*>(editor.valueControl(QString::fromLatin1(key)));
    // The fallback text makes a wrong key or another kind of control fail the comparison instead
    // of dereferencing null.
    return field ? field->text() : QStringLiteral("(no field)");
}

TEST_F(StyleEditorTest, EveryValueOfTheSelectedEntryIsEditedInPlace)
{
    const auto entry = styles->styles()[1];
    const auto style = std::dynamic_pointer_cast<KRVDimensionStyle>(entry->dimensionStyle());
    ASSERT_TRUE(style);
    const double twentyDegrees = 20 * std::numbers::pi / 180;
    const struct {
        const char* key;
        QVariant typed;
        // A getter called after the typing, so it reads the value the edit has just stored. The
        // lambdas capture entry and style by reference, and both outlive the loop.
        std::function<QVariant()> stored;
        QVariant expected;
    } rows[] = {
        {"positiveNumberFormat", "#,##0.00", [&] { return style->positiveNumberFormat(); },
         "#,##0.00"},
        {"arrow1StyleCode", 5, [&] { return style->arrow1StyleCode(); }, 5},
        {"arrow2StyleCode", 9, [&] { return style->arrow2StyleCode(); }, 9},
        {"arrow1Position", 2, [&] { return style->arrow1Position(); }, 2},
        {"arrow2Position", 0, [&] { return style->arrow2Position(); }, 0},
        {"arrow1Scale", "0.5", [&] { return style->arrow1Scale(); }, 0.5},
        {"arrow2Scale", "0.75", [&] { return style->arrow2Scale(); }, 0.75},
        {"isSupportLine1", false, [&] { return style->isSupportLine1(); }, false},
        {"isSupportLine2", false, [&] { return style->isSupportLine2(); }, false},
        {"space1Value", "1.5", [&] { return style->space1(); }, 1.5},
        {"space2Value", "2.5", [&] { return style->space2(); }, 2.5},
        {"extra1Value", "3", [&] { return style->extra1(); }, 3.0},
        {"extra2Value", "-1", [&] { return style->extra2(); }, -1.0},
        {"corner1Value", "4", [&] { return style->corner1(); }, 4.0},
        {"corner2Value", "0.25", [&] { return style->corner2(); }, 0.25},
        {"fontName", "MS-Gothic", [&] { return entry->fontName(); }, "MS-Gothic"},
        {"fontPoint", "3.5", [&] { return entry->fontPoint(); }, 3.5},
        {"kerningPoint", "0.2", [&] { return entry->kerningPoint(); }, 0.2},
        {"expansion", "0.1", [&] { return entry->expansion(); }, 0.1},
        {"stringSlant", "20", [&] { return entry->stringSlant(); }, twentyDegrees},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        enterValue(editor, row.key, row.typed);
        const QVariant stored = row.stored();
        // The type of the expected value picks the comparison: 0.2 or the slant of about 0.349
        // radians is matched within 1e-6, while codes, flags and texts must agree exactly as
        // strings.
        if (row.expected.typeId() == QMetaType::Double)
            EXPECT_NEAR(stored.toDouble(), row.expected.toDouble(), 1e-6);
        else
            EXPECT_EQ(stored.toString(), row.expected.toString());
    }
    // Read after the whole table has been entered, so a later edit that overwrote an earlier field
    // would show here.
    EXPECT_EQ(shownText(editor, "stringSlant"), "20") << "the slant reads in degrees";
    EXPECT_EQ(shownText(editor, "space1Value"), "1.5") << "the other fields keep their values";
    EXPECT_TRUE(doc.document->isDocumentEdited());

    for (const char* key : {"fontName", "positiveNumberFormat"}) {
        SCOPED_TRACE(key);
        auto* field = qobject_cast<KRVTextField*>(editor.valueControl(QString::fromLatin1(key)));
        field->clear();
        EXPECT_FALSE(field->textShouldEndEditing()) << "an empty text names nothing";
    }
    EXPECT_EQ(entry->fontName(), "MS-Gothic");
    EXPECT_EQ(style->positiveNumberFormat(), "#,##0.00");

    editor.buttonAction(false);
    // The entry is looked up again through the manager, because what matters is what its list
    // holds after Cancel.
    EXPECT_NEAR(styles->styles()[1]->stringSlant(), 0, 1e-12) << "Cancel drops every edit";
}

TEST_F(StyleEditorTest, TheFieldsShowTheEntrySelectedAndOnlyTheValuesItsStyleHas)
{
    const auto first = styles->styles()[0];
    const auto style = std::dynamic_pointer_cast<KRVDimensionStyle>(first->dimensionStyle());
    // These setters bypass the editor while b is selected. The fields must pick the values up when
    // a is selected; the slant of π/6 then reads as 30.
    style->setSpace1(3);
    style->setArrow2StyleCode(7);
    first->setFontPoint(7);
    first->setStringSlant(std::numbers::pi / 6);
    KRVArrayController& list = editor.dimensionWithStyleController();
    list.setSelectedObject(first);
    EXPECT_EQ(shownText(editor, "space1Value"), "3");
    EXPECT_EQ(shownText(editor, "fontPoint"), "7");
    EXPECT_EQ(shownText(editor, "stringSlant"), "30");
    auto* arrow2 = qobject_cast<QComboBox*>(editor.valueControl(QStringLiteral("arrow2StyleCode")));
    ASSERT_TRUE(arrow2);
    EXPECT_EQ(arrow2->currentData().toInt(), 7);

    // A leader note's style has one arrow and no extension lines.
    auto note = std::make_shared<KRVLeaderNote>();
    auto noteStyle = std::make_shared<KRVLeaderNoteStyle>();
    noteStyle->setStyleName(QStringLiteral("note"));
    noteStyle->setDimension(note);
    note->setDimensionStyle(noteStyle);
    // No selection call follows, so the checks below also require that adding the note selects it.
    list.addObject(note);
    for (const char* key : {"arrow1Scale", "arrow1StyleCode", "fontPoint", "stringSlant"})
        EXPECT_TRUE(editor.valueControl(QString::fromLatin1(key))->isEnabled()) << key;
    for (const char* key : {"arrow2Scale", "space1Value", "isSupportLine1", "positiveNumberFormat"})
        EXPECT_FALSE(editor.valueControl(QString::fromLatin1(key))->isEnabled()) << key;
    enterValue(editor, "arrow1Scale", QStringLiteral("0.4"));
    EXPECT_FLOAT_EQ(noteStyle->arrow1Scale(), 0.4f);

    list.clearSelection();
    EXPECT_FALSE(editor.valueControl(QStringLiteral("fontPoint"))->isEnabled());
}

TEST_F(StyleEditorTest, TheSampleFollowsTheTextSettingsTyped)
{
    enterValue(editor, "kerningPoint", QStringLiteral("2.5"));
    enterValue(editor, "expansion", QStringLiteral("0.25"));
    enterValue(editor, "stringSlant", QStringLiteral("20"));
    KRVTextAttributedView& sample = editor.textAttributedView();
    // The attributes are reached through a pointer, so the test stops here if there are none.
    ASSERT_TRUE(sample.attributes());
    // The kerning is kept in millimetres and set in points.
    EXPECT_FLOAT_EQ(sample.attributes()->kern, float(2.5 * KRVPointsPerMillimetre));
    EXPECT_FLOAT_EQ(sample.attributes()->expansion, 0.25f);
    // The glyphs lean as the dimension's text does: by the slant in radians.
    EXPECT_FLOAT_EQ(sample.attributes()->obliqueness, float(20 * std::numbers::pi / 180));

    enterValue(editor, "fontName", QStringLiteral("MS-Mincho"));
    EXPECT_EQ(sample.fontName(), "MS-Mincho");
    editor.dimensionWithStyleController().setSelectedObject(styles->styles()[0]);
    EXPECT_FLOAT_EQ(sample.attributes()->obliqueness, 0) << "the sample follows the selection";
}

// The rectangle of the sample's dark pixels as the view paints itself.
QRect sampleInk(KRVTextAttributedView& sample)
{
    const QImage image = sample.grab().toImage();
    // The corner pixel stands for the background, so the text must not reach it. Against white,
    // 255, a pixel counts as ink below 175, which leaves out faint smoothed edges.
    const int background = qGray(image.pixel(0, 0));
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < background - 80)
                ink |= QRect(x, y, 1, 1);
    // Without ink the rectangle stays null with width 0, which the caller's minimum width rejects.
    return ink;
}

TEST_F(StyleEditorTest, ASlantOfTwentyDegreesLeansTheSampleWithoutStretchingIt)
{
    KRVTextAttributedView& sample = editor.textAttributedView();
    sample.resize(300, 60);
    enterValue(editor, "stringSlant", QStringLiteral("0"));
    const QRect upright = sampleInk(sample);
    ASSERT_GT(upright.width(), 10);
    enterValue(editor, "stringSlant", QStringLiteral("20"));
    const QRect slanted = sampleInk(sample);
    SCOPED_TRACE(QStringLiteral("upright %1x%2, slanted %3x%4")
                     .arg(upright.width())
                     .arg(upright.height())
                     .arg(slanted.width())
                     .arg(slanted.height())
                     .toStdString());
    EXPECT_NEAR(slanted.height(), upright.height(), 2);
    // Leaning shifts the top of the glyphs by at most their height times tan 20°.
    EXPECT_GE(slanted.width(), upright.width());
    // 0.35 radians is just over 20°, with a tangent of about 0.365. Ink 20 pixels high may thus
    // widen by about 7.3, plus 3 for rounding and smoothing.
    EXPECT_LE(slanted.width(), upright.width() + upright.height() * std::tan(0.35) + 3);
    EXPECT_GT(slanted.left(), 0);
    // QRect::right is the last column inside the rectangle. In a view 300 wide the ink may reach
    // column 298, leaving the outermost one free.
    EXPECT_LT(slanted.right(), sample.width() - 1) << "the sample stays within its view";
}

} // namespace
