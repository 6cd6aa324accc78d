#include "../create/PaletteTestSupport.h"
#include "TransformTestSupport.h"

#include "commands/modify/KRVSplitShapesCommand.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "ui/palettes/KRVSplitShapesPaletteController.h"

using commandtest::BeepCounter;
using palettetest::PaletteAnswers;
using transformtest::expectRect;
using transformtest::outlineOf;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

template <class T> std::vector<std::shared_ptr<T>> piecesOn(const TransformDocument& doc)
{
    std::vector<std::shared_ptr<T>> pieces;
    for (const auto& shape : doc.onSheet()) {
        pieces.push_back(std::dynamic_pointer_cast<T>(shape));
        EXPECT_TRUE(pieces.back());
    }
    return pieces;
}

void split(TransformDocument& doc, long columns, long rows, long pieces)
{
    KRVSplitShapesCommand command;
    command.setWidthNumber(columns);
    command.setHeightNumber(rows);
    command.setLengthNumber(pieces);
    command.splitSelectedShapes(&doc.pickView);
    doc.endEvent();
}

std::shared_ptr<KRVArc> arcOf(TransformDocument& doc, KRVPoint start, KRVPoint end, bool clockwise)
{
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint({0, 0, 0});
    arc->setClockwise(clockwise);
    arc->setStartOPoint(start);
    arc->setEndOPoint(end);
    return doc.add(arc);
}

std::shared_ptr<KRVCircle> ellipseOf(TransformDocument& doc, double width, double height)
{
    auto shape = std::make_shared<KRVCircle>();
    shape->setRectangle({{-width / 2, -height / 2, 0}, {width, height}});
    return doc.add(shape);
}

} // namespace

TEST(SplitShapes, ARectangleBecomesAGridRowByRow)
{
    const struct {
        const char* name;
        double angle;
        std::vector<KRVPoint> centres;
    } rows[] = {
        {"unturned", 0, {{5, 5, 0}, {15, 5, 0}, {25, 5, 0}, {5, 15, 0}, {15, 15, 0}, {25, 15, 0}}},
        {"turned by 90°: along the turned width and height",
         90,
         {{20, 0, 0}, {20, 10, 0}, {20, 20, 0}, {10, 0, 0}, {10, 10, 0}, {10, 20, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        const auto rectangle = doc.rectangle({{0, 0, 0}, {30, 20}});
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            rectangle->setRotationAngle(row.angle);
        }
        doc.select({rectangle});
        split(doc, 3, 2, 0);
        const auto pieces = piecesOn<KRVRectangle>(doc);
        ASSERT_EQ(pieces.size(), row.centres.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            const KRVRect r = pieces[i]->rectangle();
            expectPoint(KRVPoint{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2, 0},
                        row.centres[i]);
            EXPECT_NEAR(r.size.width, 10, 1e-9);
            EXPECT_NEAR(r.size.height, 10, 1e-9);
            EXPECT_EQ(pieces[i]->rotationAngle(), row.angle);
        }
        doc.undo().undo();
        EXPECT_EQ(doc.onSheet(), ShapeList{rectangle}) << "one step";
    }
}

TEST(SplitShapes, ZeroCountsGiveOneSameRectangle)
{
    TransformDocument doc;
    const auto rectangle = doc.rectangle({{0, 0, 0}, {30, 20}});
    doc.select({rectangle});
    split(doc, 0, 0, 0);
    const auto pieces = piecesOn<KRVRectangle>(doc);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NE(pieces[0], rectangle);
    expectRect(pieces[0]->rectangle(), {{0, 0, 0}, {30, 20}});
}

TEST(SplitShapes, ALineBecomesEqualLines)
{
    TransformDocument doc;
    doc.select({doc.polygon({{0, 0, 0}, {10, 0, 0}}, false)});
    split(doc, 0, 0, 4);
    const auto pieces = piecesOn<KRVPolygon>(doc);
    ASSERT_EQ(pieces.size(), 4u);
    const double ends[] = {0, 2.5, 5, 7.5, 10};
    for (std::size_t i = 0; i < pieces.size(); ++i)
        expectPoints(outlineOf(*pieces[i]), {{ends[i], 0, 0}, {ends[i + 1], 0, 0}});
}

TEST(SplitShapes, ArcsAndCirclesBecomeEqualArcs)
{
    {
        SCOPED_TRACE("an anticlockwise quarter in three");
        TransformDocument doc;
        doc.select({arcOf(doc, {10, 0, 0}, {0, 10, 0}, false)});
        split(doc, 0, 0, 3);
        const auto pieces = piecesOn<KRVArc>(doc);
        ASSERT_EQ(pieces.size(), 3u);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(pieces[i]->startAngle(), 30.0 * double(i), 1e-9);
            EXPECT_NEAR(pieces[i]->endAngle(), 30.0 * double(i + 1), 1e-9);
            EXPECT_NEAR(pieces[i]->radius(), 10, 1e-9);
        }
    }
    {
        SCOPED_TRACE("a circle in four: clockwise quarters from the top");
        TransformDocument doc;
        doc.select({ellipseOf(doc, 20, 20)});
        split(doc, 0, 0, 4);
        const auto pieces = piecesOn<KRVArc>(doc);
        ASSERT_EQ(pieces.size(), 4u);
        const double starts[] = {90, 0, 270, 180};
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(pieces[i]->clockwise());
            EXPECT_NEAR(pieces[i]->startAngle(), starts[i], 1e-9);
            EXPECT_NEAR(pieces[i]->endAngle(), starts[(i + 1) % 4], 1e-9);
            EXPECT_NEAR(pieces[i]->radius(), 10, 1e-9);
        }
    }
}

