/*
 * Exercises hatch parts, which turn an angle, a pitch and an offset into parallel lines across a
 * rect, and hatch items, which draw either a list of parts or a symbol pattern. The part tests use
 * free-standing parts and compare line ends. The item tests follow a change from a part up to its
 * item, then through copies made for editing, and through the array and keyed stored forms. Tests
 * that need symbols, dashes or line widths build a HatchDocument, whose managers supply them.
 * Throughout, a part held by an item must point back to that item, and a copied item must own
 * parts of its own.
 */
#include "HatchFixtures.h"

#include "curves/KRVStrokePath.h"
#include "resources/KRVArchiveValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using hatches::HatchDocument;
using hatches::segmentsOf;

namespace {

// The expected ends in the tables are rounded to three decimals, for example 35.355 for 35.35534.
// That error of 0.00034 has to stay below this tolerance.
constexpr double lineTolerance = 1e-3; // mm

void expectLine(const QLineF& actual, QLineF expected)
{
    EXPECT_NEAR(actual.x1(), expected.x1(), lineTolerance);
    EXPECT_NEAR(actual.y1(), expected.y1(), lineTolerance);
    EXPECT_NEAR(actual.x2(), expected.x2(), lineTolerance);
    EXPECT_NEAR(actual.y2(), expected.y2(), lineTolerance);
}

// The part is made without an item. setHatchPitch ignores a pitch it refuses without any report,
// so a bad argument here would leave the default of 5 in place.
std::shared_ptr<KRVHatchPart> partWith(double degree, double pitch, double offset = 0)
{
    auto part = std::make_shared<KRVHatchPart>();
    part->setHatchDegree(degree);
    part->setHatchPitch(pitch);
    part->setHatchOffset(offset);
    return part;
}

} // namespace

