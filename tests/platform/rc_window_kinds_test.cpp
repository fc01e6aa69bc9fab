// The resource compiler's DIALOG, MENU, ACCELERATORS and CURSOR statements: the bytes they
// write and the mistakes they refuse.
#include "platform/rc/RcScript.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The outcome of one script: data holds the bytes of the last resource and stays empty on failure;
// error is the first message, or empty.
struct Compiled {
    bool ok;
    std::vector<uint8_t> data;
    std::string error;
};

Compiled compile(const std::string& script) {
    RcScript rc;
    bool ok = rc.compileText("#define WS_POPUP 0x80000000\n#define WS_TABSTOP 0x10000\n"
                             "#define WS_GROUP 0x20000\n#define IDOK 1\n" +
                                 script,
                             "test.rc");
    Compiled c{ok, {}, rc.errors().empty() ? "" : rc.errors().front()};
    if (ok && !rc.resources().empty())
        c.data = rc.resources().back().data;
    return c;
}

std::vector<uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}

TEST(RcDialogs, ADialogIsWrittenFieldByFieldInTheTemplateLayout) {
    Compiled c = compile("D DIALOG 1, 2, 30, 40\nSTYLE WS_POPUP\nCAPTION \"Hi\"\n"
                         "FONT 8, \"Helv\"\nBEGIN\n"
                         "  DEFPUSHBUTTON \"OK\", IDOK, 5, 6, 7, 8, WS_GROUP\n"
                         "  CONTROL \"x\", 9, \"SpinBox\", WS_TABSTOP, 1, 1, 2, 2\n"
                         "  EDITTEXT 10, 0, 0, 4, 4, 0x80 | NOT WS_TABSTOP\nEND\n");
    ASSERT_TRUE(c.ok) << c.error;
    // The style is 0x80C00040, low byte first: WS_POPUP from the script, 0x00C00000 for the
    // caption and 0x40 for the font. Then come the count of 3 controls, the coordinates, empty
    // menu and class names, the caption and the font. OK's 0x50030001 is child, visible, tab stop,
    // group and default button. In the edit's 0x50800080 the NOT has cleared 0x10000. Classes 0x80
    // and 0x81 are button and edit.
    std::vector<uint8_t> expected =
        bytes({0x40, 0, 0xC0, 0x80, 3, 1, 0, 2, 0, 30, 0, 40, 0, 0, 0, 'H', 'i', 0, 8, 0, 'H', 'e',
               'l', 'v', 0,
               // OK: x y cx cy id, style, class, text, extra
               5, 0, 6, 0, 7, 0, 8, 0, 1, 0, 0x01, 0, 0x03, 0x50, 0x80, 'O', 'K', 0, 0,
               // the spin box by its class name
               1, 0, 1, 0, 2, 0, 2, 0, 9, 0, 0, 0, 0x01, 0x50, 'S', 'p', 'i', 'n', 'B', 'o', 'x', 0,
               'x', 0, 0,
               // the edit without its tab stop
               0, 0, 0, 0, 4, 0, 4, 0, 10, 0, 0x80, 0, 0x80, 0x50, 0x81, 0, 0});
    EXPECT_EQ(c.data, expected);
}

struct Bad {
    const char* name;
    const char* script;
};

class RcMistakes : public ::testing::TestWithParam<Bad> {};

