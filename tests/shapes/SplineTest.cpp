/*
 * Checks the spline itself: the properties it derives from its outline, its holes and their links
 * back to it, filling, bounds, hit testing, and its archived, copied and positional forms. Most of
 * these rest on one arrangement, an outline list plus an array of hole lists, where each list
 * knows the shape it belongs to. Setters therefore have to reach the lists, keep the links right
 * and register undo. The coding tests write a spline, read it into a second one and compare
 * anchors by value, then feed malformed forms that must be refused with an error.
 */
#include "SplineTestSupport.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVQtConversions.h"
#include "platform/GraphicsContext.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "shapes/KRVStoreRecord.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

using shapetest::expectRectNear;
using splinetest::closedCorners;
using splinetest::cornerCurves;
using splinetest::innerSquare;
using splinetest::outerSquare;
using splinetest::SplineInSection;

namespace {

// Gives curve, control points and loose end handle three different extents, so that a test can
// tell from the bounds which of them were counted.
std::shared_ptr<KRVCurves> splineCurvedOutline()
{
    // An open S from (0, 0) to (20, 0) whose handles reach to y = ±10 and whose last anchor's
    // outgoing handle, used by no segment, points to (30, 5).
    auto curves = std::make_shared<KRVCurves>();
    curves->appendAnchor(curves_test::anchor({0, 0, 0}, {0, 0, 0}, {5, 10, 0}));
    curves->appendAnchor(curves_test::anchor({15, -10, 0}, {20, 0, 0}, {30, 5, 0}));
    return curves;
}

// Archives the spline under the key "shape", the name that splineFromArchive asks for. The error
// is checked after finishEncoding, when all objects have been written. It uses EXPECT because an
// ASSERT cannot be used in a function that returns a value.
QByteArray splineArchive(const std::shared_ptr<KRVSpline>& spline)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(spline),
                          QStringLiteral("shape"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// The spline read back, or nullptr with the reader's error.
std::shared_ptr<KRVSpline> splineFromArchive(const QByteArray& data, QString* error = nullptr)
{
    pf::CodingClasses classes;
    // The reader needs to know the shape classes before it decodes, as the archive names them by
    // string.
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    auto read = unarchiver.decodeObjectOfClass<KRVSpline>(QStringLiteral("shape"));
    if (error)
        *error = unarchiver.errorString();
    // An error counts for more than an object: even if the decoder hands something back, a failed
    // read yields nullptr.
    return unarchiver.hasError() ? nullptr : read;
}

// Writes the base keys and whatever the test puts under the spline's keys.
class SplineWithOwnKeys : public KRVSpline {
public:
    std::function<void(pf::KeyedArchiver&)> writeKeys;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        KRVShape::encodeWithCoder(coder);
        // Calling an empty std::function throws, so a spline without a writer just writes the base
        // keys.
        if (writeKeys)
            writeKeys(coder);
    }
};

// Compares the anchors by value and in order, since lists that were copied or read back hold
// anchor objects of their own. The counts are compared first, which keeps the index valid for both
// lists in the loop.
bool splineSameAnchors(const KRVCurves& a, const KRVCurves& b)
{
    if (a.count() != b.count())
        return false;
    for (unsigned long i = 0; i < a.count(); ++i) {
        if (!KRVEqualAnchors(*a.anchorAtIndex(i), *b.anchorAtIndex(i)))
            return false;
    }
    return true;
}

} // namespace

