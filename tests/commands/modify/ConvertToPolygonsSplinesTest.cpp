/*
 * Converts shapes to polygons or splines through the real commands and checks the outlines left on
 * the sheet, the selection and the undo stack. A test fills a TransformDocument, selects shapes
 * and hands a command to run(), which executes it and ends the event. Polygon conversion of a
 * curved shape opens a modal palette for the flatness, so a scripted answer has to be queued
 * before run() is called; the answer fires while the command is still executing. The helpers at
 * the top build shapes and read back results.
 */
#include "../create/PaletteTestSupport.h"
#include "TransformTestSupport.h"

#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "commands/modify/KRVConvertShapeToPolygonCommand.h"
#include "commands/modify/KRVConvertShapeToSplineCommand.h"
#include "curves/KRVCurves.h"
#include "curves/KRVPathConversion.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVSpline.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/palettes/KRVRequestFlatnessPaletteController.h"

#include <QPushButton>

#include <cmath>
#include <limits>

using palettetest::ModalAnswers;
using transformtest::expectRect;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

using FlatnessAnswers = ModalAnswers<KRVModalPaletteController>;

// The cast is unchecked. It holds as long as the palette shown during these tests is the flatness
// one, so don't use it where a command may open another palette.
KRVRequestFlatnessPaletteController& flatnessPalette(KRVModalPaletteController& palette)
{
    return static_cast<KRVRequestFlatnessPaletteController&>(palette);
}

// The text is captured by value because the returned function runs later, inside the command's
// modal palette, when the caller's argument is gone. The field is filled before the click, since
// OK reads what it holds at that moment.
std::function<void(KRVModalPaletteController&)> flatnessOK(QString flatness)
{
    return [flatness](KRVModalPaletteController& shown) {
        KRVRequestFlatnessPaletteController& palette = flatnessPalette(shown);
        palette.flatnessField().setText(flatness);
        palette.okButton().click();
    };
}

// The frame is an origin plus a size, not two corners: centre (0, 0) with radius 10 gives origin
// (-10, -10) and size 20 by 20.
std::shared_ptr<KRVCircle> circle(TransformDocument& doc, KRVPoint centre, double radius)
{
    auto shape = std::make_shared<KRVCircle>();
    shape->setRectangle({{centre.x - radius, centre.y - radius, 0}, {2 * radius, 2 * radius}});
    return doc.add(shape);
}

// A quarter of a circle of radius 10, from (10, 0) to (0, 10). The fill is what decides later
// whether the conversion gives a closed sector or an open line; a default KRVFill counts as
// unfilled.
std::shared_ptr<KRVArc> quarterArc(TransformDocument& doc, bool filled)
{
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint({0, 0, 0});
    arc->setStartOPoint({10, 0, 0});
    arc->setEndOPoint({0, 10, 0});
    arc->setFillColor(filled ? KRVFill(pf::Color::redColor()) : KRVFill());
    return doc.add(arc);
}

std::shared_ptr<KRVLetter> letter(TransformDocument& doc, const QString& line)
{
    auto shape = std::make_shared<KRVLetter>();
    shape->setSectionItem(doc.section);
    {
        // Registration is paused for the two setters alone. The inner scope ends the pause before
        // the letter is added to the document.
        const pf::UndoRegistrationPause pause(&doc.undo());
        shape->setLine(line);
        shape->setOrigin({0, 0, 0});
    }
    return doc.add(shape);
}

template <class Command> void run(TransformDocument& doc, Command& command)
{
    command.actionCommandWithEvent(nullptr, &doc.pickView);
    doc.endEvent();
}

// A null selection is turned into an empty list, so callers can compare without a null check. The
// list is returned as a copy.
ShapeList selectedOf(TransformDocument& doc)
{
    const auto& selected = doc.pickView.selectManager()->selectedShapes();
    return selected ? *selected : ShapeList();
}

