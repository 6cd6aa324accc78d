/*
 * Tests an arc given by a centre, a start, an end and a turning flag: its measures, paths,
 * transforms, undo, stored forms, drawing, hit testing and snapping. The start alone fixes the
 * radius, while the end counts by its direction, and several tests rest on that. Arcs come from
 * arcOf when undo plays no part and from ArcInSection when it does; both call makeRealBounds last,
 * because the setters leave the bounds alone. Where many cases share one check, a table of rows is
 * run with SCOPED_TRACE naming the row that failed.
 */
#include "../view/SnapTestSupport.h"
#include "ShapeTestSupport.h"

#include "curves/KRVElementRecord.h"
#include "curves/KRVPathConversion.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "shapes/KRVStoreRecord.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

using shapetest::expectPointNear;
using shapetest::expectRectNear;

namespace {

// An arc in a section of a document, so that its setters register undo; made with
// registration off.
struct ArcInSection : SectionDocument {
    std::shared_ptr<KRVArc> arc = std::make_shared<KRVArc>();

    ArcInSection(KRVPoint centre, KRVPoint start, KRVPoint end, bool clockwise = false)
    {
        arc->setSectionItem(section);
        // Lives to the end of the constructor, so building the arc leaves nothing to undo and
        // canUndo later speaks only for the test's own change.
        const pf::UndoRegistrationPause pause(&undo());
        arc->setCenterOPoint(centre);
        arc->setStartOPoint(start);
        arc->setEndOPoint(end);
        arc->setClockwise(clockwise);
        arc->makeRealBounds();
    }

    bool stepRecorded()
    {
        // Closes the open group first, which makes the changes up to here one step for undo().
        // Calling this between two changes would split them into two steps.
        undo().endEventGroup();
        return undo().canUndo();
    }
};

std::shared_ptr<KRVArc> arcOf(KRVPoint centre, KRVPoint start, KRVPoint end, bool clockwise = false)
{
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint(centre);
    arc->setStartOPoint(start);
    arc->setEndOPoint(end);
    arc->setClockwise(clockwise);
    arc->makeRealBounds();
    return arc;
}

// The quarter of radius 10 about the origin from (10, 0) counter-clockwise to (0, 10).
std::shared_ptr<KRVArc> quarterArc()
{
    return arcOf(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 10));
}

long curvePieces(const pf::BezierPath& path)
{
    long count = 0;
    for (long i = 0; i < path.elementCount(); ++i)
        count += path.elementAtIndex(i) == pf::BezierPath::ElementType::CurveTo;
    return count;
}

// Sends a shape through a keyed archive and back. The parameter is a pf::Coding, so a subclass of
// the arc can be passed too, and the bytes are handed out through written when the caller asks for
// them. EXPECT is used, not ASSERT, because gtest's ASSERT macros need a function returning void.
std::shared_ptr<KRVArc> arcThroughArchive(const std::shared_ptr<pf::Coding>& shape,
                                          QByteArray* written = nullptr)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(shape),
                          QStringLiteral("shape"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    if (written)
        *written = data;
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    auto read = unarchiver.decodeObjectOfClass<KRVArc>(QStringLiteral("shape"));
    EXPECT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    return read;
}

// Writes only the base keys under the arc's class name, as a file without the flag holds it.
class ArcWithoutFlag : public KRVArc {
public:
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        // Names KRVShape outright to pass over the arc's own encodeWithCoder, which is the one
        // that writes arc_clockwise.
        KRVShape::encodeWithCoder(coder);
    }
};

class ArcSheetView : public KRVDrawingView {
public:
    explicit ArcSheetView(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section))
    {
    }
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1.0; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
};

} // namespace

