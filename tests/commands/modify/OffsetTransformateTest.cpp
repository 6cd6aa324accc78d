/*
 * Plays the user of the offset tool and reads the result from the outline, the sheet, the
 * selection and the undo stack. Most tests build a fresh OffsetDocument, select shapes and call
 * clickAt: the side of the outline the click falls on decides the direction, and the Option flag
 * asks for a copy. The alert and beep counters have to exist before the click, because they count
 * while in scope. The menu test goes through the application's shared command manager instead, so
 * it puts the previous command back when it ends.
 */
#include "TransformTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVConvertShapeToSplineCommand.h"
#include "commands/modify/KRVOffsetTransformateCommand.h"
#include "curves/KRVCurves.h"
#include "geometry/KRVBezierCurve.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVSpline.h"
#include "support/CubicDistance.h"
#include "ui/controls/KRVRealTextField.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <numbers>

using commandtest::BeepCounter;
using transformtest::expectRect;
using transformtest::outlineOf;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

// The box of the outline's points.
KRVRect boxOf(const KRVPolygon& shape)
{
    const auto points = outlineOf(shape);
    // The limits start inside out, so the first point sets all four. Without points the origin
    // would stay at 1e300 with a size of -2e300, so callers pass outlines that have points.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const KRVPoint& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {{minX, minY, 0}, {maxX - minX, maxY - minY}};
}

// Counts the alerts and keeps the last one's text.
struct AlertCounter {
    int alerts = 0;
    QString text;
    // The handler writes through this, so the counter must stay where it was built while the scope
    // lives. Declared last, the scope starts after the count and the text exist and ends before
    // they go.
    pf::AlertPresenterScope scope{[this](const pf::Alert& alert) {
        ++alerts;
        text = alert.informativeText;
        return pf::Alert::FirstButtonReturn;
    }};
};

struct OffsetDocument : TransformDocument {
    KRVOffsetTransformateCommand command;
    OffsetDocument() { command.setOffsetDistance(10); }
    void clickAt(KRVPoint p, quint64 flags = 0)
    {
        const pf::Event press = pressAt(p, flags);
        command.actionCommandWithEvent(&press, &pickView);
        endEvent();
    }
};

