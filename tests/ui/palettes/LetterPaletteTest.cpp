#include "EditPaletteFixture.h"

#include "annotations/KRVLetter.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "support/UserDefaultsGuard.h"
#include "ui/controls/KRVSubTextField.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVLetterEditPaletteController.h"

#include <QPushButton>

namespace {

using Button = KRVEditPaletteController::Button;

KRVLetterEditPaletteController& letterPalette()
{
    return KRVLetterEditPaletteController::sharedLetterEditPaletteController();
}

// The letter palette's model letter starts each test as a new one would.
struct LetterPaletteTest : EditPaletteFixture {
    tralm::test::UserDefaultsGuard defaults;

    LetterPaletteTest()
    {
        pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral(","),
                                                           QStringLiteral("subTextSeparator"));
        const std::shared_ptr<KRVLetter>& model = letterPalette().modleShape();
        model->applyProperties(KRVLetter::keysForEditProperties(), KRVLetter());
    }

    std::shared_ptr<KRVLetter> letterOnSheet(const QString& line = QString())
    {
        auto letter = std::make_shared<KRVLetter>();
        letter->setSectionItem(section);
        letter->setLayerItem(section->generalManager()->layerManager()->currentLayerItem());
        letter->setLine(line);
        letter->makeRealBounds();
        return letter;
    }

    // Runs the palette for a new letter with the script as the user.
    long create(const std::shared_ptr<KRVLetter>& letter, const Script& user)
    {
        script = user;
        const long code = letterPalette().showWindowInCreating(letter);
        script = nullptr;
        return code;
    }

    static void typeText(KRVTextField& field, const QString& text)
    {
        field.setText(text);
        EXPECT_TRUE(field.textShouldEndEditing());
    }
};

TEST_F(LetterPaletteTest, SubTextFillsThePlaceholdersOnlyWhenTheCountsMatch)
{
    QString many;
    QStringList values;
    for (int i = 0; i < 21; ++i) {
        many += QStringLiteral("%@;");
        values.push_back(QString::number(i));
    }
    const struct {
        const char* name;
        QString text;
        QString subText;
        QString line;
    } rows[] = {
        {"one placeholder", "No.%@", "12", "No.12"},
        {"two placeholders in order", "%@-%@", "A,B", "A-B"},
        {"more values than placeholders leave the line", "%@-%@", "A,B,C", "%@-%@"},
        {"fewer values than placeholders leave the line", "%@-%@", "A", "%@-%@"},
        {"a percent sign that opens no placeholder is kept", "50% of %@", "x", "50% of x"},
        {"no placeholder: the line as typed", "plain", "A", "plain"},
        // More values than a fill takes once cleared the line.
        {"21 values leave the line as typed", many, values.join(u','), many},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto letter = letterOnSheet();
        const long code = create(letter, [&](KRVEditPaletteController&) {
            typeText(letterPalette().letterField(), row.text);
            typeText(letterPalette().subTextField(), row.subText);
            EXPECT_EQ(letterPalette().letterField().text(), row.line);
            letterPalette().buttonAction(Button::OK);
        });
        EXPECT_EQ(code, KRVEditPaletteController::okCode);
        EXPECT_EQ(letter->line(), row.line);
    }
}

TEST_F(LetterPaletteTest, CreationAnswersCancelForCancelAndForAnEmptyText)
{
    const struct {
        const char* name;
        QString text;
        Button button;
        long code;
    } rows[] = {
        {"OK with a text", "A1", Button::OK, KRVEditPaletteController::okCode},
        {"OK with an empty text", "", Button::OK, KRVEditPaletteController::cancelCode},
        {"Cancel with a text", "A1", Button::Cancel, KRVEditPaletteController::cancelCode},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        letterPalette().modleShape()->setLine(QString());
        const auto letter = letterOnSheet();
        const long code = create(letter, [&](KRVEditPaletteController& palette) {
            typeText(letterPalette().letterField(), row.text);
            palette.buttonAction(row.button);
        });
        EXPECT_EQ(code, row.code);
        EXPECT_FALSE(letterPalette().isRunning());
        EXPECT_FALSE(letterPalette().isCreating());
        if (row.button == Button::Cancel) {
            EXPECT_EQ(letter->line(), QString());
        }
    }
}

