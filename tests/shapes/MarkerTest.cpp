/*
 * Checks the marker shape from its bare figures up to its archive form. The figure tests call the
 * static path builder directly, while most others build a marker inside a section through one
 * fixture and then read back its centre, scale, angle, code and bounds. The bounds are derived
 * state: setters leave them stale until makeRealBounds runs, while transforms, moves and replayed
 * undo steps refresh them. Undo tests share one sequence, in which the fixture starts with nothing
 * recorded, the test makes its change, the step is closed, and only then is it undone or redone.
 * Archive tests write a marker with a keyed archiver and read it back through the registered shape
 * classes, with a subclass standing in as writer for unusual archives.
 */
#include "../view/SnapTestSupport.h"
#include "ShapeTestSupport.h"

#include "geometry/KRVAngles.h"
#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using shapetest::expectPointNear;
using shapetest::expectRectNear;

namespace {

using Element = pf::BezierPath::ElementType;

// One path element reduced to its type and one point, which is enough for figures made of moves,
// lines and closes. A curve would lose its control points here.
struct PathStep {
    Element type;
    double x, y;
};

// The elements of a path of lines, each with its end point (close with none).
std::vector<PathStep> stepsOf(const pf::BezierPath& path)
{
    std::vector<PathStep> steps;
    std::array<QPointF, 3> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        const Element type = path.elementAtIndex(i, points);
        // A close element has no point of its own, so it is recorded as (0, 0) rather than with
        // whatever the reused array holds.
        steps.push_back({type, type == Element::ClosePath ? 0 : points[0].x(),
                         type == Element::ClosePath ? 0 : points[0].y()});
    }
    return steps;
}

// A marker in a section of a document, so that its setters register undo.
struct PlacedMarker : SectionDocument {
    std::shared_ptr<KRVMarker> marker = std::make_shared<KRVMarker>();

    // Gives each test a marker whose bounds are already made and whose document has no undo
    // recorded by the set-up, so a later step can only come from the test itself.
    explicit PlacedMarker(KRVPoint centre = KRVMakePoint(10, 20), float scale = 1, float angle = 0,
                          long code = 1)
    {
        // The section comes first because the setters reach the undo manager through it.
        marker->setSectionItem(section);
        // The pause lasts to the end of the constructor and so covers the four setters below.
        const pf::UndoRegistrationPause pause(&undo());
        marker->setCenterOPoint(centre);
        marker->setMarkerScale(scale);
        marker->setRotatedAngle(angle);
        marker->setMarkerCode(code);
        // The setters do not recompute the bounds, so they must be made once after the last one.
        marker->makeRealBounds();
    }

    // Closes the step and tells whether there is one.
    bool stepRecorded()
    {
        // The open event group has to be closed before canUndo can answer for it and before a test
        // may call undo(). Tests therefore call this first, even when they expect a step to exist.
        undo().endEventGroup();
        return undo().canUndo();
    }
};

// Encodes the shape as the top-level object under the key "shape", the key the reading helper and
// the plist script look up. An encoding error fails the test here, before any reading is judged.
QByteArray markerArchive(const std::shared_ptr<pf::Coding>& shape)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(shape),
                          QStringLiteral("shape"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// Writes and reads the shape in one go. Without an error pointer a decoding error fails the test.
// With one, the text is handed to the caller, who decides whether an error was due. The result can
// be null, so callers check it before use.
std::shared_ptr<KRVMarker> markerThroughArchive(const std::shared_ptr<pf::Coding>& shape,
                                                QString* error = nullptr)
{
    const QByteArray data = markerArchive(shape);
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    auto read = unarchiver.decodeObjectOfClass<KRVMarker>(QStringLiteral("shape"));
    if (error)
        *error = unarchiver.errorString();
    else
        EXPECT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    return read;
}

// Writes the base keys and then whatever it is told under the marker's class name: the
// archives a reader may meet that this program does not write.
class ForgedMarker : public KRVMarker {
public:
    // The function supplies everything that follows the base keys, so each test row can leave out,
    // replace or spoil the marker's own values.
    explicit ForgedMarker(std::function<void(pf::KeyedArchiver&)> write) : m_write(std::move(write))
    {
    }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        // Calls the KRVShape writer directly and passes over the one in KRVMarker. Going through
        // KRVMarker would also write the regular marker keys beside the forged ones.
        KRVShape::encodeWithCoder(coder);
        m_write(coder);
    }

private:
    std::function<void(pf::KeyedArchiver&)> m_write;
};

} // namespace