TEST(Arc, SweepMeasuresAndDirectionsOnTheArc)
{
    struct Row {
        const char* name;
        KRVPoint start, end;
        bool clockwise;
        double sweep;
        double insideDirection, outsideDirection;
    };
    const Row rows[] = {
        {"quarter counter-clockwise", {10, 0, 0}, {0, 10, 0}, false, 90, 45, 180},
        {"the other three quarters clockwise", {10, 0, 0}, {0, 10, 0}, true, 270, 180, 45},
        {"across 0 counter-clockwise", {0, -10, 0}, {0, 10, 0}, false, 180, 0, 180},
        {"an end inside the circle counts by its direction",
         {10, 0, 0},
         {0, 3, 0},
         false,
         90,
         45,
         180},
        {"equal directions counter-clockwise: a full circle",
         {10, 0, 0},
         {20, 0, 0},
         false,
         360,
         200,
         -1},
        {"equal directions clockwise: nothing", {10, 0, 0}, {20, 0, 0}, true, 0, -1, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto arc = arcOf(KRVMakePoint(0, 0), row.start, row.end, row.clockwise);
        // The radius is the distance from centre to start, so it is 10 in every row, also where
        // the end lies at 3 or 20.
        EXPECT_DOUBLE_EQ(arc->radius(), 10);
        EXPECT_DOUBLE_EQ(arc->betweenAngle(), row.sweep);
        // Both measures are shares of the full circle: for 90 degrees, a quarter of 100π is about
        // 78.54 and a quarter of 20π about 15.71.
        EXPECT_NEAR(arc->areaOfShape(), M_PI * 100 * row.sweep / 360, 1e-9);
        EXPECT_NEAR(arc->lengthOfShape(), 2 * M_PI * 10 * row.sweep / 360, 1e-9);
        // -1 marks a direction that does not exist: a full circle has none outside it and an empty
        // sweep none inside.
        if (row.insideDirection >= 0) {
            EXPECT_TRUE(arc->inRangeAngle(row.insideDirection));
        }
        if (row.outsideDirection >= 0) {
            EXPECT_FALSE(arc->inRangeAngle(row.outsideDirection));
        }
    }
    const auto quarter = quarterArc();
    expectPointNear(quarter->middleOPoint(), 10 / std::sqrt(2.0), 10 / std::sqrt(2.0));
    EXPECT_NEAR(quarter->middleAngle(), 45, 1e-12);
    // The end at (5, 0) has the start's direction, so the sweep is 360 and the middle lies at 180
    // degrees, opposite the start.
    const auto fullCircle = arcOf(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(5, 0));
    expectPointNear(fullCircle->middleOPoint(), -10, 0);
}

TEST(Arc, ThroughThreePoints)
{
    ArcInSection placed(KRVMakePoint(1, 2), KRVMakePoint(3, 2), KRVMakePoint(1, 4));
    // Seen from the centre (10, 0) the points lie at 180, 90 and 0 degrees. The angles fall, so
    // the arc must run clockwise, although it was made counter-clockwise.
    ASSERT_TRUE(placed.arc->setArcThroughPoints(KRVMakePoint(0, 0), KRVMakePoint(10, 10),
                                                KRVMakePoint(20, 0)));
    placed.arc->makeRealBounds();
    expectPointNear(placed.arc->centerOPoint(), 10, 0);
    expectPointNear(placed.arc->startOPoint(), 0, 0);
    expectPointNear(placed.arc->endOPoint(), 20, 0);
    EXPECT_TRUE(placed.arc->clockwise());
    EXPECT_TRUE(placed.arc->isUnderPoint(KRVMakePoint(10, 10), 1e-6));
    EXPECT_FALSE(placed.arc->isUnderPoint(KRVMakePoint(10, -10), 1e-6));

    // Turning the other way: the ends are exchanged and the sweep still passes the middle.
    ASSERT_TRUE(placed.arc->setArcThroughPoints(KRVMakePoint(0, 0), KRVMakePoint(10, -10),
                                                KRVMakePoint(20, 0)));
    // From (20, 0) clockwise to (0, 0) the arc goes through 270 degrees, which is where (10, -10)
    // lies. Without the exchange the clockwise flag would lead over the top.
    expectPointNear(placed.arc->startOPoint(), 20, 0);
    EXPECT_TRUE(placed.arc->isUnderPoint(KRVMakePoint(10, -10), 1e-6));
    EXPECT_FALSE(placed.arc->isUnderPoint(KRVMakePoint(10, 10), 1e-6));

    // Collinear points lie on no circle: the arc stays as it was.
    const KRVFourPoints before = placed.arc->p();
    EXPECT_FALSE(placed.arc->setArcThroughPoints(KRVMakePoint(0, 0), KRVMakePoint(5, 5),
                                                 KRVMakePoint(10, 10)));
    EXPECT_EQ(placed.arc->p(), before);
}

TEST(Arc, PathsAreQuarterPiecesOfTheSinglePrecisionRadius)
{
    struct Row {
        const char* name;
        KRVPoint end;
        bool clockwise;
        long pieces;
    };
    const Row rows[] = {
        {"a quarter is one piece", {0, 10, 0}, false, 1},
        {"three quarters and a bit are four", {7, -7, 0}, false, 4},
        {"equal directions counter-clockwise draw the full circle", {10, 0, 0}, false, 4},
        {"equal directions clockwise draw nothing", {10, 0, 0}, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto arc = arcOf(KRVMakePoint(0, 0), KRVMakePoint(10, 0), row.end, row.clockwise);
        // A piece covers at most 90 degrees. The end (7, -7) lies at 315 degrees, which is 3.5
        // quarters and so takes four pieces.
        EXPECT_EQ(curvePieces(arc->strokePath()), row.pieces);
        EXPECT_EQ(curvePieces(arc->fillPath()), row.pieces);
        // Holds for the empty sweep as well: its fill path has no curve but still begins with a
        // move.
        EXPECT_EQ(arc->fillPath().elementAtIndex(0), pf::BezierPath::ElementType::MoveTo);
    }

    // A radius that needs more than single precision is drawn with its float value, while the
    // measures take the full one.
    const double radius = 1 + 1e-7;
    const auto fine = arcOf(KRVMakePoint(0, 0), KRVMakePoint(radius, 0), KRVMakePoint(0, 1));
    std::array<QPointF, 3> points;
    fine->strokePath().elementAtIndex(0, points);
    // Floats just above 1 are about 1.19e-7 apart, so 1 + 1e-7 rounds to about 1.000000119. The
    // equality is exact since the path holds that very value widened to double.
    EXPECT_EQ(points[0].x(), KRVRoundedToFloat(radius));
    EXPECT_NE(points[0].x(), radius);
    EXPECT_DOUBLE_EQ(fine->radius(), radius);

    // A short piece far from its centre: the bounds hold the centre.
    const auto shortArc = arcOf(KRVMakePoint(0, 0), KRVMakePoint(100, -1), KRVMakePoint(100, 1));
    EXPECT_TRUE(KRVPointInRect(KRVMakePoint(0, 0), shortArc->realBounds()));
    // The radius is the root of 100² + 1², about 100.005. The arc reaches it at direction 0,
    // between its ends, so the bounds cannot be taken from the ends alone, which stop at x = 100.
    EXPECT_NEAR(shortArc->realBounds().origin.x + shortArc->realBounds().size.width, 100.005, 1e-3);
}

TEST(Arc, MirroringKeepsTheFlagAndCoversTheMirroredPiece)
{
    pf::AffineTransform mirrorX; // about the y axis
    mirrorX.scaleXBy(-1, 1);
    pf::AffineTransform turn;
    turn.rotateByDegrees(90);
    struct Row {
        const char* name;
        KRVPoint start, end;
        const pf::AffineTransform* transform;
        KRVPoint onArc, offArc;
    };
    // The mirrored half circle is the telling row: its ends lie on the mirror axis and stay where
    // they are, so without exchanging them the arc would still bulge towards (10, 0).
    const Row rows[] = {
        {"a quarter mirrored",
         {10, 0, 0},
         {0, 10, 0},
         &mirrorX,
         {-7.0710678, 7.0710678, 0},
         {7.0710678, 7.0710678, 0}},
        {"regression: a half circle mirrored stays on its own side",
         {0, -10, 0},
         {0, 10, 0},
         &mirrorX,
         {-10, 0, 0},
         {10, 0, 0}},
        {"a turn exchanges nothing",
         {10, 0, 0},
         {0, 10, 0},
         &turn,
         {-7.0710678, 7.0710678, 0},
         {-7.0710678, -7.0710678, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto arc = arcOf(KRVMakePoint(0, 0), row.start, row.end);
        const double sweep = arc->betweenAngle();
        // All rows pass the mirroring mode, the plain turn too, so the mode alone must not cause
        // the exchange. Exchanging the turned ends would make the sweep 270 instead of 90.
        arc->transformate(*row.transform, KRVTransformModeMirroring);
        EXPECT_FALSE(arc->clockwise());
        EXPECT_NEAR(arc->betweenAngle(), sweep, 1e-9);
        EXPECT_TRUE(arc->isUnderPoint(row.onArc, 1e-6));
        EXPECT_FALSE(arc->isUnderPoint(row.offArc, 1e-6));
    }

    // The end need not lie on the circle; the exchanged ends keep the radius of the start.
    const auto inner = arcOf(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 2));
    // Exchanged as they are, the ends would give a start at (0, 2) and a radius of 2. The new
    // start is therefore set out to the old radius in its direction, at (0, 10).
    inner->transformate(mirrorX, KRVTransformModeMirroring);
    EXPECT_DOUBLE_EQ(inner->radius(), 10);
    EXPECT_DOUBLE_EQ(inner->betweenAngle(), 90);
    expectPointNear(inner->startOPoint(), 0, 10);
}

TEST(Arc, TransformUndoPutsTheVeryPointsBack)
{
    ArcInSection placed(KRVMakePoint(1.1, 2.3), KRVMakePoint(11.1, 2.3), KRVMakePoint(1.1, 12.3));
    const KRVFourPoints before = placed.arc->p();
    const KRVRect bounds = placed.arc->realBounds();
    pf::AffineTransform flatten;
    // A scale of 0 drops every point on (0, 0) and has no inverse, so undo cannot compute its way
    // back and needs the saved points. That is why the comparison after undo is exact.
    flatten.scaleBy(0);
    placed.arc->transformate(flatten, KRVTransformModeScaling);
    EXPECT_DOUBLE_EQ(placed.arc->radius(), 0);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.arc->p(), before);
    EXPECT_EQ(placed.arc->realBounds(), bounds);
    placed.undo().redo();
    EXPECT_DOUBLE_EQ(placed.arc->radius(), 0);

    ArcInSection broken(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 10));
    pf::AffineTransform infinite;
    // Infinity plus any finite x stays infinite, so the result has no usable points; the arc must
    // keep its old ones and register no step.
    infinite.translateXBy(std::numeric_limits<double>::infinity(), 0);
    broken.arc->transformate(infinite, KRVTransformModeTranslation);
    EXPECT_EQ(broken.arc->startOPoint(), KRVMakePoint(10, 0));
    EXPECT_FALSE(broken.stepRecorded());
}

TEST(Arc, MoveIsUndoneWithItsBounds)
{
    ArcInSection placed(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 10));
    const KRVRect bounds = placed.arc->realBounds();
    placed.arc->moveBySize({5, -2});
    expectPointNear(placed.arc->centerOPoint(), 5, -2);
    // A move shifts the bounds by itself, with no makeRealBounds here, unlike the single setters
    // in the next test. The lower left corner is the centre, now (5, -2).
    expectRectNear(placed.arc->realBounds(), 5, -2, 10, 10, 1e-5);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    expectPointNear(placed.arc->startOPoint(), 10, 0);
    expectRectNear(placed.arc->realBounds(), bounds.origin.x, bounds.origin.y, bounds.size.width,
                   bounds.size.height);
    placed.undo().redo();
    expectPointNear(placed.arc->endOPoint(), 5, 8);
}