TEST_F(LetterPaletteTest, NewLetterTakesTheModelValuesAtItsOwnScaleAndTheNextRunShowsThem)
{
    section->setScaleFactor(2);
    const auto first = letterOnSheet();
    const long code = create(first, [](KRVEditPaletteController& palette) {
        typeText(letterPalette().letterField(), QStringLiteral("ROOM"));
        typeText(letterPalette().fontSizeValueField(), QStringLiteral("12"));
        typeText(letterPalette().stringAngleValueField(), QStringLiteral("30"));
        EXPECT_TRUE(EditPaletteFixture::type(palette, QStringLiteral("kerningPoint"),
                                             QStringLiteral("0.5")));
        EXPECT_TRUE(EditPaletteFixture::type(palette, QStringLiteral("stringSlant"),
                                             QStringLiteral("0.2")));
        EXPECT_TRUE(
            EditPaletteFixture::type(palette, QStringLiteral("expansion"), QStringLiteral("0.1")));
        // The sample shows the spacing being typed.
        EXPECT_FLOAT_EQ(letterPalette().textAttributedView().kerningPoint(), 0.5f);
        EXPECT_FLOAT_EQ(letterPalette().textAttributedView().expansion(), 0.1f);
        EXPECT_FLOAT_EQ(letterPalette().textAttributedView().stringSlant(), 0.2f);
        palette.setEditValue(7, QStringLiteral("stringPlacement"));
        palette.setEditValue(qulonglong(KRVShapeWithString::verticalDirect),
                             QStringLiteral("stringDirect"));
        palette.buttonAction(Button::OK);
    });
    ASSERT_EQ(code, KRVEditPaletteController::okCode);

    // The model has no section: it keeps paper values, which the new letter scales.
    const std::shared_ptr<KRVLetter>& model = letterPalette().modleShape();
    EXPECT_DOUBLE_EQ(model->fontSize(), 12);
    EXPECT_DOUBLE_EQ(first->fontSize(), 24);
    EXPECT_DOUBLE_EQ(first->fontPoint(), 12);
    EXPECT_FLOAT_EQ(first->kerning(), 1.0f);
    EXPECT_EQ(first->line(), QStringLiteral("ROOM"));
    EXPECT_DOUBLE_EQ(first->stringAngle(), 30);
    EXPECT_DOUBLE_EQ(first->stringSlant(), 0.2);
    EXPECT_FLOAT_EQ(first->expansion(), 0.1f);
    EXPECT_EQ(first->stringPlacement(), 7u);
    EXPECT_EQ(first->stringDirect(), KRVShapeWithString::verticalDirect);
    EXPECT_EQ(first->fontName(), model->fontName());

    // The next creation offers the same values and gives them to the next letter.
    const auto second = letterOnSheet();
    create(second, [](KRVEditPaletteController& palette) {
        EXPECT_EQ(letterPalette().letterField().text(), QStringLiteral("ROOM"));
        EXPECT_EQ(letterPalette().fontSizeValueField().text(), QStringLiteral("12"));
        EXPECT_EQ(letterPalette().stringAngleValueField().text(), QStringLiteral("30"));
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(second->line(), QStringLiteral("ROOM"));
    EXPECT_DOUBLE_EQ(second->fontSize(), 24);
    EXPECT_EQ(second->stringPlacement(), 7u);
}

TEST_F(LetterPaletteTest, FixedListsOfSizesAndAnglesComeFromTheBundle)
{
    EXPECT_FALSE(letterPalette().fontSizeValueField().stringList().isEmpty());
    EXPECT_FALSE(letterPalette().stringAngleValueField().stringList().isEmpty());
    EXPECT_TRUE(
        letterPalette().stringAngleValueField().stringList().contains(QStringLiteral("90")));
    EXPECT_EQ(letterPalette().letterField().valuesType(), 0);
}

TEST_F(LetterPaletteTest, TheLetterFieldTakesTheFocusWhenThePaletteBecomesActive)
{
    create(letterOnSheet(), [](KRVEditPaletteController& palette) {
        EXPECT_EQ(palette.window().focusWidget(), &letterPalette().letterField())
            << "a run starts in the letter field";
        letterPalette().fontSizeValueField().setFocus();
        palette.windowDidBecomeKey();
        EXPECT_EQ(palette.window().focusWidget(), &letterPalette().letterField());
        palette.buttonAction(Button::Cancel);
    });
}

TEST_F(LetterPaletteTest, RecordAddsTheTextOnceThenActsAsOK)
{
    const auto letter = letterOnSheet(QStringLiteral("old"));
    place({letter});
    const auto presets = document->generalManager()->valuesInAdvanceManager();
    ASSERT_TRUE(presets);
    const auto record = [](KRVEditPaletteController& palette) {
        typeText(letterPalette().letterField(), QStringLiteral("KITCHEN"));
        letterPalette().recordButton().click();
        EXPECT_FALSE(palette.isRunning());
    };
    edit(record);
    EXPECT_EQ(letter->line(), QStringLiteral("KITCHEN"));
    undo().undo();
    EXPECT_EQ(letter->line(), QStringLiteral("old")) << "the OK is one undo step";
    undo().redo();
    edit(record);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(letter->line(), QStringLiteral("KITCHEN"));
    EXPECT_EQ(presets->arrayForValuesType(0).count(QStringLiteral("KITCHEN")), 1);
}

TEST_F(LetterPaletteTest, PluralWritesOnlyTheTickedKeyToEveryLetter)
{
    const auto first = letterOnSheet(QStringLiteral("A"));
    const auto second = letterOnSheet(QStringLiteral("B"));
    second->setStringAngle(45);
    place({first, second});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_TRUE(palette.plural());
        EditPaletteFixture::tick(palette, QStringLiteral("fontPoint"));
        typeText(letterPalette().fontSizeValueField(), QStringLiteral("20"));
        typeText(letterPalette().letterField(), QStringLiteral("not written"));
        palette.buttonAction(Button::OK);
    });
    EXPECT_DOUBLE_EQ(first->fontPoint(), 20);
    EXPECT_DOUBLE_EQ(second->fontPoint(), 20);
    EXPECT_EQ(first->line(), QStringLiteral("A"));
    EXPECT_EQ(second->line(), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(second->stringAngle(), 45);
    undo().undo();
    EXPECT_DOUBLE_EQ(first->fontPoint(), 8);
    EXPECT_DOUBLE_EQ(second->fontPoint(), 8);
}

} // namespace
