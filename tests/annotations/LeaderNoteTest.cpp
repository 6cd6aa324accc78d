#include "LeaderTestSupport.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/AffineTransform.h"
#include "platform/EventPump.h"

#include <gtest/gtest.h>

using annotationtest::expectRectNear;
using annotationtest::NoteInSection;

TEST(LeaderNote, ANewNoteShowsTheUsersTextAlongAnEmptyLeader)
{
    KRVLeaderNote note;
    EXPECT_EQ(note.vertexCount(), 0u);
    EXPECT_TRUE(note.isFollowingLine());
    EXPECT_EQ(note.stringArrangement(), 8);
    EXPECT_TRUE(note.isNumberString());
    EXPECT_EQ(note.classHierarchyForCoder().mid(0, 2),
              (QStringList{QStringLiteral("KRVLeaderNote"), QStringLiteral("KRVDimension")}));

    const std::shared_ptr<KRVAnnotationStyle> style = note.styleClass()();
    const auto noteStyle = std::dynamic_pointer_cast<KRVLeaderNoteStyle>(style);
    ASSERT_TRUE(noteStyle);
    EXPECT_EQ(noteStyle->styleName(), QStringLiteral("defalut"));
    EXPECT_EQ(noteStyle->arrow1Scale(), 0.2f);
    EXPECT_EQ(noteStyle->arrow1StyleCode(), 6);
    EXPECT_EQ(noteStyle->arrow1Position(), 1);
    EXPECT_EQ(noteStyle->arrow2Position(), 0);
}

// While the leader tool has placed only the first point, the missing end of the last segment
// must not stand in as a point far away: the text and the bounds would reach out to it.
TEST(LeaderNote, AOneVertexNoteHasNoLengthNoTextFrameAndSmallBounds)
{
    NoteInSection fixture({KRVMakePoint(3, 4)});
    fixture.quietly([](KRVLeaderNote& note) { note.setNumberString(QStringLiteral("AB")); });
    KRVLeaderNote& note = *fixture.shape;
    EXPECT_EQ(note.distance(), 0);
    EXPECT_FALSE(note.hasStringPlace());
    NSPoint origin{7, 7};
    double angle = 7;
    note.transformPoint(origin, angle);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_EQ(angle, 0);
    EXPECT_TRUE(KRVEqualRects(note.currentStringBounds(), KRVRect{}));
    EXPECT_TRUE(KRVEqualRects(note.realBounds(), KRVRect{}));
    EXPECT_LT(note.drawingBounds().size.width, 100);

    // Let off its leader, a text drawn nowhere keeps no place.
    note.setIsFollowingLineKeepingText(false);
    EXPECT_FALSE(note.isFollowingLine());
    EXPECT_TRUE(KRVEqualPoints(note.numOrigin(), KRVNoPoint));
    EXPECT_FALSE(note.hasStringPlace());
    fixture.undoStep();
    EXPECT_TRUE(note.isFollowingLine());

    // The second point gives the frame back.
    fixture.quietly([](KRVLeaderNote& n) { n.vertexes()->appendPoint(KRVMakePoint(13, 4)); });
    EXPECT_EQ(note.distance(), 10);
    EXPECT_TRUE(note.hasStringPlace());
    EXPECT_LT(note.realBounds().origin.x + note.realBounds().size.width, 100);
}