TEST(SplitShapes, EllipsesAndLongerPolylinesStay)
{
    TransformDocument doc;
    const auto ellipse = ellipseOf(doc, 20, 10);
    const auto polyline = doc.polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    doc.select({ellipse, polyline});
    split(doc, 0, 0, 4);
    EXPECT_EQ(doc.onSheet(), (ShapeList{ellipse, polyline}));
}

TEST(SplitShapes, BadCountsChangeNothing)
{
    const struct {
        const char* name;
        long columns, rows, pieces;
        int beeps;
    } rows[] = {
        {"-1 columns", -1, 2, 2, 0},
        {"-1 pieces, which the rectangle does not use", 2, 2, -1, 0},
        {"more than a field takes", 1001, 1, 1, 1},
        {"a grid of more pieces than a shape may give", 1000, 1000, 1, 1},
        {"a million times a million", 1000000, 1000000, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        const auto rectangle = doc.rectangle({{0, 0, 0}, {30, 20}});
        const auto line = doc.polygon({{0, 0, 0}, {10, 0, 0}}, false);
        doc.select({rectangle, line});
        BeepCounter beeps;
        split(doc, row.columns, row.rows, row.pieces);
        EXPECT_EQ(beeps.beeps, row.beeps);
        EXPECT_EQ(doc.onSheet(), (ShapeList{rectangle, line}));
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

TEST(SplitShapes, ThePaletteGivesTheCountsAndRefusesWhatItCannotTake)
{
    TransformDocument doc;
    const auto rectangle = doc.rectangle({{0, 0, 0}, {30, 20}});
    doc.select({rectangle});
    PaletteAnswers answers;
    answers.answers.push_back([](KRVNumericPaletteController& shown) {
        auto& palette = static_cast<KRVSplitShapesPaletteController&>(shown);
        for (const char* bad : {"1001", "-1", "1.5", "abc"}) {
            SCOPED_TRACE(bad);
            palette.widthNumberField().setText(QString::fromLatin1(bad));
            palette.okButton().click();
            EXPECT_TRUE(palette.isRunning()) << "held back";
        }
        palette.widthNumberField().setText(QStringLiteral("2"));
        palette.heightNumberField().setText(QStringLiteral("2"));
        palette.lengthNumberField().setText(QStringLiteral("1"));
        palette.okButton().click();
    });
    answers.answers.push_back(
        [](KRVNumericPaletteController& shown) { shown.cancelButton().click(); });
    KRVSplitShapesCommand command;
    command.actionCommandWithEvent(nullptr, &doc.pickView);
    doc.endEvent();
    EXPECT_EQ(doc.onSheet().size(), 4u);
    const ShapeList pieces = doc.onSheet();
    doc.select(pieces);
    command.actionCommandWithEvent(nullptr, &doc.pickView);
    EXPECT_EQ(doc.onSheet(), pieces) << "Cancel";
    EXPECT_EQ(answers.runs, 2);
}