TEST(MarkerFigures, EachCodeDrawsItsFigureOfTheTable)
{
    // Half of the basic side of 2.5. Figures are centred on (0, 0), so most reach from -1.25 to
    // 1.25.
    const double h = 1.25;
    // The f suffix matters: these are float values widened to double. Plain double literals would
    // differ by around 1e-8 and fail the tolerance of 1e-12 used on the points below.
    const double tx = 1.4433757f, ty = 0.8333333f, apex = 1.6666667f, c = 0.8838835f;
    // The end point (0, 1.25) turned by 60 degrees is (-1.0825, 0.625), that is (-s60, c60), and
    // turned by 120 it is (-s60, -c60). The asterisk is therefore 2.165 wide but 2.5 high.
    const double s60 = h * std::sin(KRVPi / 3), c60 = h * std::cos(KRVPi / 3);
    struct Row {
        const char* name;
        long code;
        std::vector<PathStep> steps; // empty: an oval, checked by its bounds
        QRectF bounds;
    };
    const Row rows[] = {
        {"asterisk: the vertical segment, then turned by 60 and by 120",
         1,
         {{Element::MoveTo, 0, h},
          {Element::LineTo, 0, -h},
          {Element::MoveTo, -s60, c60},
          {Element::LineTo, s60, -c60},
          {Element::MoveTo, -s60, -c60},
          {Element::LineTo, s60, c60}},
         QRectF(-s60, -h, 2 * s60, 2 * h)},
        {"circle of diameter 2.5", 2, {}, QRectF(-h, -h, 2 * h, 2 * h)},
        {"dot of diameter 0.25", 3, {}, QRectF(-0.125, -0.125, 0.25, 0.25)},
        {"plus",
         4,
         {{Element::MoveTo, 0, h},
          {Element::LineTo, 0, -h},
          {Element::MoveTo, h, 0},
          {Element::LineTo, -h, 0}},
         QRectF(-h, -h, 2 * h, 2 * h)},
        {"square", 5, {}, QRectF(-h, -h, 2 * h, 2 * h)},
        {"triangle, closed",
         6,
         {{Element::MoveTo, -tx, -ty},
          {Element::LineTo, tx, -ty},
          {Element::LineTo, 0, apex},
          {Element::ClosePath, 0, 0}},
         QRectF(-tx, -ty, 2 * tx, ty + apex)},
        {"cross",
         7,
         {{Element::MoveTo, -c, -c},
          {Element::LineTo, c, c},
          {Element::MoveTo, c, -c},
          {Element::LineTo, -c, c}},
         QRectF(-c, -c, 2 * c, 2 * c)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Centre (0, 0), angle 0 and both scales 1 leave the figure as the table has it.
        const auto path = KRVMarker::bezierPathFromCenter({0, 0}, 0, 1, 1, row.code);
        ASSERT_TRUE(path);
        const QRectF bounds = path->bounds();
        // The y axis points up in these figures while QRectF calls its smallest y the top, so
        // top() is compared with the lowest edge, such as -0.8333333 for the triangle.
        EXPECT_NEAR(bounds.left(), row.bounds.left(), 1e-9);
        EXPECT_NEAR(bounds.top(), row.bounds.top(), 1e-9);
        EXPECT_NEAR(bounds.width(), row.bounds.width(), 1e-9);
        EXPECT_NEAR(bounds.height(), row.bounds.height(), 1e-9);
        // The circle, the dot and the square list no steps and are judged by their bounds alone.
        if (row.steps.empty())
            continue;
        const std::vector<PathStep> steps = stepsOf(*path);
        // Asserted rather than expected, because the loop indexes both lists with the same
        // counter.
        ASSERT_EQ(steps.size(), row.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].type, row.steps[i].type) << "element " << i;
            EXPECT_NEAR(steps[i].x, row.steps[i].x, 1e-12) << "element " << i;
            EXPECT_NEAR(steps[i].y, row.steps[i].y, 1e-12) << "element " << i;
        }
    }
    // The table holds single-precision values of the exact figures.
    EXPECT_EQ(tx, double(float(5 / (2 * std::sqrt(3.0)))));
    EXPECT_EQ(ty, double(float(5.0 / 6)));
    // The cross is the plus turned by 45 degrees: its arms end at 1.25 / √2 = 0.8838835 on both
    // axes, still 1.25 from the centre.
    EXPECT_EQ(c, double(float(1.25 / std::sqrt(2.0))));
}

TEST(MarkerFigures, FigureIsScaledThenTurnedThenMovedAndTheTableKeepsItsOwn)
{
    // Plus: (0, 1.25) scaled by (2, 3) is (0, 3.75), turned by 90 is (−3.75, 0).
    const auto path = KRVMarker::bezierPathFromCenter({10, 20}, 90, 2, 3, 4);
    ASSERT_TRUE(path);
    const std::vector<PathStep> steps = stepsOf(*path);
    ASSERT_EQ(steps.size(), 4u);
    // The turned point (-3.75, 0) moved by the centre (10, 20) gives (6.25, 20).
    EXPECT_NEAR(steps[0].x, 6.25, 1e-12);
    EXPECT_NEAR(steps[0].y, 20, 1e-12);
    // The horizontal arm starts at (1.25, 0). Scaling gives (2.5, 0), the quarter turn (0, 2.5)
    // and the move (10, 22.5). Turning before scaling would stretch this arm by 3 instead of 2.
    EXPECT_NEAR(steps[2].x, 10, 1e-12);
    EXPECT_NEAR(steps[2].y, 22.5, 1e-12);

    // The same code is asked for again with neutral values. If the builder transformed the stored
    // path in place, the stretched and moved plus would come back here.
    const auto again = KRVMarker::bezierPathFromCenter({0, 0}, 0, 1, 1, 4);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bounds(), QRectF(-1.25, -1.25, 2.5, 2.5)) << "the table is untouched";
}