// Line, area and hatch must be worked out from the anchors and the way the path closes. Two
// anchors stay a line even when closed, and three are hatched whether or not they are closed. For
// an area the path has to be closed by a curve; the plain closed flag is not enough.
TEST(Spline, DerivedPropertiesFollowTheOutlineNotTheFlagWord)
{
    struct Row {
        const char* name;
        std::function<std::shared_ptr<KRVCurves>()> outline;
        bool isLine, isArea, drawsHatch;
    };
    const Row rows[] = {
        {"empty", [] { return std::make_shared<KRVCurves>(); }, true, false, false},
        {"two anchors closed are a line",
         [] {
             return closedCorners({{0, 0, 0}, {10, 0, 0}});
         },
         true, false, false},
        {"three open anchors are hatched but no area",
         [] {
             return cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
         },
         false, false, true},
        {"closed by a straight line is no area",
         [] {
             auto c = cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
             c->setIsPathClosed(true);
             return c;
         },
         false, false, true},
        {"closed by a curve is an area",
         [] {
             return closedCorners({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
         },
         false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineInSection placed(row.outline());
        // All bits clear and all bits set are the two extremes of the flag word. The same answers
        // under both show that no bit of it is consulted.
        for (const quint32 flags : {0u, 0xFFFFFFFFu}) {
            placed.spline->setGFlags(flags);
            EXPECT_EQ(placed.spline->isLine(), row.isLine);
            EXPECT_EQ(placed.spline->isArea(), row.isArea);
            EXPECT_EQ(placed.spline->drawsHatch(), row.drawsHatch);
        }
    }
    const auto fresh = std::make_shared<KRVSpline>();
    EXPECT_TRUE(fresh->isCurved());
    EXPECT_TRUE(fresh->canHasShadow()) << "a new spline keeps the base's shadow switch";
    // The outline a new spline starts with must already point back to it, without any call to
    // setOutCurve.
    EXPECT_EQ(fresh->outCurve()->shape(), fresh);
}

// Asking hasInside() is enough to make the array, while insideCurvesCopy() and insideCurvesIfAny()
// leave it alone. Two splines are needed, because one that has been asked can no longer show the
// state without an array.
TEST(Spline, TheHolesArrayIsMadeOnlyWhenAskedFor)
{
    const auto never = std::make_shared<KRVSpline>();
    EXPECT_FALSE(never->insideCurvesCopy().isValid());
    EXPECT_FALSE(never->insideCurvesIfAny());

    const auto asked = std::make_shared<KRVSpline>();
    // The answer is false, but the call leaves an empty array behind. The copy value is then a
    // valid empty list instead of an invalid one.
    EXPECT_FALSE(asked->hasInside());
    ASSERT_TRUE(asked->insideCurvesCopy().isValid());
    EXPECT_TRUE(asked->insideCurvesCopy().toList().isEmpty());

    const auto copied = std::dynamic_pointer_cast<KRVSpline>(never->copy());
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->insideCurvesIfAny()) << "the copy has no array either";
}

TEST(Spline, AttributeSettersReachTheOutlineAndEveryHoleAndUndoAsOneStep)
{
    SplineInSection placed(outerSquare(),
                           {innerSquare(), closedCorners({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}})});
    KRVSpline& spline = *placed.spline;
    // Taken before the setters run, to show later that switching the stroke off leaves the flag
    // word as it was.
    const quint32 flags = spline.gFlags();
    const auto width = std::make_shared<KRVLineWidthItem>();
    const auto dash = std::make_shared<KRVDashItem>();

    spline.setStrokeColor(pf::Color::redColor());
    spline.setLineWidthItem(width);
    spline.setDashItem(dash);
    spline.setCanDrawStroke(false);
    for (const std::shared_ptr<KRVCurves>& curves :
         {spline.outCurve(), spline.insideCurves()[0], spline.insideCurves()[1]}) {
        EXPECT_EQ(curves->strokeColor(), pf::Color::redColor());
        EXPECT_EQ(curves->lineWidthItem(), width);
        EXPECT_EQ(curves->dashItem(), dash);
        EXPECT_FALSE(curves->canDrawStroke());
    }
    EXPECT_EQ(spline.strokeColor(), pf::Color::redColor());
    EXPECT_EQ(spline.lineWidthItem(), width);
    EXPECT_FALSE(spline.canDrawStroke());
    EXPECT_FALSE(spline.valueForKey(QStringLiteral("canDrawStroke")).toBool());
    EXPECT_EQ(spline.gFlags(), flags) << "the flag word's stroke bit is not the spline's";

    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    // Four setters on three lists must fall into a single step, or the user would have to undo one
    // change of style piece by piece.
    EXPECT_FALSE(placed.undo().canUndo()) << "one step";
    for (const std::shared_ptr<KRVCurves>& curves :
         {spline.outCurve(), spline.insideCurves()[0], spline.insideCurves()[1]}) {
        // None of the lists had a colour, width or dash at the start, so undo has to bring back
        // the absence of a value, not a default.
        EXPECT_FALSE(curves->strokeColor());
        EXPECT_FALSE(curves->lineWidthItem());
        EXPECT_FALSE(curves->dashItem());
        EXPECT_TRUE(curves->canDrawStroke());
    }
    placed.undo().redo();
    EXPECT_EQ(spline.insideCurves()[1]->dashItem(), dash);

    // The base copy list sets the attributes through the same setters.
    spline.setValueForKey(QVariant::fromValue(pf::Color::blueColor()),
                          QStringLiteral("strokeColor"));
    EXPECT_EQ(spline.insideCurves()[0]->strokeColor(), pf::Color::blueColor());
}

// Walks through replacing, adding and removing lists. A list that is replaced loses its link to
// the spline and the new one gains it, and undo has to swap both back along with the bounds. The
// steps build on one another, so the order of the calls matters.
TEST(Spline, ReplacingOutlineAndHolesMovesTheBackLinksAndUndoes)
{
    const auto hole = innerSquare();
    SplineInSection placed(outerSquare(), {hole});
    KRVSpline& spline = *placed.spline;
    const std::shared_ptr<KRVCurves> oldOutline = spline.outCurve();

    const auto newOutline = closedCorners({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}});
    spline.setOutCurve(newOutline);
    EXPECT_EQ(newOutline->shape().get(), &spline);
    EXPECT_FALSE(oldOutline->shape()) << "the replaced outline is let go";
    expectRectNear(spline.realBounds(), 0, 0, 20, 20, 1e-9);
    // Giving the spline the list it already holds must not drop the link or register a step.
    spline.setOutCurve(newOutline);
    spline.setOutCurve(nullptr);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(spline.outCurve(), oldOutline);
    EXPECT_EQ(oldOutline->shape().get(), &spline);
    expectRectNear(spline.realBounds(), 0, 0, 10, 10, 1e-9);
    EXPECT_FALSE(placed.undo().canUndo()) << "setting the same list again registered nothing";

    spline.setInsideCurves(spline.insideCurves());
    EXPECT_FALSE(placed.stepRecorded()) << "the same holes again";
    const auto other = closedCorners({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}});
    spline.setInsideCurves(KRVCurvesArray{other});
    // Replacing the whole array lets the old hole go, unlike removeInsideCurve further down, after
    // which the hole still names the spline.
    EXPECT_FALSE(hole->shape());
    EXPECT_EQ(other->shape().get(), &spline);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    ASSERT_EQ(spline.insideCurves().size(), 1u);
    EXPECT_EQ(spline.insideCurves()[0], hole);
    EXPECT_EQ(hole->shape().get(), &spline);

    // Removal keeps the link; its undo puts the hole back in its place.
    spline.addInsideCurve(other);
    // Adding the same hole again and adding the outline as a hole are both ignored. The array
    // grows from one to two and not to four.
    spline.addInsideCurve(other);
    spline.addInsideCurve(spline.outCurve());
    EXPECT_EQ(spline.insideCurves().size(), 2u) << "no list is held twice";
    // Closing the group here and again after the removal makes adding and removing two separate
    // steps, which are then undone one at a time.
    placed.undo().endEventGroup();
    spline.removeInsideCurve(hole);
    EXPECT_EQ(hole->shape().get(), &spline);
    EXPECT_EQ(spline.insideCurves(), KRVCurvesArray{other});
    placed.undo().endEventGroup();
    placed.undo().undo();
    // The order counts: the removed hole stood first and must return to index 0, not be appended
    // behind the other.
    EXPECT_EQ(spline.insideCurves(), (KRVCurvesArray{hole, other}));
    placed.undo().undo();
    EXPECT_EQ(spline.insideCurves(), KRVCurvesArray{hole});

    spline.removeInsideCurve(hole);
    EXPECT_FALSE(spline.hasInside());
    // Removing the last hole is not the same as never having had one, for which
    // insideCurvesIfAny() gives nothing.
    EXPECT_TRUE(spline.insideCurvesIfAny()) << "the array stays, empty";
}