// Lines are counted out from the one through the rect's centre. At 45° they lie 5 / cos 45° =
// 7.071 apart in y, so the heights at x = 0 run from -5 × 7.071 = -35.355 to 35.355, which is
// eleven lines; one more at -42.43 would only reach y = -2.43 at the right edge. At 0° the centre
// line is y = 20, and steps of 5 give 5 to 40 once y = 0 is left out, which is eight.
TEST(HatchPart, LinesCoverTheRectInAscendingOrder)
{
    struct Row {
        const char* name;
        double degree;
        NSRect rect;
        std::size_t count;
        QLineF first, last;
    };
    const NSRect square{{0, 0}, {40, 40}};
    const Row rows[] = {
        // tan 45° is 0.9999999999999999 in double precision, below the quotient 1.
        {"45° is shallow: left edge to right edge",
         45,
         square,
         11,
         {0, -35.355, 40, 4.645},
         {0, 35.355, 40, 75.355}},
        // tan 135° is -1.0000000000000002.
        {"135° is steep: bottom edge to top edge",
         135,
         square,
         11,
         {4.645, 0, -35.355, 40},
         {75.355, 0, 35.355, 40}},
        {"0°: a line on the top edge is drawn, one on the bottom edge is not",
         0,
         square,
         8,
         {0, 5, 40, 5},
         {0, 40, 40, 40}},
        {"90°: tan about 1.6e16 is taken as vertical",
         90,
         square,
         8,
         {5, 0, 5, 40},
         {40, 0, 40, 40}},
        {"a rect of zero height gives nothing", 0, NSRect{{0, 0}, {40, 0}}, 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<QLineF> lines =
            segmentsOf(partWith(row.degree, 5)->creatBezierPathInRect(row.rect));
        ASSERT_EQ(lines.size(), row.count);
        // An empty vector has no front or back, so the row's end points stay unused here.
        if (row.count == 0)
            continue;
        expectLine(lines.front(), row.first);
        expectLine(lines.back(), row.last);
    }
}

TEST(HatchPart, TheStepIsTakenInSinglePrecision)
{
    const std::vector<QLineF> lines =
        segmentsOf(partWith(45, 5)->creatBezierPathInRect({{0, 0}, {40, 40}}));
    ASSERT_GE(lines.size(), 2u);
    // The absolute value mirrors a step that is positive whatever the angle, since the cosine
    // turns negative beyond 90°. Here it comes to about 7.0710678.
    const float step = static_cast<float>(std::fabs(5 / std::cos(M_PI / 4)));
    // The comparison is made in float because the step carries only about seven significant
    // digits; compared as doubles, the two values could differ.
    EXPECT_FLOAT_EQ(static_cast<float>(lines[1].y1() - lines[0].y1()), step);
    // A shallow line takes its x values straight from the rect's left and right edges, so these
    // must match exactly and not just within a tolerance.
    EXPECT_EQ(lines[0].x1(), 0.0);
    EXPECT_EQ(lines[0].x2(), 40.0);
}

// changeValue is a bool that flips when something changes, so its value means nothing alone and
// has to be compared with an earlier reading. A refused pitch must leave both the default of 5 and
// this signal as they were.
TEST(HatchPart, PitchesThatDoNotAdvanceAreRefused)
{
    struct Row {
        const char* name;
        double pitch;
    };
    // 1e-50 is above zero as a double, but the smallest positive float is about 1.4e-45. It
    // becomes 0 in single precision, and a step of 0 would never move on to the next line.
    for (const Row& row : {Row{"zero", 0.0}, Row{"negative", -5.0},
                           Row{"not a number", std::numeric_limits<double>::quiet_NaN()},
                           Row{"infinite", std::numeric_limits<double>::infinity()},
                           Row{"below single precision", 1e-50}}) {
        SCOPED_TRACE(row.name);
        KRVHatchPart part;
        const bool signal = part.changeValue();
        part.setHatchPitch(row.pitch);
        EXPECT_EQ(part.hatchPitch(), 5.0);
        EXPECT_EQ(part.changeValue(), signal);
    }
}

TEST(HatchPart, TooDenseFamiliesEndWithoutLines)
{
    // 4e7 lines would be needed: refused, and the call returns.
    EXPECT_TRUE(partWith(0, 1e-6)->creatBezierPathInRect({{0, 0}, {40, 40}}).isEmpty());
    // Offsets far beyond the rect on either side still end, with the family across the rect.
    for (double offset : {-1e12, 1e12}) {
        SCOPED_TRACE(offset);
        const std::vector<QLineF> far =
            segmentsOf(partWith(0, 5, offset)->creatBezierPathInRect({{0, 0}, {40, 40}}));
        // A height of 40 at a pitch of 5 holds about eight lines. The bounds are loose because at
        // an offset of 1e12 rounding may shift the family a little and put a line on either side
        // of an edge.
        EXPECT_GE(far.size(), 7u);
        EXPECT_LE(far.size(), 12u);
        for (const QLineF& line : far)
            EXPECT_LE(line.y1(), 40.0);
    }
}

// The offset moves a family along (sin θ, −cos θ): the start point's signed distance from the
// centre that way puts a line of the family through the start point, whichever way it lies.
TEST(HatchPart, OffsetFromAStartPointPutsALineThroughItWithinOnePitch)
{
    // The reduced offset keeps the sign of the distance. At 0° the direction is (0, −1), so a
    // start 13 above the centre lies at −13, and two pitches of 5 taken off leave −3. At 270° the
    // direction is (−1, 0), so 4 to the right gives −4. A whole multiple ends at one pitch and not
    // at zero: −10 becomes −5.
    struct Row {
        const char* name;
        double degree;
        NSPoint start;
        double offset;
    };
    // This is both sin 45° and cos 45°, so (d, d) is the unit vector along a 45° line and (d, −d)
    // the one across it in the direction of a positive offset.
    const double d = std::sqrt(0.5);
    const Row rows[] = {
        {"horizontal, above the centre: -13 is reduced to -3", 0, {0, 23}, -3},
        {"horizontal, turned half round: -13 to -3", 180, {0, -3}, -3},
        {"vertical: 17 to 2", 90, {27, 0}, 2},
        {"a whole number of pitches keeps one pitch", 0, {0, 20}, -5},
        {"vertical, turned half round: within a pitch stays", 270, {14, 0}, -4},
        // A start point far along its line from the centre: only the distance across counts.
        {"45 degrees, 30 along the line, 0.7 across",
         45,
         {10 + 0.7 * d + 30 * d, 10 - 0.7 * d + 30 * d},
         0.7},
        {"45 degrees, 40 back along the line, 0.3 the other way across",
         45,
         {10 - 0.3 * d - 40 * d, 10 + 0.3 * d - 40 * d},
         -0.3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto part = partWith(row.degree, 5);
        const bool signal = part->changeValue();
        part->setOffsetFromCenter({10, 10}, row.start);
        EXPECT_NEAR(part->hatchOffset(), row.offset, 1e-6);
        // Unlike a new degree, an offset set this way leaves the signal as it was, so code that
        // watches changeValue does not learn of it.
        EXPECT_EQ(part->changeValue(), signal);
        // The point the part gives for the centre lies on a line of the family again.
        const KRVPoint back = part->startPointFromCenter({10, 10});
        // A fresh part starts with an offset of 0, so a match shows that the point alone carries
        // the offset back. This includes the −5 row, which must not come back as 0.
        auto again = partWith(row.degree, 5);
        again->setOffsetFromCenter({10, 10}, {back.x, back.y});
        EXPECT_NEAR(again->hatchOffset(), part->hatchOffset(), 1e-6);
    }
}

// Three families offset across their lines, as a band of three: each draws its own lines,
// half a millimetre from the next.
TEST(HatchPart, FamiliesOffsetAcrossTheLinesDrawDistinctLines)
{
    const NSRect rect{{0, 0}, {40, 40}};
    const double d = std::sqrt(0.5);
    std::vector<double> crossings; // where each family's lines meet the x axis, within a pitch
    for (const double across : {0.7, 0.2, -0.3}) {
        auto part = partWith(45, 3);
        // (20, 20) is the centre of the rect, from which the lines are counted. The 12 along the
        // line is there to show that it has no effect; only the distance across may move the
        // family.
        part->setOffsetFromCenter({20, 20}, {20 + across * d + 12 * d, 20 - across * d + 12 * d});
        const std::vector<QLineF> lines = segmentsOf(part->creatBezierPathInRect(rect));
        ASSERT_FALSE(lines.empty());
        // A 45° line through (x, y) meets y = 0 at x − y.
        const double x = lines.front().x1() - lines.front().y1();
        crossings.push_back(x);
    }
    // Half a millimetre across 45° lines is 0.5 / sin 45° along the axis, modulo a pitch.
    const double period = 3 / d;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        // The first lines of two families may be different steps from the centre, so their
        // distance counts only modulo a period. fmod keeps the sign of its first argument, and the
        // two added periods keep that argument positive.
        const double apart = std::fmod(crossings[i] - crossings[i + 1] + 2 * period, period);
        EXPECT_NEAR(apart, 0.5 / d, 1e-4) << "families " << i << " and " << i + 1;
    }
}

// The current index moves to the part before the deleted one, and deleting index 0 wraps round to
// the end: of three parts two remain, so the index becomes 1.
TEST(HatchItem, DeletingAPartMakesTheOneBeforeItCurrent)
{
    struct Row {
        const char* name;
        unsigned current;
        std::vector<double> remaining; // the pitches left, naming the parts
        unsigned newCurrent;
    };
    const Row rows[] = {
        {"the first: the last remaining becomes current", 0, {2, 3}, 1},
        {"the middle", 1, {1, 3}, 0},
        {"the last", 2, {1, 2}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = KRVHatchItem::make();
        item->setHatchParts({partWith(0, 1), partWith(0, 2), partWith(0, 3)});
        item->setCurrentHatchPartIndex(row.current);
        item->deleteHatchPart();
        std::vector<double> pitches;
        for (const auto& part : item->hatchParts())
            pitches.push_back(part->hatchPitch());
        EXPECT_EQ(pitches, row.remaining);
        EXPECT_EQ(item->currentHatchPartIndex(), row.newCurrent);
    }
    // A new item has one part, and deleting that one does nothing. An editor can therefore rely on
    // a current part after a delete, although an item read from an array may have none.
    auto single = KRVHatchItem::make();
    single->deleteHatchPart();
    EXPECT_EQ(single->hatchParts().size(), 1u);
}

TEST(HatchItem, PartChangesReachTheItemAndDropItsPreview)
{
    auto item = KRVHatchItem::make();
    const auto part = item->currentHatchPart();
    ASSERT_EQ(part->hatch(), item);
    // Qt gives an image a new cache key when its contents are replaced, so equal keys mean the
    // same cached preview and different keys mean it was drawn again.
    const qint64 preview = item->hatchImage().cacheKey();
    EXPECT_EQ(item->hatchImage().cacheKey(), preview) << "the preview is cached";

    const bool itemSignal = item->changeValue(), partSignal = part->changeValue();
    part->setHatchDegree(30);
    EXPECT_NE(part->changeValue(), partSignal);
    EXPECT_NE(item->changeValue(), itemSignal);
    EXPECT_NE(item->hatchImage().cacheKey(), preview);

    // The signal is read afresh because the degree change above has already flipped it.
    const bool before = item->changeValue();
    item->setHatchName(QStringLiteral("renamed"));
    EXPECT_EQ(item->changeValue(), before) << "a new name is no change of the drawing";

    item->addHatchPart();
    const qint64 withTwo = item->hatchImage().cacheKey();
    // addHatchPart has to set the new part's link to the item. Without that link a later edit
    // would leave the old preview in the cache.
    item->currentHatchPart()->setHatchPitch(2);
    EXPECT_NE(item->hatchImage().cacheKey(), withTwo) << "an added part's changes reach it too";
}

// Both valid rows equal the width divided by 20: 5 / 20 = 0.25, the inverse of 4, and 100 / 20 =
// 5. A width that cannot be scaled by gives 0 rather than a division by zero or a NaN that spreads
// into the drawing.
TEST(HatchItem, PreviewScaleIsAWholeNumberOrItsInverse)
{
    struct Row {
        const char* name;
        double widest;
        double scale;
    };
    const Row rows[] = {
        {"default part, pitch 5", 5, 0.25},
        {"default pattern, half of step 200", 100, 5},
        {"a pitch of 0 has nothing to scale by", 0, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(KRVHatchItem::previewScale(row.widest), row.scale);
    }
    // This item belongs to no manager and has no symbol to draw, yet kind 1, the symbol pattern,
    // must still return an image that callers can show.
    auto pattern = KRVHatchItem::make();
    pattern->setHatchKind(1);
    EXPECT_FALSE(pattern->hatchImage().isNull());
}

TEST(HatchItem, CancelledEditOfACopyLeavesTheOriginal)
{
    HatchDocument doc;
    auto original = doc.addItem(QStringLiteral("brick"));
    original->currentHatchPart()->setHatchPitch(3);
    original->addHatchPart();

    {
        // An editor edits a copy; Cancel drops it.
        const auto copy = original->copy();
        ASSERT_EQ(copy->hatchParts().size(), 2u);
        // A copied part that still pointed to the original would send its changes there, and edits
        // in the copy would then touch the original's signal and preview.
        for (const auto& part : copy->hatchParts())
            EXPECT_EQ(part->hatch(), copy);
        copy->hatchPartAtIndex(1)->setHatchPitch(9);
        // Deleting and adding change the copy's list itself, where the pitch above changes a part
        // within it. Both levels have to be separate from the original.
        copy->deleteHatchPart();
        copy->addHatchPart();
        copy->addHatchPart();
    }

    ASSERT_EQ(original->hatchParts().size(), 2u);
    EXPECT_EQ(original->hatchPartAtIndex(1)->hatchPitch(), 3.0);
    for (const auto& part : original->hatchParts())
        EXPECT_EQ(part->hatch(), original) << "the parts still tell the original of changes";
    // Neither the edits of the copy nor the direct edits of the original register an undo step, so
    // nothing can be undone once the event group is closed.
    doc.undo().endEventGroup();
    EXPECT_FALSE(doc.undo().canUndo());
}

// An editor copies the item by its copy list, edits the copy and, on OK, writes it back by the
// edit list; on Cancel it drops the copy.
TEST(HatchItem, CopyAndEditListsCarryThePartsAndTheSymbol)
{
    HatchDocument doc;
    auto original = doc.addItem(QStringLiteral("brick"));
    original->setSymbolName(QStringLiteral("tralm_hatch_style_1_symbol"));
    original->currentHatchPart()->setHatchPitch(3);
    original->addHatchPart();
    // Values travel one key at a time and in the order of the list, through the same generic
    // access for both directions.
    const auto applyList = [](KRVHatchItem& target, const QStringList& keys,
                              const KRVHatchItem& source) {
        for (const QString& key : keys)
            target.setValueForKey(source.valueForKey(key), key);
    };

    auto edited = KRVHatchItem::make();
    applyList(*edited, KRVHatchItem::keysForCopyProperties(), *original);
    ASSERT_EQ(edited->hatchParts().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(edited->hatchParts()[i], original->hatchParts()[i]) << "a part of its own";
        EXPECT_EQ(edited->hatchParts()[i]->hatch(), edited);
        EXPECT_EQ(edited->hatchParts()[i]->hatchPitch(), original->hatchParts()[i]->hatchPitch());
    }
    ASSERT_TRUE(edited->symbol());
    // The symbol is shared between the two items, whereas the parts are cloned. Editing a symbol
    // object would therefore show in both, but choosing another symbol affects one item.
    EXPECT_EQ(edited->symbol(), original->symbol());

    // The edit, not written back yet: a Cancel now leaves the original as it was.
    edited->hatchPartAtIndex(1)->setHatchPitch(9);
    edited->addHatchPart();
    // Setting the symbol object also sets the item's symbol name, so the two cannot disagree.
    edited->setValueForKey(pf::objectVariant(doc.symbols->symbolFromName(
                               QStringLiteral("tralm_hatch_style_2_symbol"))),
                           QStringLiteral("symbol"));
    EXPECT_EQ(edited->symbolName(), QStringLiteral("tralm_hatch_style_2_symbol"));
    ASSERT_EQ(original->hatchParts().size(), 2u);
    EXPECT_EQ(original->hatchPartAtIndex(1)->hatchPitch(), 3.0);
    EXPECT_EQ(original->symbolName(), QStringLiteral("tralm_hatch_style_1_symbol"));

    // OK: the parts and the symbol reach the original, which owns the parts it is given.
    applyList(*original, KRVHatchItem::keysForEditProperties(), *edited);
    ASSERT_EQ(original->hatchParts().size(), 3u);
    EXPECT_EQ(original->hatchPartAtIndex(2)->hatchPitch(), 9.0);
    EXPECT_EQ(original->symbolName(), QStringLiteral("tralm_hatch_style_2_symbol"));
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(original->hatchParts()[i]->hatch(), original);
        // Writing back clones the parts again. If the original took over the editor's own parts,
        // their back links would have to leave the edited item, and later edits there would reach
        // the original.
        EXPECT_NE(original->hatchParts()[i], edited->hatchParts()[i]);
    }
    edited->hatchPartAtIndex(2)->setHatchPitch(1);
    EXPECT_EQ(original->hatchPartAtIndex(2)->hatchPitch(), 9.0)
        << "the dropped copy shares nothing";

    // Values that name no part or symbol change nothing: a copy that reaches no symbol
    // manager does not clear the name, and a list without a part keeps the parts.
    const auto loose = KRVHatchItem::make();
    EXPECT_FALSE(loose->valueForKey(QStringLiteral("symbol")).isValid());
    original->setValueForKey(loose->valueForKey(QStringLiteral("symbol")),
                             QStringLiteral("symbol"));
    EXPECT_EQ(original->symbolName(), QStringLiteral("tralm_hatch_style_2_symbol"));
    // The list holds text and no part, so it is ignored as a whole and the three parts stay.
    original->setValueForKey(QVariantList{QStringLiteral("not a part")},
                             QStringLiteral("hatchParts"));
    EXPECT_EQ(original->hatchParts().size(), 3u);

    // Fewer parts than the current index: the current part is the last one.
    original->setCurrentHatchPartIndex(2);
    original->setValueForKey(QVariantList{pf::objectVariant(partWith(30, 4))},
                             QStringLiteral("hatchParts"));
    ASSERT_EQ(original->hatchParts().size(), 1u);
    EXPECT_EQ(original->currentHatchPart(), original->hatchParts()[0]);
    EXPECT_EQ(original->currentHatchPart()->hatchDegree(), 30.0);
}

TEST(HatchItem, SymbolNameLoadsTheSymbolsSteps)
{
    HatchDocument doc;
    auto item = doc.addItem(QStringLiteral("pattern"));
    item->setSymbolName(QStringLiteral("tralm_hatch_style_1_symbol"));
    EXPECT_FLOAT_EQ(static_cast<float>(item->xStep()), 282.84f);
    EXPECT_FLOAT_EQ(static_cast<float>(item->yStep()), 282.84f);
    // The generic key has the same effect as setSymbolName: a name without a symbol resets both
    // steps to 0 and does not keep those of the previous symbol.
    item->setValueForKey(QStringLiteral("no such symbol"), QStringLiteral("symbolName"));
    EXPECT_EQ(item->xStep(), 0.0);
    EXPECT_EQ(item->yStep(), 0.0);
    item->setHatchKind(1);
    const auto strokes = item->hatchPathInRect({{0, 0}, {100, 100}}, nullptr);
    // A pattern hatch still yields one stroke path object when it cannot draw. Callers have to ask
    // hasStrokePath and not rely on the size of the list.
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_FALSE(strokes[0]->hasStrokePath()) << "steps of 0 form no lattice";
}

TEST(HatchItem, StrokePathsFollowTheKind)
{
    HatchDocument doc;
    auto item = doc.addItem(QStringLiteral("two families"));
    item->addHatchPart();
    item->currentHatchPart()->setDashItem(doc.dashes->dashItemAtIndex(2));
    item->currentHatchPart()->setStrokeColor(pf::Color::redColor());
    const auto lines = item->hatchPathInRect({{0, 0}, {40, 40}}, nullptr);
    ASSERT_EQ(lines.size(), 2);
    // The first stroke path belongs to the part that is current after addHatchPart, recognisable
    // by the dash and colour given to it above.
    EXPECT_EQ(lines[0]->strokeKind(), KRVStrokePath::HatchLineKind);
    EXPECT_EQ(lines[0]->dashItem(), doc.dashes->dashItemAtIndex(2));
    EXPECT_EQ(lines[0]->strokeColor(), pf::Color::redColor());
    // Eleven lines is what a pitch of 5 gives at 45° in a 40 by 40 rect, the same count as in the
    // first part test.
    EXPECT_EQ(segmentsOf(lines[1]->convertedStrokePath()).size(), 11u);

    item->setHatchKind(1);
    // The two lattice directions are only half a degree apart, close to parallel, and such a
    // lattice is refused.
    item->setXAngle(45);
    item->setYAngle(45.5);
    const auto refused = item->hatchPathInRect({{0, 0}, {40, 40}}, nullptr);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0]->strokeKind(), KRVStrokePath::PatternHatchKind);
    EXPECT_FALSE(refused[0]->hasStrokePath());
}