TEST(Arc, SettersRegisterTheirUndoAndRefreshOnlyWhenReplayed)
{
    ArcInSection placed(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 10));
    const KRVRect bounds = placed.arc->realBounds();

    placed.arc->setCenterXCoodinate(-10);
    EXPECT_EQ(placed.arc->startOPoint(), KRVMakePoint(10, 0)) << "the ends stay";
    // Only the centre moved, to (-10, 0), so the start is now 20 away. The end at (0, 10) is not,
    // and counts by direction.
    EXPECT_DOUBLE_EQ(placed.arc->radius(), 20);
    EXPECT_EQ(placed.arc->realBounds(), bounds) << "a forward set leaves the bounds to the caller";
    placed.arc->setClockwise(true);
    ASSERT_TRUE(placed.stepRecorded());
    // One undo takes back both the flag and the centre, since stepRecorded closed them into one
    // group.
    placed.undo().undo();
    EXPECT_FALSE(placed.arc->clockwise());
    EXPECT_EQ(placed.arc->centerOPoint(), KRVMakePoint(0, 0));
    expectRectNear(placed.arc->realBounds(), bounds.origin.x, bounds.origin.y, bounds.size.width,
                   bounds.size.height);

    // Equal values register nothing.
    ArcInSection same(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 10));
    same.arc->setStartOPoint(KRVMakePoint(10, 0));
    same.arc->setClockwise(false);
    EXPECT_FALSE(same.stepRecorded());
}

