/*
 * Checks that one window at a time holds the clipboard, that format names map to stable ids, and
 * that blocks handed over are freed on emptying. The clipboard's state outlives a test, so the
 * fixture resets it before and after each one.
 */
#include "platform/base/GlobalMemory.h"
#include "platform/win/Clipboard.h"

#include <gtest/gtest.h>

namespace {

HGLOBAL block(uint8_t value) {
    HGLOBAL h = GlobalAlloc(GHND, 4);
    static_cast<uint8_t*>(GlobalLock(h))[0] = value;
    GlobalUnlock(h);
    return h;
}

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override { clipboard::resetForTesting(); }
    void TearDown() override { clipboard::resetForTesting(); }
};

TEST_F(Clipboard, HeldByOneWindowAtATime) {
    ASSERT_TRUE(OpenClipboard(7));
    EXPECT_FALSE(OpenClipboard(8));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(8));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
}

TEST_F(Clipboard, RegisteredFormatsKeepTheirIds) {
    UINT a = RegisterClipboardFormat("ArtFileMemoryBlock");
    // Registered ids start at 0xC000, apart from predefined formats such as CF_METAFILEPICT.
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(RegisterClipboardFormat("artfilememoryblock"), a);
    EXPECT_NE(RegisterClipboardFormat("Other"), a);
    EXPECT_EQ(RegisterClipboardFormat(""), 0);
}

TEST_F(Clipboard, DataStaysUntilEmptiedAndIsFreedThen) {
    int before = globalMemory::liveBlocks();
    UINT fmt = RegisterClipboardFormat("ArtFileMemoryBlock");
    ASSERT_TRUE(OpenClipboard(1));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL h = block(42);
    // From here the clipboard owns h, so the test must not free it.
    EXPECT_EQ(SetClipboardData(fmt, h), h);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(fmt));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_EQ(GetClipboardData(fmt), 0); // only while open
    ASSERT_TRUE(OpenClipboard(2));
    EXPECT_EQ(GetClipboardData(fmt), h);
    // A picture record owns its metafile too.
    HGLOBAL mf = block(1);
    HGLOBAL pict = GlobalAlloc(GHND, 8);
    auto p = static_cast<uint8_t*>(GlobalLock(pict));
    // The handle is 16 bits wide and sits low byte first behind the three 16-bit fields of the
    // picture record.
    p[6] = uint8_t(mf);
    p[7] = uint8_t(mf >> 8);
    GlobalUnlock(pict);
    SetClipboardData(CF_METAFILEPICT, pict);
    EXPECT_TRUE(IsClipboardFormatAvailable(fmt)); // added beside the other format
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), 2);
    EXPECT_FALSE(IsClipboardFormatAvailable(fmt));
    EXPECT_TRUE(CloseClipboard());
    // The count matches only if h, the picture block and the metafile named inside it were all
    // freed.
    EXPECT_EQ(globalMemory::liveBlocks(), before);
}

} // namespace