TEST(HatchItem, ArrayFormRoundTripsAndStoredStepsWin)
{
    HatchDocument doc;
    auto item = doc.addItem(QStringLiteral("tiles"));
    item->setHatchKind(1);
    // The name has to come before the steps, because setting it loads the symbol's own steps and
    // would overwrite 123.5 and 456. The reader faces the same order: the stored steps must
    // survive the stored name.
    item->setSymbolName(QStringLiteral("tralm_hatch_style_2_symbol"));
    item->setXStep(123.5);
    item->setYStep(456);
    item->setXAngle(10);
    item->setPatternOrigin({1.5, -2});
    item->setMarkerAngle(30);
    item->setPatternColor(pf::Color::blueColor());
    item->setLineWidthItem(doc.widths->lineWidthItemAtIndex(2));
    const auto part = item->currentHatchPart();
    part->setHatchDegree(135);
    part->setHatchPitch(2.5);
    part->setHatchOffset(1);
    part->setDashItem(doc.dashes->dashItemAtIndex(1));
    part->setLineWidthItem(doc.widths->lineWidthItemAtIndex(3));

    QString error;
    const auto read = KRVHatchItem::unArchiveHatchItemFromArray(
        QVariant(item->arrayOfArchiveHatchItem()), doc.hatches, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->hatchName(), QStringLiteral("tiles"));
    EXPECT_EQ(read->hatchKind(), 1);
    EXPECT_EQ(read->symbolName(), QStringLiteral("tralm_hatch_style_2_symbol"));
    EXPECT_EQ(read->xStep(), 123.5);
    EXPECT_EQ(read->yStep(), 456.0);
    EXPECT_EQ(read->xAngle(), 10.0);
    // The numbers chosen for this test, such as 1.5, 2.5 and 123.5, are exact in single as well as
    // double precision, so exact comparison holds after either kind of storage.
    EXPECT_EQ(read->patternOrigin(), (NSPoint{1.5, -2}));
    EXPECT_EQ(read->markerAngle(), 30.0);
    EXPECT_EQ(read->patternColor(), pf::Color::blueColor());
    EXPECT_EQ(read->lineWidthItem(), doc.widths->lineWidthItemAtIndex(2));
    EXPECT_EQ(read->manager(), doc.hatches);
    ASSERT_EQ(read->hatchParts().size(), 1u);
    const auto readPart = read->currentHatchPart();
    EXPECT_EQ(readPart->hatch(), read);
    EXPECT_EQ(readPart->hatchDegree(), 135.0);
    EXPECT_EQ(readPart->hatchPitch(), 2.5);
    EXPECT_EQ(readPart->hatchOffset(), 1.0);
    EXPECT_EQ(readPart->dashItem(), doc.dashes->dashItemAtIndex(1));
    EXPECT_EQ(readPart->lineWidthItem(), doc.widths->lineWidthItemAtIndex(3));

    // Slot 1 of the array holds the parts. An empty list there is valid and gives an item with no
    // part at all, so code that works on read items cannot count on a current part.
    QVariantList noParts = item->arrayOfArchiveHatchItem();
    noParts[1] = QVariantList();
    const auto empty =
        KRVHatchItem::unArchiveHatchItemFromArray(QVariant(noParts), doc.hatches, error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->hatchParts().empty()) << "the default part is replaced";
}