// Hit, area and fill must agree on what the material is: the ring between the outline and the
// hole. The point (1, 1) lies in it, (5, 5) in the hole and (11, 5) beyond the outline.
TEST(Spline, AHoleIsNeitherContainedNorFilled)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    KRVSpline& spline = *placed.spline;
    EXPECT_TRUE(spline.isContainsPoint(KRVMakePoint(1, 1)));
    EXPECT_FALSE(spline.isContainsPoint(KRVMakePoint(5, 5)));
    EXPECT_FALSE(spline.isContainsPoint(KRVMakePoint(11, 5)));
    // The area subtracts the hole, 10 * 10 - 4 * 4, while the length adds its edge, 4 * 10 + 4 *
    // 4.
    EXPECT_NEAR(spline.areaOfShape(), 100 - 16, 1e-9);
    EXPECT_NEAR(spline.lengthOfShape(), 40 + 16, 1e-9);

    // Four pixels a millimetre, y up, filled red.
    spline.setFillColor(pf::Color::redColor());
    // Without a stroke the fill is the sole source of colour, so a sampled pixel tells plainly
    // whether its place was filled.
    spline.setStrokeColor(std::nullopt);
    // At four pixels a unit, 48 pixels show 12 units, which leaves a strip of 2 beyond the outline
    // to sample at x = 11.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The scope is closed before the pixels are read, so the drawing is finished by then.
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(4, 4));
        const shapetest::SheetView view(placed.section);
        spline.drawInView(KRVDrawingOptions::make(placed.general.get(), &view), 1.0f);
    }
    const auto at = [&](double xMm, double yMm) {
        // Image rows count from the top while y runs up, so the row is mirrored: y = 1.5 is 6
        // pixels up and lands on row 47 - 6 = 41.
        return image.pixelColor(int(xMm * 4), image.height() - 1 - int(yMm * 4));
    };
    EXPECT_EQ(at(1.5, 1.5), QColor(Qt::red)) << "the ring is filled";
    EXPECT_EQ(at(5, 5), QColor(Qt::white)) << "the hole is left out";
    EXPECT_EQ(at(11, 5), QColor(Qt::white));
}

