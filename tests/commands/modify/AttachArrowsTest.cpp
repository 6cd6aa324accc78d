/*
 * Checks how arrows are put on the ends of open lines: the tool filters the selection, a sheet
 * works on copies, and OK replaces the line by a group holding a copy of it and its arrows. In
 * ArrowDocument, open() selects the shapes and starts the tool, and end() presses OK or Cancel and
 * then closes the undo group, so the two belong together whenever the sheet starts. The sheet is
 * one object for the whole program, so the fixture resets its arrow values on the way in and drops
 * its content on the way out. The spline and preview tests call the geometry helpers directly,
 * without the sheet.
 */
#include "commands/modify/KRVShowAttachArrowPaletteCommand.h"

#include "../core/CommandTestSupport.h"
#include "annotations/KRVArrow.h"
#include "curves/KRVCurves.h"
#include "curves/KRVPathConversion.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "support/PointExpectations.h"
#include "ui/palettes/KRVAttachArrowShapesView.h"
#include "ui/panels/KRVAttachArrowPaletteController.h"

#include <gtest/gtest.h>

namespace {

using Shapes = std::vector<std::shared_ptr<KRVShape>>;

struct ArrowDocument : commandtest::ViewDocument {
    // This refers to the shared sheet and does not own it. Two ArrowDocuments alive at once would
    // work on the same values and content.
    KRVAttachArrowPaletteController& sheet =
        KRVAttachArrowPaletteController::sharedAttachArrowPaletteController();
    KRVShowAttachArrowPaletteCommand tool;

    ArrowDocument()
    {
        // The values last for the run of the program: each test starts from the defaults.
        sheet.setFirstArrowValues({});
        sheet.setEndArrowValues({});
    }
    // The sheet outlives this document, so its content is dropped here; otherwise it could go on
    // holding shapes of a document that is gone.
    ~ArrowDocument() { sheet.clearContentObject(); }

    // The caller gets the very object placed in the section, so later checks can compare pointers
    // to see whether it was kept, replaced or brought back.
    std::shared_ptr<KRVPolygon> addPolyline(const std::vector<KRVPoint>& points,
                                            bool closed = false)
    {
        auto polyline = std::make_shared<KRVPolygon>();
        for (const KRVPoint& point : points)
            polyline->outLine()->appendPoint(point);
        polyline->outLine()->setIsPathClosed(closed);
        add(polyline);
        return polyline;
    }
    void add(const std::shared_ptr<KRVShape>& shape)
    {
        // Building the scene must not count as an undoable edit. The pause lasts until the
        // function returns, so it covers addShapes as well.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setLayerItem(layers[0]);
        shape->setSectionItem(section);
        shape->makeRealBounds();
        section->addShapes({shape});
    }
    // The list is returned by value, so it stays a snapshot when the layer changes, and a null
    // list for the layer reads as empty.
    Shapes onLayer() const
    {
        const auto* shapes = section->shapeManager()->shapesAtLayerItem(layers[0].get());
        return shapes ? *shapes : Shapes();
    }
    // The tool opens its sheet on the selection; the sheet ends with the code.
    void open(const Shapes& selected)
    {
        // The undo history is emptied first, so a later canUndo() speaks of the tool's own work
        // and not of the set-up.
        undo().removeAllActions();
        view.selectManager()->replaceSelectedShapes(selected);
        tool.actionCommandWithEvent(nullptr, &view);
    }
    void end(bool ok)
    {
        sheet.buttonAction(ok);
        // The group is closed after the button has done its work, so the whole change falls into
        // one undo step.
        undo().endEventGroup();
    }
    // A function that returns a value cannot use ASSERT, so a wrong count is recorded and the
    // result may still be null, either for an empty layer or for a last shape that is not a group.
    // Callers test it before use.
    std::shared_ptr<KRVGroup> onlyGroup() const
    {
        const Shapes shapes = onLayer();
        EXPECT_EQ(shapes.size(), 1u);
        return shapes.empty() ? nullptr : std::dynamic_pointer_cast<KRVGroup>(shapes.back());
    }
};

// This is the middle of the bounding box, enough to tell which end of a line an arrow sits at.
KRVPoint centreOf(const KRVShape& shape)
{
    const KRVRect r = shape.realBounds();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2, 0};
}

} // namespace

