/*
 * Checks the Windows global memory calls. A block is known by its handle, and its bytes are
 * reached through the pointer that GlobalLock returns. GlobalFree answers 0 on success and gives
 * the handle back on failure.
 */
#include "platform/base/GlobalMemory.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(GlobalMemory, ZeroedBlockOfExactSize) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 100u);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(p[i], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, ReallocationKeepsContentsAndZeroesTheTail) {
    HGLOBAL h = GlobalAlloc(GHND, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    GlobalUnlock(h);
    // The handle stays the same when the block grows or shrinks, but the pointer is fetched again
    // after the change, since the bytes may have moved.
    ASSERT_EQ(GlobalReAlloc(h, 8, GHND), h);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abcd\0\0\0\0", 8), 0);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 2, GHND), h);
    EXPECT_EQ(GlobalSize(h), 2u);
    GlobalFree(h);
}

TEST(GlobalMemory, BadHandlesAnswerNothing) {
    EXPECT_EQ(GlobalLock(0), nullptr);
    EXPECT_EQ(GlobalSize(999), 0u);
    EXPECT_EQ(GlobalFree(999), 999);
    HGLOBAL h = GlobalAlloc(GHND, 1);
    GlobalFree(h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, GLOBAL_BLOCK_LIMIT + 1), 0);
}

TEST(GlobalMemory, LimitMakesAllocationFail) {
    globalMemory::setLimitForTesting(1000);
    EXPECT_EQ(GlobalAlloc(GHND, 2000), 0);
    HGLOBAL h = GlobalAlloc(GHND, 500);
    ASSERT_NE(h, 0);
    // A failed reallocation leaves the old block valid at its old size, so the caller still has to
    // free it.
    EXPECT_EQ(GlobalReAlloc(h, 1500, GHND), 0);
    EXPECT_EQ(GlobalSize(h), 500u);
    // The limit applies beyond this test, so it is reset to 0 to keep it from affecting later
    // allocations.
    globalMemory::setLimitForTesting(0);
    GlobalFree(h);
}
