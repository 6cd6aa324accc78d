/*
 * Checks the Qt painter paths that shapes build, keep and stroke. The first cases compare them
 * with the Bezier outlines and then change shapes after a path was kept, so that a stale one would
 * show as a wrong box. cgPathRefWithRatio builds the path on demand, while cgPathRef answers just
 * what is kept. The last case paints a rectangle through drawCGPathContext into a small image and
 * looks at single pixels, since what the road leaves undrawn cannot be seen from the path.
 */
#include "PolygonTestSupport.h"
#include "ShapeTestSupport.h"

#include "curves/KRVVertexes.h"
#include "geometry/KRVQtConversions.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

using shapetest::expectRectNear;

namespace {

// The box of a Qt path as a model rect.
KRVRect roadBounds(const QPainterPath& path)
{
    return KRVRectFromQRectF(path.boundingRect());
}

// A shape's Qt outline and its Bezier outline cover the same area: their boxes agree, and
// so does the filled inside at a few sample points.
void expectSameOutline(const QPainterPath& road, const pf::BezierPath& bezier)
{
    const QPainterPath expected = bezier.toQPainterPath();
    const KRVRect a = roadBounds(road);
    expectRectNear(a, expected.boundingRect().x(), expected.boundingRect().y(),
                   expected.boundingRect().width(), expected.boundingRect().height(), 1e-9);
    // Equal boxes do not prove equal shapes, so nine points at 10, 50 and 90 per cent of the box
    // are compared as well. For an upright ellipse the four corners of that grid fall outside (0.8
    // x 0.8 + 0.8 x 0.8 = 1.28, above 1) and the middle inside, so both answers occur.
    for (double fx : {0.1, 0.5, 0.9}) {
        for (double fy : {0.1, 0.5, 0.9}) {
            const QPointF p(a.origin.x + fx * a.size.width, a.origin.y + fy * a.size.height);
            EXPECT_EQ(road.contains(p), expected.contains(p)) << p.x() << ", " << p.y();
        }
    }
}

} // namespace

