/*
 * Checks the text annotation from its empty state through placement, turning, scaling, mirroring,
 * moving, picking, undo and archiving. In the tests built on the fixture, the letter sits in a
 * section whose undo manager records what its setters and transforms do. Size, text rectangle and
 * corner points are cached, so a test that changes a setting by hand clears the matching caches
 * and calls makeRealBounds before it reads bounds or corners. Transforms, moves and undo are
 * followed by direct reads, so they have to leave the letter up to date themselves. Setup that
 * must not count as a step runs under an undo pause that ends with its block.
 */
#include "AnnotationTestSupport.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "shapes/KRVShapeCodingClasses.h"

#include <gtest/gtest.h>

#include <cmath>

using annotationtest::LetterInSection;

namespace {

// Builds the transform from three appended parts: centre to zero, scale, and back, so the centre
// maps onto itself. With factor 2 about (5, 5), the point (10, 20) goes to (5, 15), then (10, 30),
// then (15, 35).
pf::AffineTransform scalingAbout(double factor, KRVPoint centre)
{
    pf::AffineTransform t;
    t.translateXBy(-centre.x, -centre.y);
    pf::AffineTransform scale;
    scale.scaleBy(factor);
    t.appendTransform(scale);
    pf::AffineTransform back;
    back.translateXBy(centre.x, centre.y);
    t.appendTransform(back);
    return t;
}

} // namespace

TEST(Letter, NewLetterIsEmptyAtTheOrigin)
{
    // This letter stands alone, with no section behind it, so making its bounds also has to work
    // without one and leave the zero rectangle.
    KRVLetter letter;
    EXPECT_EQ(letter.line(), QString(""));
    EXPECT_EQ(letter.origin(), KRVPoint{});
    EXPECT_EQ(letter.stringRect(), KRVRect{});
    letter.makeRealBounds();
    EXPECT_EQ(letter.realBounds(), KRVRect{});
    EXPECT_FALSE(letter.ignoreSnap());
    EXPECT_FALSE(letter.drawsHatch());
    EXPECT_TRUE(letter.canDrawStroke());
    EXPECT_TRUE(letter.canDrawFill());
}

TEST(Letter, PlacementPutsTheOriginOnItsGridPoint)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVMakePoint(10, 20));
    const KRVSize size = fixture.letter->lineSize();
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    // With the placement a new letter starts with, the origin is the corner of smallest x and y,
    // and the bounds extend from it by exactly the measured line size.
    shapetest::expectRectNear(fixture.letter->realBounds(), 10, 20, size.width, size.height);

    // Placement 5 puts the middle of the text on the origin. The text rectangle is cached relative
    // to the placement, so it is dropped before the bounds are made again.
    fixture.letter->setStringPlacement(5);
    fixture.letter->clearCacheStringRect();
    fixture.letter->makeRealBounds();
    shapetest::expectPointNear(fixture.letter->centerKRVPoint(), 10, 20);

    // Placement 9 is the opposite corner from the first case: the text ends at the origin, so the
    // far edges of the bounds, not the near ones, land on 10 and 20.
    fixture.letter->setStringPlacement(9);
    fixture.letter->clearCacheStringRect();
    fixture.letter->makeRealBounds();
    const KRVRect bounds = fixture.letter->realBounds();
    EXPECT_NEAR(bounds.origin.x + bounds.size.width, 10, 1e-9);
    EXPECT_NEAR(bounds.origin.y + bounds.size.height, 20, 1e-9);
}