TEST(Arc, RadiusAndPointsThatWouldLoseTheArcAreRefused)
{
    // NaN compares unequal to every value, itself included, so a test for an unchanged value lets
    // it through; it has to be refused by a test of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        std::function<void(KRVArc&)> change;
    };
    // For the offset row, (1, 1) lies inside the circle, so 12 is taken off the radius: 10 - 12 =
    // -2, a circle that does not exist.
    const Row rows[] = {
        {"radius 0 would lose both directions", [](KRVArc& a) { a.setRadius(0); }},
        {"a negative radius would turn the ends half round", [](KRVArc& a) { a.setRadius(-5); }},
        {"radius NaN", [nan](KRVArc& a) { a.setRadius(nan); }},
        {"a centre of no number", [nan](KRVArc& a) { a.setCenterXCoodinate(nan); }},
        {"a start at infinity",
         [](KRVArc& a) {
             a.setStartOPoint(KRVMakePoint(std::numeric_limits<double>::infinity(), 0));
         }},
        {"an inward offset beyond the centre",
         [](KRVArc& a) { EXPECT_FALSE(a.offsetTransformate(12, KRVMakePoint(1, 1))); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ArcInSection placed(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 10));
        row.change(*placed.arc);
        EXPECT_EQ(placed.arc->p(), quarterArc()->p());
        EXPECT_FALSE(placed.stepRecorded());
    }

    ArcInSection placed(KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 10));
    placed.arc->setRadius(4);
    expectPointNear(placed.arc->startOPoint(), 4, 0);
    expectPointNear(placed.arc->endOPoint(), 0, 4);
}

TEST(Arc, OffsetGrowsOrShrinksTheRadiusKeepingTheDirections)
{
    const auto outward = quarterArc();
    // The point only chooses the side. (20, 20) is outside the circle, so the radius grows to 12;
    // (1, 1) below is inside, so it shrinks to 8.
    EXPECT_TRUE(outward->offsetTransformate(2, KRVMakePoint(20, 20)));
    EXPECT_DOUBLE_EQ(outward->radius(), 12);
    EXPECT_DOUBLE_EQ(outward->betweenAngle(), 90);

    const auto inward = quarterArc();
    EXPECT_TRUE(inward->offsetTransformate(2, KRVMakePoint(1, 1)));
    EXPECT_DOUBLE_EQ(inward->radius(), 8);
    expectPointNear(inward->endOPoint(), 0, 8);
}

TEST(Arc, KeyedFormCopyAndKeyLists)
{
    // The end is 7 from the centre, not 10, so a reader that put it on the circle would change
    // p().
    auto arc = arcOf(KRVPoint{1, 2, 3}, KRVMakePoint(11, 2), KRVMakePoint(1, -5), true);
    QByteArray written;
    const auto read = arcThroughArchive(arc, &written);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->p(), arc->p());
    EXPECT_TRUE(read->clockwise());
    EXPECT_EQ(read->realBounds(), arc->realBounds());
    EXPECT_TRUE(read->isCurved());
    EXPECT_TRUE(read->isArea());
    EXPECT_FALSE(read->editable());
    // Reads the bytes without the project's own unarchiver, so a slip shared by writer and reader
    // would show. The snippet follows the shape from $top into $objects and asks for the class
    // name and a true flag.
    EXPECT_TRUE(tralm::test::plistlibAccepts(written, QStringLiteral(R"(
objects = a['$objects']
shape = objects[a['$top']['shape']]
assert objects[shape['class']] == 'KRVArc', shape
assert shape['arc_clockwise'] is True, shape
)")));

    // The flag is always written: a file without it (its key spelt otherwise) is damaged, not
    // an arc drawn the other way round.
    {
        pf::KeyedArchiver archiver;
        archiver.encodeObject(
            std::static_pointer_cast<const pf::Coding>(std::make_shared<ArcWithoutFlag>()),
            QStringLiteral("shape"));
        pf::CodingClasses classes;
        KRVAddShapeCodingClasses(classes);
        pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
        unarchiver.decodeObjectOfClass<KRVArc>(QStringLiteral("shape"));
        EXPECT_EQ(unarchiver.errorString(), QStringLiteral("an arc has no \"arc_clockwise\""));
    }

    const auto copied = std::dynamic_pointer_cast<KRVArc>(arc->copy());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->p(), arc->p());
    EXPECT_TRUE(copied->clockwise());
    EXPECT_EQ(copied->realBounds(), arc->realBounds());

    // The edit list reaches the values through the property table.
    EXPECT_EQ(arc->valueForKey(QStringLiteral("radius")).toDouble(), 10);
    // The centre is (1, 2) and the radius 10, so a start angle of 90 degrees gives (1, 12).
    arc->setValueForKey(90.0, QStringLiteral("startAngle"));
    expectPointNear(arc->startOPoint(), 1, 12);
    // The two points are 5 apart and the radius follows, so this list sets the centre and the
    // start. Points are passed as text.
    arc->setValueForKey(QStringList{QStringLiteral("{0, 0, 0}"), QStringLiteral("{5, 0, 0}")},
                        QStringLiteral("pointsValue"));
    EXPECT_DOUBLE_EQ(arc->radius(), 5);
    arc->setValueForKey(false, QStringLiteral("clockwiseValue"));
    EXPECT_FALSE(arc->clockwise());
}

