#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QObject>

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pf {

// Outside the anonymous namespace because NotificationRegistry, which the header
// names, holds it: a class with external linkage must not hold a file-local type.
struct NotificationRegistration {
    quint64 id = 0;
    ObjectId observer; // null for token registrations
    QString name;
    ObjectId object;
    NotificationHandler handler;
    bool active = true;
};

// The registrations of one center, shared with its tokens (which may outlive it)
// and kept alive by a delivery in progress (a handler may destroy the center).
//
// Indexed three ways so that no operation scans every registration: by name in
// registration order for post(), by id for tokens, by observer for removal (a
// document of many shapes each observing a name must close in linear time).
class NotificationRegistry : public std::enable_shared_from_this<NotificationRegistry> {
public:
    ~NotificationRegistry() { clear(); }

    // Ends every registration; a delivery in progress calls no one else.
    void clear()
    {
        for (auto& [observer, connection] : m_destroyWatch)
            QObject::disconnect(connection);
        for (auto& [id, registration] : m_byId)
            registration->active = false;
        // Handlers are destroyed after the maps are empty: what they capture may
        // call back into the registry from its destructor.
        const auto byId = std::exchange(m_byId, {});
        m_byName.clear();
        m_byObserver.clear();
        m_destroyWatch.clear();
    }

    quint64 add(ObjectId observer, const QString& name, ObjectId object,
                NotificationHandler handler)
    {
        auto registration = std::make_shared<NotificationRegistration>(
            NotificationRegistration{m_nextId++, observer, name, object, std::move(handler)});
        m_byName[name].emplace(registration->id, registration);
        m_byId.emplace(registration->id, registration);
        if (!observer.isNull())
            m_byObserver[observer].push_back(registration->id);
        return registration->id;
    }

    void watchDestruction(QObject* observer, ObjectId id)
    {
        if (m_destroyWatch.contains(id))
            return;
        m_destroyWatch.emplace(
            id, QObject::connect(observer, &QObject::destroyed, [registry = weak_from_this(), id] {
                if (auto r = registry.lock())
                    r->removeObserver(id, {}, {});
            }));
    }

    bool contains(quint64 id) const { return m_byId.contains(id); }

    void remove(quint64 id)
    {
        const auto found = m_byId.find(id);
        if (found == m_byId.end())
            return;
        const std::shared_ptr<NotificationRegistration> registration = std::move(found->second);
        m_byId.erase(found);
        registration->active = false;

        const auto byName = m_byName.find(registration->name);
        if (byName != m_byName.end()) {
            byName->erase(id);
            if (byName->empty())
                m_byName.erase(byName);
        }
        if (registration->observer.isNull())
            return;
        const auto byObserver = m_byObserver.find(registration->observer);
        if (byObserver == m_byObserver.end())
            return;
        std::erase(byObserver->second, id);
        if (byObserver->second.empty()) {
            m_byObserver.erase(byObserver);
            const auto watch = m_destroyWatch.find(registration->observer);
            if (watch != m_destroyWatch.end()) {
                QObject::disconnect(watch->second);
                m_destroyWatch.erase(watch);
            }
        }
        // The handler dies with the last reference: here, or after a delivery
        // that is calling it.
    }

    void removeObserver(ObjectId observer, const QString& name, ObjectId object)
    {
        const auto found = m_byObserver.find(observer);
        if (found == m_byObserver.end())
            return;
        const std::vector<quint64> ids = found->second;
        for (const quint64 id : ids) {
            const auto registration = m_byId.find(id);
            if (registration == m_byId.end())
                continue;
            if ((name.isEmpty() || registration->second->name == name) &&
                (object.isNull() || registration->second->object == object))
                remove(id);
        }
    }

    void post(const Notification& notification)
    {
        const auto byName = m_byName.constFind(notification.name);
        if (byName == m_byName.cend())
            return;
        std::vector<std::shared_ptr<NotificationRegistration>> receivers;
        for (const auto& [id, registration] : *byName) {
            if (registration->object.isNull() || registration->object == notification.object)
                receivers.push_back(registration);
        }
        for (const auto& registration : receivers) {
            if (registration->active)
                registration->handler(notification);
        }
    }

    // Whether the pair was not waiting yet; it waits from now on.
    bool enqueue(const QString& name, ObjectId object)
    {
        for (const auto& [waitingName, waitingObject] : m_queue)
            if (waitingObject == object && waitingName == name)
                return false;
        m_queue.emplace_back(name, object);
        return m_queue.size() == 1;
    }

    // Posts what waits; what its observers enqueue meanwhile waits for the next turn.
    void postQueue()
    {
        const auto queue = std::exchange(m_queue, {});
        for (const auto& [name, object] : queue)
            post(Notification{name, object, {}, {}});
    }

private:
    quint64 m_nextId = 1;
    QHash<QString, std::map<quint64, std::shared_ptr<NotificationRegistration>>> m_byName;
    std::unordered_map<quint64, std::shared_ptr<NotificationRegistration>> m_byId;
    std::unordered_map<ObjectId, std::vector<quint64>> m_byObserver;
    std::unordered_map<ObjectId, QMetaObject::Connection> m_destroyWatch;
    // Few pairs wait at a time (one per name and sender a user event touched): a list.
    std::vector<std::pair<QString, ObjectId>> m_queue;
};

ObserverToken::ObserverToken(std::weak_ptr<NotificationRegistry> registry, quint64 id)
    : m_registry(std::move(registry)), m_id(id)
{
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_registry(std::move(other.m_registry)), m_id(std::exchange(other.m_id, 0))
{
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        reset();
        m_registry = std::move(other.m_registry);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

ObserverToken::~ObserverToken()
{
    reset();
}

void ObserverToken::reset()
{
    if (auto registry = m_registry.lock())
        registry->remove(m_id);
    m_registry.reset();
    m_id = 0;
}

bool ObserverToken::isActive() const
{
    const auto registry = m_registry.lock();
    return registry && registry->contains(m_id);
}

NotificationCenter::NotificationCenter() : d(std::make_shared<NotificationRegistry>()) {}

NotificationCenter::~NotificationCenter()
{
    d->clear();
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(ObjectId observer, const QString& name, ObjectId object,
                                     NotificationHandler handler)
{
    if (observer.isNull() || name.isEmpty() || !handler) {
        qWarning("pf::NotificationCenter: observer without identity, name or handler; ignored");
        return;
    }
    d->add(observer, name, object, std::move(handler));
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, ObjectId object,
                                     NotificationHandler handler)
{
    const ObjectId id(observer);
    if (id.isNull() || name.isEmpty() || !handler) {
        qWarning("pf::NotificationCenter: observer without identity, name or handler; ignored");
        return;
    }
    d->add(id, name, object, std::move(handler));
    d->watchDestruction(observer, id);
}

ObserverToken NotificationCenter::observe(const QString& name, ObjectId object,
                                          NotificationHandler handler)
{
    if (name.isEmpty() || !handler) {
        qWarning("pf::NotificationCenter: observation without name or handler; ignored");
        return {};
    }
    return ObserverToken(d, d->add({}, name, object, std::move(handler)));
}

void NotificationCenter::removeObserver(ObjectId observer)
{
    d->removeObserver(observer, {}, {});
}

void NotificationCenter::removeObserver(ObjectId observer, const QString& name, ObjectId object)
{
    d->removeObserver(observer, name, object);
}

void NotificationCenter::post(const QString& name, ObjectId object, const QVariantMap& userInfo)
{
    const std::shared_ptr<NotificationRegistry> registry = d;
    registry->post(Notification{name, object, userInfo, {}});
}

void NotificationCenter::post(const QString& name, QObject* sender, const QVariantMap& userInfo)
{
    const std::shared_ptr<NotificationRegistry> registry = d;
    registry->post(Notification{name, ObjectId(sender), userInfo, QPointer<QObject>(sender)});
}

void NotificationCenter::enqueue(const QString& name, ObjectId object)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        post(name, object);
        return;
    }
    if (!d->enqueue(name, object))
        return;
    // The first of a turn asks for the posting; a queued call runs in nested loops too.
    QMetaObject::invokeMethod(
        application,
        [registry = std::weak_ptr<NotificationRegistry>(d)] {
            if (const auto r = registry.lock())
                r->postQueue();
        },
        Qt::QueuedConnection);
}

} // namespace pf
