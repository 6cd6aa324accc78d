/*
 * Exercises the notification center through its public calls alone: a test registers handlers,
 * posts, and compares what the handlers recorded with the exact sequence expected. Registrations
 * are made either with an observer's address, to be ended by removal, or as a token that ends them
 * itself. A post calls its handlers before it returns, while an enqueued notification waits for
 * the event loop, so the tests of the queue have to turn that loop. Several tests change the
 * registrations from within a handler or destroy observer, token and center in differing order,
 * since those are the cases where a delivery could reach something already gone.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using pf::Notification;
using pf::NotificationCenter;

const QString changed = QStringLiteral("somethingDidChange");
const QString other = QStringLiteral("otherDidChange");

// Observers that write their name into one log when called.
struct Fixture {
    NotificationCenter center;
    std::vector<std::string> log;
    // Only the addresses of these elements matter: each one stands for a distinct observer, and
    // the values are never read.
    int observers[4] = {};

    // The handler keeps its own copy of the name but a plain pointer to the fixture, so the
    // fixture must stay in place for as long as the handler can be called.
    pf::NotificationHandler logAs(std::string name)
    {
        return [this, name](const Notification&) { log.push_back(name); };
    }
};

TEST(NotificationCenter, DeliversInRegistrationOrderToThatNameOnly)
{
    Fixture f;
    // The observers register as 2, 0, 1, so that an order taken from their addresses would not
    // pass for the order of registration.
    f.center.addObserver(&f.observers[2], changed, nullptr, f.logAs("2"));
    f.center.addObserver(&f.observers[0], changed, nullptr, f.logAs("0"));
    f.center.addObserver(&f.observers[1], other, nullptr, f.logAs("other"));
    // The token has to be held in a variable: a discarded one would end the registration before
    // the post.
    auto token = f.center.observe(changed, nullptr, f.logAs("token"));
    f.center.addObserver(&f.observers[1], changed, nullptr, f.logAs("1"));

    f.center.post(changed);
    EXPECT_EQ(f.log, (std::vector<std::string>{"2", "0", "token", "1"}));
    f.log.clear();
    f.center.post(QStringLiteral("nobodyListens"));
    EXPECT_TRUE(f.log.empty());
}

// Both bases are polymorphic and hold data, which gives them separate addresses inside a Sender
// while the whole object can still be found from either.
struct Base {
    virtual ~Base() = default;
    int base = 0;
};
struct Mixin {
    virtual ~Mixin() = default;
    int mixin = 0;
};
// A sender seen through two bases at different addresses is still one sender.
struct Sender : Base, Mixin {};

TEST(NotificationCenter, FiltersBySenderIdentity)
{
    auto a = std::make_shared<Sender>();
    Sender b;
    const Mixin* aAsMixin = a.get();
    const Base* aAsBase = a.get();
    // A precondition of the second row below: if the two addresses were equal, a plain pointer
    // comparison would pass it as well.
    ASSERT_NE(static_cast<const void*>(aAsMixin), static_cast<const void*>(aAsBase));

    struct Row {
        const char* name;
        pf::ObjectId filter;
        pf::ObjectId postedBy;
        bool delivered;
    };
    const Row rows[] = {
        {"filter matches the sender", a, a, true},
        {"filter and post through other bases", aAsMixin, aAsBase, true},
        {"another sender is filtered out", a, &b, false},
        {"a post without sender is filtered out", a, nullptr, false},
        {"any sender: some object", nullptr, &b, true},
        {"any sender: no object", nullptr, nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotificationCenter center;
        // The optional tells "not called" from "called with no sender"; the last row expects a
        // delivery whose object is null.
        std::optional<pf::ObjectId> seen;
        int observer = 0;
        center.addObserver(&observer, changed, row.filter,
                           [&](const Notification& n) { seen = n.object; });
        center.post(changed, row.postedBy);
        EXPECT_EQ(seen.has_value(), row.delivered);
        if (seen) {
            EXPECT_EQ(*seen, row.postedBy);
        }
    }
}

TEST(NotificationCenter, HandsOverSenderAndUserInfo)
{
    NotificationCenter center;
    auto sender = std::make_shared<Sender>();
    sender->base = 42;
    QVariantMap info{{QStringLiteral("newLayerName"), QStringLiteral("Layer 2")}};
    Notification received;
    auto token = center.observe(changed, sender, [&](const Notification& n) { received = n; });
    center.post(changed, sender, info);
    EXPECT_EQ(received.name, changed);
    EXPECT_EQ(received.userInfo, info);
    // Reading 42 back through the typed access shows that the handler got the sender itself.
    EXPECT_EQ(received.object.as<Sender>()->base, 42);
}

TEST(NotificationCenter, RemovesByObserverNameAndSender)
{
    Fixture f;
    int senderA = 0;
    int senderB = 0;
    void* me = &f.observers[0];
    f.center.addObserver(me, changed, &senderA, f.logAs("changed/A"));
    f.center.addObserver(me, changed, &senderB, f.logAs("changed/B"));
    f.center.addObserver(me, other, nullptr, f.logAs("other"));
    f.center.addObserver(&f.observers[1], changed, nullptr, f.logAs("someone else"));

    // Only the registration matching observer, name and sender goes. The post by A then reaches
    // "someone else" alone, the post by B still reaches "changed/B" first, and "other" is
    // untouched.
    f.center.removeObserver(me, changed, &senderA);
    f.center.post(changed, &senderA);
    f.center.post(changed, &senderB);
    f.center.post(other);
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"someone else", "changed/B", "someone else", "other"}));

    f.log.clear();
    // With the observer alone given, its two remaining registrations go, under both names; the
    // second observer keeps its own.
    f.center.removeObserver(me);
    f.center.post(changed, &senderB);
    f.center.post(other);
    EXPECT_EQ(f.log, (std::vector<std::string>{"someone else"}));
}

TEST(NotificationCenter, RemovalDuringDeliveryStopsLaterCalls)
{
    Fixture f;
    int* self = &f.observers[0];
    int* victim = &f.observers[2];
    f.center.addObserver(self, changed, nullptr, [&](const Notification&) {
        f.log.push_back("self");
        // The closure is still in use after this call, as the next line reads its captures, so a
        // removed handler must stay alive until it has returned.
        f.center.removeObserver(self);   // its own handler is running
        f.center.removeObserver(victim); // not yet called in this post
    });
    f.center.addObserver(&f.observers[1], changed, nullptr, f.logAs("bystander"));
    f.center.addObserver(victim, changed, nullptr, f.logAs("victim"));

    f.center.post(changed);
    EXPECT_EQ(f.log, (std::vector<std::string>{"self", "bystander"}));
    f.log.clear();
    f.center.post(changed);
    EXPECT_EQ(f.log, (std::vector<std::string>{"bystander"}));
}

TEST(NotificationCenter, ObserverAddedDuringDeliveryWaitsForTheNextPost)
{
    Fixture f;
    bool added = false;
    f.center.addObserver(&f.observers[0], changed, nullptr, [&](const Notification&) {
        f.log.push_back("first");
        // Without the flag the second post would register "late" once more.
        if (!added) {
            added = true;
            f.center.addObserver(&f.observers[1], changed, nullptr, f.logAs("late"));
        }
    });
    f.center.post(changed);
    EXPECT_EQ(f.log, (std::vector<std::string>{"first"}));
    f.center.post(changed);
    EXPECT_EQ(f.log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(NotificationCenter, HandlerMayPostRecursively)
{
    Fixture f;
    f.center.addObserver(&f.observers[0], changed, nullptr, [&](const Notification&) {
        f.log.push_back("changed:before");
        // The inner post runs to its end here, which puts "other" between the two entries of this
        // handler.
        f.center.post(other);
        f.log.push_back("changed:after");
    });
    f.center.addObserver(&f.observers[1], other, nullptr, [&](const Notification&) {
        f.log.push_back("other");
        // The outer post has not reached this observer yet; a removal made in a nested post must
        // count for it too.
        f.center.removeObserver(&f.observers[2]);
    });
    f.center.addObserver(&f.observers[2], changed, nullptr, f.logAs("removed by the inner post"));

    f.center.post(changed);
    EXPECT_EQ(f.log, (std::vector<std::string>{"changed:before", "other", "changed:after"}));
}

TEST(NotificationCenter, DestroyedQObjectObserverIsRemoved)
{
    NotificationCenter center;
    int calls = 0;
    auto* observer = new QObject;
    center.addObserver(observer, changed, nullptr, [&calls](const Notification&) { ++calls; });
    center.post(changed);
    // No removal is asked for: the destruction of the object alone must end the registration.
    delete observer;
    center.post(changed);
    EXPECT_EQ(calls, 1);

    // A QObject that outlives its center does not call into the dead center.
    auto survivor = std::make_unique<QObject>();
    {
        NotificationCenter shortLived;
        shortLived.addObserver(survivor.get(), changed, nullptr, [](const Notification&) {});
    }
    // The center died first, at the brace above. Nothing is compared here; the test is that
    // destroying the observer now does no harm.
    survivor.reset();
}

TEST(NotificationCenter, TokenEndsItsRegistration)
{
    NotificationCenter center;
    int calls = 0;
    {
        pf::ObserverToken token =
            center.observe(changed, nullptr, [&calls](const Notification&) { ++calls; });
        EXPECT_TRUE(token.isActive());
        center.post(changed);
        // The move hands the registration over: the post at 'changed' below still arrives, as the
        // second call, and the one after the block does not, hence 2.
        pf::ObserverToken moved = std::move(token);
        EXPECT_FALSE(token.isActive());
        center.post(changed);
    }
    center.post(changed);
    EXPECT_EQ(calls, 2);

    // The optional lets the center be destroyed while the token is still in scope.
    std::optional<NotificationCenter> gone(std::in_place);
    pf::ObserverToken outlives = gone->observe(changed, nullptr, [](const Notification&) {});
    gone.reset();
    EXPECT_FALSE(outlives.isActive());
    outlives.reset();
}

TEST(NotificationCenter, EnqueuedNotificationsWaitForTheEventLoopAndComeOnce)
{
    Fixture f;
    int senders[2] = {};
    std::vector<const void*> objects;
    f.center.addObserver(&f.observers[0], changed, nullptr, [&](const Notification& n) {
        f.log.push_back("changed");
        objects.push_back(n.object.address());
        // What an observer enqueues is posted in a later turn.
        if (f.log.size() == 1)
            f.center.enqueue(changed, &senders[0]);
    });
    f.center.addObserver(&f.observers[1], other, nullptr, f.logAs("other"));

    // The 3000 calls hold three different pairs of name and sender, and each pair is posted once,
    // in the order it was first enqueued.
    for (int repeat = 0; repeat < 1000; ++repeat) {
        f.center.enqueue(changed, &senders[0]);
        f.center.enqueue(other);
        f.center.enqueue(changed, &senders[1]);
    }
    EXPECT_TRUE(f.log.empty());
    // The first turn is for those three, the second for the one the observer enqueues at its first
    // call. The log is longer than one entry by then, so nothing further is enqueued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.log, (std::vector<std::string>{"changed", "other", "changed", "changed"}));
    EXPECT_EQ(objects, (std::vector<const void*>{&senders[0], &senders[1], &senders[0]}));
}

// The queued posting may come after the center is gone.
TEST(NotificationCenter, ACenterGoneWithNotificationsWaitingPostsNothing)
{
    int calls = 0;
    {
        NotificationCenter center;
        auto token = center.observe(changed, nullptr, [&](const Notification&) { ++calls; });
        center.enqueue(changed);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace
