#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace pf {

// The identity of an object as the notification center (senders, observers) and
// the undo manager (targets) compare it: the address of the complete object.
// A pointer to a polymorphic class is first cast to its most-derived object
// (dynamic_cast<const void*>), so a rectangle seen as a shape pointer and as a
// rectangle pointer, or a widget seen as QObject* and as one of its other bases,
// is one identity. Non-polymorphic classes are taken by their address.
//
// Building an ObjectId from a pointer to a polymorphic class reads the object's
// dynamic type, so the object must be alive (or in its own destructor, where the
// identity is that of the class being destroyed: the same address for classes
// that sit at the start of the object, as single inheritance always does).
// A null pointer is the null identity, which filters mean as "any".
class ObjectId {
public:
    constexpr ObjectId() noexcept = default;
    constexpr ObjectId(std::nullptr_t) noexcept {}
    template <class T> ObjectId(const T* object) noexcept : m_address(completeObjectOf(object)) {}
    template <class T> ObjectId(const std::shared_ptr<T>& object) noexcept : ObjectId(object.get())
    {
    }

    const void* address() const noexcept { return m_address; }
    bool isNull() const noexcept { return m_address == nullptr; }

    // The object as T. Valid for the complete object's class and for a base class
    // that sits at the start of the object (every class of a single-inheritance
    // chain); the identity cannot tell the type, so the caller must know it.
    template <class T> const T* as() const noexcept { return static_cast<const T*>(m_address); }

    friend bool operator==(const ObjectId&, const ObjectId&) = default;

private:
    template <class T> static const void* completeObjectOf(const T* object) noexcept
    {
        if constexpr (std::is_polymorphic_v<T>)
            return object ? dynamic_cast<const void*>(object) : nullptr;
        else
            return object;
    }

    const void* m_address = nullptr;
};

} // namespace pf

template <> struct std::hash<pf::ObjectId> {
    std::size_t operator()(const pf::ObjectId& id) const noexcept
    {
        return std::hash<const void*>()(id.address());
    }
};
