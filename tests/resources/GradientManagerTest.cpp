/*
 * Checks an ordered list of gradients and its current index: how insertion, removal and moves
 * shift the index, and how the list is stored and read back. fillManager makes lists whose
 * gradients can be told apart by angle and returns the objects, so that tests can compare
 * identity. The stored form is an array of name, gradient list and index, which goes straight from
 * one manager to another or through the user default "gradients". Tests that use the default hold
 * a StoredGradients object, which registers the defaults first and removes the stored value at the
 * end.
 */
#include "app/KRVAppDelegate.h"
#include "platform/UserDefaults.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVGradientValue.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A list of n gradients told apart by their angle (10 × index).
std::vector<std::shared_ptr<KRVGradient>> fillManager(KRVGradientManager& manager, int n)
{
    // Kept in the order of adding, so after the manager has reordered its list made[i] still tells
    // which gradient began at index i.
    std::vector<std::shared_ptr<KRVGradient>> made;
    for (int i = 0; i < n; ++i) {
        auto gradient = KRVGradient::make();
        gradient->setLinerAngle(10 * i);
        manager.addGradient(gradient);
        made.push_back(gradient);
    }
    return made;
}

// Removes what a test stored under the user default "gradients" (the tests' own
// preferences), so that the registered value shows again.
class StoredGradients {
public:
    StoredGradients()
    {
        // The application's table, with the default value, as the delegate registers it at
        // start; every test of the folder puts the preferences back afterwards.
        KRVAppDelegate::initializeUserDefault(pf::UserDefaults::standardUserDefaults());
    }
    // Also runs when an ASSERT ends the test early, so a stored list does not reach the next test.
    ~StoredGradients() { pf::UserDefaults::standardUserDefaults().removeObjectForKey(key()); }
    static QString key() { return QStringLiteral("gradients"); }
};

} // namespace

TEST(GradientManager, NewManagerIsEmptyWithCurrentIndexZero)
{
    KRVGradientManager manager;
    EXPECT_TRUE(manager.items().isEmpty());
    EXPECT_EQ(manager.currentIndex(), 0);
    manager.addGradient(nullptr);
    EXPECT_TRUE(manager.items().isEmpty());
}

TEST(GradientManager, FirstStartGivesTheRegisteredBlackToWhiteGradient)
{
    StoredGradients stored;
    // A value stored earlier would hide the registered one, so it is removed before the manager
    // reads.
    pf::UserDefaults::standardUserDefaults().removeObjectForKey(StoredGradients::key());
    KRVGradientManager manager;
    manager.setUpGradientManagerFromPlistName(QStringLiteral("gradientList"));
    ASSERT_EQ(manager.items().size(), 1);
    EXPECT_EQ(manager.currentIndex(), 0);
    const auto& gradient = manager.gradientAtIndex(0);
    const auto fresh = KRVGradient::make();
    EXPECT_TRUE(gradient->isEqualTo(*fresh));
    EXPECT_TRUE(fresh->isEqualTo(*gradient));
    EXPECT_EQ(gradient->gradientType(), 0u);
    EXPECT_EQ(gradient->linerAngle(), 0);
    EXPECT_EQ(gradient->gradientAlpha(), 1);
    EXPECT_EQ(gradient->patternScale(), 1);
    ASSERT_EQ(gradient->countOfValues(), 2);
    // The registered stops have two elements and no ratio; reading fills in 0.5, the middle.
    EXPECT_EQ(gradient->values()[0]->ratio(), 0.5) << "two-element stops";
    EXPECT_EQ(gradient->values()[1]->gColor(), pf::Color::whiteColor());
    EXPECT_EQ(gradient->manager(), &manager);
}

// An insertion at or before the current index pushes that gradient one place up: with 0 current,
// inserting at 0 makes it 1. Index 3 of three is allowed and appends, 4 is not. A current index of
// -1 means none and has no gradient to follow, so it stays.
TEST(GradientManager, InsertingKeepsTheCurrentGradient)
{
    struct Row {
        const char* name;
        long current;
        long index;
        long currentAfter;
        int countAfter;
    };
    const Row rows[] = {
        {"before the current one", 0, 0, 1, 4}, {"after the current one", 0, 2, 0, 4},
        {"at count appends", 1, 3, 1, 4},       {"past count is ignored", 1, 4, 1, 3},
        {"negative is ignored", 1, -1, 1, 3},   {"before none", -1, 0, -1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVGradientManager manager;
        fillManager(manager, 3);
        manager.setCurrentIndex(row.current);
        auto inserted = KRVGradient::make();
        manager.insertGradient(inserted, row.index);
        EXPECT_EQ(manager.currentIndex(), row.currentAfter);
        ASSERT_EQ(manager.items().size(), row.countAfter);
        if (row.countAfter == 4) {
            EXPECT_EQ(manager.gradientAtIndex(row.index), inserted);
        }
    }
    KRVGradientManager manager;
    manager.insertGradient(nullptr, 0);
    EXPECT_TRUE(manager.items().isEmpty());
}

// A removal at or before the current index lowers it by one. Removing the current gradient
// therefore makes the one before it current (3 becomes 2), and removing the first one leaves -1,
// none, although five gradients remain.
TEST(GradientManager, RemovingMovesTheCurrentIndexBack)
{
    struct Row {
        const char* name;
        long current;
        long index;
        long currentAfter;
    };
    const Row rows[] = {
        {"before the current one", 5, 2, 4},
        {"the current one", 3, 3, 2},
        {"the first while current", 0, 0, -1},
        {"after the current one", 2, 4, 2},
        {"out of range", 2, 6, 2},
        {"negative", 2, -1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVGradientManager manager;
        const auto made = fillManager(manager, 6);
        manager.setCurrentIndex(row.current);
        manager.removeGradientAtIndex(row.index);
        EXPECT_EQ(manager.currentIndex(), row.currentAfter);
        const bool removed = row.index >= 0 && row.index < 6;
        EXPECT_EQ(manager.items().size(), removed ? 5 : 6);
        if (removed) {
            EXPECT_EQ(manager.indexOfGradient(made[size_t(row.index)]), KRVNotFound);
        }
    }
    // Nothing to remove, so the index keeps 0 and does not drop to -1.
    KRVGradientManager empty;
    empty.removeGradientAtIndex(0);
    EXPECT_EQ(empty.currentIndex(), 0);
    EXPECT_TRUE(empty.items().isEmpty());
}

// The target is the gradient's index after the move. Taking 1 to 3 turns A B C D E into A C D B E:
// D, current at 3, is then at 2, and B goes from 1 to 3. Moving 3 to 1 shifts the ones between up
// instead. Both indexes must name an existing gradient, so 5 of five is refused here, although
// inserting accepts the count.
TEST(GradientManager, MovingKeepsTheCurrentGradient)
{
    struct Row {
        const char* name;
        long from, to, current, currentAfter;
    };
    const Row rows[] = {
        {"forward, the moved one current", 1, 3, 1, 3},
        {"forward, current at the target", 1, 3, 3, 2},
        {"backward, the moved one current", 3, 1, 3, 1},
        {"backward, current at the target", 3, 1, 1, 2},
        {"current before both", 1, 3, 0, 0},
        {"current after both", 1, 3, 4, 4},
        {"equal indexes", 2, 2, 2, 2},
        {"target out of range", 1, 5, 1, 1},
        {"negative source", -1, 2, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVGradientManager manager;
        const auto made = fillManager(manager, 5);
        manager.setCurrentIndex(row.current);
        manager.moveGradientAtIndex(row.from, row.to);
        EXPECT_EQ(manager.currentIndex(), row.currentAfter);
        if (row.from >= 0 && row.from < 5 && row.to >= 0 && row.to < 5 && row.from != row.to) {
            EXPECT_EQ(manager.gradientAtIndex(row.to), made[size_t(row.from)]);
        }
        // The same gradient stays current.
        if (row.current >= 0 && row.currentAfter >= 0) {
            EXPECT_EQ(manager.gradientAtIndex(row.currentAfter), made[size_t(row.current)]);
        }
    }
}

TEST(GradientManager, CurrentIndexRange)
{
    KRVGradientManager manager;
    fillManager(manager, 3);
    manager.setCurrentIndex(-1);
    EXPECT_EQ(manager.currentIndex(), -1);
    // A refused index leaves the one before it: -2 and 3 both keep -1, while -1 itself is accepted
    // as none.
    manager.setCurrentIndex(-2);
    EXPECT_EQ(manager.currentIndex(), -1);
    manager.setCurrentIndex(3);
    EXPECT_EQ(manager.currentIndex(), -1);
    manager.setCurrentIndex(2);
    EXPECT_EQ(manager.currentIndex(), 2);
}

TEST(GradientManager, LookUpByIdentityAndBySvgName)
{
    KRVGradientManager manager;
    const auto made = fillManager(manager, 3);
    made[1]->setSvgName(QStringLiteral("grad1"));
    made[2]->setSvgName(QStringLiteral("grad1"));
    // Two gradients share the name, and the first in the list is the answer.
    EXPECT_EQ(manager.gradientFromName(QStringLiteral("grad1")), made[1]);
    EXPECT_EQ(manager.gradientFromName(QStringLiteral("grad2")), nullptr);
    EXPECT_EQ(manager.indexOfGradient(made[2]), 2);
    // A copy has equal contents but is another object, and the search goes by object.
    EXPECT_EQ(manager.indexOfGradient(made[2]->copy()), KRVNotFound);
    EXPECT_EQ(manager.indexOfGradient(nullptr), KRVNotFound);
}

TEST(GradientManager, StoredFormKeepsEightBitsOfTheCurrentIndex)
{
    struct Row {
        const char* name;
        long current;
        long readBack;
    };
    const Row rows[] = {
        {"five", 5, 5},
        {"none", -1, -1},
        {"200 wraps", 200, -56},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVGradientManager manager;
        fillManager(manager, 6);
        QVariantList stored = manager.arrayOfArchiveManager();
        // Written into the array by hand, since setCurrentIndex refuses an index past the six
        // gradients. One signed byte holds -128 to 127, so 200 comes back as 200 - 256 = -56.
        stored[2] = KRVArchiveCharNumber(row.current);
        KRVGradientManager read;
        read.setUpGradientManagerFromArray(stored);
        EXPECT_EQ(read.currentIndex(), row.readBack);
        ASSERT_EQ(read.items().size(), 6);
        EXPECT_EQ(read.gradientAtIndex(4)->linerAngle(), 40);
    }
}

TEST(GradientManager, StoredFormIsReadByPlistlib)
{
    KRVGradientManager manager;
    fillManager(manager, 2);
    manager.setCurrentIndex(1);
    // Python sees the binary plist as a: each gradient is an array of 16 whose element 2 is the
    // angle, so the second gradient of fillManager has 10.0 there.
    EXPECT_TRUE(tralm::test::plistlibAccepts(
        tralm::test::binaryPlist(QVariant(manager.arrayOfArchiveManager())), QStringLiteral(R"(
assert a[0] == 'KRVGradientManager', a[0]
assert len(a[1]) == 2 and all(len(g) == 16 for g in a[1]), a[1]
assert a[1][1][2] == 10.0, a[1][1]
assert a[2] == 1, a[2]
)")));
}

TEST(GradientManager, ReadingAppendsAfterTheGradientsHeld)
{
    KRVGradientManager source;
    fillManager(source, 2);
    KRVGradientManager manager;
    const auto held = fillManager(manager, 1);
    // Reading only adds: gradient 0 is still the object held before, and the two read ones follow,
    // so the last has the source's angle of 10. It belongs to the reading manager, not to the
    // source.
    manager.setUpGradientManagerFromArray(source.arrayOfArchiveManager());
    ASSERT_EQ(manager.items().size(), 3);
    EXPECT_EQ(manager.gradientAtIndex(0), held[0]);
    EXPECT_EQ(manager.gradientAtIndex(2)->linerAngle(), 10);
    EXPECT_EQ(manager.gradientAtIndex(2)->manager(), &manager);
}

TEST(GradientManager, MissingOrWrongListsReadNothing)
{
    struct Row {
        const char* name;
        QVariantList array;
    };
    const Row rows[] = {
        {"empty", {}},
        {"name only", {QStringLiteral("KRVGradientManager")}},
        {"list is a string", {QStringLiteral("KRVGradientManager"), QStringLiteral("x"), 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVGradientManager manager;
        manager.setUpGradientManagerFromArray(row.array);
        EXPECT_TRUE(manager.items().isEmpty());
        // The third row also carries 3 as its index, which is not taken over when the list is no
        // array.
        EXPECT_EQ(manager.currentIndex(), 0);
    }
    // Elements that are no gradient arrays are passed over.
    KRVGradientManager manager;
    manager.setUpGradientManagerFromArray(
        {QStringLiteral("KRVGradientManager"),
         QVariant(QVariantList{QStringLiteral("no gradient"),
                               QVariant(KRVGradient::make()->arrayOfArchiveGradient())}),
         0});
    EXPECT_EQ(manager.items().size(), 1);
}

TEST(GradientManager, UserDefaultsRoundTripKeepsPatternImages)
{
    StoredGradients stored;
    KRVGradientManager manager;
    fillManager(manager, 2);
    auto pattern = KRVGradient::make();
    pattern->setGradientType(KRVGradient::Pattern);
    QImage tile(3, 2, QImage::Format_ARGB32);
    tile.fill(qRgb(10, 200, 30));
    pattern->setPatternImage(tile);
    manager.addGradient(pattern);
    manager.setCurrentIndex(2);
    manager.recordGradientManagerToPlistName(QStringLiteral("gradientList"));

    KRVGradientManager read;
    // The name differs from the one used for writing, and the list is found all the same: both
    // calls use the user default "gradients".
    read.setUpGradientManagerFromPlistName(QStringLiteral("anything"));
    ASSERT_EQ(read.items().size(), 3);
    EXPECT_EQ(read.currentIndex(), 2);
    // Compared by exact colour, so the tile has to be stored without loss.
    const QImage back = read.gradientAtIndex(2)->patternImage();
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixel(2, 1), qRgb(10, 200, 30));
    EXPECT_TRUE(read.gradientAtIndex(2)->isEqualTo(*pattern));
}

TEST(GradientManager, ADefaultThatIsNoArrayLeavesTheListEmpty)
{
    StoredGradients stored;
    // A stored string counts as no list at all; the registered black-to-white gradient does not
    // step in for it.
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("not a list"),
                                                       StoredGradients::key());
    KRVGradientManager manager;
    manager.setUpGradientManagerFromPlistName(QString());
    EXPECT_TRUE(manager.items().isEmpty());
    EXPECT_EQ(manager.currentIndex(), 0);
}

TEST(GradientManager, TheDelegateKeepsOneManagerAndWritesItAtTermination)
{
    StoredGradients stored;
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    KRVGradientManager& manager = delegate.gradientManager();
    EXPECT_EQ(&delegate.gradientManager(), &manager);
    const auto extra = KRVGradient::make();
    extra->setLinerAngle(77);
    manager.addGradient(extra);
    delegate.applicationWillTerminate();
    const QVariantList written =
        pf::UserDefaults::standardUserDefaults().arrayForKey(StoredGradients::key());
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[1].toList().size(), manager.items().size());
    // The delegate and its manager are shared and outlive the test, so the added gradient must
    // come out again or later tests would find it.
    manager.removeGradientAtIndex(manager.indexOfGradient(extra));
}
