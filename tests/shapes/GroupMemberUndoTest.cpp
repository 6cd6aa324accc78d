/*
 * Checks that Undo and Redo bring shapes back to exactly the stored state they had, with no
 * tolerance for rounding. A table of member kinds is crossed with a table of group changes; each
 * pair gets a fresh document, in which the member sits in a group beside a plain rectangle. The
 * stored forms and the group's bounds are captured before and after the change, and later captures
 * are compared with these two while the test steps back and forth. Setup runs with undo
 * registration paused, so the change under test has to be the only step on the stack. A second
 * test uses the same kinds without a group and moves each shape directly.
 */
#include "GroupTestSupport.h"
#include "SplineTestSupport.h"
#include "support/StoredShapeForms.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "curves/KRVVertexes.h"
#include "platform/AffineTransform.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPicture.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShapeRecord.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using grouptest::memberRect;

namespace {

// A group in a section of a document whose colour list and part definitions the members'
// records name, shown in a sheet view for the handle's drag.
struct MembersDocument : grouptest::GroupDocument {
    std::shared_ptr<KRVColorManager> colors = std::make_shared<KRVColorManager>();
    std::shared_ptr<KRVPartItemManager> items = KRVPartItemManager::make();
    std::shared_ptr<KRVPartItem> bolt;
    shapetest::SheetView view{section};

    // Links each manager to the general manager in both directions before the part definition is
    // made and added, so the definition goes into a manager that is already connected.
    MembersDocument()
    {
        // The list type is spelled out because the two pointers have different types, and a bare
        // braced list could not deduce a common one.
        for (const std::shared_ptr<KRVManager>& manager :
             std::initializer_list<std::shared_ptr<KRVManager>>{colors, items}) {
            manager->setGeneral(general);
            general->setManager(manager);
        }
        auto head = std::make_shared<KRVRectangle>();
        head->setRectangle(memberRect(0, 0, 6, 4));
        bolt = KRVPartItem::makeWithCopiesOfShapes(QStringLiteral("bolt"), items, {head});
        items->addPartItem(bolt);
    }