// Codes 8 and 9 passed the range test of the figure path and read past the seven figures;
// imports store whatever code a file carries. A code without a figure draws nothing, and the
// marker keeps its bounds so that it can still be picked and mended.
TEST(MarkerFigures, RegressionCodesWithoutAFigureDrawNothingAndStayPickable)
{
    // Covers the values next to both ends of the range 1 to 7 and the extremes of long, where
    // arithmetic on the code before the range check could overflow.
    for (const long code : {0L, 8L, 9L, 10L, -1L, LONG_MAX, LONG_MIN}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(KRVMarker::bezierPathFromCenter({0, 0}, 0, 1, 1, code));

        PlacedMarker placed(KRVMakePoint(0, 0), 1, 0, code);
        // A factor of 100 turns the side of 2.5 into 250, so the edges lie at ±125: (100, -100) is
        // a hit and (126, 0) is one unit too far.
        placed.section->setScaleFactor(100);
        placed.marker->makeRealBounds();
        EXPECT_FALSE(placed.marker->bezierPathWithRatio(1));
        expectRectNear(placed.marker->realBounds(), -125, -125, 250, 250);
        EXPECT_TRUE(placed.marker->isUnderPoint(KRVMakePoint(100, -100), 0));
        EXPECT_FALSE(placed.marker->isUnderPoint(KRVMakePoint(126, 0), 0));

        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const shapetest::SheetView view(placed.section, false);
        {
            // The inner block ends the drawing scope before the image is compared.
            pf::GraphicsContext::Scope scope(image);
            placed.marker->drawInView(KRVDrawingOptions::make(placed.general.get(), &view), 1);
        }
        // Comparing QImages also takes size and format into account, so the blank image copies
        // both from the drawn one.
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        EXPECT_EQ(image, white);
    }
}

TEST(Marker, NewMarkerIsAStrokedFigureOnly)
{
    // Built without a section, so these are the constructor's own defaults.
    KRVMarker marker;
    EXPECT_EQ(marker.markerCode(), 1);
    EXPECT_EQ(marker.markerScale(), 1.0f);
    EXPECT_EQ(marker.rotatedAngle(), 0.0f);
    EXPECT_EQ(marker.centerOPoint(), (KRVPoint{0, 0, 0}));
    EXPECT_FALSE(marker.isCurved());
    EXPECT_FALSE(marker.isArea());
    EXPECT_FALSE(marker.editable());
    EXPECT_FALSE(marker.canHasShadow());
    EXPECT_FALSE(marker.drawsHatch());
    EXPECT_FALSE(marker.drawsDashLine());
    EXPECT_FALSE(marker.canDrawFill());
    EXPECT_TRUE(marker.canDrawStroke());
    EXPECT_TRUE(marker.visible());
}

// The side is 2.5 times the size of the marker scale times the section's scale factor, for example
// 2.5 × 2 × 1 = 5. The code plays no part: the asterisk used here is narrower than the square
// around it.
TEST(Marker, BoundsAreASquareThatGrowsWithTheSectionScale)
{
    struct Row {
        const char* name;
        double sectionScale;
        float markerScale;
        double side;
    };
    const Row rows[] = {
        {"scale factor 100", 100, 1, 250},
        {"marker scale 2 at scale factor 1", 1, 2, 5},
        {"a negative scale turns the figure, not the bounds", 1, -2, 5},
        {"scale 0 is a point", 1, 0, 0},
        {"the scale factor in single precision", 1.0 / 3, 1, 2.5 * double(float(1.0 / 3))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedMarker placed(KRVMakePoint(10, 20), row.markerScale);
        placed.section->setScaleFactor(row.sectionScale);
        // The fixture made the bounds before the factor was changed, so they have to be made
        // again.
        placed.marker->makeRealBounds();
        // The tolerance of 1e-12 is what tells single from double precision: 2.5 × float(1/3) is
        // about 0.83333336, some 2.5e-8 more than the double result.
        expectRectNear(placed.marker->realBounds(), 10 - row.side / 2, 20 - row.side / 2, row.side,
                       row.side, 1e-12);
        // Holds for the scale 0 row too, since a square shrunk to a point still counts its edge as
        // a hit.
        EXPECT_TRUE(placed.marker->isUnderPoint(KRVMakePoint(10, 20), 0));
    }
    KRVMarker loose;
    loose.makeRealBounds();
    EXPECT_EQ(loose.bounds(), NSRect()) << "no display bounds outside a section";
}

// The ratio divides the size of the outline, but only when the outline is built. A caller who
// changes the ratio must make the bounds again first, or gets the path built for the earlier
// ratio.
TEST(Marker, OutlineIsCachedWhateverTheRatioUntilTheBoundsAreMade)
{
    // Code 5 is the square, whose width equals the side of the bounds: 2.5 × 2 × 10 = 50 at ratio
    // 1 and 25 at ratio 2.
    PlacedMarker placed(KRVMakePoint(0, 0), 2, 0, 5);
    placed.section->setScaleFactor(10);
    placed.marker->makeRealBounds();
    const auto first = placed.marker->bezierPathWithRatio(1);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->bounds().width(), 50, 1e-9) << "the side of the bounds at ratio 1";
    const auto cached = placed.marker->bezierPathWithRatio(2);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->bounds(), first->bounds());

    placed.marker->makeRealBounds();
    const auto halved = placed.marker->bezierPathWithRatio(2);
    ASSERT_TRUE(halved);
    EXPECT_NEAR(halved->bounds().width(), 25, 1e-9);

    // Drops the path cached for ratio 2, which would otherwise be returned for ratio 0 as well.
    placed.marker->makeRealBounds();
    EXPECT_FALSE(placed.marker->bezierPathWithRatio(0)) << "no finite size";
    // The refused path must leave the cache empty, or later drawing would pick up a stale or
    // unusable outline.
    EXPECT_FALSE(placed.marker->drawPath()) << "and nothing cached";
}