TEST(LeaderNote, TheTextFrameRunsAlongTheLastSegmentLeftToRight)
{
    struct Row {
        const char* name;
        KRVPoint p, q;
        int arrangement;
        NSPoint origin;
        double angle;
        NSPoint corner; // for a 4 × 1 text, no gaps
    };
    const Row rows[] = {
        {"rightwards, arrangement 8", {0, 0, 0}, {10, 0, 0}, 8, {0, 0}, 0, {0, 0}},
        {"leftwards: flipped, next to P", {10, 0, 0}, {0, 0, 0}, 8, {0, 0}, 0, {6, 0}},
        {"across the segment", {0, 0, 0}, {10, 0, 0}, 5, {0, 0}, 0, {0, -0.35}},
        {"below the segment", {0, 0, 0}, {10, 0, 0}, 2, {0, 0}, 0, {0, -1}},
        {"beyond P", {0, 0, 0}, {10, 0, 0}, 1, {0, 0}, 0, {-4, -1}},
        {"beyond P, flipped", {10, 0, 0}, {0, 0, 0}, 7, {0, 0}, 0, {10, 0}},
        {"beyond Q", {0, 0, 0}, {10, 0, 0}, 9, {0, 0}, 0, {10, 0}},
        {"beyond Q, flipped", {10, 0, 0}, {0, 0, 0}, 3, {0, 0}, 0, {-4, -1}},
        {"upwards: origin P", {5, 2, 0}, {5, 12, 0}, 8, {5, 2}, 90, {0, 0}},
        {"downwards: origin Q, same angle", {5, 12, 0}, {5, 2, 0}, 8, {5, 2}, 90, {6, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NoteInSection fixture({KRVMakePoint(-20, -20), row.p, row.q});
        KRVLeaderNote& note = *fixture.shape;
        NSPoint origin;
        double angle = -1;
        note.transformPoint(origin, angle);
        EXPECT_NEAR(origin.x, row.origin.x, 1e-12);
        EXPECT_NEAR(origin.y, row.origin.y, 1e-12);
        EXPECT_NEAR(angle, row.angle, 1e-12);
        const NSPoint corner = note.drawPointFromDistance(note.distance(), {4, 1}, row.arrangement);
        EXPECT_NEAR(corner.x, row.corner.x, 1e-12);
        EXPECT_NEAR(corner.y, row.corner.y, 1e-12);
    }
}

// A last leg that runs leftwards on the sheet flips the text, the section's turn counted: a
// leg drawn left to right on a sheet turned by 90 degrees runs downwards in the section.
TEST(LeaderNote, TheTextFlipsByTheLegsDirectionOnTheSheet)
{
    struct Row {
        double sheet;
        KRVPoint q; // the leg runs from (0, 0)
        bool flipped;
    };
    const Row rows[] = {
        {0, {10, 0, 0}, false},    {0, {-10, 0, 0}, true},  {90, {0, -10, 0}, false},
        {90, {0, 10, 0}, true},    {90, {10, 0, 0}, false}, {90, {10, 1, 0}, true},
        {-90, {-10, 0, 0}, false}, {30, {0, 10, 0}, true},  {180, {10, 0, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "sheet " << row.sheet << ", leg to (" << row.q.x << ", " << row.q.y << ")");
        NoteInSection fixture({KRVMakePoint(-20, -20), KRVMakePoint(0, 0), row.q});
        fixture.section->setAngle(row.sheet);
        fixture.shape->makeRealBounds();
        EXPECT_EQ(fixture.shape->isLastSegmentFlipped(), row.flipped);
        NSPoint origin;
        double angle = -1;
        fixture.shape->transformPoint(origin, angle);
        const KRVPoint from = row.flipped ? row.q : KRVPoint{};
        EXPECT_NEAR(origin.x, from.x, 1e-12);
        EXPECT_NEAR(origin.y, from.y, 1e-12);
        const double leg = KRVAngleOfLine({}, row.q);
        EXPECT_NEAR(angle, row.flipped ? KRVNormalizeAngle(leg + 180) : leg, 1e-12);
    }
}

TEST(LeaderNote, AFreeTextStandsAtItsOriginAndAngle)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
    fixture.quietly([](KRVLeaderNote& note) {
        note.setIsFollowingLine(false);
        note.setNumOrigin({3, 4, 0});
        note.setStringAngle(30);
    });
    NSPoint origin;
    double angle = 0;
    fixture.shape->transformPoint(origin, angle);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 4);
    EXPECT_EQ(angle, 30);
    EXPECT_EQ(fixture.shape->distance(), 0);
    const NSPoint corner = fixture.shape->drawPointFromDistance(0, {4, 1}, 8);
    EXPECT_EQ(corner.x, 3);
    EXPECT_EQ(corner.y, 4);
}

TEST(LeaderNote, TheArrowheadLiesOnVertexZeroByPositionAndOnlyWhenPlaced)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(20, 5)});
    KRVLeaderNote& note = *fixture.shape;
    KRVLeaderNoteStyle& style = *fixture.style;
    const auto arrow = [&note](int& code) {
        note.clearCacheValue();
        return note.arrow1pathWithCode(code, 1);
    };

    int code = -1;
    std::optional<pf::BezierPath> along = arrow(code);
    ASSERT_TRUE(along);
    EXPECT_EQ(code, 2) << "code 6 is filled";
    EXPECT_GE(along->bounds().left(), -1e-9) << "the body lies along the first segment";
    EXPECT_GT(along->bounds().right(), 0);

    for (const int position : {2, 3}) {
        SCOPED_TRACE(position);
        style.setArrow1Position(position);
        std::optional<pf::BezierPath> turned = arrow(code);
        ASSERT_TRUE(turned);
        EXPECT_LE(turned->bounds().right(), 1e-9) << "turned by 180 degrees";
        EXPECT_LT(turned->bounds().left(), 0);
    }

    style.setArrow1Position(0);
    EXPECT_FALSE(arrow(code));
    note.makeRealBounds();
    EXPECT_NEAR(note.realBounds().origin.x, 0, 1e-9) << "no arrowhead in the bounds";

    style.setArrow1Position(1);
    for (const quint32 condition :
         {KRVShapeConditionCreating, KRVShapeConditionEditing, KRVShapeConditionResizing}) {
        note.setShapeCondition(condition);
        code = -1;
        EXPECT_FALSE(arrow(code));
        EXPECT_EQ(code, 0);
    }
    note.setShapeCondition(KRVShapeConditionNormal);
    style.setArrow1StyleCode(12);
    EXPECT_FALSE(arrow(code)) << "a code outside the library";
}

