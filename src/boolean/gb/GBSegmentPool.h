#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

// An allocator for the segments of the outline engine. An operation on two outlines of ten
// thousand vertices makes and drops some forty thousand segments of one size, more than the
// general heap keeps at hand for one size: they come from blocks of the thread's own, and a
// segment dropped leaves its place to the next one made. The blocks stay for the next
// operation. A place freed on another thread than the one that made it goes to that
// thread's list, which is as good.
template <class T> class GBSegmentPool {
public:
    using value_type = T;

    GBSegmentPool() noexcept = default;
    template <class U> GBSegmentPool(const GBSegmentPool<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n != 1)
            return std::allocator<T>().allocate(n);
        Places& places = placesOfThisThread();
        if (!places.free) {
            auto& block = places.blocks.emplace_back(std::make_unique<Place[]>(blockPlaces));
            for (std::size_t i = 0; i < blockPlaces; ++i) {
                block[i].next = places.free;
                places.free = &block[i];
            }
        }
        Place* place = places.free;
        places.free = place->next;
        return reinterpret_cast<T*>(place->bytes);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        Places& places = placesOfThisThread();
        Place* place = reinterpret_cast<Place*>(p);
        place->next = places.free;
        places.free = place;
    }

    template <class U> bool operator==(const GBSegmentPool<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t blockPlaces = 256;
    union Place {
        Place* next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    struct Places {
        Place* free = nullptr;
        std::vector<std::unique_ptr<Place[]>> blocks;
    };
    // Never destroyed: a segment held by a static object may be dropped after the thread's
    // own objects are gone.
    static Places& placesOfThisThread()
    {
        thread_local Places* places = new Places;
        return *places;
    }
};