TEST(AttachArrows, OnlyOpenLinesWithoutHolesAreOffered)
{
    ArrowDocument doc;
    const auto closed = doc.addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
    const auto open = doc.addPolyline({{0, 20, 0}, {50, 20, 0}});
    const auto holed = doc.addPolyline({{0, 40, 0}, {50, 40, 0}, {50, 60, 0}});
    {
        // This outline is open, so its hole alone is what rules the shape out.
        auto hole = std::make_shared<KRVVertexes>();
        hole->vertexes() = {{10, 45, 0}, {20, 45, 0}, {20, 50, 0}};
        holed->setInsideLines(KRVVertexesArray{hole});
    }
    EXPECT_EQ(KRVShowAttachArrowPaletteCommand::applicableShapes({closed, open, holed}),
              Shapes{open});

    std::vector<QString> alerts;
    // While this scope lives, alerts are collected here and answered with the first button instead
    // of waiting for a user.
    pf::AlertPresenterScope presenter{[&](const pf::Alert& alert) {
        alerts.push_back(alert.informativeText);
        return pf::Alert::FirstButtonReturn;
    }};
    // Neither shape qualifies, so the tool raises one alert and starts no sheet. That is why no
    // end() follows.
    doc.open({closed, holed});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(alerts[0].isEmpty());
    EXPECT_FALSE(doc.sheet.isSheetRunning());
    EXPECT_TRUE(doc.sheet.editShapes().empty());
}

TEST(AttachArrows, DefaultWedgesGoOnBothEndsOfARedLine)
{
    ArrowDocument doc;
    const auto closed = doc.addPolyline({{0, 50, 0}, {10, 50, 0}, {10, 60, 0}}, true);
    const auto line = doc.addPolyline({{0, 0, 0}, {100, 0, 0}});
    {
        // The recolouring is part of the scene, so it is kept out of the undo history.
        const pf::UndoRegistrationPause pause(&doc.undo());
        line->setStrokeColor(pf::Color::redColor());
    }
    // A mixed selection still opens the sheet, which takes the open line and leaves the closed
    // polygon out.
    doc.open({closed, line});
    ASSERT_TRUE(doc.sheet.isSheetRunning());
    EXPECT_EQ(doc.sheet.originalShapes(), Shapes{line}) << "the closed polygon is not offered";
    doc.end(true);

    const Shapes shapes = doc.onLayer();
    ASSERT_EQ(shapes.size(), 2u);
    // The group takes the line's place in the layer: the polygon stays at index 0 and the group
    // stands at index 1.
    EXPECT_EQ(shapes[0], closed) << "left alone";
    const auto group = std::dynamic_pointer_cast<KRVGroup>(shapes[1]);
    ASSERT_TRUE(group);
    // The children come in a fixed order: the copy of the line, the start arrow, the end arrow.
    ASSERT_EQ(group->children().size(), 3u);
    const Shapes& c = group->children();
    EXPECT_NE(c[0], line) << "a copy of the line";
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(std::dynamic_pointer_cast<KRVPolygon>(c[i])) << "a wedge is a polygon";
        // The wedge takes the line's stroke colour as its fill and has no stroke of its own.
        EXPECT_EQ(c[i]->fillColor(), KRVFill(pf::Color::redColor()));
        EXPECT_FALSE(c[i]->strokeColor());
        EXPECT_EQ(c[i]->layerItem(), doc.layers[0]);
        EXPECT_EQ(c[i]->sectionItem(), doc.section);
        // A document without a line width of code 1: the line's own, never none.
        EXPECT_EQ(c[i]->lineWidthItem(), line->lineWidthItem());
    }
    EXPECT_LT(centreOf(*c[1]).x, 10) << "the start arrow sits at the start";
    EXPECT_GT(centreOf(*c[2]).x, 90) << "the end arrow sits at the end";

    doc.undo().undo();
    // Grouping, adding the arrows and removing the line are undone together, and the original line
    // object returns to its place.
    EXPECT_FALSE(doc.undo().canUndo()) << "one step";
    EXPECT_EQ(doc.onLayer(), (Shapes{closed, line}));
}