TEST(LeaderNote, NobsSitOnVertexZeroTheLastSegmentAndItsEnd)
{
    NoteInSection two({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
    EXPECT_EQ(two.shape->nobAtInnerPoint(KRVMakePoint(0.5, 0), 2), 9u) << "P is vertex 0";
    EXPECT_EQ(two.shape->nobAtInnerPoint(KRVMakePoint(10, 1), 2), 10u);
    EXPECT_EQ(two.shape->nobAtInnerPoint(KRVMakePoint(5, 0), 2), KRVNobNone);

    NoteInSection three({KRVMakePoint(0, 0), KRVMakePoint(5, 5), KRVMakePoint(1, 0)});
    EXPECT_EQ(three.shape->nobAtInnerPoint(KRVMakePoint(0.5, 0), 2), 9u) << "V0 beats Q";
    EXPECT_EQ(three.shape->nobAtInnerPoint(KRVMakePoint(5, 5), 2), 1u);
    EXPECT_EQ(three.shape->addCursorRectWithReal(2).size(), 3);

    three.quietly([](KRVLeaderNote& note) {
        note.setIsFollowingLine(false);
        note.setNumOrigin({20, 20, 0});
    });
    EXPECT_EQ(three.shape->nobAtInnerPoint(KRVMakePoint(20.5, 20), 2), 11u);
}

TEST(LeaderNote, DraggingTheNobsMovesVertexesInOneUndoStep)
{
    {
        SCOPED_TRACE("Shift keeps P to the pointer at 15-degree steps");
        NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
        fixture.drag(10, {KRVMakePoint(5, 4.8), KRVMakePoint(8, 7.6)}, pf::ShiftKeyMask);
        EXPECT_NEAR(KRVAngleOfLine(fixture.points()[0], fixture.points()[1]), 45, 1e-6);
    }
    {
        SCOPED_TRACE("nob 1 carries the last segment");
        NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(20, 0)});
        fixture.drag(1, {KRVMakePoint(11, 1), KRVMakePoint(12, 3)});
        shapetest::expectPointNear(fixture.points()[1], 12, 3);
        shapetest::expectPointNear(fixture.points()[2], 22, 3);
        shapetest::expectPointNear(fixture.points()[0], 0, 0);
        ASSERT_TRUE(fixture.stepRecorded());
        fixture.undoStep();
        shapetest::expectPointNear(fixture.points()[1], 10, 0);
        shapetest::expectPointNear(fixture.points()[2], 20, 0);
        EXPECT_FALSE(fixture.undo().canUndo()) << "the whole drag is one step";
    }
    {
        SCOPED_TRACE("nob 9 moves vertex 0 alone");
        NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(20, 0)});
        fixture.drag(9, {KRVMakePoint(-3, 2)});
        shapetest::expectPointNear(fixture.points()[0], -3, 2);
        shapetest::expectPointNear(fixture.points()[1], 10, 0);
    }
}

