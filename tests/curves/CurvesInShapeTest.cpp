/*
 * Checks that an outline placed in a shape undoes through the document, and that the shape's
 * bounds and redraws follow. The shape owns the outline and is handed back to it, and the fixture
 * then sets the section item and measures the shape once before a test edits anything. Each test
 * edits the outline, closes the undo event group, and looks at what undo does to the shape or its
 * redraw signals.
 */
#include "curves/KRVCurves.h"

#include "CurvesTestSupport.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVShape.h"
#include "view/KRVTabViewItem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace curves_test;
using geometry_test::rectsNear;

// A shape owning one anchor list the way a spline does: the outline reaches the document's
// undo manager through the shape's section item, and the shape drops the outline's path
// before it measures itself.
class CurveShape : public KRVShape {
public:
    static std::shared_ptr<CurveShape> make(std::shared_ptr<KRVCurves> outline)
    {
        auto shape = std::make_shared<CurveShape>();
        shape->m_outline = std::move(outline);
        // The outline is given a shared pointer to its shape, which does not exist yet inside a
        // constructor, so the link is made here.
        shape->m_outline->setShape(shape);
        return shape;
    }

    const std::shared_ptr<KRVCurves>& outline() const { return m_outline; }

    void makeRealBounds() override
    {
        // The outline keeps its built path through edits, so without this call the bounds would be
        // measured from the path as it was before the edit.
        m_outline->clearCacheValue();
        KRVShape::makeRealBounds();
    }

    QString classNameForCoder() const override { return QStringLiteral("CurveShape"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}
    std::optional<pf::BezierPath> bezierPathWithRatio(float) override
    {
        return m_outline->bezierPath();
    }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<CurveShape>();
    }

private:
    std::shared_ptr<KRVCurves> m_outline;
};

struct PlacedCurve : SectionDocument {
    std::shared_ptr<CurveShape> shape =
        CurveShape::make(cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    // Constructed before the constructor body runs, so it may already hold signals from placing
    // the shape; tests clear it before the step they check.
    QSignalSpy redraws{section->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect};

    PlacedCurve()
    {
        shape->setSectionItem(section);
        shape->makeRealBounds();
    }
};

TEST(CurvesInShape, EditsUndoThroughTheDocumentAndTheShapeFollows)
{
    PlacedCurve placed;
    const auto& outline = placed.shape->outline();
    EXPECT_EQ(outline->undoManager(), &placed.undo());
    EXPECT_EQ(outline->shape(), placed.shape);

    // {5, 5} is a distance, not a target: the corner goes from (10, 10) to (15, 15), which makes
    // the bounds 15 by 15.
    outline->moveAnchorAtIndex(2, {5, 5});
    placed.shape->makeRealBounds(); // the caller's refresh of a forward edit
    placed.undo().endEventGroup();
    EXPECT_PRED_FORMAT2(rectsNear, placed.shape->realBounds(), (KRVRect{{0, 0, 0}, {15, 15}}));

    placed.redraws.clear();
    // No makeRealBounds() follows here or after redo(): undoing has to remeasure the shape by
    // itself.
    placed.undo().undo();
    EXPECT_PRED_FORMAT2(rectsNear, placed.shape->realBounds(), (KRVRect{{0, 0, 0}, {10, 10}}));
    EXPECT_FALSE(placed.redraws.isEmpty()) << "the old and new bounds are redrawn";

    placed.undo().redo();
    EXPECT_PRED_FORMAT2(rectsNear, placed.shape->realBounds(), (KRVRect{{0, 0, 0}, {15, 15}}));
}

TEST(CurvesInShape, StrokeColourUndoRedrawsTheShape)
{
    PlacedCurve placed;
    const auto& outline = placed.shape->outline();
    outline->setStrokeColor(pf::Color::redColor());
    placed.undo().endEventGroup();
    // Drops the signals of the forward edit, so that only those of the undo can satisfy the last
    // check.
    placed.redraws.clear();
    placed.undo().undo();
    // The outline had no stroke colour before the edit, so undo brings back an empty value.
    EXPECT_FALSE(outline->strokeColor());
    EXPECT_FALSE(placed.redraws.isEmpty());
}

} // namespace