TEST(Marker, DrawsTheFigureStrokedNeverFilled)
{
    PlacedMarker placed(KRVMakePoint(10, 10), 4, 0, 5); // a square of side 10 on (5, 5)–(15, 15)
    auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidth(1);
    placed.marker->setLineWidthItem(width);
    placed.marker->setStrokeColor(pf::Color::blueColor());
    // A fill colour is set on purpose, so that any filling would show as red inside the square.
    placed.marker->setFillColor(pf::Color::redColor());
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const shapetest::SheetView view(placed.section, false);
    {
        pf::GraphicsContext::Scope scope(image);
        // Doubling the context puts the square on pixels 10 to 30, so (20, 20) is its centre and
        // (10, 20) lies on its left edge.
        scope.context().concat(QTransform::fromScale(2, 2));
        placed.marker->drawInView(KRVDrawingOptions::make(placed.general.get(), &view), 1);
    }
    // Counts y from the bottom as the drawing does, while QImage counts rows from the top: at(20,
    // 20) reads row 19 of 40.
    const auto at = [&](int x, int y) { return image.pixelColor(x, image.height() - 1 - y); };
    EXPECT_EQ(at(20, 20), QColor(Qt::white)) << "no fill inside";
    EXPECT_EQ(at(10, 20).blue(), 255) << "the stroke on the left edge";
    // White also has a blue value of 255, so it is the low red value that proves the stroke was
    // drawn.
    EXPECT_LT(at(10, 20).red(), 64);
}

