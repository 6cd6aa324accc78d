/*
 * Turns a text by dragging its handle through scripted pointer positions and checks angle, anchor,
 * centre and undo. The fixture adds a sheet view to a letter in a section and sets placement and
 * bounds before any drag. The pointer's direction from the text's centre decides the angle, while
 * its distance does not matter. Placement decides whether the anchor travels with the turn or lies
 * on the centre and stays put.
 */
#include "AnnotationTestSupport.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/EventPump.h"

#include <gtest/gtest.h>

#include <cmath>

using annotationtest::LetterInSection;

namespace {

// A letter turned by its handle as the view does it, by scripted drags in a sheet with a
// snap mark.
struct LetterTurning : LetterInSection {
    // Built after the base class, whose section it needs.
    shapetest::SheetView view{section};

    explicit LetterTurning(unsigned long placement = 1)
        : LetterInSection(QStringLiteral("Tralm"), KRVMakePoint(10, 20))
    {
        {
            // The placement must not become an undo step, because a test below expects the stack
            // to be empty once the drag is undone.
            const pf::UndoRegistrationPause pause(&undo());
            letter->setStringPlacement(placement);
        }
        letter->clearCacheStringRect();
        letter->makeRealBounds();
    }

    // The default handle is the one on the text's origin, which turns the text; another can be
    // passed to show that it does nothing.
    void drag(const std::vector<KRVPoint>& sectionPoints, unsigned long nob = KRVNobMinXMaxY)
    {
        shapetest::resizeByScriptedDrag(*letter, *section, view, nob, sectionPoints);
    }
};

// Display points are single precision.
constexpr double turningTolerance = 1e-3;

} // namespace

TEST(LetterTurning, HandleTurnsTheTextAboutItsCentre)
{
    LetterTurning turning;
    const KRVPoint centre = turning.letter->centerKRVPoint();
    const double radius = KRVDistanceBetweenPoints(centre, turning.letter->origin());
    // The handle starts in this direction from the centre, so the text turns by the pointer's
    // direction minus this angle and does not jump when the drag begins.
    const double handleAngle = KRVAngleOfLine(centre, turning.letter->origin());

    // Only the last position counts for the result. It lies straight above the centre, at 90
    // degrees; a handle that started at 200 degrees would give 90 - 200 = -110 before normalising.
    turning.drag({KRVMakePoint(centre.x + 3, centre.y + 3), KRVMakePoint(centre.x, centre.y + 7)});
    EXPECT_NEAR(turning.letter->stringAngle(), KRVNormalizeAngle(90 - handleAngle),
                turningTolerance);
    shapetest::expectPointNear(turning.letter->centerKRVPoint(), centre.x, centre.y,
                               turningTolerance);
    // The origin keeps its own distance from the centre, not the pointer's 7, and ends straight
    // above it.
    shapetest::expectPointNear(turning.letter->origin(), centre.x, centre.y + radius,
                               turningTolerance);
    shapetest::expectPointNear(turning.letter->pAt0(), turning.letter->origin().x,
                               turning.letter->origin().y, turningTolerance);

    turning.undoStep();
    EXPECT_EQ(turning.letter->stringAngle(), 0.0);
    shapetest::expectPointNear(turning.letter->origin(), 10, 20);
    EXPECT_FALSE(turning.undo().canUndo()) << "the whole drag is one step";
}

TEST(LetterTurning, CentredTextTakesThePointersDirection)
{
    // Here the origin is the centre, so there is no starting direction to subtract: from (10, 20)
    // to (15, 25) is 45 degrees, taken as it is.
    LetterTurning turning(5);
    turning.drag({KRVMakePoint(15, 25)});
    EXPECT_NEAR(turning.letter->stringAngle(), 45, turningTolerance);
    shapetest::expectPointNear(turning.letter->origin(), 10, 20, turningTolerance);
}

TEST(LetterTurning, PointerOnTheCentreAndOtherHandlesLeaveTheText)
{
    {
        LetterTurning turning(5);
        // A pointer exactly on the centre has no direction, so the angle must stay as it was.
        turning.drag({KRVMakePoint(10, 20)});
        EXPECT_EQ(turning.letter->stringAngle(), 0.0);
    }
    {
        LetterTurning turning;
        turning.drag({KRVMakePoint(40, 40)}, KRVNobMaxXMaxY);
        EXPECT_EQ(turning.letter->stringAngle(), 0.0);
        shapetest::expectPointNear(turning.letter->origin(), 10, 20);
    }
}

TEST(LetterTurning, OneHandleOnTheOrigin)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVMakePoint(10, 20));
    // The point is 0.4 off on each axis, about 0.57 in a straight line, so it would miss a circle
    // of radius 0.5. At 0.6 along one axis the handle is no longer hit.
    EXPECT_EQ(fixture.letter->nobAtInnerPoint(KRVMakePoint(10.4, 19.6), 1), KRVNobMinXMaxY);
    EXPECT_EQ(fixture.letter->nobAtInnerPoint(KRVMakePoint(10.6, 20), 1), KRVNobNone);
}
