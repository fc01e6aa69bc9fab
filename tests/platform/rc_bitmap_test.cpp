/*
 * Writes small .bmp files to the working directory and compiles BITMAP statements that name them.
 * The good file must come back without its 14-byte file header; damaged or absent files must be
 * refused.
 */
#include "platform/rc/RcScript.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

void writeFile(const char* name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // compiler reads them.
    std::ofstream(name, std::ios::binary) << bytes;
}

// A .bmp file: the 14-byte file header, then a 40-byte information header and the rest.
std::string bmpFile(const std::string& rest) {
    std::string info(40, '\0');
    info[0] = 40;
    std::string body = info + rest;
    std::string file = "BM";
    // For "PIXELS" this is 14 + 46 = 60, written low byte first as 3C 00 00 00.
    uint32_t size = uint32_t(14 + body.size());
    for (int i = 0; i < 4; ++i)
        file += char(size >> (8 * i));
    file += std::string(4, '\0');
    file += std::string("\x36\0\0\0", 4); // bits at offset 54
    return file + body;
}

TEST(RcBitmap, StoresTheBitmapWithoutItsFileHeader) {
    writeFile("mark.bmp", bmpFile("PIXELS"));
    RcScript rc;
    ASSERT_TRUE(rc.compileText("MARK BITMAP \"mark.bmp\"\n", "test.rc")) << rc.errors().front();
    ASSERT_EQ(rc.resources().size(), 1u);
    const RcResource& r = rc.resources()[0];
    EXPECT_EQ(r.type.number, 2);
    EXPECT_EQ(r.name.text, "MARK");
    // The 40-byte information header plus the six bytes of "PIXELS".
    ASSERT_EQ(r.data.size(), 46u);
    EXPECT_EQ(r.data[0], 40);
    EXPECT_EQ(std::string(r.data.end() - 6, r.data.end()), "PIXELS");
}

TEST(RcBitmap, RefusesWhatIsNotABitmapFile) {
    struct Case {
        const char* file;
        std::string bytes;
    };
    // The last row keeps 30 of 54 bytes, which cuts the information header after 16.
    const Case cases[] = {
        {"text.bmp", "plain text, not a bitmap at all, long enough"},
        {"short.bmp", "BM"},
        {"cut.bmp", bmpFile("").substr(0, 30)},
    };
    for (const Case& k : cases) {
        writeFile(k.file, k.bytes);
        RcScript rc;
        EXPECT_FALSE(rc.compileText(std::string("X BITMAP \"") + k.file + "\"\n", "test.rc"))
            << k.file;
        ASSERT_FALSE(rc.errors().empty());
        EXPECT_NE(rc.errors().front().find("test.rc:1:"), std::string::npos);
    }
    RcScript missing;
    EXPECT_FALSE(missing.compileText("X BITMAP \"absent.bmp\"\n", "test.rc"));
}

} // namespace