TEST(Marker, HitAnywhereInTheSquareEdgesIncluded)
{
    // The circle has radius 2.5, while the point (12.4, 22.4) is about 3.39 from the centre. It is
    // a hit because the square is tested, not the figure.
    const PlacedMarker placed(KRVMakePoint(10, 20), 2, 0, 2); // bounds (7.5, 17.5)–(12.5, 22.5)
    struct Row {
        const char* name;
        KRVPoint point;
        bool hit;
    };
    const Row rows[] = {
        {"the centre", KRVMakePoint(10, 20), true},
        {"a corner the circle does not reach", KRVMakePoint(12.4, 22.4), true},
        {"on the edge", KRVMakePoint(7.5, 20), true},
        {"just outside", KRVMakePoint(7.49, 20), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A range of 100 would make the point at 7.49 a hit if it widened the square.
        EXPECT_EQ(placed.marker->isUnderPoint(row.point, 100), row.hit) << "the range is unused";
    }
}

TEST(Marker, SnapsToItsCentreOnlyForEndPoints)
{
    snaptest::SnapDocument document;
    auto marker = std::make_shared<KRVMarker>();
    marker->setLayerItem(document.layers[0]);
    marker->setSectionItem(document.section);
    {
        const pf::UndoRegistrationPause pause(&document.undo());
        marker->setCenterOPoint(KRVMakePoint(10, 20));
        marker->setMarkerScale(4);
    }
    // The bounds must follow the new centre and scale before the shape is handed to the shape
    // manager.
    marker->makeRealBounds();
    document.section->shapeManager()->addShape(marker);

    // About 0.22 from the centre, near enough to snap. A snap that finds nothing gives the pointer
    // back unchanged, which is how the misses below are recognised.
    const KRVPoint pointer = KRVMakePoint(10.2, 19.9);
    expectPointNear(document.snap(pointer, KRVSnapMaskCorner), 10, 20);
    EXPECT_EQ(document.mark().snappedType(), 1u);

    // None of these masks contains the corner bit. Even the centre mask does not catch a marker,
    // since its centre counts as an end point.
    for (const quint64 mask : {KRVSnapMaskCenter, KRVSnapMaskMiddle,
                               KRVSnapMaskCrossing | KRVSnapMaskOnLine | KRVSnapMaskHighlight}) {
        SCOPED_TRACE(mask);
        expectPointNear(document.snap(pointer, mask), pointer.x, pointer.y);
    }
    {
        SCOPED_TRACE("the centre is out of range");
        expectPointNear(document.snap(KRVMakePoint(13, 20), KRVSnapMaskCorner), 13, 20);
    }

    // Repeats the very pointer and mask that snapped above, so only the flag can make the
    // difference.
    marker->setIgnoreSnap(true);
    expectPointNear(document.snap(pointer, KRVSnapMaskCorner), pointer.x, pointer.y);
}

TEST(Marker, HandleIsOneSquareOnTheCentreAndNoResizeHandleIsFound)
{
    struct Row {
        const char* name;
        quint32 condition;
        bool visible;
        bool drawn;
    };
    const Row rows[] = {
        {"a selected marker", KRVShapeConditionNormal, true, true},
        {"while editing", KRVShapeConditionEditing, true, false},
        {"an invisible marker", KRVShapeConditionNormal, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedMarker placed(KRVMakePoint(20, 20), 12); // bounds (5, 5)–(35, 35)
        placed.marker->setShapeCondition(row.condition);
        placed.marker->setVisible(row.visible);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            pf::GraphicsContext::Scope scope(image);
            // A handle of side 4 about (20, 20) covers 18 to 22, so pixel 20 is inside and pixel
            // 23 outside. Pixel (6, 6) would fall under a handle on a corner of the bounds.
            placed.marker->drawHandlesWithReal(4);
        }
        const QColor handle = KRVHandleColor().toQColor();
        // Comparing with the flag checks both ways: the handle colour must be there when drawn is
        // true and absent when it is false.
        EXPECT_EQ(image.pixelColor(20, 20) == handle, row.drawn);
        EXPECT_EQ(image.pixelColor(23, 20), QColor(Qt::white)) << "side 4 about the centre";
        EXPECT_EQ(image.pixelColor(6, 6), QColor(Qt::white)) << "no corner handles";
    }

    const PlacedMarker placed(KRVMakePoint(20, 20), 12);
    // (6, 34) is one unit from the corner (5, 35) on each axis, where a resize handle of side 4
    // would have been found.
    EXPECT_EQ(placed.marker->nobAtInnerPoint(KRVMakePoint(6, 34), 4), KRVNobNone);
    EXPECT_TRUE(placed.marker->addCursorRectWithReal(4).isEmpty());
}

TEST(Marker, TransformMapsCentreScaleAndAngle)
{
    // Builds a transform that leaves (x, y) fixed: move the point to the origin, apply the step,
    // move back. The order of the appends is the order of application.
    const auto about = [](double x, double y, auto&& step) {
        pf::AffineTransform t;
        t.translateXBy(-x, -y);
        pf::AffineTransform middle;
        step(middle);
        t.appendTransform(middle);
        pf::AffineTransform back;
        back.translateXBy(x, y);
        t.appendTransform(back);
        return t;
    };
    struct Row {
        const char* name;
        float scale, angle;
        pf::AffineTransform transform;
        KRVPoint centre;
        float expectScale, expectAngle;
    };
    // The expected scale follows the figure's x axis and the expected angle its upward direction.
    // With angle 90 the x axis lies along y, so scaling by (3, 0.5) gives 0.5. With angle 30 the
    // upward direction (-0.5, 0.87) mirrored in x becomes (0.5, 0.87), which is -30, stored as
    // 330. A size of zero leaves no direction to measure, so the old angle stays.
    const Row rows[] = {
        {"uniform scale by 2 about (0, 0)", 1, 0,
         about(0, 0, [](pf::AffineTransform& t) { t.scaleBy(2); }), KRVMakePoint(20, 40), 2, 0},
        {"rotation by 30 about the centre", 1, 0,
         about(10, 20, [](pf::AffineTransform& t) { t.rotateByDegrees(30); }), KRVMakePoint(10, 20),
         1, 30},
        {"350 turned by 20 wraps to 10", 1, 350,
         about(10, 20, [](pf::AffineTransform& t) { t.rotateByDegrees(20); }), KRVMakePoint(10, 20),
         1, 10},
        {"a quarter turn about the origin moves the centre", 3, 0,
         about(0, 0, [](pf::AffineTransform& t) { t.rotateByDegrees(90); }), KRVMakePoint(-20, 10),
         3, 90},
        {"a non-uniform scale takes the factor along the figure's x axis", 1, 90,
         about(10, 20, [](pf::AffineTransform& t) { t.scaleXBy(3, 0.5); }), KRVMakePoint(10, 20),
         0.5, 90},
        {"mirrored across a vertical axis a figure stays upright", 2, 0,
         about(0, 0, [](pf::AffineTransform& t) { t.scaleXBy(-1, 1); }), KRVMakePoint(-10, 20), 2,
         0},
        {"mirrored across a horizontal axis it turns over", 2, 0,
         about(0, 0, [](pf::AffineTransform& t) { t.scaleXBy(1, -1); }), KRVMakePoint(10, -20), 2,
         180},
        {"a mirror of a turned figure mirrors the turn", 1, 30,
         about(0, 0, [](pf::AffineTransform& t) { t.scaleXBy(-1, 1); }), KRVMakePoint(-10, 20), 1,
         330},
        {"a negative scale keeps its turn under the identity", -2, 45, pf::AffineTransform(),
         KRVMakePoint(10, 20), -2, 45},
        {"a marker of scale 0 stays a point", 0, 15,
         about(0, 0, [](pf::AffineTransform& t) { t.scaleBy(2); }), KRVMakePoint(20, 40), 0, 15},
        {"flattened to a point it keeps its turn", 1, 15,
         about(10, 20, [](pf::AffineTransform& t) { t.scaleBy(0); }), KRVMakePoint(10, 20), 0, 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedMarker placed(KRVMakePoint(10, 20), row.scale, row.angle);
        // No call to makeRealBounds follows, because transformate has to refresh the bounds
        // itself.
        placed.marker->transformate(row.transform, KRVTransformModeGeneral);
        expectPointNear(placed.marker->centerOPoint(), row.centre.x, row.centre.y, 1e-9);
        EXPECT_NEAR(placed.marker->markerScale(), row.expectScale, 1e-5);
        EXPECT_NEAR(placed.marker->rotatedAngle(), row.expectAngle, 1e-4);
        // The scale may be negative while a side may not: -2 gives 5.
        const double side = 2.5 * std::abs(row.expectScale);
        expectRectNear(placed.marker->realBounds(), row.centre.x - side / 2,
                       row.centre.y - side / 2, side, side, 1e-4);
    }
}

TEST(Marker, TransformUndoPutsTheVeryValuesBackAndRedoes)
{
    PlacedMarker placed(KRVMakePoint(10.1, 20.3), 1.7f, 33.3f);
    pf::AffineTransform flatten;
    // Scaling by 0 has no inverse, so undo can succeed only by restoring stored values. Exact
    // comparisons below also rule out values recomputed with rounding.
    flatten.scaleBy(0);
    placed.marker->transformate(flatten, KRVTransformModeScaling);
    EXPECT_EQ(placed.marker->markerScale(), 0);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.marker->centerOPoint(), KRVMakePoint(10.1, 20.3));
    EXPECT_EQ(placed.marker->markerScale(), 1.7f);
    EXPECT_EQ(placed.marker->rotatedAngle(), 33.3f);
    // 2.5 × 1.7 = 4.25, so the edges lie 2.125 from the centre again after the undo.
    expectRectNear(placed.marker->realBounds(), 10.1 - 2.125, 20.3 - 2.125, 4.25, 4.25, 1e-6);
    placed.undo().redo();
    EXPECT_EQ(placed.marker->markerScale(), 0);
    // The flattening was about the origin, so the centre itself collapses to (0, 0).
    expectPointNear(placed.marker->centerOPoint(), 0, 0);
}

TEST(Marker, TransformThatGivesNoFiniteValuesLeavesTheMarker)
{
    PlacedMarker placed(KRVMakePoint(10, 20), 2, 30);
    pf::AffineTransform broken;
    broken.translateXBy(std::numeric_limits<double>::infinity(), 0);
    placed.marker->transformate(broken, KRVTransformModeTranslation);
    EXPECT_EQ(placed.marker->centerOPoint(), KRVMakePoint(10, 20));
    EXPECT_EQ(placed.marker->markerScale(), 2.0f);
    EXPECT_EQ(placed.marker->rotatedAngle(), 30.0f);
    // The refusal must come before anything is registered, or the user would get an undo step that
    // changes nothing.
    EXPECT_FALSE(placed.stepRecorded());
}

TEST(Marker, MoveKeepsZAndIsUndoable)
{
    // The z of 7 must survive a move that has only two components, as well as its undo and redo.
    PlacedMarker placed(KRVPoint{10, 20, 7});
    placed.marker->moveBySize({2, -3});
    EXPECT_EQ(placed.marker->centerOPoint(), (KRVPoint{12, 17, 7}));
    // Half a side is 1.25, so the corner is (12 - 1.25, 17 - 1.25) without the test making the
    // bounds.
    expectRectNear(placed.marker->realBounds(), 10.75, 15.75, 2.5, 2.5);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.marker->centerOPoint(), (KRVPoint{10, 20, 7}));
    expectRectNear(placed.marker->realBounds(), 8.75, 18.75, 2.5, 2.5);
    placed.undo().redo();
    EXPECT_EQ(placed.marker->centerOPoint(), (KRVPoint{12, 17, 7}));

    PlacedMarker whole(KRVMakePoint(10, 20));
    // The rectangle from (0, 0) to (30, 30) encloses the marker's bounds, and the marker reports
    // that it moved as a whole.
    EXPECT_EQ(whole.marker->moveElementBySize({1, 1}, {{0, 0, 0}, {30, 30}}), KRVMoveElementWhole);
    EXPECT_EQ(whole.marker->centerOPoint(), KRVMakePoint(11, 21));
}