    // The member beside a plain rectangle, set up without undo.
    void hold(const std::shared_ptr<KRVShape>& member)
    {
        // The pause lasts to the end of the function. A step recorded by the setup would still be
        // on the stack after one undo, and the test's check that nothing more can be undone would
        // fail.
        const pf::UndoRegistrationPause pause(&undo());
        // The rectangle goes in first, so it is the front child and the member under test the back
        // one; the test relies on that order. It also lies off to the lower left, which makes the
        // group's bounds differ from the member's own.
        group->addChild(grouptest::looseMember(memberRect(-20, -10, 10, 5)));
        group->addChild(member);
        // Adding a child does not refresh the group's bounds, and most of the changes take their
        // centre, corner or handle from them, so they are made here.
        group->makeRealBounds();
        // Enters the colours that the group and its members use into the document's colour list,
        // before any stored form is taken.
        const QVariantMap used = general->usedColorToDictionaryFromShapes({group});
        colors->insertColorToUserColorsFromIndexSet(
            used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    }
};

// What the drawing stores of the members, in both forms, with the group's bounds.
struct Stored {
    // Kept in the order of the group's children, since two captures are compared index by index.
    std::vector<storedforms::StoredShape> members;
    KRVRect bounds;
};

Stored storedForms(const MembersDocument& doc)
{
    Stored stored;
    for (const std::shared_ptr<KRVShape>& member : doc.group->children())
        stored.members.push_back(storedforms::storedShape(*member, *doc.general));
    // Reads the bounds as the group holds them, without making them anew. An undo that restored
    // the members but left old bounds behind therefore shows up as a difference.
    stored.bounds = doc.group->realBounds();
    return stored;
}

// Compares two captures member by member and names the first difference found in each; `when`
// labels the failure with the step that led to it.
void expectStored(const Stored& actual, const Stored& expected, const char* when)
{
    SCOPED_TRACE(when);
    // A differing count ends this helper before the loop could index past the shorter list. It
    // returns from the helper only, so the calling test goes on.
    ASSERT_EQ(actual.members.size(), expected.members.size());
    for (std::size_t i = 0; i < actual.members.size(); ++i) {
        const std::optional<std::string> difference =
            storedforms::firstStoredDifference(expected.members[i], actual.members[i]);
        // An empty result means the forms are equal. The message is evaluated only when the check
        // fails, so the optional is dereferenced only when it holds a text. Members are counted
        // from 1 in the message.
        EXPECT_FALSE(difference) << "member " << i + 1 << ", " << *difference;
    }
    // Compared for equality, not nearness: a bound that is off in its last digit fails.
    EXPECT_EQ(actual.bounds, expected.bounds) << "the group's bounds";
}

// Links a new style and the shape to each other and returns the same shape, so a kind can be built
// in one expression. Only the style type has to be named; the shape's type is deduced.
template <class Style, class Kind> std::shared_ptr<Kind> styled(std::shared_ptr<Kind> shape)
{
    auto style = std::make_shared<Style>();
    style->setDimension(shape);
    shape->setDimensionStyle(style);
    return shape;
}

// A style with lengths of its own, which a scale must take along and its undo bring back.
template <class Style, class Kind> std::shared_ptr<Kind> measuring(std::shared_ptr<Kind> shape)
{
    styled<Style>(shape);
    // The `template` keyword is needed because the shape's type is a template parameter here, so
    // the compiler can't tell by itself that `styleAs` is a template.
    const auto style = shape->template styleAs<KRVDimensionStyle>();
    style->setSpace1(1.5f);
    // Unlike 1.5 and 2.25, 0.7 has no exact binary form, so a scale followed by its inverse can
    // easily miss it.
    style->setCorner1(0.7f);
    style->setExtra2(2.25f);
    return shape;
}

template <class Shape> std::shared_ptr<Shape> boxed(KRVRect rect)
{
    auto shape = std::make_shared<Shape>();
    shape->setRectangle(rect);
    return shape;
}

// A closed triangle. It serves as a kind of its own and as a member of the nested group.
std::shared_ptr<KRVPolygon> polygon()
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = {{0, 0, 0}, {12.5, 1, 0}, {7, 9.75, 0}};
    line->setIsPathClosed(true);
    auto shape = std::make_shared<KRVPolygon>();
    shape->setOutLine(line);
    return shape;
}

// A named recipe for one shape. It takes the document because a member may refer to something the
// document owns, as the part does with its bolt.
struct MemberKind {
    const char* name;
    std::function<std::shared_ptr<KRVShape>(MembersDocument&)> make;
};

// Built once, on the first call, and shared by both tests. The entries hold functions and not
// shapes, so each case gets a new shape and nothing carries over from an earlier change.
const std::vector<MemberKind>& memberKinds()
{
    static const std::vector<MemberKind> kinds{
        {"one-line text",
         [](MembersDocument&) {
             // Placed by an origin and a font size instead of a rectangle, so a transform has to
             // act on the text's own values.
             auto letter = std::make_shared<KRVLetter>();
             letter->setLine(QStringLiteral("Ab"));
             letter->setFontSize(14);
             letter->setOrigin({3.5, 2.25, 0});
             return letter;
         }},
        {"text area",
         [](MembersDocument&) {
             auto text = boxed<KRVText>(memberRect(0, 0, 30, 15));
             text->setContents(QStringLiteral("flange"));
             text->setRadiusOfX(2);
             return text;
         }},
        {"straight dimension",
         [](MembersDocument&) {
             auto dimension =
                 measuring<KRVStraightDimensionStyle>(std::make_shared<KRVStraightDimension>());
             dimension->setPoint0({0, 0, 0});
             dimension->setPoint1({40, 0, 0});
             dimension->setPoint2({0, 10, 0});
             dimension->setDistance(40);
             // Following the line is switched off wherever a kind sets a number origin, which
             // gives the number a position of its own to be moved and restored, here (12, 14).
             dimension->setIsFollowingLine(false);
             dimension->setNumOrigin({12, 14, 0});
             return dimension;
         }},
        {"angle dimension",
         [](MembersDocument&) {
             auto dimension =
                 measuring<KRVAngleDimensionStyle>(std::make_shared<KRVAngleDimension>());
             dimension->setCenterOPoint({5, 5, 0});
             dimension->setRadius(10);
             dimension->setStartAngle(30);
             dimension->setAngle(60);
             return dimension;
         }},
        {"radius dimension",
         [](MembersDocument&) {
             auto dimension =
                 measuring<KRVRadiusDimensionStyle>(std::make_shared<KRVRadiusDimension>());
             dimension->setCenterOPoint({5, 5, 0});
             dimension->setRadius(12);
             dimension->setAngle(135);
             dimension->setIsFollowingLine(false);
             dimension->setNumOrigin({-4, 16, 0});
             return dimension;
         }},
        {"diameter dimension",
         [](MembersDocument&) {
             auto dimension =
                 measuring<KRVDiameterDimensionStyle>(std::make_shared<KRVDiameterDimension>());
             dimension->setCenterOPoint({5, 5, 0});
             dimension->setDiameter(20);
             dimension->setAngle(200);
             return dimension;
         }},
        {"leader note",
         [](MembersDocument&) {
             auto note = styled<KRVLeaderNoteStyle>(std::make_shared<KRVLeaderNote>());
             // The outer call gives the shape's vertex object, the inner one its list of points.
             // The assignment replaces the points in place, without a setter of the note.
             note->vertexes()->vertexes() = {{0, 0, 0}, {10, 10, 0}, {30, 10, 0}};
             note->setNumberString(QStringLiteral("AB"));
             note->setIsFollowingLine(false);
             note->setNumOrigin({32, 12, 0});
             return note;
         }},
        {"balloon",
         [](MembersDocument&) {
             auto balloon = styled<KRVBalloonStyle>(std::make_shared<KRVBalloon>());
             balloon->vertexes()->vertexes() = {{0, 0, 0}, {20, 5, 0}};
             balloon->setRadius(5);
             balloon->setNumberString(QStringLiteral("7"));
             return balloon;
         }},
        {"arc",
         [](MembersDocument&) {
             auto arc = std::make_shared<KRVArc>();
             // Start and end both lie 10 from the centre (5, 5), one along x and one along y, so
             // the three points agree on a radius of 10.
             arc->setCenterOPoint({5, 5, 0});
             arc->setStartOPoint({15, 5, 0});
             arc->setEndOPoint({5, 15, 0});
             return arc;
         }},
        {"ellipse arc",
         [](MembersDocument&) {
             auto arc = boxed<KRVEllipseArc>(memberRect(0, 0, 20, 10));
             arc->setStartAngle(30);
             arc->setEndAngle(200);
             return arc;
         }},
        {"image",
         [](MembersDocument&) {
             auto image = boxed<KRVImage>(memberRect(0, 0, 20, 10));
             QImage raster(4, 2, QImage::Format_RGB32);
             // A new QImage has uninitialised pixels; filling it gives the picture a defined
             // content. Its 4 by 2 pixels have the same proportions as the 20 by 10 rectangle.
             raster.fill(Qt::blue);
             QString error;
             image->setImage(KRVPicture::pictureWithImage(raster, error));
             return image;
         }},
        {"part",
         [](MembersDocument& doc) {
             auto part = std::make_shared<KRVPart>();
             // Uses the document's own definition, so the part has to be held by the same document
             // it was made for.
             part->setPartItem(doc.bolt);
             part->setPosition_x(4);
             part->setAngle(30);
             part->setRatio_x(1.5f);
             return part;
         }},
        {"rounded rectangle",
         [](MembersDocument&) {
             auto rectangle = boxed<KRVRectangle>(memberRect(0, 0, 20, 10));
             rectangle->setRadiusOfX(3);
             rectangle->setRadiusOfY(2);
             return rectangle;
         }},
        {"marker",
         [](MembersDocument&) {
             auto marker = std::make_shared<KRVMarker>();
             marker->setCenterOPoint({5, 5, 0});
             marker->setMarkerCode(2);
             marker->setMarkerScale(1.5f);
             return marker;
         }},
        {"polygon", [](MembersDocument&) { return polygon(); }},
        {"spline",
         [](MembersDocument&) {
             auto spline = std::make_shared<KRVSpline>();
             spline->setOutCurve(splinetest::outerSquare());
             spline->addInsideCurve(splinetest::innerSquare());
             return spline;
         }},
        {"group in a group",
         [](MembersDocument&) {
             // Puts members two levels below the group that is changed, so both the change and its
             // undo have to reach through the inner group.
             auto inner = std::make_shared<KRVGroup>();
             auto letter = std::make_shared<KRVLetter>();
             letter->setLine(QStringLiteral("Ab"));
             letter->setFontSize(14);
             inner->addChild(letter);
             inner->addChild(polygon());
             return inner;
         }},
    };
    return kinds;
}

// Maps about the point: a turn, a scale, a mirror.
pf::AffineTransform aboutPoint(KRVPoint centre,
                               const std::function<void(pf::AffineTransform&)>& map)
{
    // The step added last acts on a point first: the point is shifted so that the centre falls on
    // the origin, mapped there and shifted back. With centre x 41.5 and a mirror, x = 40 becomes
    // -1.5, then 1.5, then 43.
    pf::AffineTransform transform;
    transform.translateXBy(centre.x, centre.y);
    map(transform);
    transform.translateXBy(-centre.x, -centre.y);
    return transform;
}

KRVPoint centreOf(KRVRect r)
{
    return KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

// A named change of the whole group. It gets the document instead of a transform, because several
// changes depend on the bounds of the group at that moment and one needs the section and the view.
struct GroupChange {
    const char* name;
    std::function<void(MembersDocument&)> apply;
};

const std::vector<GroupChange>& groupChanges()
{
    static const std::vector<GroupChange> changes{
        {"a turn by 15 degrees about the centre",
         [](MembersDocument& doc) {
             doc.group->transformate(aboutPoint(centreOf(doc.group->realBounds()),
                                                [](auto& t) { t.rotateByDegrees(15); }),
                                     KRVTransformModeRotation);
         }},
        {"a scale about the lower left corner",
         [](MembersDocument& doc) {
             // The factors differ, so shapes are distorted and not just enlarged. The inverse of
             // 1.5 is 2/3, which binary numbers can't hold exactly, so undoing by an inverse scale
             // would leave rounding behind.
             doc.group->transformate(
                 aboutPoint(doc.group->realBounds().origin, [](auto& t) { t.scaleXBy(1.5, 0.75); }),
                 KRVTransformModeScaling);
         }},
        {"a mirror about an upright line",
         [](MembersDocument& doc) {
             // Maps x to 83 - x. The y factor is 1, so the y of the chosen point has no effect.
             doc.group->transformate(
                 aboutPoint(KRVMakePoint(41.5, 0), [](auto& t) { t.scaleXBy(-1, 1); }),
                 KRVTransformModeMirroring);
         }},
        {"a move",
         [](MembersDocument& doc) {
             // Neither distance is exact in binary, so adding and then subtracting it may not give
             // the old coordinate back.
             doc.group->moveBySize(KRVSize{1000.1, -300.7});
         }},
        {"a resize by the upper right handle",
         [](MembersDocument& doc) {
             const KRVRect b = doc.group->realBounds();
             const KRVPoint corner =
                 KRVMakePoint(b.origin.x + b.size.width, b.origin.y + b.size.height);
             // The drag passes through two points, (9, 4) and then (17.5, 6.5) away from the
             // corner, yet the test expects a single undo step for all of it.
             shapetest::resizeByScriptedDrag(*doc.group, *doc.section, doc.view, KRVNobMaxXMaxY,
                                             {KRVMakePoint(corner.x + 9, corner.y + 4),
                                              KRVMakePoint(corner.x + 17.5, corner.y + 6.5)});
         }},
    };
    return changes;
}

} // namespace

// Regression: Undo and Redo of a group's turn, scale, mirror or move mapped the members back
// through the inverse transform. A one-line text came out turned a quarter further and a third
// larger at each step, a dimension's style kept the rounding of the way there and back, and
// the other members were off by rounding. Each change is now undone and redone to exactly the
// stored state before and after it, in one step, twice over.
TEST(GroupMemberUndo, EveryKindOfMemberComesBackExactlyFromEveryChangeOfItsGroup)
{
    for (const MemberKind& kind : memberKinds()) {
        for (const GroupChange& change : groupChanges()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + change.name);
            // A new document for each of the 85 pairs (17 kinds, 5 changes) starts with an empty
            // undo stack and the original geometry.
            MembersDocument doc;
            doc.hold(kind.make(doc));
            const Stored before = storedForms(doc);
            change.apply(doc);
            ASSERT_TRUE(doc.stepRecorded());
            const Stored after = storedForms(doc);
            // Here a difference is wanted. If a change left the rectangle or the member as it was,
            // the undo checks below would pass without proving anything.
            EXPECT_TRUE(
                storedforms::firstStoredDifference(before.members.front(), after.members.front()))
                << "the group changed";
            EXPECT_TRUE(
                storedforms::firstStoredDifference(before.members.back(), after.members.back()))
                << "the member changed";
            // The second round matters because it undoes what the redo recorded, while the first
            // one undoes the original change.
            for (int round = 0; round < 2; ++round) {
                doc.undo().undo();
                expectStored(storedForms(doc), before, "undone");
                // After one undo the stack has to be empty: the change was one step, and the setup
                // added none.
                EXPECT_FALSE(doc.undo().canUndo()) << "one step";
                doc.undo().redo();
                expectStored(storedForms(doc), after, "redone");
            }
        }
    }
}