TEST(ShapePathRoad, OutlinesMatchTheBezierOutlines)
{
    // The first read of the flatness announces it, and curved shapes drop the paths they
    // kept: read it before the shapes keep any.
    KRVDefaultsFlatness();
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{10, 20, 0}, {40, 10}});
    rectangle->setRotationAngle(30);
    auto rounded = std::make_shared<KRVRectangle>();
    rounded->setRectangle({{0, 0, 0}, {20, 10}});
    rounded->setRadiusOfX(4);
    rounded->setRadiusOfY(4);
    auto ellipse = std::make_shared<KRVCircle>();
    ellipse->setRectangle({{0, 0, 0}, {30, 10}});
    ellipse->setRotationAngle(45);
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint(KRVMakePoint(5, 5));
    arc->setStartOPoint(KRVMakePoint(15, 5));
    arc->setEndOPoint(KRVMakePoint(5, -5));
    auto ellipseArc = std::make_shared<KRVEllipseArc>();
    ellipseArc->setRectangle({{0, 0, 0}, {30, 10}});
    ellipseArc->setStartAngle(10);
    ellipseArc->setEndAngle(200);

    // The ellipse arc's outline is its whole ellipse; the road strokes its arc.
    const auto outline = [](KRVShape& shape) { return shape.bezierPathWithRatio(1.0f); };
    // The expected outlines are callables, so they run inside the loop after makeRealBounds and
    // not while the table is being built.
    const struct {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        std::function<std::optional<pf::BezierPath>()> expected;
    } rows[] = {
        {"turned rectangle", rectangle, [&] { return outline(*rectangle); }},
        {"rounded rectangle", rounded, [&] { return outline(*rounded); }},
        {"turned ellipse", ellipse, [&] { return outline(*ellipse); }},
        {"arc", arc, [&] { return outline(*arc); }},
        {"ellipse arc", ellipseArc, [&] { return std::optional(ellipseArc->strokePath()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.shape->makeRealBounds();
        const std::optional<QPainterPath> road = row.shape->cgPathRefWithRatio(1.0f);
        const std::optional<pf::BezierPath> bezier = row.expected();
        ASSERT_TRUE(road && bezier);
        expectSameOutline(*road, *bezier);
        ASSERT_TRUE(row.shape->cgPathRef()) << "kept";
    }

    // The sectors of the arcs.
    expectSameOutline(arc->fillCGPathRef(), arc->fillPath());
    ASSERT_TRUE(ellipseArc->fillCGPathRef());
    expectSameOutline(*ellipseArc->fillCGPathRef(), *ellipseArc->fillPath());

    // The placement transform maps the local frame onto the rectangle and back.
    const QPointF corner = rectangle->cgRegularTransform().map(QPointF(-20, -5));
    // The local frame has its origin in the middle of the rectangle: half of 40 x 10 is 20 x 5, so
    // (-20, -5) is the first corner, and the transform includes the 30 degree turn.
    EXPECT_NEAR(corner.x(), rectangle->pAt0().x, 1e-9);
    EXPECT_NEAR(corner.y(), rectangle->pAt0().y, 1e-9);
    const QPointF back = rectangle->cgInvertTransform().map(corner);
    EXPECT_NEAR(back.x(), -20, 1e-9);
    EXPECT_NEAR(back.y(), -5, 1e-9);
}

// The kept paths and transforms go with the other caches, so they never show a shape as it
// was before a change.
TEST(ShapePathRoad, KeptPathsFollowEveryChange)
{
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{0, 0, 0}, {10, 10}});
    // Building the path here puts it in the cache, which the next change has to empty.
    ASSERT_TRUE(rectangle->cgPathRefWithRatio(1.0f));
    rectangle->setRectangle({{5, 5, 0}, {20, 10}});
    expectRectNear(roadBounds(*rectangle->cgPathRefWithRatio(1.0f)), 5, 5, 20, 10);
    rectangle->setRotationAngle(90);
    // The turn is about the centre (15, 10): a 20 x 10 box becomes 10 x 20, from x = 15 - 5 = 10
    // and y = 10 - 10 = 0.
    expectRectNear(roadBounds(*rectangle->cgPathRefWithRatio(1.0f)), 10, 0, 10, 20);
    EXPECT_NEAR(rectangle->cgRegularTransform().map(QPointF(0, 0)).x(), 15, 1e-9);
    rectangle->moveBySize({1, 1});
    expectRectNear(roadBounds(*rectangle->cgPathRefWithRatio(1.0f)), 11, 1, 10, 20);

    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint(KRVMakePoint(0, 0));
    arc->setStartOPoint(KRVMakePoint(10, 0));
    arc->setEndOPoint(KRVMakePoint(0, 10));
    arc->makeRealBounds();
    expectRectNear(roadBounds(arc->strokeCGPathRef()), 0, 0, 10, 10);
    arc->setStartOPoint(KRVMakePoint(20, 0));
    arc->makeRealBounds();
    // Just the start point moved, yet the box grows to 20 in both directions: the radius comes
    // from the start point, and the end point (0, 10) gives no more than the direction.
    expectRectNear(roadBounds(arc->strokeCGPathRef()), 0, 0, 20, 20);
    expectRectNear(roadBounds(arc->fillCGPathRef()), 0, 0, 20, 20);

    // An ellipse arc keeps nothing until both angles are set: it is the whole ellipse then.
    auto ellipseArc = std::make_shared<KRVEllipseArc>();
    ellipseArc->setRectangle({{0, 0, 0}, {30, 10}});
    expectRectNear(roadBounds(ellipseArc->strokeCGPathRef()), 0, 0, 30, 10);
    EXPECT_FALSE(ellipseArc->cgPathRef());
    EXPECT_FALSE(ellipseArc->fillCGPathRef());
    ellipseArc->setStartAngle(0);
    ellipseArc->setEndAngle(90);
    // The centre is (15, 5), so the quarter from 0 to 90 degrees fills the upper right part of the
    // box, 15 wide and 5 high.
    expectRectNear(roadBounds(ellipseArc->strokeCGPathRef()), 15, 5, 15, 5);
    EXPECT_TRUE(ellipseArc->cgPathRef());
}

TEST(ShapePathRoad, APolygonKeepsItsHoles)
{
    polygontest::PlacedPolygon placed = polygontest::squareWithHole();
    const std::optional<QPainterPath> road = placed.shape->cgPathRefWithRatio(1.0f);
    ASSERT_TRUE(road);
    // (1, 1) lies between the outline and the hole, (5, 5) in the hole, so a path without the hole
    // would fail the second check.
    EXPECT_TRUE(road->contains(QPointF(1, 1)));
    EXPECT_FALSE(road->contains(QPointF(5, 5))) << "inside the hole";
    EXPECT_TRUE(placed.shape->cgPathRef()) << "kept";

    // The move must reach the kept path as well: (1, 1) was inside before and lies outside now.
    placed.shape->moveBySize({20, 0});
    const std::optional<QPainterPath> moved = placed.shape->cgPathRefWithRatio(1.0f);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->contains(QPointF(21, 1)));
    EXPECT_FALSE(moved->contains(QPointF(1, 1)));

    polygontest::PlacedPolygon point({KRVMakePoint(0, 0)}, false);
    // One point makes no area, and the answer is an empty optional, not an empty path.
    EXPECT_FALSE(point.shape->cgPathRefWithRatio(1.0f));
}