TEST(Letter, TurnedLetterHasItsCornersOnTheTurnedRectangle)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVMakePoint(10, 20));
    // The size is read before the turn and used as the unturned frame; turning must not alter it.
    const KRVSize size = fixture.letter->lineSize();
    fixture.letter->setStringAngle(30);
    fixture.letter->clearCacheValue();
    fixture.letter->makeRealBounds();

    const double a = 30 * M_PI / 180;
    // Turns an offset within the text's own frame counterclockwise by 30 degrees and adds the
    // origin (10, 20), independently of the code under test.
    const auto turned = [&](double x, double y) {
        return KRVMakePoint(10 + x * std::cos(a) - y * std::sin(a),
                            20 + x * std::sin(a) + y * std::cos(a));
    };
    const KRVFourPoints& p = fixture.letter->p();
    // The corner order is part of what is checked: origin, then up the height, then the far
    // corner, then along the width. Code that reads angle and size from the points depends on this
    // order.
    const KRVPoint expected[4] = {turned(0, 0), turned(0, size.height),
                                  turned(size.width, size.height), turned(size.width, 0)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        shapetest::expectPointNear(p[size_t(i)], expected[i].x, expected[i].y);
    }
    const KRVRect bounds = fixture.letter->realBounds();
    // The outermost corners lie right on the edges of the bounds, so the rectangle is grown by
    // 1e-9 on each side to keep rounding from pushing one out.
    for (const KRVPoint& corner : p)
        EXPECT_TRUE(KRVPointInRect(corner, KRVInsetRect(bounds, -1e-9, -1e-9)));
    // For an angle between 0 and 90 degrees the top of the left side reaches furthest left, at 10
    // - height * sin 30, while the origin itself remains the lowest point.
    EXPECT_NEAR(bounds.origin.x, expected[1].x, 1e-9);
    EXPECT_NEAR(bounds.origin.y, 20, 1e-9);
}

// The starting size is 8, so doubling gives 16. The anchor scales about (5, 5) as well: 5 + 2 * 5
// = 15 and 5 + 2 * 15 = 35.
TEST(Letter, ScalingDoublesTheSizeAndMovesTheAnchor)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVMakePoint(10, 20));
    fixture.letter->transformate(scalingAbout(2, KRVMakePoint(5, 5)), KRVTransformModeScaling);
    EXPECT_NEAR(fixture.letter->fontSize(), 16, 1e-5);
    shapetest::expectPointNear(fixture.letter->origin(), 15, 35);
    EXPECT_EQ(fixture.letter->stringAngle(), 0.0);

    // One undo step has to bring back size and origin together, and the size exactly, not merely
    // within a tolerance.
    fixture.undoStep();
    EXPECT_EQ(fixture.letter->fontSize(), 8.0);
    shapetest::expectPointNear(fixture.letter->origin(), 10, 20);
}

// Negating x turns the text's direction from (1, 0) to (-1, 0), which the letter stores as an
// angle of 180 degrees. Size and angle have no room for a reflection, so the size stays 8 and only
// the anchor is mirrored, from x = 10 to x = -10.
TEST(Letter, MirroringLeftToRightTurnsTheTextHalfRound)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVMakePoint(10, 20));
    pf::AffineTransform mirror;
    mirror.scaleXBy(-1, 1);
    fixture.letter->transformate(mirror, KRVTransformModeMirroring);
    EXPECT_NEAR(fixture.letter->stringAngle(), 180, 1e-9);
    shapetest::expectPointNear(fixture.letter->origin(), -10, 20);
    EXPECT_NEAR(fixture.letter->fontSize(), 8, 1e-5);
}

// Regression: turned while Undo or Redo replayed a step (a group's turn undone through its
// inverse), a text came out a quarter turn further round and larger by its diagonal over its
// height: the origin's setter made the bounds, which put the corners of the old frame into the
// points the new angle and size were then read from.
TEST(Letter, ATurnReplayedByUndoIsTheTurnMadeDirectly)
{
    // The turn of -15 degrees cancels the 15 degrees both letters are given below, so the expected
    // angle is 0.
    pf::AffineTransform turn;
    turn.translateXBy(12, 22);
    turn.rotateByDegrees(-15);
    turn.translateXBy(-12, -22);
    LetterInSection direct(QStringLiteral("Ab"), KRVMakePoint(10, 20));
    LetterInSection replayed(QStringLiteral("Ab"), KRVMakePoint(10, 20));
    for (LetterInSection* fixture : {&direct, &replayed}) {
        // Registration is paused while both letters get the same state, so the undo stack of the
        // replayed one holds nothing from this setup when the turn is registered on it.
        const pf::UndoRegistrationPause pause(&fixture->undo());
        fixture->letter->setFontSize(14);
        fixture->letter->setStringAngle(15);
        fixture->letter->clearCacheValue();
        fixture->letter->clearCacheStringRect();
        fixture->letter->makeRealBounds();
    }
    direct.letter->transformate(turn, KRVTransformModeRotation);
    // The undo action is itself the turn. Calling undoStep therefore runs transformate while the
    // manager is undoing, the same path a group's undone turn takes.
    replayed.undo().registerUndo(*replayed.letter, [turn](KRVShape& shape) {
        shape.transformate(turn, KRVTransformModeRotation);
    });
    replayed.undoStep();
    EXPECT_NEAR(replayed.letter->stringAngle(), 0, 1e-5);
    // These comparisons are exact on purpose: both letters start equal and must go through the
    // same arithmetic, so even a difference in the last bit means that undo took another route.
    EXPECT_EQ(replayed.letter->stringAngle(), direct.letter->stringAngle());
    EXPECT_EQ(replayed.letter->fontSize(), direct.letter->fontSize());
    EXPECT_EQ(replayed.letter->origin(), direct.letter->origin());
}

