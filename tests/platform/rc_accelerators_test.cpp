/*
 * Runs small ACCELERATORS scripts through RcScript and compares the outcome with values written by
 * hand. One table pairs scripts that must compile with their expected bytes, built through Layout;
 * the other pairs scripts that must fail with the whole text of the first error. Both wrap a row's
 * body in the same table named KEYS, so the line numbers in messages count from that wrapper.
 */
#include "platform/rc/RcScript.h"
#include "tests/platform/rc_layout.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t VIRTKEY = 0x01, NOINVERT = 0x02, SHIFT = 0x04, CONTROL = 0x08, ALT = 0x10,
                  LAST = 0x80;

// Five bytes with no padding. VK_F1 with id 900 as the last entry gives 81 70 00 84 03: the flags
// VIRTKEY and LAST, then key 0x70 and id 0x384, low bytes first.
Layout entry(uint8_t flags, uint16_t key, uint16_t id) {
    return Layout().b8(flags).b16(key).b16(id);
}

struct AccelCase {
    const char* name;
    const char* body; // between BEGIN and END of "KEYS ACCELERATORS"
    Layout entries;
};

// A quoted letter with VIRTKEY is stored as its capital, because the virtual-key codes of letters
// are the capitals; without VIRTKEY the character keeps its own code. A caret and a letter give
// the letter's place in the alphabet whatever its case, so "^z" is 26. Only the final entry of a
// table carries LAST.
const AccelCase accelCases[] = {
    {"virtual_key", "VK_F1, 900, VIRTKEY", entry(VIRTKEY | LAST, 0x70, 900)},
    {"shift_virtual_key", "VK_F5, 2001, VIRTKEY, SHIFT", entry(VIRTKEY | SHIFT | LAST, 0x74, 2001)},
    {"all_modifiers", "VK_DELETE, 3, VIRTKEY, SHIFT, CONTROL, ALT, NOINVERT",
     entry(VIRTKEY | SHIFT | CONTROL | ALT | NOINVERT | LAST, 0x2E, 3)},
    {"quoted_letter_as_key", "\"x\", 201, VIRTKEY, CONTROL",
     entry(VIRTKEY | CONTROL | LAST, 'X', 201)},
    {"ascii_character", "\"+\", 312", entry(LAST, '+', 312)},
    {"ascii_said", "\"a\", 7, ASCII, ALT", entry(ALT | LAST, 'a', 7)},
    {"control_character", "\"^C\", 202", entry(LAST, 3, 202)},
    {"control_character_lower", "\"^z\", 203", entry(LAST, 26, 203)},
    {"numeric_key", "0x3D, 313, VIRTKEY", entry(VIRTKEY | LAST, 0x3D, 313)},
    {"oem_key", "VK_OEM_PLUS, 313, VIRTKEY, CONTROL", entry(VIRTKEY | CONTROL | LAST, 0xBB, 313)},
    {"last_marked_once",
     "VK_F1, 900, VIRTKEY\nVK_F5, 2001, VIRTKEY, SHIFT\nVK_F4, 2002, VIRTKEY, SHIFT",
     entry(VIRTKEY, 0x70, 900) + entry(VIRTKEY | SHIFT, 0x74, 2001) +
         entry(VIRTKEY | SHIFT | LAST, 0x73, 2002)},
};

class RcAccelerators : public ::testing::TestWithParam<AccelCase> {};

TEST_P(RcAccelerators, CompileToTheTableLayout) {
    const AccelCase& c = GetParam();
    RcScript rc;
    std::string script = std::string("KEYS ACCELERATORS\nBEGIN\n") + c.body + "\nEND\n";
    // Must stop the test on failure, since resources()[0] below needs a resource to exist.
    ASSERT_TRUE(rc.compileText(script, "test.rc")) << rc.errors().front();
    ASSERT_EQ(rc.resources().size(), 1u);
    const RcResource& r = rc.resources()[0];
    EXPECT_EQ(r.type.number, 9);
    EXPECT_EQ(r.name.text, "KEYS");
    EXPECT_EQ(r.data, c.entries.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcAccelerators, ::testing::ValuesIn(accelCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    const char* body;
    const char* message; // the first error, whole
};

// The table starts on line 1, its entries on line 3.
const ErrorCase errorCases[] = {
    {"empty", "", "test.rc:1: an ACCELERATORS table needs at least one entry"},
    {"shift_without_virtkey", "\"a\", 1, SHIFT", "test.rc:3: SHIFT and CONTROL need VIRTKEY"},
    {"both_types", "\"a\", 1, ASCII, VIRTKEY",
     "test.rc:3: an accelerator is either ASCII or VIRTKEY"},
    {"control_character_virtkey", "\"^C\", 1, VIRTKEY", "test.rc:3: a \"^\" key cannot be VIRTKEY"},
    {"quoted_mark_virtkey", "\"=\", 1, VIRTKEY",
     "test.rc:3: a quoted VIRTKEY must be a letter or a digit"},
    {"long_key", "\"ab\", 1",
     "test.rc:3: an accelerator key is one character, or ^ and a letter: \"ab\""},
    {"caret_digit", "\"^1\", 1", "test.rc:3: \"^\" must be followed by a letter"},
    {"unknown_option", "VK_F1, 1, VIRTKEY, WINDOWS",
     "test.rc:3: expected an accelerator option, found 'WINDOWS'"},
    {"missing_id", "VK_F1\n", "test.rc:5: expected ',', found 'END'"},
};

class RcAcceleratorErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RcAcceleratorErrors, AreRefusedWithTheirLine) {
    const ErrorCase& c = GetParam();
    RcScript rc;
    std::string script = std::string("KEYS ACCELERATORS\nBEGIN\n") + c.body + "\nEND\n";
    EXPECT_FALSE(rc.compileText(script, "test.rc"));
    ASSERT_FALSE(rc.errors().empty());
    EXPECT_EQ(rc.errors().front(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcAcceleratorErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RcAccelerators, WithoutEndIsRefused) {
    RcScript rc;
    EXPECT_FALSE(rc.compileText("KEYS ACCELERATORS\nBEGIN\nVK_F1, 900, VIRTKEY\n", "test.rc"));
    ASSERT_FALSE(rc.errors().empty());
    EXPECT_EQ(rc.errors().front(), "test.rc:4: ACCELERATORS without END");
}

} // namespace