TEST(AttachArrows, StartTypeNoneGivesTheEndArrowAlone)
{
    ArrowDocument doc;
    const auto line = doc.addPolyline({{0, 0, 0}, {100, 0, 0}});
    KRVAttachArrowValues none;
    // Type 0 stands for no arrow, so the end arrow moves up to index 1, right behind the line's
    // copy.
    none.type = 0;
    // The values are set after the fixture has reset them and before the sheet opens.
    doc.sheet.setFirstArrowValues(none);
    doc.open({line});
    doc.end(true);
    const auto group = doc.onlyGroup();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children().size(), 2u);
    EXPECT_GT(centreOf(*group->children()[1]).x, 90);
}

TEST(AttachArrows, ThickLinesAskTheLibraryForHalfTheirWidthInSectionUnits)
{
    ArrowDocument doc;
    // At scale 100 the line width and the arrow's lengths must grow by the same factor, and a
    // missing factor would show in the points.
    doc.section->setScaleFactor(100);
    const auto line = doc.addPolyline({{0, 0, 0}, {1000, 0, 0}});
    auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidth(0.5);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        line->setLineWidthItem(width);
    }
    // With the start arrow off, the group holds the line and one arrow, so index 1 is the end
    // arrow to compare.
    KRVAttachArrowValues none;
    none.type = 0;
    doc.sheet.setFirstArrowValues(none);
    doc.open({line});
    doc.end(true);
    const auto group = doc.onlyGroup();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children().size(), 2u);
    const auto arrow = std::dynamic_pointer_cast<KRVPolygon>(group->children()[1]);
    ASSERT_TRUE(arrow);
    // 0.5 × 100 / 2 = 25, the lengths at the section's scale.
    pf::BezierPath expected =
        *KRVArrow::graphicArrowType(4, 5 * 100.0, 1 * 100.0, 30, 25, line->lineCapStyle());
    // The library gives the arrow in its own coordinates. This transform carries it to the line's
    // end at (1000, 0), takes the direction from (0, 0) and leaves the size alone with a ratio of
    // 1.
    expected.transformUsingAffineTransform(
        KRVAttachArrowPaletteController::transformPoint({1000, 0, 0}, {0, 0, 0}, 1.0));
    // The expected path is turned into vertexes as well, so both sides are compared as lists of
    // points.
    expectPoints(arrow->outLine()->vertexes(),
                 KRVConversionToVertexesOfCompositeCurvePath(expected)->vertexes());
}

TEST(AttachArrows, ASplinesEndArrowFollowsTheCurveNotItsHandle)
{
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    // The last handle stands straight above the end point, at (100, 60), so an arrow that followed
    // the handle would be exactly vertical. The curve itself arrives a little from the left.
    path.curveToPoint({100, 0}, {30, 50}, {100, 60});
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(KRVConversionToCurvesOfCompositeCurvePath(path));
    KRVPoint tip;
    KRVPoint other;
    // The two points are filled in by the call, so the result is asserted before they are read.
    // Passing true asks for the end of the line and not its start.
    ASSERT_TRUE(KRVAttachArrowPaletteController::arrowEndOfLine(*spline, true, tip, other));
    expectPoint(tip, {100, 0, 0});
    // The cubic at t = 0.95.
    const double t = 0.95;
    // The curve starts at (0, 0), so that term drops out, as does the y of the end point. The
    // result is about (99.49, 8.48), which lies on the curve.
    const double u = 1 - t;
    const KRVPoint expected{3 * u * u * t * 30 + 3 * u * t * t * 100 + t * t * t * 100,
                            3 * u * u * t * 50 + 3 * u * t * t * 60, 0};
    expectPoint(other, expected);
}

