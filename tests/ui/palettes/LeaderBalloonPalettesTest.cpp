#include "EditPaletteFixture.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "platform/UserDefaults.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "support/PointExpectations.h"
#include "support/UserDefaultsGuard.h"
#include "ui/controls/KRVFontButton.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/controls/KRVPanel.h"
#include "ui/controls/KRVSubTextField.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVBalloonEditPaletteController.h"
#include "ui/palettes/KRVLeaderNoteEditPaletteController.h"

#include <QComboBox>
#include <QFontDialog>

namespace {

using Button = KRVEditPaletteController::Button;

// A leader along the points with a new style of its kind and the text.
template <class Shape, class Style>
std::shared_ptr<Shape> leader(const std::vector<KRVPoint>& points, const QString& text)
{
    auto shape = std::make_shared<Shape>();
    auto style = std::make_shared<Style>();
    style->setDimension(shape);
    shape->setDimensionStyle(style);
    shape->vertexes()->vertexes() = points;
    shape->setNumberString(text);
    shape->setIsNumberString(true);
    return shape;
}

std::shared_ptr<KRVLeaderNote> note(const QString& text, double y = 0)
{
    return leader<KRVLeaderNote, KRVLeaderNoteStyle>({{0, y, 0}, {20, y + 10, 0}, {40, y + 10, 0}},
                                                     text);
}

std::shared_ptr<KRVBalloon> balloon(const QString& text, double radius, double y = 0)
{
    auto shape = leader<KRVBalloon, KRVBalloonStyle>({{0, y, 0}, {30, y + 20, 0}}, text);
    shape->setRadius(radius);
    return shape;
}

KRVLeaderShapeEditPaletteController& leaderPalette(KRVEditPaletteController& palette)
{
    return dynamic_cast<KRVLeaderShapeEditPaletteController&>(palette);
}

} // namespace

struct LeaderBalloonPalettesTest : EditPaletteFixture {
    tralm::test::UserDefaultsGuard preferences;

    LeaderBalloonPalettesTest()
    {
        pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral(","),
                                                           QStringLiteral("subTextSeparator"));
    }

    KRVValuesInAdvanceManager& presets()
    {
        return *document->generalManager()->valuesInAdvanceManager();
    }
    QVariantList leaderNoteTexts()
    {
        return presets().storageDic().value(QStringLiteral("leaderNoteStr_user"));
    }
};

TEST_F(LeaderBalloonPalettesTest, SubTextFillsThePlaceholdersOnlyWhenTheCountsMatch)
{
    QStringList twentyOne;
    for (int i = 0; i < 21; ++i)
        twentyOne.append(QString::number(i));
    const QString twentyOnePlaceholders = QStringLiteral("%@ ").repeated(21);
    const struct {
        const char* name;
        QString text;
        QString values;
        QString result;
    } rows[] = {
        {"two values for two placeholders", "%@x%@", "20,30", "20x30"},
        {"one value for two placeholders", "%@x%@", "20", "%@x%@"},
        {"more than twenty values: the text stays", twentyOnePlaceholders, twentyOne.join(u','),
         twentyOnePlaceholders},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto shape = note(QStringLiteral("old"));
        place({shape});
        edit([&row](KRVEditPaletteController& palette) {
            KRVLeaderShapeEditPaletteController& leader = leaderPalette(palette);
            EXPECT_TRUE(type(palette, QStringLiteral("numberString"), row.text));
            leader.subTextField().setText(row.values);
            EXPECT_TRUE(leader.subTextField().textShouldEndEditing());
            EXPECT_EQ(leader.textCombo().text(), row.result) << "the field shows the text";
            palette.buttonAction(Button::OK);
        });
        EXPECT_EQ(shape->numberString(), row.result);
    }
}