// Regression: Undo of a move moved the shape back by the opposite distance, which left it off
// by the rounding of the way there and back (131.125 came back as 131.12499999999999). Every
// kind now comes back exactly from its own move, and Redo goes exactly where the move went.
TEST(ShapeMoveUndo, EveryKindComesBackExactlyFromItsOwnMove)
{
    for (const MemberKind& kind : memberKinds()) {
        SCOPED_TRACE(kind.name);
        MembersDocument doc;
        // The shape stands alone here and not in a group, so its own move has to record the undo.
        const std::shared_ptr<KRVShape> shape = kind.make(doc);
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            // There is no group to hand the section on, so the shape gets it directly, before its
            // bounds are made and it is moved.
            shape->setSectionItem(doc.section);
            shape->makeRealBounds();
            // Off the round figures the kinds are made with, as a user's shapes are.
            shape->moveBySize(KRVSize{0.1, 0.7});
        }
        const storedforms::StoredShape before = storedforms::storedShape(*shape, *doc.general);
        shape->moveBySize(KRVSize{1000.1, -300.7});
        ASSERT_TRUE(doc.stepRecorded());
        const storedforms::StoredShape after = storedforms::storedShape(*shape, *doc.general);
        // Guards the rounds below: with equal states before and after, they could not tell a
        // working undo from one that does nothing.
        ASSERT_TRUE(storedforms::firstStoredDifference(before, after)) << "the shape moved";
        for (int round = 0; round < 2; ++round) {
            doc.undo().undo();
            const auto undone = storedforms::firstStoredDifference(
                before, storedforms::storedShape(*shape, *doc.general));
            // The optional is read only if the check fails, which is when it holds a text.
            EXPECT_FALSE(undone) << "undone: " << *undone;
            EXPECT_FALSE(doc.undo().canUndo()) << "one step";
            doc.undo().redo();
            const auto redone = storedforms::firstStoredDifference(
                after, storedforms::storedShape(*shape, *doc.general));
            EXPECT_FALSE(redone) << "redone: " << *redone;
        }
    }
}