TEST(LeaderNote, OnlyVertexesSnap)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
    struct Receiver : KRVSnapReceiver {
        KRVPoint point = KRVNoPoint;
        quint64 type = 0;
        void setSnappedPoint(KRVPoint p, quint64 t) override
        {
            point = p;
            type = t;
        }
        KRVPoint snappedObject(KRVShape*, const KRVOutline*, const KRVPoint*, unsigned long, double,
                               KRVRect, unsigned long) override
        {
            return KRVNoPoint;
        }
        quint64 highlightType() const override { return 0; }
    } mark;
    EXPECT_TRUE(fixture.shape->snappedPointAtRect({{9, -1, 0}, {2, 2}}, 0x2, mark));
    shapetest::expectPointNear(mark.point, 10, 0);
    EXPECT_EQ(mark.type, 1u);
    EXPECT_FALSE(fixture.shape->snappedPointAtRect({{4, -1, 0}, {2, 2}}, 0xFFFF, mark))
        << "a segment is no snap point";
    EXPECT_FALSE(fixture.shape->snappedPointAtRect({{9, -1, 0}, {2, 2}}, 0x4, mark));
}

TEST(LeaderNote, MovingPartsRegistersExactlyWhatMoved)
{
    const std::vector<KRVPoint> leader{KRVMakePoint(0, 0), KRVMakePoint(10, 0),
                                       KRVMakePoint(20, 0)};
    {
        SCOPED_TRACE("a rect around Q alone");
        NoteInSection fixture(leader);
        EXPECT_EQ(fixture.shape->moveElementBySize({1, 2}, {{19, -1, 0}, {2, 2}}),
                  KRVMoveElementPart);
        shapetest::expectPointNear(fixture.points()[2], 21, 2);
        shapetest::expectPointNear(fixture.points()[1], 10, 0);
        ASSERT_TRUE(fixture.stepRecorded());
        fixture.undoStep();
        shapetest::expectPointNear(fixture.points()[2], 20, 0);
        shapetest::expectPointNear(fixture.points()[1], 10, 0);
    }
    {
        // Registering the inverse over the shifted rect would, on undo, catch vertex 1.
        SCOPED_TRACE("a rect that catches nothing");
        NoteInSection fixture(leader);
        EXPECT_EQ(fixture.shape->moveElementBySize({10, 0}, {{4, -1, 0}, {2, 2}}),
                  KRVMoveElementNone);
        EXPECT_FALSE(fixture.stepRecorded());
    }
    {
        SCOPED_TRACE("a rect around everything takes the free text along");
        NoteInSection fixture(leader);
        fixture.quietly([](KRVLeaderNote& note) {
            note.setNumberString(QStringLiteral("AB"));
            note.setIsFollowingLine(false);
            note.setNumOrigin({5, 5, 0});
        });
        EXPECT_EQ(fixture.shape->moveElementBySize({1, 1}, {{-100, -100, 0}, {300, 300}}),
                  KRVMoveElementWhole);
        shapetest::expectPointNear(fixture.shape->numOrigin(), 6, 6);
        shapetest::expectPointNear(fixture.points()[0], 1, 1);
        ASSERT_TRUE(fixture.stepRecorded());
        fixture.undoStep();
        shapetest::expectPointNear(fixture.shape->numOrigin(), 5, 5);
        shapetest::expectPointNear(fixture.points()[0], 0, 0);
        EXPECT_FALSE(fixture.undo().canUndo()) << "one step";
    }
    {
        SCOPED_TRACE("a rect around the free text alone");
        NoteInSection fixture(leader);
        fixture.quietly([](KRVLeaderNote& note) {
            note.setNumberString(QStringLiteral("AB"));
            note.setIsFollowingLine(false);
            note.setNumOrigin({50, 50, 0});
        });
        EXPECT_EQ(fixture.shape->moveElementBySize({1, 1}, {{40, 40, 0}, {100, 100}}),
                  KRVMoveElementPart);
        shapetest::expectPointNear(fixture.shape->numOrigin(), 51, 51);
        shapetest::expectPointNear(fixture.points()[2], 20, 0);
        fixture.undoStep();
        shapetest::expectPointNear(fixture.shape->numOrigin(), 50, 50);
    }
}