TEST(Arc, FillsTheSectorAndStrokesOnlyTheCurvedPiece)
{
    // Two pixels a millimetre, y up: a quarter of radius 40 mm about (10, 10) mm, stroked
    // 2 mm wide in blue and filled red.
    ArcInSection placed(KRVMakePoint(10, 10), KRVMakePoint(50, 10), KRVMakePoint(10, 50));
    auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidth(2);
    placed.arc->setLineWidthItem(width);
    placed.arc->setStrokeColor(pf::Color::blueColor());
    placed.arc->setFillColor(pf::Color::redColor());
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(2, 2));
        const ArcSheetView view(placed.section);
        placed.arc->drawInView(KRVDrawingOptions::make(placed.general.get(), &view), 1.0f);
    }
    // Image rows count downwards, so y is turned over: 25 mm is pixel 50, which is row 120 - 1 -
    // 50 = 69.
    const auto at = [&](double xMm, double yMm) {
        return image.pixelColor(int(xMm * 2), image.height() - 1 - int(yMm * 2));
    };
    const double d = 40 / std::sqrt(2.0);
    EXPECT_EQ(at(10 + d, 10 + d), QColor(Qt::blue)) << "the curved piece is stroked";
    EXPECT_EQ(at(25, 25), QColor(Qt::red)) << "the sector is filled";
    // This point is 0.2 mm above the lower side. A 2 mm stroke along that side would reach from 9
    // to 11 mm and make it blue.
    EXPECT_EQ(at(30, 10.2), QColor(Qt::red)) << "its straight sides are not stroked";
    EXPECT_EQ(at(5, 5), QColor(Qt::white)) << "nothing beyond the centre";
}

TEST(Arc, StoreRecordRoundTrip)
{
    const auto arc = arcOf(KRVPoint{1, 2, 3}, KRVMakePoint(11, 2), KRVMakePoint(1, -5), true);
    QVariantList record;
    KRVAppendStoreValues(*arc, KRVArc::keysForStoreProperties(), record);
    ASSERT_EQ(record.size(), 2);
    auto read = std::make_shared<KRVArc>();
    qsizetype position = 0;
    QString error;
    ASSERT_TRUE(
        KRVReadStoreValues(*read, KRVArc::keysForStoreProperties(), record, position, error));
    // The position moves past what has been read, so ending at 2 shows that the whole record was
    // used.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(read->p(), arc->p());
    EXPECT_TRUE(read->clockwise());
}

TEST(ArcHitTesting, OnlyTheArcIsHitNotTheMissingPartOfItsCircle)
{
    struct Row {
        const char* name;
        bool clockwise;
        KRVPoint end;
        KRVPoint point;
        bool hit;
    };
    const double d = 10 / std::sqrt(2.0);
    // The range of 0.5 is inclusive: 10.5 from the centre still hits, while d * 1.051 gives 10.51
    // and misses. The rows with -d test the direction, since their distance of 10 is right.
    const Row rows[] = {
        {"on the arc", false, {0, 10, 0}, {d, d, 0}, true},
        {"within range outside the circle", false, {0, 10, 0}, {10.5, 5e-9, 0}, true},
        {"within range inside", false, {0, 10, 0}, {0.01, 9.5, 0}, true},
        {"a little beyond the range", false, {0, 10, 0}, {d * 1.051, d * 1.051, 0}, false},
        {"the missing part, at the radius", false, {0, 10, 0}, {-d, d, 0}, false},
        {"the missing part on the other side", false, {0, 10, 0}, {d, -d, 0}, false},
        {"clockwise: the other three quarters", true, {0, 10, 0}, {-d, -d, 0}, true},
        {"clockwise: not the quarter", true, {0, 10, 0}, {d, d, 0}, false},
        {"equal directions counter-clockwise: the whole circle",
         false,
         {3, 0, 0},
         {-10, 0, 0},
         true},
        {"equal directions clockwise: only the point of the ends",
         true,
         {3, 0, 0},
         {-10, 0, 0},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto arc = arcOf(KRVMakePoint(0, 0), KRVMakePoint(10, 0), row.end, row.clockwise);
        EXPECT_EQ(arc->isUnderPoint(row.point, 0.5), row.hit);
        QVariantMap record;
        EXPECT_EQ(arc->isElementUnderPoint(row.point, 0.5, record), row.hit);
        if (row.hit) {
            EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeArc);
        }
    }
}

