#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <utility>

namespace pf {

// Qt objects held for the life of the process by objects that outlive the application object
// (shared controllers, the application delegate's managers). No widget may be deleted once
// the application object is gone, and one left behind is a leak: an object given here is
// deleted while the application object is being destroyed, unless it went before.
void deleteWithApplication(QObject* object);

// Owns one such object: deletes it with the holder while the application object exists, and
// holds none once the application object has deleted it.
template <class T> class ApplicationOwned {
public:
    ApplicationOwned() = default;
    explicit ApplicationOwned(T* object) { reset(object); }
    ~ApplicationOwned() { reset(); }
    ApplicationOwned(const ApplicationOwned&) = delete;
    ApplicationOwned& operator=(const ApplicationOwned&) = delete;
    ApplicationOwned(ApplicationOwned&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ApplicationOwned& operator=(ApplicationOwned&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }

    T* get() const { return m_object.data(); }
    T* operator->() const { return m_object.data(); }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return !m_object.isNull(); }

    // Deletes the object held (while the application object exists) and holds the new one.
    void reset(T* object = nullptr)
    {
        if (m_object && QCoreApplication::instance())
            delete m_object.data();
        m_object = object;
        if (object)
            deleteWithApplication(object);
    }

private:
    QPointer<T> m_object;
};

} // namespace pf