TEST(LeaderNote, ATransformScalesTheTextAndArrowAndIsUndoneExactly)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(20, 0)});
    fixture.quietly([](KRVLeaderNote& note) { note.setNumberString(QStringLiteral("AB")); });
    KRVLeaderNote& note = *fixture.shape;
    const double font = note.fontSize();
    pf::AffineTransform scale;
    scale.scaleBy(2);
    note.transformate(scale, 0);
    shapetest::expectPointNear(fixture.points()[2], 40, 0);
    EXPECT_NEAR(note.fontSize(), 2 * font, 1e-9);
    EXPECT_NEAR(fixture.style->arrow1Scale(), 0.4, 1e-6);

    fixture.undoStep();
    shapetest::expectPointNear(fixture.points()[2], 20, 0);
    EXPECT_EQ(note.fontSize(), font);
    EXPECT_EQ(fixture.style->arrow1Scale(), 0.2f);
    fixture.undo().redo();
    shapetest::expectPointNear(fixture.points()[2], 40, 0);
    EXPECT_NEAR(note.fontSize(), 2 * font, 1e-9);
}

TEST(LeaderNote, ATransformWithoutTextMovesOnlyTheLeader)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
    fixture.quietly([](KRVLeaderNote& note) {
        note.setIsFollowingLine(false);
        note.setNumOrigin({5, 5, 0});
        note.setStringAngle(30);
    });
    KRVLeaderNote& note = *fixture.shape;
    const double font = note.fontSize();
    pf::AffineTransform scale;
    scale.scaleBy(3);
    note.transformate(scale, 0);
    shapetest::expectPointNear(fixture.points()[1], 30, 0);
    EXPECT_EQ(note.fontSize(), font);
    EXPECT_EQ(fixture.style->arrow1Scale(), 0.2f);
    shapetest::expectPointNear(note.numOrigin(), 5, 5);
    EXPECT_EQ(note.stringAngle(), 30);
}

TEST(LeaderNote, AFreeTextTurnsAndMovesWithTheTransform)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
    fixture.quietly([](KRVLeaderNote& note) {
        note.setNumberString(QStringLiteral("AB"));
        note.setIsFollowingLine(false);
        note.setNumOrigin({5, 0, 0});
    });
    pf::AffineTransform turn;
    turn.rotateByDegrees(90);
    fixture.shape->transformate(turn, 0);
    shapetest::expectPointNear(fixture.shape->numOrigin(), 0, 5);
    EXPECT_NEAR(fixture.shape->stringAngle(), 90, 1e-9);
}

TEST(LeaderNote, HitTestsTakeTheLeaderAndTheText)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(30, 0)});
    fixture.quietly([](KRVLeaderNote& note) { note.setNumberString(QStringLiteral("WWWW")); });
    KRVLeaderNote& note = *fixture.shape;
    EXPECT_TRUE(note.isUnderPoint(KRVMakePoint(5, 0.1), 0.5));
    EXPECT_FALSE(note.isUnderPoint(KRVMakePoint(5, 3), 0.5));
    const KRVRect text = note.currentStringBounds();
    ASSERT_GT(text.size.height, 0);
    EXPECT_TRUE(note.isUnderPoint(KRVMakePoint(text.origin.x + 0.5 * text.size.width,
                                               text.origin.y + 0.75 * text.size.height),
                                  0));
    EXPECT_TRUE(note.isElementOverRect({{4, -1, 0}, {2, 2}}));
    EXPECT_FALSE(note.isElementOverRect({{4, -10, 0}, {2, 2}}));
}

TEST(LeaderNote, CopiesGetTheirOwnListAndStyle)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
    fixture.quietly([](KRVLeaderNote&) {});
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.style->setArrow1Scale(0.5f);
    }
    const auto copy = std::dynamic_pointer_cast<KRVLeaderNote>(fixture.shape->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->vertexes(), fixture.shape->vertexes());
    EXPECT_EQ(copy->vertexes()->vertexes().size(), 2u);
    EXPECT_EQ(copy->vertexes()->shape(), copy);
    const auto style = copy->styleAs<KRVLeaderNoteStyle>();
    ASSERT_TRUE(style);
    EXPECT_NE(style, fixture.style);
    EXPECT_EQ(style->dimension(), copy);
    EXPECT_EQ(style->arrow1Scale(), 0.5f);
    EXPECT_FALSE(fixture.stepRecorded()) << "copying registers nothing";
}

