#include "platform/HeapReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pf {

bool keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // The library refuses a mapping threshold above 32 MiB on 64-bit systems (and then keeps
    // its own), so this is the largest it takes.
    constexpr int mappedFrom = 32 << 20;
    constexpr int keptAtTop = 256 << 20;
    const bool mapped = mallopt(M_MMAP_THRESHOLD, mappedFrom) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, keptAtTop) == 1;
    return mapped && trimmed;
#else
    return false;
#endif
}

} // namespace pf