// Regression: a turn measured the size again from the turned corners, so four quarter turns
// gave a text of size 15 back at 15.000000000000002, and its box, measured again at that size,
// 7.5e-9 mm taller.
TEST(Letter, QuarterTurnsKeepTheSizeExactly)
{
    for (const double angle : {64.273917941984394, -48.74309405179755, 17.3}) {
        SCOPED_TRACE(angle);
        LetterInSection fixture(QStringLiteral("Tralm"),
                                KRVMakePoint(12.859703184846252, 8.191654586490657));
        {
            const pf::UndoRegistrationPause pause(&fixture.undo());
            fixture.letter->setFontSize(15);
            fixture.letter->setStringAngle(angle);
            fixture.letter->clearCacheValue();
            // The size changed as well as the angle, so the measured line size is dropped here
            // too, besides the corner values and the text rectangle.
            fixture.letter->clearCacheStringSize();
            fixture.letter->clearCacheStringRect();
            fixture.letter->makeRealBounds();
        }
        // Held as a copy, because the turns below change the letter's own points.
        const KRVFourPoints before = fixture.letter->p();
        pf::AffineTransform quarter;
        quarter.translateXBy(3.1415926, -4.2718);
        quarter.rotateByDegrees(90);
        quarter.translateXBy(-3.1415926, 4.2718);
        // Four quarter turns about one fixed point add up to the identity, so every corner must
        // come home. The font size is compared exactly after each turn, since a tiny error per
        // turn would add up.
        for (int turn = 0; turn < 4; ++turn) {
            fixture.letter->transformate(quarter, KRVTransformModeRotation);
            EXPECT_EQ(fixture.letter->fontSize(), 15.0) << "turn " << turn + 1;
        }
        // The stored angle may have gained a full turn, so remainder folds the difference into
        // -180 to 180: a difference of 360 counts as 0.
        EXPECT_NEAR(std::remainder(fixture.letter->stringAngle() - angle, 360.0), 0, 1e-9);
        for (std::size_t i = 0; i < before.size(); ++i)
            shapetest::expectPointNear(fixture.letter->p()[i], before[i].x, before[i].y, 1e-9);
    }
}

TEST(Letter, TransformingAnEmptyLetterKeepsItsSize)
{
    // An empty line has a text rectangle of no height, which the size's factor divides by.
    LetterInSection fixture(QString(""), KRVMakePoint(1, 2));
    // The anchor still follows the transform, from (1, 2) to (2, 4), while the size stays at 8
    // because no factor can be measured from the text.
    fixture.letter->transformate(scalingAbout(2, KRVPoint{}), KRVTransformModeScaling);
    EXPECT_EQ(fixture.letter->fontSize(), 8.0);
    shapetest::expectPointNear(fixture.letter->origin(), 2, 4);
    const KRVRect bounds = fixture.letter->realBounds();
    // A division by the zero height would show up here as an infinite or undefined coordinate.
    EXPECT_TRUE(std::isfinite(bounds.origin.x) && std::isfinite(bounds.origin.y));
}