TEST(ShapePathRoad, VertexesGiveTheirPolyline)
{
    KRVVertexes vertexes;
    EXPECT_FALSE(vertexes.cgPathRef());
    vertexes.vertexes() = {KRVMakePoint(0, 0)};
    EXPECT_FALSE(vertexes.cgPathRef()) << "one point is no line";
    vertexes.vertexes() = {KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(10, 10)};
    const std::optional<QPainterPath> open = vertexes.cgPathRef();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->elementCount(), 3);
    EXPECT_EQ(open->currentPosition(), QPointF(10, 10));
    vertexes.setIsPathClosed(true);
    const std::optional<QPainterPath> closed = vertexes.cgPathRef();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->currentPosition(), QPointF(0, 0)) << "closed back to the first point";
}

namespace {

// A view with fixed answers: it hands out its section and a zoom of 1.0, so no scale enters the
// pixel positions.
class RoadView : public KRVDrawingView {
public:
    explicit RoadView(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section)) {}
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1.0; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
};

// A filled rectangle of (10, 10, 40 × 30) in a section with a 2 mm blue stroke, drawn by
// the road at one pixel a millimetre, y up, on white.
struct RoadCanvas : SectionDocument {
    std::shared_ptr<KRVRectangle> shape = std::make_shared<KRVRectangle>();
    // 60 x 50 pixels leave a margin of 10 around the rectangle, which ends at x = 50 and y = 40.
    QImage image{60, 50, QImage::Format_ARGB32_Premultiplied};

    RoadCanvas()
    {
        shape->setSectionItem(section);
        // The pause lasts until the constructor returns, so the set-up calls after it leave
        // nothing in the undo history.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setRectangle({{10, 10, 0}, {40, 30}});
        auto width = std::make_shared<KRVLineWidthItem>();
        // The stroke is centred on the outline, so the bottom edge at y = 10 is painted from 9 to
        // 11.
        width->setLineWidth(2);
        shape->setLineWidthItem(width);
        shape->setStrokeColor(pf::Color::blueColor());
        shape->setFillColor(pf::Color::redColor());
    }
    void draw()
    {
        // Without a fresh background, strokes of an earlier draw would remain and hide that
        // nothing was drawn.
        image.fill(Qt::white);
        const RoadView view(section);
        pf::GraphicsContext::Scope scope(image);
        shape->drawCGPathContext(scope.context(), KRVDrawingOptions::make(general.get(), &view),
                                 1.0f);
    }
    // Model y grows upward and image rows downward: y = 10 is read from row 50 - 1 - 10 = 39.
    QColor at(int x, int y) const { return image.pixelColor(x, image.height() - 1 - y); }
};

bool isRoadColour(const QColor& c, Qt::GlobalColor expected)
{
    // Each channel may differ by less than 40, which leaves room for smoothed edges but keeps
    // blue, red and white apart.
    const QColor e(expected);
    return std::abs(c.red() - e.red()) < 40 && std::abs(c.green() - e.green()) < 40 &&
           std::abs(c.blue() - e.blue()) < 40;
}

} // namespace

TEST(ShapePathRoad, TheRoadStrokesTheKeptOutline)
{
    RoadCanvas canvas;
    canvas.draw();
    EXPECT_TRUE(isRoadColour(canvas.at(30, 10), Qt::blue));
    EXPECT_TRUE(isRoadColour(canvas.at(30, 25), Qt::white)) << "the road fills nothing";

    // A shape being worked on is stroked even with its stroke switched off, as drawInView
    // shows its bare outline.
    canvas.shape->setCanDrawStroke(false);
    canvas.draw();
    EXPECT_TRUE(isRoadColour(canvas.at(30, 10), Qt::white));
    canvas.shape->setShapeCondition(KRVShapeConditionEditing);
    canvas.draw();
    // The colour of the editing outline is left open; the pixel just has to differ from white.
    EXPECT_FALSE(isRoadColour(canvas.at(30, 10), Qt::white));
    // Condition and switch go back before the next step, so each later white pixel has a single
    // cause.
    canvas.shape->setShapeCondition(KRVShapeConditionNormal);
    canvas.shape->setCanDrawStroke(true);

    canvas.shape->setVisible(false);
    canvas.draw();
    EXPECT_TRUE(isRoadColour(canvas.at(30, 10), Qt::white)) << "invisible";
    canvas.shape->setVisible(true);

    canvas.shape->setStrokeColor(std::nullopt);
    canvas.draw();
    EXPECT_TRUE(isRoadColour(canvas.at(30, 10), Qt::white)) << "no stroke colour";

    // The base shape keeps no outline on this road.
    auto box = shapetest::BoxShape::make(QRectF(10, 10, 40, 30));
    EXPECT_FALSE(box->cgPathRefWithRatio(1.0f));
}
