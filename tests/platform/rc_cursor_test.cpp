/*
 * Covers CURSOR and ICON statements, then the cursors built into the program. The compiler tests
 * write image files with imageFile() and expect them back byte for byte, or refused with an exact
 * message when the directory does not match the file. The last test reads finished cursors through
 * the Windows-style resource calls and checks their headers and masks.
 */
#include "platform/base/ByteOrder.h"
#include "platform/base/ResourceTable.h"
#include "platform/base/Resources.h"
#include "platform/rc/RcScript.h"
#include "tests/platform/rc_layout.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

void writeFile(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A directory of one image (type 1 icon, 2 cursor) and the image's bytes.
std::vector<uint8_t> imageFile(uint16_t type, const std::string& image, uint32_t offset = 22,
                               uint32_t size = 0) {
    Layout f;
    // Six bytes of header and one 16-byte entry make 22, which is why the default offset points
    // just behind the directory. A size of 0 stands for the true length of the image; another
    // value lets a test claim more bytes than there are.
    f.b16(0).b16(type).b16(1);
    f.b8(32).b8(32).b8(0).b8(0).b16(3).b16(4);
    f.b32(size ? size : uint32_t(image.size())).b32(offset);
    f.bytes.insert(f.bytes.end(), image.begin(), image.end());
    return f.bytes;
}

TEST(RcCursor, StoresTheFileAsItIs) {
    struct Case {
        const char* keyword;
        uint16_t fileType;
        // The numbers differ between file and resource: a cursor file has type 2 but becomes
        // resource type 1, while an icon file has type 1 and becomes resource type 3.
        uint16_t resourceType;
    } cases[] = {{"CURSOR", 2, 1}, {"ICON", 1, 3}};
    for (const Case& c : cases) {
        std::vector<uint8_t> file = imageFile(c.fileType, "IMAGE BYTES");
        writeFile("shape.img", file);
        RcScript rc;
        std::string script = std::string("Shape ") + c.keyword + " \"shape.img\"\n";
        ASSERT_TRUE(rc.compileText(script, "test.rc")) << rc.errors().front();
        ASSERT_EQ(rc.resources().size(), 1u);
        const RcResource& r = rc.resources()[0];
        EXPECT_EQ(r.type.number, c.resourceType) << c.keyword;
        // Resource names are stored in capitals, however the script writes them.
        EXPECT_EQ(r.name.text, "SHAPE");
        EXPECT_EQ(r.data, file);
    }
}

TEST(RcCursor, RefusesFilesWhoseDirectoryDoesNotFit) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // "IMAGE" has five bytes, so its file ends at 27: a claimed size of 6 from offset 22
        // reaches 28, one too far. Offset 10 fails for another reason, as it points into the
        // directory itself. The cut_directory row announces one image but holds only two bytes of
        // its entry.
        const char* message;
    } cases[] = {
        {"icon_as_cursor", imageFile(1, "IMAGE"), "test.rc:2: a.cur is not a .cur file"},
        {"short", {0, 0, 2}, "test.rc:2: a.cur is not a .cur file"},
        {"no_images", {0, 0, 2, 0, 0, 0}, "test.rc:2: a.cur has a damaged image directory"},
        {"cut_directory",
         {0, 0, 2, 0, 1, 0, 32, 32},
         "test.rc:2: a.cur has a damaged image directory"},
        {"image_past_the_end", imageFile(2, "IMAGE", 22, 6),
         "test.rc:2: a.cur: image 1 lies outside the file"},
        {"image_inside_the_directory", imageFile(2, "IMAGE", 10),
         "test.rc:2: a.cur: image 1 lies outside the file"},
        {"huge_offset", imageFile(2, "IMAGE", 0xFFFFFFF0),
         "test.rc:2: a.cur: image 1 lies outside the file"},
    };
    for (const Case& c : cases) {
        writeFile("a.cur", c.bytes);
        RcScript rc;
        EXPECT_FALSE(rc.compileText("// cursor\nX CURSOR \"a.cur\"\n", "test.rc")) << c.name;
        ASSERT_FALSE(rc.errors().empty());
        EXPECT_EQ(rc.errors().front(), c.message) << c.name;
    }
    RcScript missing;
    EXPECT_FALSE(missing.compileText("X CURSOR \"absent.cur\"\n", "test.rc"));
    EXPECT_EQ(missing.errors().front(), "test.rc:1: cannot read absent.cur");
}

// The editor's cursors in the program's resources: 32 by 32, two colours, the hot spot on
// the picture, something drawn and something left clear.
TEST(ProgramCursors, AreSmallMonochromeCursors) {
    const char* names[] = {"InitCursor", "NegotCursor", "AgreeCursor", "ComplCursor", "SatisCursor",
                           "LoopTool",   "DiamondTool", "TextTool",    "LinkTool"};
    for (const char* name : names) {
        HRSRC found = FindResource(PROGRAM_INSTANCE, name, RT_CURSOR);
        ASSERT_NE(found, 0) << name;
        HGLOBAL loaded = LoadResource(PROGRAM_INSTANCE, found);
        const uint8_t* b = static_cast<const uint8_t*>(LockResource(loaded));
        ASSERT_NE(b, nullptr);
        // Directory 22, information header 40, two palette colours of four bytes, and two masks of
        // 32 * 32 / 8 = 128 bytes each: 326 in all. Checking this first keeps the fixed offsets
        // below inside the resource.
        ASSERT_EQ(SizeofResource(PROGRAM_INSTANCE, found), 22u + 40 + 8 + 128 + 128) << name;
        EXPECT_EQ(le::get16(b + 2), 2) << name; // a cursor
        EXPECT_EQ(le::get16(b + 4), 1);
        EXPECT_EQ(b[6], 32);
        EXPECT_EQ(b[7], 32);
        EXPECT_LT(le::get16(b + 10), 32); // hot spot
        EXPECT_LT(le::get16(b + 12), 32);
        const uint8_t* info = b + le::get32(b + 18);
        EXPECT_EQ(le::get32(info), 40u);
        // The stored height is twice the 32 rows of the picture, because the colour mask and the
        // AND mask lie one after the other in the same bitmap.
        EXPECT_EQ(le::get32(info + 8), 64u); // both masks
        EXPECT_EQ(le::get16(info + 14), 1);  // bits per pixel
        // The AND mask follows the header, the palette and the colour mask. A set bit lets the
        // screen show through, so the set bits count the clear pixels.
        const uint8_t* andMask = info + 40 + 8 + 128;
        int clear = 0;
        for (int i = 0; i < 128; ++i)
            clear += __builtin_popcount(andMask[i]);
        // Of 1024 pixels more than 512 must be clear, and fewer than 984, so more than 40 are
        // drawn.
        EXPECT_GT(clear, 32 * 32 / 2) << name;
        EXPECT_LT(clear, 32 * 32 - 40) << name;
        UnlockResource(loaded);
        FreeResource(loaded);
    }
}

} // namespace