TEST(LeaderNote, StyleSettersRegisterOnlyChangesAndRebuildOnUndo)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
    fixture.style->setArrow1Scale(0.2f);
    fixture.style->setArrow1StyleCode(6);
    fixture.style->setArrow1Position(1);
    EXPECT_FALSE(fixture.stepRecorded());
    fixture.style->setArrow1Position(0);
    ASSERT_TRUE(fixture.stepRecorded());
    fixture.shape->makeRealBounds();
    const KRVRect without = fixture.shape->realBounds();
    fixture.undoStep();
    EXPECT_EQ(fixture.style->arrow1Position(), 1);
    EXPECT_FALSE(KRVEqualRects(fixture.shape->realBounds(), without)) << "rebuilt on undo";
}

TEST(LeaderNote, KeyedFormKeepsVertexesAndStyleAsStored)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(20, 5)});
    fixture.quietly([&fixture](KRVLeaderNote& note) {
        note.setNumberString(QStringLiteral("note"));
        fixture.style->setArrow1Scale(0.75f);
        fixture.style->setArrow1Position(2);
        fixture.style->setStyleName(QStringLiteral("mine"));
    });
    QString error;
    const auto read = annotationtest::keyedRoundTrip<KRVLeaderNote>(fixture.shape, &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->vertexes()->vertexes().size(), 3u);
    shapetest::expectPointNear(read->vertexes()->vertexes()[2], 20, 5);
    EXPECT_EQ(read->numberString(), QStringLiteral("note"));
    const auto style = read->styleAs<KRVLeaderNoteStyle>();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->styleName(), QStringLiteral("mine"));
    EXPECT_EQ(style->arrow1Scale(), 0.75f);
    EXPECT_EQ(style->arrow1Position(), 2);
    EXPECT_EQ(style->dimension(), read);

    // Vertex edits of the read note are undoable.
    SectionDocument place;
    read->setSectionItem(place.section);
    read->vertexes()->replacePointAtIndex(0, KRVMakePoint(-5, -5));
    place.undo().endEventGroup();
    ASSERT_TRUE(place.undo().canUndo());
    place.undo().undo();
    shapetest::expectPointNear(read->vertexes()->vertexes()[0], 0, 0);
}

namespace {

// A leader-note style archive with its name only, as an older or foreign writer may leave it.
class NameOnlyNoteStyle : public pf::Coding {
public:
    QString classNameForCoder() const override { return KRVLeaderNoteStyle::className(); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        coder.encodeObject(QStringLiteral("old"), QStringLiteral("lStyle_name"));
    }
    void initWithCoder(pf::KeyedUnarchiver&) override {}
};

} // namespace

// The arrow's scale, code and position are always written: a style without them is damaged,
// not one of no arrow.
TEST(LeaderNote, AStyleReadWithoutItsArrowKeysIsRefused)
{
    QString error;
    annotationtest::keyedRoundTrip<KRVLeaderNoteStyle>(std::make_shared<NameOnlyNoteStyle>(),
                                                       &error);
    EXPECT_EQ(error, QStringLiteral("a leader note style has no \"lStyle_arrow_1_scale\""));
}

TEST(LeaderNote, TheStoreKeyCarriesTheVertexesThroughTheSectionsManager)
{
    NoteInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(20, 5)});
    const QVariant value = fixture.shape->valueForKey(QStringLiteral("vertexesValue"));
    ASSERT_TRUE(value.isValid());
    auto other = std::make_shared<KRVLeaderNote>();
    other->setSectionItem(fixture.section);
    other->setValueForKey(value, QStringLiteral("vertexesValue"));
    ASSERT_EQ(other->vertexCount(), 3u);
    shapetest::expectPointNear(other->vertexAt(2), 20, 5);

    KRVLeaderNote loose;
    EXPECT_FALSE(loose.vertexesValue().isValid()) << "no section, no manager";
}