TEST(Marker, SettersRegisterTheirUndoAndRefreshOnlyWhenReplayed)
{
    PlacedMarker placed(KRVMakePoint(10, 20), 1, 0, 1);
    placed.marker->setCenterOPoint(KRVMakePoint(10, 20));
    EXPECT_TRUE(placed.stepRecorded()) << "the centre registers even when equal";

    // A fresh fixture is used because the first one already holds a step.
    PlacedMarker unchanged;
    unchanged.marker->setMarkerCode(1);
    unchanged.marker->setMarkerScale(1);
    unchanged.marker->setRotatedAngle(0);
    EXPECT_FALSE(unchanged.stepRecorded()) << "the others only on a change";

    PlacedMarker changed(KRVMakePoint(10, 20), 1, 0, 1);
    changed.marker->setCenterOPoint(KRVMakePoint(0, 0));
    changed.marker->setMarkerCode(6);
    changed.marker->setMarkerScale(4);
    changed.marker->setRotatedAngle(45);
    {
        SCOPED_TRACE("a forward change leaves the bounds to the caller");
        // Still the square about (10, 20) at scale 1, although centre and scale have both changed.
        expectRectNear(changed.marker->realBounds(), 8.75, 18.75, 2.5, 2.5);
    }
    ASSERT_TRUE(changed.stepRecorded());
    changed.undo().undo();
    EXPECT_EQ(changed.marker->centerOPoint(), KRVMakePoint(10, 20));
    EXPECT_EQ(changed.marker->markerCode(), 1);
    EXPECT_EQ(changed.marker->markerScale(), 1.0f);
    EXPECT_EQ(changed.marker->rotatedAngle(), 0.0f);
    changed.undo().redo();
    SCOPED_TRACE("redo refreshes");
    // Side 2.5 × 4 = 10 about the new centre (0, 0). Nothing here calls makeRealBounds, so the
    // replay did it.
    expectRectNear(changed.marker->realBounds(), -5, -5, 10, 10);
}

TEST(Marker, ValuesThatAreNoFiniteNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        std::function<void(KRVMarker&)> set;
    };
    // The value 1e300 is finite as a double but too large for a float, so the check has to hold
    // for the narrowed value. The text 1e999 is beyond double as well.
    const Row rows[] = {
        {"NaN scale", [&](KRVMarker& m) { m.setMarkerScale(float(nan)); }},
        {"infinite scale by key",
         [&](KRVMarker& m) { m.setValueForKey(1e300, QStringLiteral("markerScale")); }},
        {"infinite angle", [&](KRVMarker& m) { m.setRotatedAngle(float(-inf)); }},
        {"NaN centre", [&](KRVMarker& m) { m.setCenterOPoint(KRVMakePoint(nan, 0)); }},
        {"centre text of no finite number",
         [&](KRVMarker& m) { m.setCenterPointValue(QStringLiteral("{1e999, 2, 3}")); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedMarker placed(KRVMakePoint(10, 20), 2, 30);
        row.set(*placed.marker);
        EXPECT_EQ(placed.marker->centerOPoint(), KRVMakePoint(10, 20));
        EXPECT_EQ(placed.marker->markerScale(), 2.0f);
        EXPECT_EQ(placed.marker->rotatedAngle(), 30.0f);
        // A refused value leaves no undo step either.
        EXPECT_FALSE(placed.stepRecorded());
    }
}

// Regression: the copy list carries the centre as text of six decimals, and a copy came back
// at 1.234568.
TEST(Marker, ACopyKeepsTheValuesWholeAndRegistersNothing)
{
    PlacedMarker placed(KRVMakePoint(1.23456789, 2), 3.5f, 12.5f, 6);
    // copy() returns a base type, and the cast also proves that the copy is a marker.
    const auto copy = std::dynamic_pointer_cast<KRVMarker>(placed.marker->copy());
    ASSERT_TRUE(copy);
    // Compared exactly: passing through text of six decimals would give 1.234568.
    EXPECT_EQ(copy->centerOPoint(), KRVMakePoint(1.23456789, 2));
    EXPECT_EQ(copy->markerCode(), 6);
    EXPECT_EQ(copy->markerScale(), 3.5f);
    EXPECT_EQ(copy->rotatedAngle(), 12.5f);
    EXPECT_EQ(copy->gFlags(), placed.marker->gFlags());
    EXPECT_EQ(copy->sectionItem(), placed.section);
    EXPECT_EQ(copy->realBounds(), placed.marker->realBounds());
    // The copy belongs to the same section, so setting its values could have registered undo in
    // that document.
    EXPECT_FALSE(placed.stepRecorded());
}

TEST(Marker, KeyListsAndPropertyTable)
{
    const QStringList values{"centerPointValue", "markerCode", "rotatedAngle", "markerScale"};
    EXPECT_EQ(KRVMarker::keysForStoreProperties(), values);
    EXPECT_EQ(KRVMarker::keysForCopyProperties(), values);
    // The centre can be stored and copied but is not among the properties offered for editing.
    EXPECT_EQ(KRVMarker::keysForEditProperties(),
              (QStringList{"markerCode", "rotatedAngle", "markerScale"}));

    KRVMarker marker;
    // The marker's table has to answer for the base class's keys too, since callers look up both
    // through one table.
    for (const QString& key : values + KRVShape::keysForCopyProperties())
        EXPECT_TRUE(marker.propertyTable().containsKey(key)) << key.toStdString();
    marker.setValueForKey(QStringLiteral("{1.5, 2, 3}"), QStringLiteral("centerPointValue"));
    // Given as text, the code is converted to a number by the key access.
    marker.setValueForKey(QStringLiteral("4"), QStringLiteral("markerCode"));
    marker.setValueForKey(2.5, QStringLiteral("markerScale"));
    marker.setValueForKey(45, QStringLiteral("rotatedAngle"));
    EXPECT_EQ(marker.centerOPoint(), (KRVPoint{1.5, 2, 3}));
    EXPECT_EQ(marker.markerCode(), 4);
    EXPECT_EQ(marker.markerScale(), 2.5f);
    EXPECT_EQ(marker.rotatedAngle(), 45.0f);
    EXPECT_EQ(marker.valueForKey(QStringLiteral("centerPointValue")).toString(),
              QStringLiteral("{1.500000, 2.000000, 3.000000}"));
    EXPECT_EQ(marker.valueForKey(QStringLiteral("strokeColorValue")),
              QVariant(marker.strokeColorValue()))
        << "the base's keys through the marker's table";
    EXPECT_EQ(marker.classHierarchyForCoder(),
              (QStringList{"KRVMarker", "KRVShape", "KRVScriptingObject", "NSObject"}));
}

TEST(Marker, KeyedFormKeepsEveryValueAndTheFlags)
{
    // These values are exact both in binary and in six decimals, so even the centre, which travels
    // as text, can be compared without a tolerance.
    const PlacedMarker placed(KRVPoint{1.5, -2.25, 3}, 3.5f, 12.25f, 7);
    placed.marker->setStrokeColor(pf::Color::redColor());
    const auto read = markerThroughArchive(placed.marker);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->centerOPoint(), (KRVPoint{1.5, -2.25, 3}));
    EXPECT_EQ(read->markerCode(), 7);
    EXPECT_EQ(read->markerScale(), 3.5f);
    EXPECT_EQ(read->rotatedAngle(), 12.25f);
    EXPECT_EQ(read->gFlags(), placed.marker->gFlags());
    EXPECT_TRUE(read->strokeColor() && read->strokeColor()->isEqualToColor(pf::Color::redColor()));
    // The reader must leave the bounds ready for use, as nothing here makes them after decoding.
    EXPECT_EQ(read->realBounds(), placed.marker->realBounds());

    // Checks the stored form independently of the unarchiver, which could hide a mistake made
    // alike in writing and reading. Centre and class name are reached through the object table,
    // while the numbers sit directly in the shape's entry.
    EXPECT_TRUE(tralm::test::plistlibAccepts(markerArchive(placed.marker), QStringLiteral(R"(
objects = a['$objects']
shape = objects[a['$top']['shape']]
assert objects[shape['class']] == 'KRVMarker', shape
assert objects[shape['marker_centerPoint']] == '{1.500000, -2.250000, 3.000000}', shape
assert shape['marker_code'] == 7, shape
assert shape['marker_scale'] == 3.5 and shape['marker_rotationAngle'] == 12.25, shape
)")));
}

TEST(Marker, KeyedFormAsOtherFilesHoldIt)
{
    struct Row {
        const char* name;
        std::function<void(pf::KeyedArchiver&)> write;
        bool error;
        KRVPoint centre;
        long code;
        float scale;
    };
    // The four keys a writer always writes, the centre's and the scale's values as given.
    const auto marker = [](QVariant centre, float scale) {
        // Captures by value, because the returned function is kept in the table and runs after
        // this call has ended.
        return [centre, scale](pf::KeyedArchiver& c) {
            c.encodeObject(centre, QStringLiteral("marker_centerPoint"));
            c.encodeInt32(9, QStringLiteral("marker_code"));
            c.encodeFloat(scale, QStringLiteral("marker_scale"));
            c.encodeFloat(0, QStringLiteral("marker_rotationAngle"));
        };
    };
    const Row rows[] = {
        {"no marker keys are an error", [](pf::KeyedArchiver&) {}, true, KRVMakePoint(0, 0), 0, 0},
        {"an imported code without a figure is kept", marker(QStringLiteral("{4, 5, 0}"), 2), false,
         KRVMakePoint(4, 5), 9, 2},
        {"a scale of no finite number is an error",
         marker(QStringLiteral("{4, 5, 0}"), std::numeric_limits<float>::quiet_NaN()), true,
         KRVMakePoint(0, 0), 0, 1},
        {"a centre of no finite number is an error", marker(QStringLiteral("{1e999, 5, 0}"), 2),
         true, KRVMakePoint(0, 0), 0, 1},
        {"a centre that is no text is an error", marker(4.0, 2), true, KRVMakePoint(0, 0), 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        // Passing the error pointer keeps the helper from failing on rows where an error is
        // expected.
        const auto read = markerThroughArchive(std::make_shared<ForgedMarker>(row.write), &error);
        EXPECT_EQ(!error.isEmpty(), row.error) << error.toStdString();
        // The expected values in the error rows are not compared, so they carry no meaning.
        if (row.error)
            continue;
        ASSERT_TRUE(read);
        EXPECT_EQ(read->centerOPoint(), row.centre);
        EXPECT_EQ(read->markerCode(), row.code);
        EXPECT_EQ(read->markerScale(), row.scale);
        // The row that gets this far has code 9, which is kept as read but has no figure to build.
        EXPECT_FALSE(read->bezierPathWithRatio(1));
    }

    // A code beyond 32 bits is written as no figure rather than cut down to one.
    auto huge = std::make_shared<KRVMarker>();
    // The low 32 bits of this value are 6, so cutting it down would turn it into a triangle. It
    // must come back as 0, a code without a figure.
    huge->setMarkerCode((1L << 32) + 6);
    const auto read = markerThroughArchive(huge);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->markerCode(), 0);
}
