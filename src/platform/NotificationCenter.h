#pragma once

#include "platform/ObjectId.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QObject;

namespace pf {

class NotificationRegistry;

// What a poster hands to its observers. `object` is the sender's identity (see
// ObjectId): model objects held by std::shared_ptr, QObjects and plain objects
// can all be senders; a handler that needs the sender typed uses object.as<T>()
// and must know its class. A QObject sender is also given as `sender`, which a
// handler can ask for properties safely whatever it is (null otherwise, and
// once the sender is destroyed).
struct Notification {
    QString name;
    ObjectId object;
    QVariantMap userInfo;
    QPointer<QObject> sender;
};

using NotificationHandler = std::function<void(const Notification&)>;

// One registration made with NotificationCenter::observe(), removed when the
// token is destroyed or reset. Move-only; it may outlive its center.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void reset();
    bool isActive() const;

private:
    friend class NotificationCenter;
    ObserverToken(std::weak_ptr<NotificationRegistry> registry, quint64 id);

    std::weak_ptr<NotificationRegistry> m_registry;
    quint64 m_id = 0;
};

// Posts notifications by name to the handlers registered for that name,
// synchronously and in registration order, on the main thread only.
//
// A registration names an observer identity (or is held by an ObserverToken),
// a notification name and a sender filter: a null filter receives the name from
// every sender, otherwise only notifications posted with that object.
//
// Delivery works on the registrations that matched when post() began: one
// removed during the delivery is not called afterwards, one added during it is
// first called by the next post, and handlers may post recursively. An exception
// from a handler propagates to the poster; the later observers are not called.
//
// Lifetime: an observer that is a QObject is removed when it is destroyed (when
// QObject emits destroyed(), after the subclass destructors ran: a subclass whose
// own destruction may post what it observes removes itself first). Any other
// object removes itself in its destructor, or keeps its registrations as
// ObserverToken members so that it cannot forget.
class NotificationCenter {
public:
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide center. Main thread only.
    static NotificationCenter& defaultCenter();

    void addObserver(ObjectId observer, const QString& name, ObjectId object,
                     NotificationHandler handler);
    // As above, and removed automatically when the QObject is destroyed.
    void addObserver(QObject* observer, const QString& name, ObjectId object,
                     NotificationHandler handler);
    [[nodiscard]] ObserverToken observe(const QString& name, ObjectId object,
                                        NotificationHandler handler);

    // Every registration of the observer, for all names.
    void removeObserver(ObjectId observer);
    // The observer's registrations for a name (empty: any name) and a sender
    // filter (null: any filter).
    void removeObserver(ObjectId observer, const QString& name, ObjectId object = {});

    void post(const QString& name, ObjectId object = {}, const QVariantMap& userInfo = {});
    // A QObject sender: its identity, and the object itself as `sender`.
    void post(const QString& name, QObject* sender, const QVariantMap& userInfo = {});

    // Posts the name with the object (no user info) once control is next back in an event
    // loop, a nested one included: what one user event changes many times is announced once.
    // Enqueuing a name and object already waiting adds nothing; waiting notifications are
    // posted in the order they were first enqueued. The object is only an identity here: it
    // may be gone when the notification is posted, so its observers must not read it. Without
    // an application object the notification is posted at once.
    void enqueue(const QString& name, ObjectId object = {});

private:
    std::shared_ptr<NotificationRegistry> d;
};

} // namespace pf