// The third coordinate, 7, must survive both the move and its undo, since a move by a size only
// has x and y. The bounds have to follow each time without the test making them again.
TEST(Letter, MoveShiftsTheOriginAndUndoMovesItBack)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVPoint{10, 20, 7});
    const KRVRect before = fixture.letter->realBounds();
    fixture.letter->moveBySize(KRVSize{3, 4});
    EXPECT_EQ(fixture.letter->origin(), (KRVPoint{13, 24, 7}));
    shapetest::expectRectNear(fixture.letter->realBounds(), before.origin.x + 3,
                              before.origin.y + 4, before.size.width, before.size.height);
    fixture.undoStep();
    EXPECT_EQ(fixture.letter->origin(), (KRVPoint{10, 20, 7}));
    shapetest::expectRectNear(fixture.letter->realBounds(), before.origin.x, before.origin.y,
                              before.size.width, before.size.height);
}

TEST(Letter, HitTestsWorkInTheTurnedFrame)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVMakePoint(10, 20));
    const KRVSize size = fixture.letter->lineSize();
    // The last argument widens the hit area: with 1, a point 0.5 past the end of the text still
    // hits and one 1.5 past it misses.
    EXPECT_TRUE(fixture.letter->isUnderPoint(KRVMakePoint(10 + size.width + 0.5, 21), 1));
    EXPECT_FALSE(fixture.letter->isUnderPoint(KRVMakePoint(10 + size.width + 1.5, 21), 1));

    fixture.letter->setStringAngle(90);
    fixture.letter->clearCacheValue();
    fixture.letter->makeRealBounds();
    // Turned upright, the text runs up from the origin to its left.
    EXPECT_TRUE(fixture.letter->isUnderPoint(KRVMakePoint(9.5, 20 + size.width / 2), 0));
    // This point would be inside the text if it still lay flat, so a test against the unturned
    // frame would wrongly report a hit.
    EXPECT_FALSE(fixture.letter->isUnderPoint(KRVMakePoint(10 + size.width / 2, 20.5), 0.1));

    // A hit also fills the record, with the kind of element found and the letter itself, which
    // callers use to select it.
    QVariantMap record;
    EXPECT_TRUE(fixture.letter->isElementUnderPoint(KRVMakePoint(9.5, 21), 0, record));
    EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeObject);
    EXPECT_EQ(pf::objectFromVariant<KRVLetter>(record.value(KRVElementObjectKey)), fixture.letter);
}

TEST(Letter, RectPicking)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVMakePoint(10, 20));
    const KRVRect bounds = fixture.letter->realBounds();
    QVariantMap record;
    // The rectangle is larger than the bounds by 1 on each side, so the record must mark the
    // letter as fully contained.
    EXPECT_TRUE(fixture.letter->isElementInRect(KRVInsetRect(bounds, -1, -1), record));
    EXPECT_TRUE(record.value(KRVElementIsFullContainKey).toBool());
    // The square covers 9 to 11 by 19 to 21 and so holds the text's corner at (10, 20). That
    // corner is the turning point, so the same square still touches the text at 45 degrees.
    EXPECT_TRUE(fixture.letter->isElementOverRect({{9, 19, 0}, {2, 2}}));
    EXPECT_FALSE(fixture.letter->isElementOverRect({{0, 0, 0}, {2, 2}}));

    fixture.letter->setStringAngle(45);
    fixture.letter->clearCacheValue();
    fixture.letter->makeRealBounds();
    EXPECT_TRUE(fixture.letter->isElementOverRect({{9, 19, 0}, {2, 2}}));
    // Inside the bounds of the turned text but off its rectangle.
    const KRVRect turned = fixture.letter->realBounds();
    // At 45 degrees the lower right corner of the bounds is empty, as the text rises from the
    // lower left. The small square ends 0.1 short of the right edge and would count as a hit if
    // only the bounds were compared.
    EXPECT_FALSE(fixture.letter->isElementOverRect(
        {{turned.origin.x + turned.size.width - 0.5, turned.origin.y, 0}, {0.4, 0.4}}));
}

TEST(Letter, SetLineActsOnAnotherStringEvenOfEqualText)
{
    LetterInSection fixture(QStringLiteral("Tralm"));
    const QString held = fixture.letter->line();
    // This string shares its characters with the one the letter holds, so the setter sees the very
    // same string and records nothing.
    fixture.letter->setLine(held);
    EXPECT_FALSE(fixture.stepRecorded());
    // Building from a pointer and a length copies the characters into new storage: equal text, yet
    // another string, and that is enough for a step.
    fixture.letter->setLine(QString(held.constData(), held.size()));
    EXPECT_TRUE(fixture.stepRecorded());

    fixture.letter->setLine(QStringLiteral("Drafting"));
    fixture.undoStep();
    EXPECT_EQ(fixture.letter->line(), QStringLiteral("Tralm"));
    // Undo measures the restored line.
    EXPECT_NEAR(fixture.letter->realBounds().size.width, fixture.letter->lineSize().width, 1e-12);
}

