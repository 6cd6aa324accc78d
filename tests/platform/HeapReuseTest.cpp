#include "platform/HeapReuse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>

// A block of the size a large save's tables reach is taken from the heap and, once freed,
// stays there for the next save instead of being mapped and filled in again.
TEST(HeapReuse, LargeBlocksComeFromTheHeapAndStayForReuse)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for the C library's";
#endif
    ASSERT_TRUE(pf::keepFreedMemoryForReuse()) << "the C library refused the settings";
    constexpr std::size_t size = std::size_t(24) << 20; // past the library's own threshold
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    EXPECT_EQ(mallinfo2().hblkhd, before.hblkhd) << "the block was mapped on its own";
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(after.fordblks, size) << "the freed block went back to the system";
    EXPECT_GE(after.arena, before.arena + size);
}
#endif