TEST(HatchItem, CopyForAnotherDocumentFindsItsItemsThere)
{
    HatchDocument source, target;
    auto item = source.addItem(QStringLiteral("moved"));
    item->currentHatchPart()->setLineWidthItem(source.widths->lineWidthItemAtIndex(1));
    // Both documents are built with the same widths, so index 1 exists in each. The copy must
    // refer to the target's object, as a link to the source's width would tie the two documents
    // together.
    const auto copy = item->copyWithGeneral(target.general);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->manager(), target.hatches);
    // The copy knows its new manager but is not in that manager's list, so the caller has to
    // insert it.
    EXPECT_TRUE(target.hatches->items().empty()) << "not added to the list";
    EXPECT_EQ(copy->currentHatchPart()->lineWidthItem(), target.widths->lineWidthItemAtIndex(1));
    EXPECT_EQ(copy->currentHatchPart()->hatch(), copy);
}

TEST(HatchItem, BrokenArrayFormsAreRefused)
{
    HatchDocument doc;
    const QVariantList good = doc.addItem(QStringLiteral("good"))->arrayOfArchiveHatchItem();
    // Copies the valid array and replaces one slot, so that each row differs from a readable form
    // in a single place.
    auto with = [&](int index, QVariant value) {
        QVariantList array = good;
        array[index] = std::move(value);
        return QVariant(array);
    };
    // Does the same one level down: it takes the first part out of slot 1, changes one of its
    // slots and wraps it in a list again.
    auto withPart = [&](int index, QVariant value) {
        QVariantList part = good[1].toList()[0].toList();
        part[index] = std::move(value);
        return with(1, QVariantList{QVariant(part)});
    };
    struct Row {
        const char* name;
        QVariant entry;
    };
    const Row rows[] = {
        {"not an array", QStringLiteral("hatch")},
        {"too short", QVariantList{QStringLiteral("a")}},
        {"name not text", with(0, 12)},
        {"parts not an array", with(1, QStringLiteral("parts"))},
        {"a part not an array", with(1, QVariantList{7})},
        {"a part too short", with(1, QVariantList{QVariantList{0, 0}})},
        {"a part's pitch of 0", withPart(5, 0.0f)},
        {"a part's negative pitch", withPart(5, -1.0f)},
        {"a part's angle not a number", withPart(3, std::numeric_limits<float>::quiet_NaN())},
        {"an infinite step", with(6, std::numeric_limits<float>::infinity())},
        {"colour not text", with(12, QVariantList())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The string is new for each row, so a message left by an earlier row cannot satisfy the
        // check below.
        QString error;
        EXPECT_FALSE(KRVHatchItem::unArchiveHatchItemFromArray(row.entry, doc.hatches, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(HatchItem, KeyedFormRoundTripsWithTheDocument)
{
    HatchDocument doc;
    auto item = doc.addItem(QStringLiteral("keyed"));
    item->setHatchKind(1);
    item->setPatternOrigin({3, 4});
    item->setYStep(75);
    item->setDashItem(doc.dashes->dashItemAtIndex(2));
    item->currentHatchPart()->setHatchPitch(1.25);
    item->currentHatchPart()->setDashItem(doc.dashes->dashItemAtIndex(1));

    pf::KeyedArchiver archiver;
    // The whole general manager is archived and not the item alone, so the item's links to its
    // dashes and its manager are stored with the objects they point to.
    archiver.encodeObject(doc.general, QStringLiteral("Dc_GM"));
    const QByteArray data = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    const auto general = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(general && general->hatchManager() && general->symbolManager());
    EXPECT_EQ(general->symbolManager()->symbols().size(), 8u);
    ASSERT_EQ(general->hatchManager()->items().size(), 1u);
    const auto read = general->hatchManager()->items()[0];
    EXPECT_EQ(read->hatchName(), QStringLiteral("keyed"));
    EXPECT_EQ(read->manager(), general->hatchManager());
    EXPECT_EQ(read->hatchKind(), 1);
    EXPECT_EQ(read->patternOrigin(), (NSPoint{3, 4}));
    EXPECT_EQ(read->yStep(), 75.0);
    // The dash must be the object held by the decoded dash manager. Identity matters here, as an
    // equal but separate dash would not follow later edits in the list.
    EXPECT_EQ(read->dashItem(), general->dashManager()->dashItemAtIndex(2));
    ASSERT_EQ(read->hatchParts().size(), 1u);
    EXPECT_EQ(read->currentHatchPart()->hatchPitch(), 1.25);
    EXPECT_EQ(read->currentHatchPart()->hatch(), read);
    EXPECT_EQ(read->currentHatchPart()->dashItem(), general->dashManager()->dashItemAtIndex(1));
}

// Takes a valid archive apart as a property list, overwrites one field and writes it again, since
// the setters would not let some of these values in. The first row changes nothing and proves that
// the rewriting alone does no harm. Where setHatchPitch ignores a bad pitch, the decoder refuses
// the item and reports an error.
TEST(HatchItem, KeyedFormsWithValuesThatCannotDrawAreRefused)
{
    struct Row {
        const char* name;
        const char* key;
        QVariant value;
    };
    const Row rows[] = {
        {"untouched, it reads", "no such key", 0.0},
        {"a part's pitch of 0", "hatchPart_pitch", 0.0},
        {"a part's negative pitch", "hatchPart_pitch", -2.0},
        {"a part's degree not a number", "hatchPart_degree",
         std::numeric_limits<double>::quiet_NaN()},
        {"an infinite step", "hatchItem_x_step", std::numeric_limits<double>::infinity()},
    };
    HatchDocument doc;
    const auto item = doc.addItem(QStringLiteral("stored"));
    const QByteArray data = lineresources::keyedArchive({{"hatch", pf::objectVariant(item)}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        QVariantMap archive = pf::PropertyList::read(data, error).toMap();
        QVariantList objects = archive.value("$objects").toList();
        // A keyed archive keeps its objects in one flat table, so the field is looked for in each
        // entry and replaced where it occurs. toMap and toList return copies, which is why the
        // changed map goes back into the list and the list back into the archive.
        for (QVariant& object : objects) {
            QVariantMap fields = object.toMap();
            if (fields.contains(QString::fromLatin1(row.key))) {
                fields.insert(QString::fromLatin1(row.key), row.value);
                object = fields;
            }
        }
        archive.insert("$objects", objects);
        const QByteArray broken =
            pf::PropertyList::write(archive, pf::PropertyListFormat::Binary, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        pf::CodingClasses classes;
        KRVGeneralManager::addCodingClasses(classes);
        pf::KeyedUnarchiver unarchiver(broken, classes);
        const auto read = unarchiver.decodeObjectOfClass<KRVHatchItem>("hatch");
        // The string_view makes this a comparison of text; two plain character pointers would be
        // compared by address.
        EXPECT_EQ(unarchiver.hasError(), row.key != std::string_view("no such key"));
        EXPECT_EQ(bool(read), !unarchiver.hasError());
    }
}