// The bounds follow what is on show for the condition. In normal and resizing state that is the
// curve, in editing also the handles, and while creating even the last anchor's outgoing handle,
// which takes the width from 20 to 30.
TEST(Spline, BoundsTakeTheHandlesOnlyWhileCreatedOrEdited)
{
    struct Row {
        const char* name;
        quint32 condition;
        KRVRect bounds;
    };
    const Row rows[] = {
        {"normal: the curve", KRVShapeConditionNormal, {{0, -2.886751, 0}, {20, 5.773503}}},
        {"resizing: the curve", KRVShapeConditionResizing, {{0, -2.886751, 0}, {20, 5.773503}}},
        {"editing: the control points", KRVShapeConditionEditing, {{0, -10, 0}, {20, 20}}},
        {"creating: also the handle being pulled",
         KRVShapeConditionCreating,
         {{0, -10, 0}, {30, 20}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A hole far outside widens nothing.
        SplineInSection placed(splineCurvedOutline(),
                               {closedCorners({{100, 100, 0}, {110, 100, 0}, {110, 110, 0}})});
        placed.spline->setShapeCondition(row.condition);
        // Setting the condition is followed by making the bounds again, as they are computed for
        // the condition in force at that moment.
        placed.spline->makeRealBounds();
        expectRectNear(placed.spline->realBounds(), row.bounds.origin.x, row.bounds.origin.y,
                       row.bounds.size.width, row.bounds.size.height, 1e-6);
    }

    for (const quint32 condition : {KRVShapeConditionCreating, KRVShapeConditionNormal}) {
        const auto empty = std::make_shared<KRVSpline>();
        empty->setShapeCondition(condition);
        empty->makeRealBounds();
        // Without an anchor there is nothing to span: the bounds are the zero rect and there is no
        // path, also while the shape is being created.
        EXPECT_EQ(empty->realBounds(), KRVRect());
        EXPECT_FALSE(empty->bezierPathWithRatio(1));
    }
}

// Hits are measured to the edges. The point (5, 0.1) is 0.1 from the bottom edge and within the
// tolerance of 0.2, while (1.5, 1.5) is 1.5 away from the nearest edge and misses, although it
// lies in the filled ring.
TEST(SplineHitTesting, OutlineAndHolesAreHitNotTheInterior)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    KRVSpline& spline = *placed.spline;
    EXPECT_TRUE(spline.isUnderPoint(KRVMakePoint(5, 0.1), 0.2));
    EXPECT_TRUE(spline.isUnderPoint(KRVMakePoint(7.1, 5), 0.2)) << "a hole's edge";
    EXPECT_FALSE(spline.isUnderPoint(KRVMakePoint(1.5, 1.5), 0.2)) << "the filled ring";
    // This rect spans x from 6 to 8 and so crosses the hole's right edge at x = 7. The next one
    // lies wholly inside the hole and touches no edge.
    EXPECT_TRUE(spline.isElementOverRect({{6, 4, 0}, {2, 1}}));
    EXPECT_FALSE(spline.isElementOverRect({{4, 4, 0}, {2, 2}}));

    QVariantMap record;
    ASSERT_TRUE(spline.isElementUnderPoint(KRVMakePoint(5, 7.05), 0.2, record));
    EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeCurve);
    EXPECT_EQ(pf::objectFromVariant<KRVSpline>(record.value(KRVElementObjectKey)).get(), &spline);
    // The record names the spline as the object and the list that was hit as the sub-object, so a
    // caller can tell a hole from the outline.
    EXPECT_EQ(pf::objectFromVariant<KRVCurves>(record.value(KRVElementSubObjectKey)),
              spline.insideCurves()[0]);
    // The hit lies on the hole's top edge, which runs from the third anchor (7, 7) to the fourth
    // (3, 7), hence start index 2.
    EXPECT_EQ(record.value(KRVElementStartIndexKey).toInt(), 2);
    QVariantMap untouched;
    EXPECT_FALSE(spline.isElementUnderPoint(KRVMakePoint(5, 5), 0.2, untouched));
    // A miss must write nothing, so a caller may go on using the same record for the next shape.
    EXPECT_TRUE(untouched.isEmpty());
}