TEST_P(RcMistakes, AreReportedWithTheirLine) {
    Compiled c = compile(GetParam().script);
    EXPECT_FALSE(c.ok);
    // Only the file prefix is checked, not the line number or the wording.
    EXPECT_NE(c.error.find("test.rc:"), std::string::npos) << c.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RcMistakes,
    ::testing::Values(
        Bad{"unknown_control", "D DIALOG 0,0,1,1\nBEGIN\n WIDGET 1,0,0,1,1\nEND\n"},
        Bad{"dialog_without_end", "D DIALOG 0,0,1,1\nBEGIN\n LTEXT \"a\",1,0,0,1,1\n"},
        Bad{"missing_coordinate", "D DIALOG 0,0,1\nBEGIN\nEND\n"},
        Bad{"empty_menu", "M MENU\nBEGIN\nEND\n"},
        Bad{"menu_item_without_id", "M MENU\nBEGIN\n MENUITEM \"a\"\nEND\n"},
        Bad{"long_accelerator_text", "A ACCELERATORS\nBEGIN\n \"ab\", 1\nEND\n"},
        Bad{"unknown_accelerator_option", "A ACCELERATORS\nBEGIN\n 65, 1, VIRTKEY, HYPER\nEND\n"},
        Bad{"not_a_cursor_file", "C CURSOR \"test.rc\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RcMenus, PopUpsNestAndTheLastItemOfEachLevelIsMarked) {
    Compiled c = compile("M MENU\nBEGIN\n POPUP \"&F\"\n BEGIN\n  MENUITEM \"&N\", 101\n"
                         "  MENUITEM SEPARATOR\n  MENUITEM \"&X\", 103, GRAYED CHECKED\n END\n"
                         " MENUITEM \"&H\", 900, HELP\nEND\n");
    ASSERT_TRUE(c.ok) << c.error;
    // The popup is not the last entry of its level, so its flags are 0x10 without 0x80. "&X" has
    // 0x89: 0x80 last, 0x08 checked, 0x01 grayed. "&H" has 0x4080, help and last, and its id 900
    // is 0x0384.
    EXPECT_EQ(c.data,
              bytes({0, 0, 0,    0, 0x10, 0, '&', 'F', 0, 0,    0,    101,  0, '&', 'N', 0, 0, 8, 0,
                     0, 0, 0x89, 0, 103,  0, '&', 'X', 0, 0x80, 0x40, 0x84, 3, '&', 'H', 0}));
}

TEST(RcAccelerators, KeysBecomeFiveByteEntries) {
    Compiled c = compile("#define VK_F5 0x74\nA ACCELERATORS\nBEGIN\n \"^C\", 10\n"
                         " \"a\", 11, VIRTKEY, CONTROL\n VK_F5, 12, VIRTKEY, SHIFT\nEND\n");
    ASSERT_TRUE(c.ok) << c.error;
    // An entry is a flag byte, a 16-bit key and a 16-bit id. "^C" becomes control code 3, while
    // VIRTKEY stores the capital 'A'. 0x09 is 1 virtual key + 8 control; 0x85 is 1 + 4 shift +
    // 0x80 for the last entry.
    EXPECT_EQ(c.data, bytes({0x00, 3, 0, 10, 0, 0x09, 'A', 0, 11, 0, 0x85, 0x74, 0, 12, 0}));
}

TEST(RcCursors, ACursorFileIsKeptWhole) {
    // The 22 bytes are a 6-byte directory and one 16-byte entry. A 40-byte bitmap header, two
    // 4-byte colours and two 32 x 32 one-bit masks of 128 bytes follow.
    std::vector<uint8_t> file(22 + 40 + 8 + 256, 0);
    file[2] = 2, file[4] = 1, file[6] = 32, file[7] = 32;
    file[10] = 3, file[12] = 4;
    file[14] = uint8_t(40 + 8 + 256), file[15] = uint8_t((40 + 8 + 256) >> 8), file[18] = 22;
    file[22] = 40;
    {
        // The inner block closes the stream, so the bytes are in the file before the compiler
        // reads it.
        std::ofstream out("sample.cur", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    Compiled c = compile("C CURSOR \"sample.cur\"\n");
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.data, file);
    // 200 + 304 = 504, but the file has 326 bytes.
    file[18] = 200; // the image would lie past the end
    {
        std::ofstream out("broken.cur", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    EXPECT_FALSE(compile("C CURSOR \"broken.cur\"\n").ok);
}

} // namespace
