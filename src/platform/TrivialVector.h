#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace pf {

// A growable array of plain values for the tables a large write builds (millions of fields of
// a keyed archive). It grows through realloc, which moves a large block by remapping its pages
// instead of copying them into fresh memory as std::vector must: growing by doubling then
// touches each page once instead of about twice, and a page touched for the first time is what
// a large write spends its time on. Elements added are left as given; resize leaves new ones
// zero.
template <class T> class TrivialVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    TrivialVector() = default;
    ~TrivialVector() { std::free(m_data); }
    TrivialVector(const TrivialVector&) = delete;
    TrivialVector& operator=(const TrivialVector&) = delete;
    TrivialVector(TrivialVector&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0))
    {
    }
    TrivialVector& operator=(TrivialVector&& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    T& operator[](std::size_t i)
    {
        Q_ASSERT(i < m_size);
        return m_data[i];
    }
    const T& operator[](std::size_t i) const
    {
        Q_ASSERT(i < m_size);
        return m_data[i];
    }
    T& back()
    {
        Q_ASSERT(m_size > 0);
        return m_data[m_size - 1];
    }

    void push_back(const T& value)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    template <class It> void append(It first, It last)
    {
        const std::size_t count = std::size_t(std::distance(first, last));
        if (m_size + count > m_capacity)
            grow(m_size + count);
        std::copy(first, last, m_data + m_size);
        m_size += count;
    }
    void reserve(std::size_t capacity)
    {
        if (capacity > m_capacity)
            reallocate(capacity);
    }
    // Shrinking keeps the room; growing adds zero elements.
    void resize(std::size_t size)
    {
        if (size > m_capacity)
            grow(size);
        if (size > m_size)
            std::memset(static_cast<void*>(m_data + m_size), 0, (size - m_size) * sizeof(T));
        m_size = size;
    }
    void clear() { m_size = 0; }

private:
    void grow(std::size_t atLeast)
    {
        reallocate(std::max({atLeast, 2 * m_capacity, 16 / sizeof(T) + 1}));
    }
    void reallocate(std::size_t capacity)
    {
        if (capacity > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void* moved = std::realloc(static_cast<void*>(m_data), capacity * sizeof(T));
        if (!moved)
            throw std::bad_alloc();
        m_data = static_cast<T*>(moved);
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace pf