// Gives null both for a wrong number of shapes and for a shape of another type, so callers must
// assert the result before using it. The count is checked with EXPECT because a fatal ASSERT can't
// be used in a function that returns a value.
template <class T> std::shared_ptr<T> only(const ShapeList& shapes)
{
    EXPECT_EQ(shapes.size(), 1u);
    return shapes.size() == 1 ? std::dynamic_pointer_cast<T>(shapes[0]) : nullptr;
}

} // namespace

TEST(ConvertToPolygonsSplines, ASquareCorneredRectangleGivesItsCornersWithoutTheDialog)
{
    TransformDocument doc;
    const auto rectangle = doc.rectangle({{0, 0, 0}, {30, 20}});
    doc.select({rectangle});
    FlatnessAnswers answers;
    KRVConvertShapeToPolygonCommand command;
    run(doc, command);
    // No answer was queued: straight sides need no flatness, so the palette must not open at all.
    EXPECT_EQ(answers.runs, 0);
    const auto polygon = only<KRVPolygon>(doc.onSheet());
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->outLine()->isPathClosed());
    expectPoints(polygon->outLine()->vertexes(),
                 {rectangle->pAt0(), rectangle->pAt1(), rectangle->pAt2(), rectangle->pAt3()});
    EXPECT_EQ(selectedOf(doc), ShapeList{polygon});
    doc.undo().undo();
    // Shapes are compared by pointer, so one undo has to bring back the very same rectangle and
    // not an equal copy.
    EXPECT_EQ(doc.onSheet(), ShapeList{rectangle}) << "one step";
}

TEST(ConvertToPolygonsSplines, ARoundedRectangleGivesAClosedSplineAlongItsCorners)
{
    TransformDocument doc;
    const auto rectangle = doc.rectangle({{0, 0, 0}, {30, 20}}, 5);
    doc.select({rectangle});
    KRVConvertShapeToSplineCommand command;
    run(doc, command);
    const auto spline = only<KRVSpline>(doc.onSheet());
    ASSERT_TRUE(spline);
    EXPECT_TRUE(spline->outCurve()->isSmoothEnd());
    EXPECT_TRUE(spline->outCurve()->isPathClosed());
    // Four corners with an anchor at either end of the rounding make 8. More are accepted, fewer
    // would mean that a corner was lost.
    EXPECT_GE(spline->outCurve()->count(), 8u) << "two anchors a rounded corner";
    const QRectF bounds = spline->outCurve()->bezierPath()->bounds();
    expectRect({{bounds.x(), bounds.y(), 0}, {bounds.width(), bounds.height()}},
               {{0, 0, 0}, {30, 20}}, 1e-6);
}

// The flag is both the input and the expected closedness. The polygon and spline halves each build
// a fresh document, because a conversion takes the arc off the sheet.
TEST(ConvertToPolygonsSplines, AFilledArcGivesItsSectorAnUnfilledOneItsLine)
{
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled" : "unfilled");
        {
            TransformDocument doc;
            doc.select({quarterArc(doc, filled)});
            FlatnessAnswers answers;
            answers.answers.push_back(flatnessOK(QStringLiteral("0.1")));
            KRVConvertShapeToPolygonCommand command;
            run(doc, command);
            EXPECT_EQ(answers.runs, 1);
            const auto polygon = only<KRVPolygon>(doc.onSheet());
            ASSERT_TRUE(polygon);
            EXPECT_EQ(polygon->outLine()->isPathClosed(), filled);
        }
        {
            TransformDocument doc;
            doc.select({quarterArc(doc, filled)});
            KRVConvertShapeToSplineCommand command;
            run(doc, command);
            const auto spline = only<KRVSpline>(doc.onSheet());
            ASSERT_TRUE(spline);
            EXPECT_EQ(spline->outCurve()->isSmoothEnd(), filled);
            EXPECT_EQ(spline->outCurve()->isPathClosed(), filled);
        }
    }
}