TEST_F(LeaderBalloonPalettesTest, RecordListsTheTextOnceAndAppliesLikeOk)
{
    const auto shape = note(QStringLiteral("old"));
    place({shape});
    for (int use = 0; use < 2; ++use) {
        edit([](KRVEditPaletteController& palette) {
            EXPECT_EQ(leaderPalette(palette).textCombo().valuesType(), 1);
            EXPECT_TRUE(type(palette, QStringLiteral("numberString"), QStringLiteral("AB")));
            leaderPalette(palette).recordAction();
            EXPECT_FALSE(palette.isRunning());
        });
        EXPECT_EQ(shape->numberString(), QStringLiteral("AB"));
    }
    EXPECT_EQ(leaderNoteTexts(), QVariantList{QStringLiteral("AB")});
}

TEST_F(LeaderBalloonPalettesTest, AddedTextStaysListedAfterCancel)
{
    const auto shape = note(QStringLiteral("old"));
    place({shape});
    edit([](KRVEditPaletteController& palette) {
        EXPECT_TRUE(type(palette, QStringLiteral("numberString"), QStringLiteral("CD")));
        leaderPalette(palette).addValuesInAdvance();
        EXPECT_TRUE(palette.isRunning()) << "the palette stays open";
        palette.buttonAction(Button::Cancel);
    });
    EXPECT_EQ(shape->numberString(), QStringLiteral("old"));
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(leaderNoteTexts(), QVariantList{QStringLiteral("CD")});

    // Stored with the document.
    QString error;
    const QByteArray data = document->dataOfType(KRVDocument::plistBinaryTypeName(), error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    const auto read = std::make_shared<KRVDocument>();
    ASSERT_TRUE(read->unArchiveFromData(data, error)) << error.toStdString();
    EXPECT_EQ(read->generalManager()->valuesInAdvanceManager()->storageDic().value(
                  QStringLiteral("leaderNoteStr_user")),
              QVariantList{QStringLiteral("CD")});
}

TEST_F(LeaderBalloonPalettesTest, PluralLeaderNotesTakeTheTickedArrowAndLineWidth)
{
    const auto first = note(QStringLiteral("A"));
    const auto second = note(QStringLiteral("B"), 50);
    first->dimensionStyle()->setValueForKey(2.0f, QStringLiteral("arrow1Scale"));
    place({first, second});
    const auto firstStyle = first->dimensionStyle();
    const auto dashBefore = second->dashItem();
    std::shared_ptr<KRVLineWidthItem> chosen;
    edit([&chosen](KRVEditPaletteController& palette) {
        tick(palette, QStringLiteral("arrow1Scale"));
        EXPECT_TRUE(type(palette, QStringLiteral("arrow1Scale"), QStringLiteral("0.5")));
        auto* widths = palette.window().findChild<QComboBox*>(QStringLiteral("lineWidthItem"));
        ASSERT_TRUE(widths);
        ASSERT_GT(widths->count(), 1) << "the document's line widths are offered";
        tick(palette, QStringLiteral("lineWidthItem"));
        const int last = widths->count() - 1;
        chosen = pf::objectFromVariant<KRVLineWidthItem>(
            widths->itemData(last, KRVItemPopUpButton::itemRole));
        emit widths->activated(last);
        palette.buttonAction(Button::OK);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(first->dimensionStyle(), firstStyle);
    EXPECT_NE(first->dimensionStyle(), second->dimensionStyle());
    for (const auto& shape : {first, second}) {
        EXPECT_FLOAT_EQ(shape->dimensionStyle()->arrow1Scale(), 0.5f);
        EXPECT_EQ(shape->lineWidthItem(), chosen);
    }
    EXPECT_EQ(second->dashItem(), dashBefore) << "unticked";
    EXPECT_EQ(first->numberString(), QStringLiteral("A"));
    EXPECT_EQ(second->numberString(), QStringLiteral("B"));
}

TEST_F(LeaderBalloonPalettesTest, PluralBalloonRadiusLeavesTextsAndStyles)
{
    const std::vector<std::shared_ptr<KRVBalloon>> balloons = {balloon(QStringLiteral("1"), 5),
                                                               balloon(QStringLiteral("2"), 6, 40),
                                                               balloon(QStringLiteral("3"), 8, 80)};
    balloons[2]->dimensionStyle()->setValueForKey(3.0f, QStringLiteral("arrow1Scale"));
    place({balloons.begin(), balloons.end()});
    edit([](KRVEditPaletteController& palette) {
        tick(palette, QStringLiteral("radius"));
        EXPECT_TRUE(type(palette, QStringLiteral("radius"), QStringLiteral("7")));
        palette.buttonAction(Button::OK);
    });
    const char* texts[] = {"1", "2", "3"};
    for (std::size_t i = 0; i < balloons.size(); ++i) {
        EXPECT_DOUBLE_EQ(balloons[i]->radius(), 7);
        EXPECT_EQ(balloons[i]->numberString(), QLatin1String(texts[i]));
    }
    EXPECT_FLOAT_EQ(balloons[2]->dimensionStyle()->arrow1Scale(), 3);
}

// Unticking "follows the line" leaves the text of a note and of a balloon where it is drawn: a
// balloon's text had nowhere to show before, its origin never set.
TEST_F(LeaderBalloonPalettesTest, FollowingLineOffKeepsTheTextOfNotesAndBalloonsWhereItIsDrawn)
{
    const auto leaderNote = note(QStringLiteral("A"));
    const auto circled = balloon(QStringLiteral("1"), 5);
    for (const std::shared_ptr<KRVDimension>& shape :
         std::initializer_list<std::shared_ptr<KRVDimension>>{leaderNote, circled}) {
        SCOPED_TRACE(shape->classNameForCoder().toStdString());
        shape->setIsFollowingLine(true);
        place({shape});
        const KRVRect drawn = shape->currentStringBounds();
        ASSERT_GT(drawn.size.width, 0);
        edit([](KRVEditPaletteController& palette) {
            palette.checkBoxForKey(QStringLiteral("isFollowingLine"))->setChecked(false);
            palette.buttonAction(Button::OK);
        });
        EXPECT_FALSE(shape->isFollowingLine());
        ASSERT_TRUE(shape->hasStringPlace());
        const KRVRect free = shape->currentStringBounds();
        EXPECT_NEAR(free.origin.x, drawn.origin.x, 1e-6);
        EXPECT_NEAR(free.origin.y, drawn.origin.y, 1e-6);
        EXPECT_NEAR(free.size.width, drawn.size.width, 1e-6);
        EXPECT_NEAR(free.size.height, drawn.size.height, 1e-6);
    }
}

TEST_F(LeaderBalloonPalettesTest, BalloonFontPanelClosesWithThePalette)
{
    const auto shape = balloon(QStringLiteral("1"), 5);
    place({shape});
    for (const Button button : {Button::OK, Button::Cancel}) {
        edit([button](KRVEditPaletteController& palette) {
            dynamic_cast<KRVBalloonEditPaletteController&>(palette).fontButton().activate();
            EXPECT_TRUE(KRVFontButton::sharedFontPanel().isVisible());
            palette.buttonAction(button);
        });
        EXPECT_FALSE(KRVFontButton::sharedFontPanel().isVisible());
    }
}

TEST_F(LeaderBalloonPalettesTest, BalloonWithoutSelectionWritesTheBalloonsBeingCreated)
{
    const auto created = balloon(QStringLiteral("1"), 5);
    place({created});
    view->selectManager()->clearSelectedShapes();
    view->setCreatingShapes(std::vector<std::shared_ptr<KRVShape>>{created});
    script = [](KRVEditPaletteController& palette) {
        EXPECT_TRUE(type(palette, QStringLiteral("radius"), QStringLiteral("9")));
        palette.buttonAction(Button::OK);
    };
    KRVEditPaletteController& palette =
        KRVBalloonEditPaletteController::sharedBalloonEditPaletteController();
    palette.setIsPlural(false);
    palette.setEditShape(created);
    EXPECT_EQ(palette.runModal(), KRVEditPaletteController::okCode);
    palette.setEditShape(nullptr);
    view->setCreatingShapes(std::nullopt);
    EXPECT_DOUBLE_EQ(created->radius(), 9);
}