TEST(OffsetTransformate, OutlinesMoveToTheClickedSide)
{
    // With the distance of 10, the square from 0 to 100 shrinks to 10..90, a side of 80, or grows
    // to -10..110, a side of 120. An open line has no inside, so the click's side of it decides: a
    // click at y = 5 moves it to y = 10, not to the click. For open rows the box's x and size are
    // not compared.
    const struct {
        const char* name;
        bool closed;
        KRVPoint click;
        KRVRect box;
    } rows[] = {
        {"closed, inside", true, {50, 50, 0}, {{10, 10, 0}, {80, 80}}},
        {"closed, outside", true, {150, 50, 0}, {{-10, -10, 0}, {120, 120}}},
        {"open, above", false, {50, 5, 0}, {{0, 10, 0}, {100, 100}}},
        {"open, below", false, {50, -5, 0}, {{0, -10, 0}, {100, 100}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OffsetDocument doc;
        // Open: the square's lower edge and sides, as a polyline from its top left.
        const auto shape =
            row.closed ? doc.polygon({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true)
                       : doc.polygon({{0, 0, 0}, {100, 0, 0}}, false);
        doc.select({shape});
        doc.clickAt(row.click);
        if (row.closed) {
            expectRect(boxOf(*shape), row.box);
        } else {
            const KRVRect box = boxOf(*shape);
            EXPECT_NEAR(box.origin.y, row.box.origin.y, 1e-6);
            EXPECT_NEAR(box.size.height, 0, 1e-6);
        }
        doc.undo().undo();
        EXPECT_EQ(boxOf(*shape).origin.y, 0) << "undo puts it back";
    }
}

TEST(OffsetTransformate, ARoundedRectangleGrowsItsRadiusOrSquaresItsCorners)
{
    // The stored radius follows the distance but stops at 0: 3 + 5 = 8 outward, and 3 - 5 = -2
    // inward becomes 0. A radius of 0 stays 0 outward, so sharp corners are not rounded. The 60 is
    // more than half the side, yet it still changes by the full 5, to 65 or 55, and so stays
    // beyond half of the new side, 55 or 45.
    const struct {
        const char* name;
        double radius;
        KRVPoint click;
        KRVRect rect;
        double newRadius;
    } rows[] = {
        // Regression: the corner kept its radius of 3 where the offset has none.
        {"radius 3, inside by 5: past the corner's centre",
         3,
         {50, 50, 0},
         {{5, 5, 0}, {90, 90}},
         0},
        {"radius 3, outside by 5", 3, {150, 50, 0}, {{-5, -5, 0}, {110, 110}}, 8},
        {"sharp corners, outside", 0, {150, 50, 0}, {{-5, -5, 0}, {110, 110}}, 0},
        // Drawn as circles of 50: the offset is drawn with circles of 55, and of 45.
        {"radius 60, outside by 5", 60, {150, 50, 0}, {{-5, -5, 0}, {110, 110}}, 65},
        {"radius 60, inside by 5", 60, {50, 50, 0}, {{5, 5, 0}, {90, 90}}, 55},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OffsetDocument doc;
        doc.command.setOffsetDistance(5);
        const auto rectangle = doc.rectangle({{0, 0, 0}, {100, 100}}, row.radius);
        doc.select({rectangle});
        doc.clickAt(row.click);
        expectRect(rectangle->rectangle(), row.rect);
        EXPECT_NEAR(rectangle->radiusOfX(), row.newRadius, 1e-9);
    }
}

// The largest error found, and where.
struct Worst {
    double value = 0;
    KRVPoint where;
    void note(double error, KRVPoint at)
    {
        if (!(error <= value)) {
            value = error;
            where = at;
        }
    }
};

// The outline of a rectangle or a spline as its cubic pieces.
std::vector<KRVBezierSegment> outlinePieces(const std::shared_ptr<KRVShape>& shape)
{
    std::shared_ptr<KRVShape> spline = shape;
    // A spline is read as it is. Whatever else comes in is cast to a rectangle without a check, so
    // callers may pass nothing but these two kinds.
    if (!dynamic_cast<KRVSpline*>(shape.get())) {
        std::vector<std::shared_ptr<KRVShape>> splines;
        KRVConvertShapeToSplineCommand().convertRectangle(static_cast<KRVRectangle&>(*shape),
                                                          splines);
        EXPECT_EQ(splines.size(), 1u);
        spline = splines.front();
    }
    // The curve is reached through the spline, so for a rectangle the local pointer keeps the
    // converted spline alive during the loop.
    const KRVCurves& curves = *static_cast<KRVSpline&>(*spline).outCurve();
    std::vector<KRVBezierSegment> pieces;
    for (unsigned long i = 0; i < curves.segmentCount(KRVSegmentClosing::SmoothEnd); ++i)
        pieces.push_back(curves.segmentAt(i).points());
    return pieces;
}

// Regression: a rectangle 100 × 60 with corners of 40, drawn as 40 × 30, offset by 5 became a
// rectangle with corners of 45 (drawn 45 × 35), up to 0.045 mm off its offset. Every point of
// the offset lies the distance from the outline as drawn, within a ten-thousandth of a
// millimetre, and it encloses the area of the true offset: the outline's area, grown or
// shrunk by its length times the distance, and a circle of the distance's radius. Corners
// drawn as quarter ellipses give a spline in the rectangle's place (or beside it, for a
// copy).
TEST(OffsetTransformate, RoundCornersAreOffsetAsDrawn)
{
    constexpr double distance = 5;
    const KRVPoint outside{150, 30, 0}, inside{50, 30, 0};
    // The corners of 20 x 10 are the tight case inward: a quarter ellipse with these half axes has
    // its smallest radius of curvature at 10 * 10 / 20 = 5, exactly the distance. Corners drawn as
    // 40 x 30 leave more room, 30 * 30 / 40 = 22.5.
    const struct {
        const char* name;
        KRVSize size;
        double radiusX, radiusY;
        KRVPoint click;
        bool copy;
    } rows[] = {
        {"corners of 40 on 100 x 60 (the user's), outward", {100, 60}, 40, 40, outside, false},
        {"corners of 40 on 100 x 60, inward", {100, 60}, 40, 40, inside, false},
        {"corners of 40 on 100 x 60, a copy outward", {100, 60}, 40, 40, outside, true},
        {"corners of 20 x 10, outward", {100, 60}, 20, 10, outside, false},
        {"corners of 20 x 10, inward", {100, 60}, 20, 10, inside, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OffsetDocument doc;
        doc.command.setOffsetDistance(distance);
        const auto rectangle = doc.rectangle({{0, 0, 0}, row.size});
        rectangle->setRadiusOfX(row.radiusX);
        rectangle->setRadiusOfY(row.radiusY);
        // Drops the steps left by setting up the rectangle and its radii, so the undo check at the
        // end covers the offset alone.
        doc.undo().removeAllActions();
        const std::vector<KRVBezierSegment> drawn = outlinePieces(rectangle);
        double area = 0, length = 0;
        for (const KRVBezierSegment& piece : drawn) {
            // The swept area counts double, hence the half. Its sign depends on the direction of
            // the outline, so the comparison below takes absolute values.
            area += KRVCurveSweptArea(piece) / 2;
            length += KRVCurveChordLength(piece, 4096);
        }
        const double grow = row.click.x > row.size.width ? distance : -distance;
        const auto before = commandtest::storedLayer(doc);
        doc.select({rectangle});

        doc.clickAt(row.click, row.copy ? quint64(pf::AlternateKeyMask) : 0);
        const ShapeList sheet = doc.onSheet();
        ASSERT_EQ(sheet.size(), row.copy ? 2u : 1u);
        const std::shared_ptr<KRVShape> offset = sheet.back();
        EXPECT_TRUE(dynamic_cast<const KRVSpline*>(offset.get()));
        EXPECT_EQ(sheet.front(), row.copy ? rectangle : offset);
        if (!row.copy)
            EXPECT_EQ(*doc.pickView.selectManager()->selectedShapes(), ShapeList{offset});
        Worst worst;
        for (const KRVBezierSegment& piece : outlinePieces(offset))
            for (int k = 0; k <= 16; ++k) {
                const KRVPoint p = KRVCurvePointAtParameter(piece, k / 16.0);
                worst.note(std::abs(tralm::test::nearestOnPieces(drawn, p).distance - distance), p);
            }
        EXPECT_LE(worst.value, 1e-4) << "at " << worst.where.x << ", " << worst.where.y;
        // On a circle of radius 20 with a distance of 5 the formula gives, in units of pi, 400 +
        // 200 + 25 = 25 * 25 outward and 400 - 200 + 25 = 15 * 15 inward; the last term is added
        // both ways because the distance is squared. The tolerance is the area of a strip 1e-4
        // wide along the outline, in line with the distance check above.
        EXPECT_NEAR(std::abs(offset->areaOfShape()),
                    std::abs(area) + grow * length + std::numbers::pi * distance * distance,
                    length * 1e-4);
        commandtest::expectUndoAndRedoExact(doc, before, commandtest::storedLayer(doc));
    }
}

TEST(OffsetTransformate, OptionClickAddsTheOffsetCopyInOneStep)
{
    OffsetDocument doc;
    const auto rectangle = doc.rectangle({{0, 0, 0}, {100, 100}});
    doc.select({rectangle});
    doc.clickAt({150, 50, 0}, pf::AlternateKeyMask);
    const ShapeList sheet = doc.onSheet();
    ASSERT_EQ(sheet.size(), 2u);
    expectRect(rectangle->rectangle(), {{0, 0, 0}, {100, 100}});
    // The cast depends on sharp corners giving a rectangle and not a spline. The source comes
    // first on the sheet, its copy second.
    expectRect(static_cast<KRVRectangle&>(*sheet[1]).rectangle(), {{-10, -10, 0}, {120, 120}});
    doc.undo().undo();
    EXPECT_EQ(doc.onSheet(), ShapeList{rectangle});
    // One undo empties the stack, so the copy was a single step and setting up the document left
    // none.
    EXPECT_FALSE(doc.undo().canUndo());
}

TEST(OffsetTransformate, AShapeWithoutAnOffsetBringsTheAlertAndChangesNothing)
{
    for (const bool option : {false, true}) {
        for (const char* kind : {"image", "group"}) {
            SCOPED_TRACE(std::string(kind) + (option ? ", copy" : ""));
            OffsetDocument doc;
            std::shared_ptr<KRVShape> shape;
            if (kind == std::string("image")) {
                shape = doc.add(std::make_shared<KRVImage>());
            } else {
                // The child is a rectangle, which the tool can offset on its own, so the refusal
                // is for the group.
                auto group = std::make_shared<KRVGroup>();
                auto child = std::make_shared<KRVRectangle>();
                child->setRectangle({{0, 0, 0}, {10, 10}});
                group->addChild(child);
                shape = doc.add(group);
            }
            doc.select({shape});
            AlertCounter alerts;
            doc.clickAt({50, 50, 0}, option ? quint64(pf::AlternateKeyMask) : 0);
            EXPECT_EQ(alerts.alerts, 1);
            EXPECT_EQ(alerts.text, QStringLiteral("The offset could not be made."));
            EXPECT_EQ(doc.onSheet(), ShapeList{shape});
            EXPECT_FALSE(doc.undo().canUndo());
        }
    }
}

TEST(OffsetTransformate, AnythingButOneSelectedShapeBeeps)
{
    // With no shape or two, the tool beeps without an alert; the alert is kept for a single shape
    // that has no offset.
    for (int selected : {0, 2}) {
        SCOPED_TRACE(selected);
        OffsetDocument doc;
        const auto first = doc.rectangle({{0, 0, 0}, {100, 100}});
        const auto second = doc.rectangle({{200, 0, 0}, {100, 100}});
        doc.select(selected ? ShapeList{first, second} : ShapeList{});
        BeepCounter beeps;
        AlertCounter alerts;
        doc.clickAt({150, 50, 0});
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(alerts.alerts, 0);
        expectRect(first->rectangle(), {{0, 0, 0}, {100, 100}});
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

// A distance too long for a double once read as 0 and offset by nothing.
TEST(OffsetTransformate, TheDistanceFieldRefusesANumberBeyondADouble)
{
    // Calls the check directly, without a dialog. 400 nines come to about 1e400, past the largest
    // double of about 1.8e308.
    KRVOffsetTransformateCommand command;
    KRVRealTextField field;
    const struct {
        const char* name;
        QString text;
        bool taken;
    } rows[] = {
        {"a distance", QStringLiteral("12.5"), true},
        {"beyond a double", QString(400, u'9'), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        field.setText(row.text);
        EXPECT_EQ(command.controlTextShouldEndEditing(&field), row.taken);
    }
}

// A view of a document window: a widget that can be closed.
class WindowView : public QWidget, public transformtest::PickView {
public:
    using PickView::PickView;
};

// The menu is built once; it once kept the first view it was asked for, so "copy" from a
// second window's menu added the copy to the first window's document.
TEST(OffsetTransformate, CopyFromTheMenuLandsInTheDocumentWhoseViewShowedIt)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    KRVCommandManager& commands = delegate.commandManager();
    // Kept to be restored at the end: the manager is shared, and the tool made here would
    // otherwise stay current.
    const auto previous = commands.currentCommand();
    auto tool = std::make_shared<KRVOffsetTransformateCommand>();
    tool->setOffsetDistance(10);
    commands.setCurrentCommand(tool, nullptr);

    TransformDocument first, second;
    WindowView firstView{first.section};
    auto secondView = std::make_unique<WindowView>(second.section);
    const auto firstShape = first.rectangle({{0, 0, 0}, {100, 100}});
    const auto secondShape = second.rectangle({{0, 0, 0}, {100, 100}});
    firstView.selectManager()->replaceSelectedShapes({firstShape});
    secondView->selectManager()->replaceSelectedShapes({secondShape});

    QMenu* menu = tool->commandContextMenu(&firstView);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("offsetByMouseMenu"));
    // The second request returns the same menu but makes the second view its target, so the order
    // of the two requests decides which document gets the copy.
    EXPECT_EQ(tool->commandContextMenu(secondView.get()), menu) << "built once";
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions().front()->trigger();
    EXPECT_EQ(first.onSheet(), ShapeList{firstShape});
    EXPECT_EQ(second.onSheet().size(), 2u);

    // A closed view takes no copy, and nothing else does.
    secondView.reset();
    // The menu outlives the view it was last asked for, so its action has to cope with that view
    // being gone. The count of 2 still comes from the first trigger.
    menu->actions().front()->trigger();
    EXPECT_EQ(first.onSheet(), ShapeList{firstShape});
    EXPECT_EQ(second.onSheet().size(), 2u);

    commands.setCurrentCommand(previous, nullptr);
}

} // namespace