TEST(SplineHitTesting, RectSelectionOfOutlineAnchors)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    KRVSpline& spline = *placed.spline;
    // A selection is put in beforehand to show what each query does to it: a full hit leaves it as
    // it is, a partial hit replaces it.
    spline.outCurve()->selectedIndexes().addIndex(3);

    QVariantMap whole;
    ASSERT_TRUE(spline.isElementInRect({{-1, -1, 0}, {12, 12}}, whole));
    EXPECT_TRUE(whole.value(KRVElementIsFullContainKey).toBool());
    EXPECT_EQ(whole.value(KRVElementSelectedIndexesKey).value<pf::IndexSet>(),
              (pf::IndexSet{0, 1, 2, 3}));
    EXPECT_EQ(whole.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeCurve);
    EXPECT_EQ(spline.outCurve()->selectedIndexes(), pf::IndexSet{3}) << "left alone";

    QVariantMap part;
    // The rect covers x from 9 to 11 over the full height and thus holds the two right corners,
    // anchors 1 and 2. The old index 3 must be gone from the selection afterwards.
    ASSERT_TRUE(spline.isElementInRect({{9, -1, 0}, {2, 12}}, part));
    EXPECT_FALSE(part.value(KRVElementIsFullContainKey).toBool());
    EXPECT_EQ(part.value(KRVElementSelectedIndexesKey).value<pf::IndexSet>(), (pf::IndexSet{1, 2}));
    EXPECT_EQ(spline.outCurve()->selectedIndexes(), (pf::IndexSet{1, 2})) << "refilled";

    QVariantMap none;
    // All four hole anchors lie in this rect and none of the outline's, which is not enough for a
    // selection.
    EXPECT_FALSE(spline.isElementInRect({{2, 2, 0}, {6, 6}}, none)) << "holes take no part";
    EXPECT_FALSE(spline.isElementInRect({{20, 20, 0}, {1, 1}}, none));
    EXPECT_TRUE(none.isEmpty());
}

