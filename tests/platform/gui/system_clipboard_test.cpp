// The clipboard on the system clipboard: a registered format and a metafile picture travel
// out and back, and data from another program arrives bounded as the program's formats.
#include "GuiFixture.h"

#include "platform/base/GlobalMemory.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WinGdi.h"

#include <cstring>

namespace {

// The copy needs the address that GlobalLock gives for a movable block, and the lock is released
// before the handle is passed on. Callers hand the result to SetClipboardData, which takes the
// block over, so no test frees it.
HGLOBAL blockOf(const std::vector<BYTE>& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// The length comes from GlobalSize, so comparing the result checks the block's exact size as well
// as its contents. The bytes are copied out and the handle stays with its owner.
std::vector<BYTE> bytesOf(HANDLE h) {
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    std::vector<BYTE> out(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return out;
}

const char* artMime = "application/x-qt-windows-mime;value=\"ArtFileMemoryBlock\"";

class SystemClipboard : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Done before the format is registered, so that the number kept in format belongs to the
        // state the test runs in.
        clipboard::resetForTesting();
        owner = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        format = RegisterClipboardFormat("ArtFileMemoryBlock");
    }
    HWND owner{0};
    UINT format{0};
};

TEST_F(SystemClipboard, ARegisteredFormatRoundTripsThroughTheSystemClipboard) {
    // Registered formats are numbered from 0xC000 up, clear of predefined ones such as CF_TEXT.
    EXPECT_GE(format, 0xC000u);
    // Format names are compared without regard to case, so this spelling gives the same number.
    EXPECT_EQ(RegisterClipboardFormat("artfilememoryblock"), format);
    // The zero inside the record and the bytes from 0x80 up would expose handling of the data as a
    // string or as signed characters.
    std::vector<BYTE> record{0x16, 0x05, 1, 2, 3, 0, 0xFF, 0x80};
    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_FALSE(OpenClipboard(0x7000)); // another window while it is open
    EmptyClipboard();
    SetClipboardData(format, blockOf(record));
    CloseClipboard();
    EXPECT_EQ(guitest::systemClipboard(artMime), record);
    EXPECT_EQ(GetClipboardOwner(), owner);

    // Another program copies the same format: it replaces ours.
    std::vector<BYTE> outside{9, 8, 7, 6, 5};
    guitest::setSystemClipboard(artMime, outside);
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    ASSERT_TRUE(OpenClipboard(owner));
    HANDLE h = GetClipboardData(format);
    CloseClipboard();
    EXPECT_EQ(bytesOf(h), outside); // still valid after closing, exactly its size
    EXPECT_EQ(GetClipboardOwner(), 0);
}

TEST_F(SystemClipboard, AMetafilePictureGoesOutAsAWindowsMetafileWithAPngBeside) {
    HDC mdc = CreateMetaFile(nullptr);
    SetWindowOrg(mdc, 0, 0);
    SetWindowExt(mdc, 100, 50);
    Rectangle(mdc, 10, 10, 90, 40);
    HMETAFILE mf = CloseMetaFile(mdc);
    ASSERT_TRUE(mf);
    // The bits are copied while the test still owns the metafile; once the picture is set, it
    // belongs to the clipboard.
    std::vector<BYTE> bits = bytesOf(mf);
    HGLOBAL pict = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    BYTE* p = static_cast<BYTE*>(GlobalLock(pict));
    // The picture is four 16-bit fields, low byte first: mapping mode, width, height and metafile
    // handle. 2646 is 0x0A56, stored as 0x56, 0x0A; at 96 pixels to the inch, 100 pixels are 26.46
    // mm.
    p[0] = BYTE(MM_ANISOTROPIC);
    p[2] = BYTE(2646 & 0xFF), p[3] = BYTE(2646 >> 8); // 100 pixels in 0.01 mm
    p[4] = BYTE(1323 & 0xFF), p[5] = BYTE(1323 >> 8);
    p[6] = BYTE(mf), p[7] = BYTE(mf >> 8);
    GlobalUnlock(pict);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // Both formats are set after a single EmptyClipboard, so the second joins the first instead of
    // replacing it.
    SetClipboardData(format, blockOf({1, 2, 3}));
    SetClipboardData(CF_METAFILEPICT, pict);
    CloseClipboard();
    EXPECT_EQ(guitest::systemClipboard("image/x-wmf"), bits);
    EXPECT_TRUE(guitest::systemClipboardHasImage());
    EXPECT_EQ(guitest::systemClipboard(artMime), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
}

TEST_F(SystemClipboard, TextFromAnotherProgramArrivesAsWindowsText) {
    guitest::setSystemClipboardText("Ä line\nnext");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(format));
    ASSERT_TRUE(OpenClipboard(owner));
    std::vector<BYTE> text = bytesOf(GetClipboardData(CF_TEXT));
    CloseClipboard();
    // The letter Ä becomes the single byte 0xC4, the line feed becomes a carriage return and line
    // feed, and a closing zero is counted in the size.
    EXPECT_EQ(text, (std::vector<BYTE>{0xC4, ' ', 'l', 'i', 'n', 'e', '\r', '\n', 'n', 'e', 'x',
                                       't', 0}));
}

} // namespace