TEST(Letter, VerticalLetterMeasuresTheVerticalString)
{
    LetterInSection fixture(QStringLiteral("\u6F22\u5B57\u6F22\u5B57"));
    const KRVSize flat = fixture.letter->lineSize();
    // No cache is cleared here, so the setter itself has to make the line be measured anew. Four
    // characters then stack into a column instead of a row.
    fixture.letter->setStringDirect(2);
    const KRVSize upright = fixture.letter->lineSize();
    EXPECT_GT(upright.height, upright.width);
    EXPECT_GT(flat.width, flat.height);
}

TEST(Letter, CopyAndArchiveKeepTheLetter)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVPoint{10, 20, 3});
    {
        // Without this pause the setters would leave steps behind, and the later check that
        // copying registers nothing could not tell them apart.
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.letter->setStringAngle(15);
        fixture.letter->setFontSize(12);
        fixture.letter->setStringPlacement(5);
    }
    const auto copy = std::dynamic_pointer_cast<KRVLetter>(fixture.letter->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->line(), QStringLiteral("Tralm"));
    EXPECT_EQ(copy->origin(), (KRVPoint{10, 20, 3}));
    EXPECT_EQ(copy->fontSize(), 12.0);
    EXPECT_EQ(copy->stringAngle(), 15.0);
    EXPECT_EQ(copy->stringPlacement(), 5u);
    EXPECT_FALSE(fixture.stepRecorded()) << "copying registers nothing";

    pf::KeyedArchiver archiver;
    // The copy rather than the original is archived, so the values read back have passed through
    // both copying and coding.
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(copy),
                          QStringLiteral("shape"));
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    // Decoded as the base shape class, as a mixed list of shapes would be; the cast afterwards
    // shows that the concrete class came back through the registered coding classes.
    const auto read = unarchiver.decodeObjectOfClass<KRVShape>(QStringLiteral("shape"));
    const auto letter = std::dynamic_pointer_cast<KRVLetter>(read);
    ASSERT_TRUE(letter) << unarchiver.errorString().toStdString();
    EXPECT_EQ(letter->line(), QStringLiteral("Tralm"));
    EXPECT_EQ(letter->origin(), (KRVPoint{10, 20, 3}));
    EXPECT_FALSE(letter->canHasShadow());
    EXPECT_GT(letter->realBounds().size.width, 0) << "bounds are made on reading";
}

// Each value finite, yet the text they set is too large for any number: such a letter is
// refused on reading rather than read into one that cannot be stored again.
TEST(Letter, ALetterSetTooLargeToPlaceIsRefusedOnReading)
{
    LetterInSection fixture(QString(40, QLatin1Char('W')), KRVPoint{10, 20, 0});
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(fixture.letter),
                          QStringLiteral("shape"));
    QByteArray data = archiver.finishEncoding();
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    {
        // The unstretched letter is read first as a control, so the later error can only come from
        // the expansion and not from the long line or the archive setup.
        pf::KeyedUnarchiver unarchiver(data, classes);
        EXPECT_TRUE(unarchiver.decodeObjectOfClass<KRVShape>(QStringLiteral("shape")));
        EXPECT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    }
    // The same letter stretched by e^1000, a horizontal scale past the largest double.
    fixture.letter->setExpansion(1000);
    pf::KeyedArchiver large;
    large.encodeObject(std::static_pointer_cast<const pf::Coding>(fixture.letter),
                       QStringLiteral("shape"));
    pf::KeyedUnarchiver unarchiver(large.finishEncoding(), classes);
    // The returned shape is ignored, since the refusal is reported through the unarchiver's error
    // state.
    unarchiver.decodeObjectOfClass<KRVShape>(QStringLiteral("shape"));
    EXPECT_TRUE(unarchiver.hasError());
}
