#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

// An allocator for the segments of both boolean engines. An operation on two outlines of ten
// thousand vertices makes and drops some forty thousand segments of one size, more than the
// general heap keeps at hand for one size: they come from blocks of the thread's own, and a
// segment dropped leaves its place to the next one made. Once every place is free again
// (an operation is over and its areas are gone), places are handed out from the first block
// on, in order, so that the segments of one contour lie together however the last operation
// left the places. The blocks stay for the next operation.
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
        Place* place = places.free;
        if (place) {
            places.free = place->next;
        } else {
            if (places.used == blockPlaces || places.blocks.empty()) {
                if (places.block + 1 < places.blocks.size() && !places.blocks.empty())
                    ++places.block;
                else {
                    places.blocks.push_back(std::make_unique_for_overwrite<Place[]>(blockPlaces));
                    places.block = places.blocks.size() - 1;
                }
                places.used = 0;
            }
            place = &places.blocks[places.block][places.used++];
        }
        place->owner = &places;
        ++places.live;
        return reinterpret_cast<T*>(place->bytes);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        Places& places = placesOfThisThread();
        Place* place =
            reinterpret_cast<Place*>(reinterpret_cast<unsigned char*>(p) - offsetof(Place, bytes));
        if (place->owner != &places) {
            // Made on another thread: this thread takes the place over; its maker's count
            // stays up, so that the maker never starts its blocks over under it.
            place->owner = &places;
        } else if (--places.live == 0) {
            places.free = nullptr;
            places.block = 0;
            places.used = 0;
            return;
        }
        place->next = places.free;
        places.free = place;
    }

    template <class U> bool operator==(const GBSegmentPool<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t blockPlaces = 256;
    struct Places;
    struct Place {
        Places* owner;
        union {
            Place* next;
            alignas(T) unsigned char bytes[sizeof(T)];
        };
    };
    struct Places {
        Place* free = nullptr;
        std::vector<std::unique_ptr<Place[]>> blocks;
        std::size_t block = 0, used = 0, live = 0;
    };
    // Never destroyed: a segment held by a static object may be dropped after the thread's
    // own objects are gone.
    static Places& placesOfThisThread()
    {
        thread_local Places* places = new Places;
        return *places;
    }
};