// Writes and reads a spline with a hole, a colour, a shadow and a selection. Shape, attributes,
// flags and bounds must return, whereas the selection belongs to the session and must not.
TEST(SplineCoding, KeyedFormKeepsOutlineHolesAndTheirLinks)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    KRVSpline& spline = *placed.spline;
    {
        const pf::UndoRegistrationPause pause(&placed.undo());
        // The colour set on the spline also reaches the hole, which is why the hole read back is
        // expected to be red.
        spline.setStrokeColor(pf::Color::redColor());
    }
    spline.setHasShadow(true);
    ASSERT_TRUE(spline.canHasShadow() && spline.hasShadow());
    // Gives the selection something to lose, since an empty one would prove nothing after reading.
    spline.selected().curve = spline.outCurve();

    const QByteArray written = splineArchive(placed.spline);
    const auto read = splineFromArchive(written);
    ASSERT_TRUE(read);
    EXPECT_TRUE(splineSameAnchors(*read->outCurve(), *spline.outCurve()));
    EXPECT_TRUE(read->outCurve()->isSmoothEnd());
    EXPECT_EQ(read->outCurve()->shape(), read);
    ASSERT_EQ(read->insideCurves().size(), 1u);
    EXPECT_TRUE(splineSameAnchors(*read->insideCurves()[0], *innerSquare()));
    // The link must lead to the spline that was read, not stay empty; the list's owner is the new
    // object.
    EXPECT_EQ(read->insideCurves()[0]->shape(), read);
    EXPECT_EQ(read->insideCurves()[0]->strokeColor(), pf::Color::redColor());
    // Regression: reading cleared the switch, so the shadow could never be switched on again.
    EXPECT_TRUE(read->canHasShadow());
    EXPECT_TRUE(read->hasShadow());
    EXPECT_EQ(read->gFlags(), spline.gFlags());
    EXPECT_TRUE(read->isCurved() && read->isArea());
    EXPECT_TRUE(read->selected().namesNothing());
    // After reading the indexes are 0, unlike after copy(), which sets them to KRVNotFound.
    EXPECT_EQ(read->selected().firstIndex, 0u);
    EXPECT_EQ(read->selected().secondIndex, 0u);
    EXPECT_EQ(read->realBounds(), spline.realBounds());
    // Looks at the bytes with a separate plist reader. Reading them with the project's own decoder
    // could not reveal a mistake that writer and reader share.
    EXPECT_TRUE(tralm::test::plistlibAccepts(written, QStringLiteral(R"(
objects = a['$objects']
shape = objects[a['$top']['shape']]
assert objects[shape['class']] == 'KRVSpline', shape
outline = objects[shape['outsideCurve']]
holes = objects[shape['insideCurves']]
assert len(holes['NS.objects']) == 1, holes
assert len(objects[outline['curves']]['NS.objects']) == 4, outline
)")));

    // Without a hole the key is left out, and a spline read from such a form has no array.
    spline.removeInsideCurve(spline.insideCurves()[0]);
    const QByteArray withoutHoles = splineArchive(placed.spline);
    EXPECT_TRUE(tralm::test::plistlibAccepts(withoutHoles, QStringLiteral(R"(
shape = a['$objects'][a['$top']['shape']]
assert 'insideCurves' not in shape, shape
)")));
    const auto readWithout = splineFromArchive(withoutHoles);
    ASSERT_TRUE(readWithout);
    EXPECT_FALSE(readWithout->insideCurvesIfAny());
}

// Each row writes the base keys properly and breaks one thing in the spline's own. The reader has
// to give up with an error and not return a spline that is half filled.
TEST(SplineCoding, MalformedKeyedFormsAreRefused)
{
    const auto outline = outerSquare();
    struct Row {
        const char* name;
        std::function<void(pf::KeyedArchiver&)> keys;
    };
    const Row rows[] = {
        {"no outline, which is always written", [](pf::KeyedArchiver&) {}},
        {"an outline of another class",
         [](pf::KeyedArchiver& coder) {
             coder.encodeObject(KRVAnchor::anchorWithPoint({1, 1, 0}),
                                QStringLiteral("outsideCurve"));
         }},
        {"holes that are no array",
         [outline](pf::KeyedArchiver& coder) {
             coder.encodeObject(outline, QStringLiteral("outsideCurve"));
             coder.encodeObject(outline, QStringLiteral("insideCurves"));
         }},
        {"a hole that is the outline",
         [outline](pf::KeyedArchiver& coder) {
             coder.encodeObject(outline, QStringLiteral("outsideCurve"));
             coder.encodeObject(KRVCurvesArray{outline}, QStringLiteral("insideCurves"));
         }},
        {"a hole twice",
         [outline](pf::KeyedArchiver& coder) {
             const auto hole = innerSquare();
             coder.encodeObject(outline, QStringLiteral("outsideCurve"));
             coder.encodeObject(KRVCurvesArray{hole, hole}, QStringLiteral("insideCurves"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The spline's own outline is never written here: the archive contains just what the row's
        // writer adds.
        auto source = std::make_shared<SplineWithOwnKeys>();
        source->writeKeys = row.keys;
        QString error;
        const auto read = splineFromArchive(splineArchive(source), &error);
        EXPECT_FALSE(read);
        EXPECT_FALSE(error.isEmpty());
    }
}

// A copy gets its own lists and its own anchors, linked to the copy, so editing one spline cannot
// move the other. Resource items such as the line width are shared by pointer. The keys are
// checked first because they name which values the stored and copied forms carry.
TEST(SplineCoding, CopyOwnsCopiesOfTheListsAndRegistersNothing)
{
    EXPECT_EQ(KRVSpline::keysForStoreProperties(),
              (QStringList{"outCurveValue", "insideCurvesValue"}));
    EXPECT_EQ(KRVSpline::keysForCopyProperties(),
              (QStringList{"outCurveCopy", "insideCurvesCopy"}));
    EXPECT_EQ(KRVSpline::keysForEditProperties(), KRVShape::keysForEditProperties());

    SplineInSection placed(outerSquare(), {innerSquare()});
    KRVSpline& spline = *placed.spline;
    const auto width = std::make_shared<KRVLineWidthItem>();
    {
        // Keeps the set-up out of the undo manager, so that the later check for a recorded step
        // speaks about copy() alone.
        const pf::UndoRegistrationPause pause(&placed.undo());
        spline.setLineWidthItem(width);
    }
    spline.selected().curve = spline.outCurve();
    spline.selected().firstIndex = spline.selected().secondIndex = 1;

    const auto copy = std::dynamic_pointer_cast<KRVSpline>(spline.copy());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(placed.stepRecorded());
    EXPECT_NE(copy->outCurve(), spline.outCurve());
    EXPECT_EQ(copy->outCurve()->shape(), copy);
    EXPECT_TRUE(splineSameAnchors(*copy->outCurve(), *spline.outCurve()));
    // Comparing the pointers of the anchors shows that the copy goes down to them; a new list
    // around the old anchors would pass the checks by value.
    EXPECT_NE(copy->outCurve()->anchorAtIndex(0), spline.outCurve()->anchorAtIndex(0));
    EXPECT_TRUE(copy->outCurve()->isSmoothEnd());
    EXPECT_EQ(copy->lineWidthItem(), width);
    ASSERT_EQ(copy->insideCurves().size(), 1u);
    EXPECT_NE(copy->insideCurves()[0], spline.insideCurves()[0]);
    EXPECT_EQ(copy->insideCurves()[0]->shape(), copy);
    EXPECT_EQ(copy->insideCurves()[0]->lineWidthItem(), width);
    EXPECT_TRUE(copy->selected().namesNothing());
    // The selection indexes start out as not found in a copy, even though the original has 1 in
    // both.
    EXPECT_EQ(copy->selected().firstIndex, static_cast<unsigned long>(KRVNotFound));
    EXPECT_EQ(copy->realBounds(), spline.realBounds());
}

TEST(SplineCoding, PositionalFormsRoundTripAndRefuseMalformedOnes)
{
    SplineInSection placed(outerSquare(), {innerSquare()});
    QVariantList record;
    KRVAppendStoreValues(*placed.spline, KRVSpline::keysForStoreProperties(), record);
    // One value for the outline and one for the holes, in the order of the store keys. A reader
    // depends on that order, since the positions carry no names.
    ASSERT_EQ(record.size(), 2);

    SplineInSection target(std::make_shared<KRVCurves>());
    // The target now sits in the first spline's section, so the pause below is put on that
    // section's undo manager.
    target.spline->setSectionItem(placed.section);
    qsizetype position = 0;
    QString error;
    {
        const pf::UndoRegistrationPause pause(&placed.undo());
        ASSERT_TRUE(KRVReadStoreValues(*target.spline, KRVSpline::keysForStoreProperties(), record,
                                       position, error));
    }
    EXPECT_TRUE(splineSameAnchors(*target.spline->outCurve(), *outerSquare()));
    EXPECT_TRUE(target.spline->outCurve()->isSmoothEnd());
    ASSERT_EQ(target.spline->insideCurves().size(), 1u);
    EXPECT_TRUE(splineSameAnchors(*target.spline->insideCurves()[0], *innerSquare()));
    EXPECT_EQ(target.spline->insideCurves()[0]->shape(), target.spline);
    // Reading the values must renew the bounds too: the target began with an empty outline and
    // nothing here asks for them to be made.
    expectRectNear(target.spline->realBounds(), 0, 0, 10, 10, 1e-9);

    // Without holes the value is none, which the record writes as the marker.
    SplineInSection noHoles;
    EXPECT_FALSE(noHoles.spline->insideCurvesValueWithGeneral(*noHoles.general).isValid());

    struct Row {
        const char* name;
        QVariant outline;
        QVariant holes;
    };
    // A well-formed outline value serves as the first entry of a hole list whose second entry is
    // wrong. The good one must not be kept when its neighbour is refused.
    const QVariantList good = placed.spline->outCurveValueWithGeneral(*placed.general);
    const Row rows[] = {
        {"an outline form too short", QVariantList{QVariantList{}, false, true}, QVariant()},
        {"an outline that is no list", QStringLiteral("curves"), QVariant()},
        {"a hole that is no list", QVariant(), QVariantList{good, QStringLiteral("hole")}},
        {"holes that are no list", QVariant(), 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineInSection untouched(outerSquare(), {innerSquare()});
        KRVSpline& spline = *untouched.spline;
        const KRVCurvesArray holes = spline.insideCurves();
        // An invalid variant in a row means that this setter is not under test, so it is not
        // called.
        if (row.outline.isValid()) {
            EXPECT_FALSE(spline.setOutCurveValue(row.outline, *untouched.general, error));
        }
        if (row.holes.isValid()) {
            EXPECT_FALSE(spline.setInsideCurvesValue(row.holes, *untouched.general, error));
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(splineSameAnchors(*spline.outCurve(), *outerSquare()));
        // The array must hold the same pointers as before, which rules out holes that were
        // replaced by equal ones before the form was refused.
        EXPECT_EQ(spline.insideCurves(), holes);
        EXPECT_FALSE(untouched.stepRecorded());
    }
}

// The colour table must be filled from the holes as well as from the outline, or a colour used by
// a hole alone would be missing from it.
TEST(SplineCoding, AHoleOfItsOwnColourIsRecordedForTheColourTable)
{
    const pf::Color outlineColour(0.2, 0.4, 0.6, 1);
    const pf::Color holeColour(0.7, 0.1, 0.3, 1);
    SplineInSection placed(outerSquare(), {innerSquare()});
    const auto colors = std::make_shared<KRVColorManager>();
    // Manager and general are tied in both directions before any colour is collected.
    colors->setGeneral(placed.general);
    placed.general->setManager(colors);
    {
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.spline->setStrokeColor(outlineColour);
        // The hole's colour comes second, because setting the spline's colour reaches the holes
        // and would replace it.
        placed.spline->insideCurves()[0]->setStrokeColor(holeColour);
    }
    placed.general->usedColorToDictionaryFromShapes({placed.spline});
    // Two different colours give two entries, the outline's first and the hole's after it.
    ASSERT_EQ(colors->userColors().size(), 2);
    EXPECT_TRUE(colors->userColors()[0].isEqualToColor(outlineColour));
    EXPECT_TRUE(colors->userColors()[1].isEqualToColor(holeColour));
}