TEST(ArcHitTesting, RectsOverAndAroundTheArc)
{
    const auto arc = quarterArc();
    struct Row {
        const char* name;
        KRVRect rect;
        bool over;
    };
    // A rect counts when the piece runs through it, wherever its corners are. The thin one spans x
    // from 3 to 4, where the arc is at y of about 9.5 to 9.2, yet its corners are all 20 or more
    // from the centre.
    const Row rows[] = {
        {"inside the circle, missing the three points", {{2, 2, 0}, {2, 2}}, false},
        {"straddling the circle inside the sweep", {{6, 6, 0}, {2, 2}}, true},
        {"straddling the circle on the missing part", {{-8, -8, 0}, {2, 2}}, false},
        {"holding the start point", {{9, -1, 0}, {2, 2}}, true},
        {"regression: a thin rect across the piece, all corners outside the circle",
         {{3, -20, 0}, {1, 40}},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(arc->isElementOverRect(row.rect), row.over);
    }

    QVariantMap record;
    EXPECT_TRUE(arc->isElementInRect({{-1, -1, 0}, {20, 20}}, record));
    EXPECT_TRUE(record.value(KRVElementIsFullContainKey).toBool());
    record.clear();
    // This rect holds the middle point near (7.07, 7.07) but neither end: found, yet not fully
    // contained.
    EXPECT_TRUE(arc->isElementInRect({{5, 5, 0}, {20, 20}}, record));
    EXPECT_FALSE(record.value(KRVElementIsFullContainKey).toBool());
    EXPECT_FALSE(arc->isElementInRect({{20, 20, 0}, {2, 2}}, record));
}

TEST(ArcSnapping, PointsInOrderThenCrossingsThenTheNearestPoint)
{
    // A quarter of radius 2: a snap rect of side 3 about (1, 1) holds the centre and the
    // middle point.
    const auto arc = arcOf(KRVMakePoint(0, 0), KRVMakePoint(2, 0), KRVMakePoint(0, 2));
    shapetest::SnapRecorder mark;
    const KRVRect both = KRVSquareRectAroundPoint(KRVMakePoint(1, 1), 3);
    ASSERT_TRUE(arc->snappedPointAtRect(both, KRVSnapMaskCorner | KRVSnapMaskMiddle, mark));
    // The order of the points decides, not the distance: the middle point at (1.41, 1.41) is 0.59
    // from the rect's centre, the arc's centre 1.41.
    EXPECT_EQ(mark.snapped, KRVMakePoint(0, 0));
    EXPECT_EQ(mark.kind, KRVSnapKindCorner);
    ASSERT_TRUE(arc->snappedPointAtRect(both, KRVSnapMaskMiddle, mark));
    EXPECT_EQ(mark.kind, KRVSnapKindMiddle);
    expectPointNear(mark.snapped, std::sqrt(2.0), std::sqrt(2.0));

    // A crossing: the element goes to the mark as a circle with its points.
    const auto big = quarterArc();
    const KRVRect onArc = KRVSquareRectAroundPoint(KRVMakePoint(8, 6), 1);
    // Sets what the recorder will answer as the crossing, here a point on the arc, as 8² + 6² =
    // 10².
    mark.crossing = KRVMakePoint(8, 6);
    ASSERT_TRUE(big->snappedPointAtRect(onArc, KRVSnapMaskCrossing, mark));
    EXPECT_EQ(mark.kind, KRVSnapKindCrossing);
    EXPECT_EQ(mark.recordedType, KRVSnappedTypeCircle);
    EXPECT_EQ(mark.recorded[0], KRVMakePoint(10, 0));
    // Slot 2 carries the centre and slot 3 the point of the arc at the rect; slot 0 is the start.
    EXPECT_EQ(mark.recorded[2], KRVMakePoint(0, 0));
    expectPointNear(mark.recorded[3], 8, 6);
    // The parameter is a share of the full turn from direction 0: 36.87 degrees / 360 is about
    // 0.102.
    EXPECT_NEAR(mark.parameter, std::atan2(6.0, 8.0) / (2 * M_PI), 1e-12);
    EXPECT_EQ(big->surfaceSnappedPoint(KRVSnappedShape{big.get(), nullptr, mark.recorded}),
              mark.recorded[3]);
    const std::optional<KRVSnappingEllipse> circle = big->snappingEllipse();
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->semiAxisA, 10);
    EXPECT_EQ(circle->semiAxisB, 10);
    EXPECT_EQ(circle->rotation, 0);

    // No crossing with what was recorded before falls through; the missing part records
    // nothing.
    mark.crossing = KRVNoPoint;
    EXPECT_FALSE(big->snappedPointAtRect(onArc, KRVSnapMaskCrossing, mark));
    // Earlier calls left the circle type here, so it is reset to see whether the next call records
    // anything. (-8, -6) is at the right radius but outside the sweep.
    mark.recordedType = 0;
    EXPECT_FALSE(big->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(-8, -6), 1),
                                         KRVSnapMaskCrossing, mark));
    EXPECT_EQ(mark.recordedType, 0u);

    // The nearest point, only while the mark highlights arcs.
    EXPECT_FALSE(big->snappedPointAtRect(onArc, KRVSnapMaskHighlight, mark));
    // The highlight bit in the mask was not enough in the call above; the mark has to agree as
    // well.
    mark.highlight = 0x10;
    ASSERT_TRUE(big->snappedPointAtRect(onArc, KRVSnapMaskHighlight, mark));
    EXPECT_EQ(mark.kind, KRVSnapKindHighlight);
    // No point is snapped to here: the mark gets KRVNoPoint, and the nearest point travels in slot
    // 3.
    EXPECT_TRUE(KRVEqualPoints(mark.snapped, KRVNoPoint));
    expectPointNear(mark.recorded[3], 8, 6);

    big->setIgnoreSnap(true);
    // All mask bits are set, so only the ignore flag can be what stops the snapping.
    EXPECT_FALSE(big->snappedPointAtRect(onArc, ~quint64(0), mark));
}