TEST(AttachArrows, ReversingWorksOnTheSheetsCopyUntilOK)
{
    const std::vector<KRVPoint> forward{{0, 0, 0}, {50, 0, 0}, {50, 30, 0}};
    {
        SCOPED_TRACE("Cancel leaves the line and the undo as they were");
        // Each block has its own document, whose destructor clears the shared sheet before the
        // next block opens it.
        ArrowDocument doc;
        const auto line = doc.addPolyline(forward);
        doc.open({line});
        doc.sheet.reverseShape();
        // The sheet's shape now reads (50, 30), (50, 0), (0, 0), while the document's line is
        // checked apart from it below.
        expectPoints(
            std::dynamic_pointer_cast<KRVPolygon>(doc.sheet.selectedShape())->outLine()->vertexes(),
            {forward.rbegin(), forward.rend()});
        doc.end(false);
        expectPoints(line->outLine()->vertexes(), forward);
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_EQ(doc.onLayer(), Shapes{line});
    }
    {
        SCOPED_TRACE("OK groups the reversed line; one undo brings the original back");
        ArrowDocument doc;
        const auto line = doc.addPolyline(forward);
        doc.open({line});
        doc.sheet.reverseShape();
        doc.end(true);
        const auto group = doc.onlyGroup();
        ASSERT_TRUE(group);
        const auto grouped = std::dynamic_pointer_cast<KRVPolygon>(group->children().front());
        ASSERT_TRUE(grouped);
        expectPoints(grouped->outLine()->vertexes(), {forward.rbegin(), forward.rend()});
        // The original was never turned round, so bringing it back restores the forward order
        // without a second undo.
        doc.undo().undo();
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_EQ(doc.onLayer(), Shapes{line});
        expectPoints(line->outLine()->vertexes(), forward);
    }
}

TEST(AttachArrows, ThePreviewFitsTheLineAndTurnsEachArrowAwayFromIt)
{
    // The bounds are made after the points are set, because the fit below is worked out from them.
    const auto polyline = [](std::vector<KRVPoint> points) {
        auto line = std::make_shared<KRVPolygon>();
        line->outLine()->vertexes() = std::move(points);
        line->makeRealBounds();
        return line;
    };
    KRVAttachArrowShapesView view;
    view.resize(200, 100);
    const struct {
        const char* name;
        std::shared_ptr<KRVPolygon> line;
        double ratio;
        KRVPoint firstAhead, endAhead; // where each arrow's unit x lands
    } rows[] = {
        {"a level line is fitted by its width",
         polyline({{0, 0, 0}, {100, 0, 0}}),
         1.6,
         {-1, 0, 0},
         {101, 0, 0}},
        {"a bent line by the tighter side",
         polyline({{0, 100, 0}, {0, 0, 0}, {100, 0, 0}}),
         0.8,
         {0, 101, 0},
         {101, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const pf::AffineTransform fit = view.makeTransformFromBounds(row.line->realBounds());
        // The ratio belongs to the fit just made, so it is read after makeTransformFromBounds.
        EXPECT_NEAR(view.ratio(), row.ratio, 1e-12);
        const QPointF centre = fit.transformPoint(
            {row.line->realBounds().origin.x + row.line->realBounds().size.width / 2,
             row.line->realBounds().origin.y + row.line->realBounds().size.height / 2});
        // The middle of the line's bounds must land in the middle of the 200 by 100 view.
        EXPECT_NEAR(centre.x(), 100, 1e-9);
        EXPECT_NEAR(centre.y(), 50, 1e-9);
        const auto first = KRVAttachArrowShapesView::makeFirstArrowTransformByShape(*row.line);
        const auto end = KRVAttachArrowShapesView::makeEndArrowTransformByShape(*row.line);
        ASSERT_TRUE(first && end);
        // These transforms work in the line's own units, without the fit: the unit x of each arrow
        // lands one unit beyond its end. For the bent line, which starts at (0, 100) and goes
        // down, that is (0, 101).
        const QPointF a = first->transformPoint({1, 0});
        const QPointF b = end->transformPoint({1, 0});
        expectPoint({a.x(), a.y(), 0}, row.firstAhead);
        expectPoint({b.x(), b.y(), 0}, row.endAhead);
    }
    EXPECT_FALSE(KRVAttachArrowShapesView::makeFirstArrowTransformByShape(KRVGroup()))
        << "only lines and curves have arrows";
}