TEST(ConvertToPolygonsSplines, ShapesWithoutAConverterStayAndLeaveTheSelection)
{
    TransformDocument doc;
    const auto round = circle(doc, {0, 0, 0}, 10);
    auto text = std::make_shared<KRVText>();
    text->setRectangle({{40, 0, 0}, {30, 10}});
    doc.add(text);
    doc.select({round, text});
    FlatnessAnswers answers;
    answers.answers.push_back(flatnessOK(QStringLiteral("0.1")));
    KRVConvertShapeToPolygonCommand command;
    run(doc, command);
    EXPECT_EQ(answers.runs, 1) << "the circle is curved";
    const ShapeList sheet = doc.onSheet();
    ASSERT_EQ(sheet.size(), 2u);
    // The text was added second but now comes first: the circle is removed and its polygon goes to
    // the end, so {circle, text} becomes {text, polygon}.
    EXPECT_EQ(sheet[0], text);
    const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(sheet[1]);
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->outLine()->isPathClosed());
    EXPECT_EQ(selectedOf(doc), ShapeList{polygon});
}

// Separate outlines become separate polygons, while an outline inside another becomes a hole of
// it. The letter O must not come out as two filled polygons, nor the dot of the i as a hole in its
// stem.
TEST(ConvertToPolygonsSplines, LettersGiveTheirGlyphsWithCountersAsHoles)
{
    const struct {
        const char* name;
        QString line;
        std::size_t polygons;
        std::size_t holes;
    } rows[] = {
        {"O: one outline, one hole", QStringLiteral("O"), 1, 1},
        {"i: stem and dot", QStringLiteral("i"), 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        doc.select({letter(doc, row.line)});
        FlatnessAnswers answers;
        answers.answers.push_back(flatnessOK(QStringLiteral("0.1")));
        KRVConvertShapeToPolygonCommand command;
        run(doc, command);
        const ShapeList sheet = doc.onSheet();
        ASSERT_EQ(sheet.size(), row.polygons);
        std::size_t holes = 0;
        for (const auto& shape : sheet) {
            const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(shape);
            ASSERT_TRUE(polygon);
            EXPECT_FALSE(polygon->strokeColor()) << "filled in the letter's colour instead";
            // The inner lines are read only if hasInside() says there are some; a polygon without
            // holes adds 0.
            holes += polygon->hasInside() ? polygon->insideLines()->size() : 0;
        }
        EXPECT_EQ(holes, row.holes);
    }
}

// Three blanks have no outline to convert. Replacing the letter by an empty result would delete
// it, so both commands must leave the same object on the sheet.
TEST(ConvertToPolygonsSplines, ALetterOfBlanksIsNotLost)
{
    for (const bool toSplines : {false, true}) {
        SCOPED_TRACE(toSplines ? "splines" : "polygons");
        TransformDocument doc;
        const auto blanks = letter(doc, QStringLiteral("   "));
        doc.select({blanks});
        FlatnessAnswers answers;
        answers.answers.push_back(flatnessOK(QStringLiteral("0.1")));
        KRVConvertShapeToPolygonCommand polygons;
        KRVConvertShapeToSplineCommand splines;
        if (toSplines)
            run(doc, splines);
        else
            run(doc, polygons);
        EXPECT_EQ(doc.onSheet(), ShapeList{blanks});
    }
}

TEST(ConvertToPolygonsSplines, TheFlatnessIsALengthOnPaper)
{
    for (const double scale : {1.0, 100.0}) {
        SCOPED_TRACE(scale);
        TransformDocument doc;
        doc.section->setScaleFactor(scale);
        const auto round = circle(doc, {0, 0, 0}, 20 * scale);
        // The expected count comes from converting the same circle directly with the flatness
        // scaled to the section: 0.1 at scale 1, and 10 at scale 100, where the radius is 2000.
        const auto expected =
            KRVConversionToVertexesWithFlatness(*round->bezierPathWithRatio(1.0f), 0.1 * scale);
        const auto finer =
            KRVConversionToVertexesWithFlatness(*round->bezierPathWithRatio(1.0f), 0.01 * scale);
        // Guards the comparison below. If a flatness ten times smaller gave the same number of
        // points, equal counts would prove nothing about the flatness used.
        ASSERT_NE(expected->count(), finer->count()) << "the flatness shows in the points";
        doc.select({round});
        FlatnessAnswers answers;
        answers.answers.push_back(flatnessOK(QStringLiteral("0.10")));
        KRVConvertShapeToPolygonCommand command;
        run(doc, command);
        // The command keeps the typed paper length, so 0.10 reads 10 at both scales; the scale
        // comes in only when the curve is divided.
        EXPECT_EQ(command.flatness(), 10) << "in hundredths";
        const auto polygon = only<KRVPolygon>(doc.onSheet());
        ASSERT_TRUE(polygon);
        EXPECT_EQ(polygon->outLine()->count(), expected->count());
    }
}

TEST(ConvertToPolygonsSplines, APolygonsHoleStaysAClosedInnerCurve)
{
    TransformDocument doc;
    const auto polygon = doc.polygon({{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}}, true);
    auto hole = std::make_shared<KRVVertexes>();
    for (const KRVPoint p : {KRVPoint{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}})
        hole->appendPoint(p);
    hole->setIsPathClosed(true);
    {
        // The hole is part of the setup, so adding it is kept out of the undo stack.
        const pf::UndoRegistrationPause pause(&doc.undo());
        polygon->addInsideLine(hole);
    }
    doc.select({polygon});
    KRVConvertShapeToSplineCommand command;
    run(doc, command);
    const auto spline = only<KRVSpline>(doc.onSheet());
    ASSERT_TRUE(spline);
    EXPECT_TRUE(spline->outCurve()->isSmoothEnd());
    EXPECT_EQ(spline->outCurve()->count(), 4u);
    ASSERT_EQ(spline->insideCurves().size(), 1u);
    const auto& inner = spline->insideCurves()[0];
    EXPECT_TRUE(inner->isPathClosed());
    EXPECT_TRUE(inner->isSmoothEnd());
    ASSERT_EQ(inner->count(), 4u);
    // Index 2 is the third point given to the hole, so this also checks that the order of points
    // survives. It must be a corner anchor, or the straight sides of the hole would bend there.
    expectPoint(inner->anchorAtIndex(2)->curveToPoint(), {20, 20, 0});
    EXPECT_TRUE(inner->anchorAtIndex(2)->isCorner());
}

TEST(ConvertToPolygonsSplines, CancelAndBadFlatnessesChangeNothing)
{
    TransformDocument doc;
    const auto round = circle(doc, {0, 0, 0}, 10);
    doc.select({round});
    FlatnessAnswers answers;
    answers.answers.push_back([](KRVModalPaletteController& shown) {
        KRVRequestFlatnessPaletteController& palette = flatnessPalette(shown);
        // All the texts are tried in one showing of the palette. 0.001 is positive but below the
        // hundredth in which the flatness is kept, 1e400 is beyond the range of a double, and abc
        // is no number. Accepting one of them would close the palette and fail the isRunning
        // check.
        for (const char* bad : {"0", "-0.1", "0.001", "nan", "inf", "1e400", "abc"}) {
            SCOPED_TRACE(bad);
            palette.flatnessField().setText(QString::fromLatin1(bad));
            palette.okButton().click();
            EXPECT_TRUE(palette.isRunning()) << "the dialog stays up";
        }
        // The refused values leave the palette open, so Cancel is what ends the modal run and lets
        // the command return.
        palette.cancelButton().click();
    });
    KRVConvertShapeToPolygonCommand command;
    run(doc, command);
    EXPECT_EQ(answers.runs, 1);
    EXPECT_EQ(doc.onSheet(), ShapeList{round});
    EXPECT_FALSE(doc.undo().canUndo());
}

// The unselected rectangle shows that the commands don't fall back on the whole sheet. One beep
// per command makes 2.
TEST(ConvertToPolygonsSplines, NothingSelectedBeeps)
{
    TransformDocument doc;
    doc.rectangle({{0, 0, 0}, {10, 10}});
    commandtest::BeepCounter beeps;
    KRVConvertShapeToPolygonCommand polygons;
    KRVConvertShapeToSplineCommand splines;
    run(doc, polygons);
    run(doc, splines);
    EXPECT_EQ(beeps.beeps, 2);
    EXPECT_EQ(doc.onSheet().size(), 1u);
}