TEST(ArcSnapping, TheSnapMarkCrossesAnArcWithALine)
{
    snaptest::SnapDocument document;
    // A vertical line x = 6 asked first (it lies below the arc); the arc passes it at (6, 8).
    document.place({{6, -20, 0}, {0, 40}}, [](snaptest::ProbeShape& line, KRVRect rect, quint64,
                                              KRVSnapReceiver& mark) {
        const std::array<KRVPoint, 4> points{KRVMakePoint(6, -20), KRVMakePoint(6, 20), KRVNoPoint,
                                             KRVMakePoint(6, 8)};
        mark.snappedObject(&line, nullptr, points.data(), 0, 0, rect, KRVSnappedTypeLine);
        // False says that the line alone gives no snap; it has only left its record, and the
        // search goes on to the arc, which can then be crossed with it.
        return false;
    });
    auto arc = quarterArc();
    arc->setLayerItem(document.layers[0]);
    arc->setSectionItem(document.section);
    document.section->shapeManager()->addShape(arc);
    // The crossing follows from 6² + 8² = 10². The pointer is 0.36 away from it, so the result
    // cannot be the pointer itself.
    const KRVPoint snapped = document.snap(KRVMakePoint(6.3, 7.8), KRVSnapMaskCrossing);
    expectPointNear(snapped, 6, 8, 1e-9);
}

TEST(Arc, BooleanEnginePathsOfTheSector)
{
    auto arc = std::make_shared<KRVArc>();
    ASSERT_TRUE(
        arc->setArcThroughPoints(KRVMakePoint(10, 0), KRVMakePoint(0, 10), KRVMakePoint(-10, 0)));
    const pf::BezierPath sector = arc->glPath();
    // Centre, a straight side as a cubic piece, the arc, the other side as a cubic piece.
    ASSERT_GE(sector.elementCount(), 5);
    std::array<QPointF, 3> points;
    EXPECT_EQ(sector.elementAtIndex(0, points), pf::BezierPath::ElementType::MoveTo);
    shapetest::expectPointNear(KRVMakePoint(points[0].x(), points[0].y()), 0, 0);
    EXPECT_EQ(sector.elementAtIndex(1, points), pf::BezierPath::ElementType::CurveTo);
    EXPECT_EQ(sector.elementAtIndex(sector.elementCount() - 1, points),
              pf::BezierPath::ElementType::ClosePath);

    const QVariantList few = arc->adjustToJPathFromBezierPath(pf::BezierPath());
    EXPECT_TRUE(few.isEmpty()) << "fewer than six points come back as they are";

    const QVariantList plain = KRVConversionToPoints(arc->fillPath());
    const QVariantList adjusted = arc->adjustToJPathFromBezierPath(arc->fillPath());
    ASSERT_GE(plain.size(), 6);
    ASSERT_EQ(adjusted.size(), plain.size());
    const KRVPoint first = KRVPointValue(plain.at(0));
    // The adjusted list is shifted by one: its element 1 is the old first point, which also ends
    // the list, and its element 2 is the old element 1 pulled inwards.
    shapetest::expectPointNear(KRVPointValue(adjusted.at(1)), first.x, first.y);
    shapetest::expectPointNear(KRVPointValue(adjusted.back()), first.x, first.y);
    const KRVPoint pulled = KRVPointValue(adjusted.at(2));
    const KRVPoint original = KRVPointValue(plain.at(1));
    EXPECT_NEAR(KRVDistanceBetweenPoints(pulled, original), 2.5, 1e-9)
        << "a quarter of the radius towards the centre";
}
