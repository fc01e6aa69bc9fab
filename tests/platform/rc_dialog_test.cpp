/*
 * Compiles DIALOG scripts and compares the templates byte by byte with layouts put together from
 * header() and item(). Separate tables vary the controls, the statements before BEGIN, and the
 * mistakes that must be refused. walkTemplate() reads a compiled template the way a consumer
 * would, which checks that the lengths and counts inside it agree with its size.
 */
#include "platform/rc/RcScript.h"
#include "tests/platform/rc_layout.h"

#include <gtest/gtest.h>

namespace {

// Used when the script has no STYLE statement; a STYLE replaces it as a whole.
constexpr uint32_t DEFAULT_DIALOG = 0x80880000; // WS_POPUP | WS_BORDER | WS_SYSMENU
// Both bits are set on a control unless the script takes one away: NOT WS_VISIBLE leaves
// 0x40000000.
constexpr uint32_t CHILD = 0x50000000;          // WS_CHILD | WS_VISIBLE
constexpr uint32_t TABSTOP = 0x00010000, GROUP = 0x00020000, BORDER = 0x00800000;

Layout header(uint32_t style, uint8_t count, uint16_t x, uint16_t y, uint16_t cx, uint16_t cy,
              const char* menu = "", const char* cls = "", const char* caption = "") {
    // Thirteen fixed bytes, then three texts. A menu, class or caption that is not given still
    // takes its zero byte, so the shortest header has 16 bytes. Font data is not part of it; the
    // cases that need it append it.
    return Layout().b32(style).b8(count).b16(x).b16(y).b16(cx).b16(cy).sz(menu).sz(cls).sz(caption);
}

// An item of a predefined class (its code) with no extra bytes.
Layout item(uint16_t x, uint16_t y, uint16_t cx, uint16_t cy, uint16_t id, uint32_t style,
            uint8_t cls, const char* text) {
    // Fourteen fixed bytes, the class code, the text with its zero, and a count of extra bytes.
    // With the text "a" this is 14 + 1 + 2 + 1 = 18 bytes, and the next item follows with no
    // padding.
    return Layout().b16(x).b16(y).b16(cx).b16(cy).b16(id).b32(style).b8(cls).sz(text).b8(0);
}

struct DialogCase {
    const char* name;
    // Styles written in the script are added to those of the keyword, and NOT removes one:
    // EDITTEXT has WS_BORDER by itself, and edittext_not_border expects it gone. Numbers may be
    // expressions over defines, so BASE + 2 is 602 here.
    const char* body; // between BEGIN and END of "D DIALOG 1, 2, 30, 40"
    // Negative values wrap to 16 bits: -1 is stored as 0xFFFF and -3 as 0xFFFD. A class outside
    // the predefined ones is written as a text in place of the one-byte code. The expected "»Café"
    // is split into two literals because C, a and f are hex digits and would otherwise be read as
    // part of the \xBB escape.
    Layout items;
    // Goes into the header's count byte, so it must equal the number of items laid out in the row.
    uint8_t count;
};

// Every control keyword with its class code and the styles it always has.
const DialogCase controlCases[] = {
    {"ltext", "LTEXT \"Name:\", -1, 5, 6, 40, 8",
     item(5, 6, 40, 8, 0xFFFF, CHILD | GROUP, 0x82, "Name:"), 1},
    {"rtext", "RTEXT \"r\", 3, 0, 0, 1, 1", item(0, 0, 1, 1, 3, CHILD | GROUP | 0x02, 0x82, "r"),
     1},
    {"ctext", "CTEXT \"c\", 3, 0, 0, 1, 1", item(0, 0, 1, 1, 3, CHILD | GROUP | 0x01, 0x82, "c"),
     1},
    {"pushbutton", "PUSHBUTTON \"&Help\", 1038, 10, 80, 40, 14",
     item(10, 80, 40, 14, 1038, CHILD | TABSTOP, 0x80, "&Help"), 1},
    {"defpushbutton", "DEFPUSHBUTTON \"OK\", IDOK, 1, 1, 40, 14",
     item(1, 1, 40, 14, 1, CHILD | TABSTOP | 0x01, 0x80, "OK"), 1},
    {"checkbox", "CHECKBOX \"c\", 4, 0, 0, 1, 1",
     item(0, 0, 1, 1, 4, CHILD | TABSTOP | 0x02, 0x80, "c"), 1},
    {"autocheckbox", "AUTOCHECKBOX \"c\", 4, 0, 0, 1, 1",
     item(0, 0, 1, 1, 4, CHILD | TABSTOP | 0x03, 0x80, "c"), 1},
    {"radiobutton", "RADIOBUTTON \"r\", 4, 0, 0, 1, 1",
     item(0, 0, 1, 1, 4, CHILD | TABSTOP | 0x04, 0x80, "r"), 1},
    {"autoradiobutton", "AUTORADIOBUTTON \"r\", 522, 10, 143, 60, 12, WS_GROUP",
     item(10, 143, 60, 12, 522, CHILD | TABSTOP | GROUP | 0x09, 0x80, "r"), 1},
    {"state3", "STATE3 \"s\", 4, 0, 0, 1, 1",
     item(0, 0, 1, 1, 4, CHILD | TABSTOP | 0x05, 0x80, "s"), 1},
    {"auto3state", "AUTO3STATE \"s\", 4, 0, 0, 1, 1",
     item(0, 0, 1, 1, 4, CHILD | TABSTOP | 0x06, 0x80, "s"), 1},
    {"groupbox", "GROUPBOX \"Frame\", 521, 5, 133, 247, 25",
     item(5, 133, 247, 25, 521, CHILD | 0x07, 0x80, "Frame"), 1},
    {"edittext", "EDITTEXT 1152, 1, 2, 3, 4, ES_AUTOHSCROLL",
     item(1, 2, 3, 4, 1152, CHILD | BORDER | TABSTOP | 0x80, 0x81, ""), 1},
    {"edittext_not_border", "EDITTEXT 9, 1, 2, 3, 4, ES_MULTILINE | NOT WS_BORDER",
     item(1, 2, 3, 4, 9, CHILD | TABSTOP | 0x04, 0x81, ""), 1},
    {"listbox", "LISTBOX 1120, 1, 2, 3, 4, LBS_SORT | WS_VSCROLL",
     item(1, 2, 3, 4, 1120, CHILD | BORDER | 0x00200000 | 0x01 | 0x02, 0x83, ""), 1},
    {"combobox", "COMBOBOX 1136, 1, 2, 3, 4, CBS_DROPDOWNLIST",
     item(1, 2, 3, 4, 1136, CHILD | TABSTOP | 0x03, 0x85, ""), 1},
    {"scrollbar", "SCROLLBAR 7, 1, 2, 3, 4, SBS_VERT", item(1, 2, 3, 4, 7, CHILD | 0x01, 0x84, ""),
     1},
    {"icon_short", "ICON \"APPICON\", 8, 5, 6", item(5, 6, 0, 0, 8, CHILD | 0x03, 0x82, "APPICON"),
     1},
    {"icon_sized", "ICON AppIcon, 8, 5, 6, 16, 16, WS_GROUP",
     item(5, 6, 16, 16, 8, CHILD | GROUP | 0x03, 0x82, "AppIcon"), 1},
    {"control_predefined",
     "CONTROL \"x\", 1040, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 3, 4",
     item(1, 2, 3, 4, 1040, CHILD | TABSTOP | 0x03, 0x80, "x"), 1},
    {"control_keyword_class", "CONTROL \"\", 5, EDIT, NOT WS_VISIBLE, 1, 2, 3, 4",
     item(1, 2, 3, 4, 5, 0x40000000, 0x81, ""), 1},
    {"control_named_class", "CONTROL \"Pick\", 1139, \"ColorBox\", WS_TABSTOP, 1, 2, 3, 4",
     Layout()
         .b16(1)
         .b16(2)
         .b16(3)
         .b16(4)
         .b16(1139)
         .b32(CHILD | TABSTOP)
         .sz("ColorBox")
         .sz("Pick")
         .b8(0),
     1},
    {"defines_and_expressions", "PUSHBUTTON \"a\", BASE + 2, 2 * 5, -3, 40, 14",
     item(10, 0xFFFD, 40, 14, 602, CHILD | TABSTOP, 0x80, "a"), 1},
    {"texts_in_1252", "LTEXT \"»Caf\xC3\xA9\", 1, 0, 0, 1, 1",
     item(0, 0, 1, 1, 1, CHILD | GROUP, 0x82,
          "\xBB"
          "Caf\xE9"),
     1},
    {"several_in_order", "LTEXT \"a\", 1, 0, 0, 1, 1\n PUSHBUTTON \"b\", 2, 0, 0, 1, 1",
     item(0, 0, 1, 1, 1, CHILD | GROUP, 0x82, "a") +
         item(0, 0, 1, 1, 2, CHILD | TABSTOP, 0x80, "b"),
     2},
    {"none", "", Layout(), 0},
};

class RcDialogControls : public ::testing::TestWithParam<DialogCase> {};

TEST_P(RcDialogControls, CompileToTheTemplateLayout) {
    const DialogCase& c = GetParam();
    RcScript rc;
    std::string script =
        std::string("#define BASE 600\nD DIALOG 1, 2, 30, 40\nBEGIN\n") + c.body + "\nEND\n";
    ASSERT_TRUE(rc.compileText(script, "test.rc")) << rc.errors().front();
    ASSERT_EQ(rc.resources().size(), 1u);
    const RcResource& r = rc.resources()[0];
    EXPECT_EQ(r.type.number, 5);
    EXPECT_EQ(r.name.text, "D");
    // The header is the same for each row apart from the count, so a mismatch points to the items.
    Layout expected = header(DEFAULT_DIALOG, c.count, 1, 2, 30, 40) + c.items;
    EXPECT_EQ(r.data, expected.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcDialogControls, ::testing::ValuesIn(controlCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeaderCase {
    const char* name;
    const char* statements; // between the DIALOG line and BEGIN
    // The whole expected template, as these dialogs have no controls; a row with a font adds its
    // size and name behind the caption.
    Layout header;
};

// Some statements change the style as well. CAPTION adds 0x00C00000, turning 0x80880000 into
// 0x80C80000, and FONT adds 0x40 (DS_SETFONT). That bit must survive a STYLE that comes later, as
// font_before_style shows. The order in the script does not move the bytes: the font follows the
// caption even if FONT was written first. A menu name is put in capitals, a class name is not.
const HeaderCase headerCases[] = {
    {"style_replaces_the_default", "STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME",
     header(0x80C00080, 0, 0, 0, 275, 134)},
    {"caption_adds_ws_caption", "CAPTION \"Open\"",
     header(DEFAULT_DIALOG | 0x00C00000, 0, 0, 0, 275, 134, "", "", "Open")},
    {"font_sets_ds_setfont", "STYLE WS_POPUP\nFONT 8, \"Helv\"\nCAPTION \"Font\"",
     header(0x80C00040, 0, 0, 0, 275, 134, "", "", "Font").b16(8).sz("Helv")},
    {"font_before_style", "FONT 10, \"Arial\"\nSTYLE WS_CHILD",
     header(0x40000040, 0, 0, 0, 275, 134).b16(10).sz("Arial")},
    {"class_and_menu", "CLASS \"MapDlgClass\"\nMENU MainMenu",
     header(DEFAULT_DIALOG, 0, 0, 0, 275, 134, "MAINMENU", "MapDlgClass")},
    {"no_statements", "", header(DEFAULT_DIALOG, 0, 0, 0, 275, 134)},
};

class RcDialogHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(RcDialogHeaders, CompileToTheTemplateLayout) {
    const HeaderCase& c = GetParam();
    RcScript rc;
    // DISCARDABLE is accepted but leaves no trace in the expected bytes.
    std::string script = std::string("FILEOPEN DIALOG DISCARDABLE 0, 0, 275, 134\n") +
                         c.statements + "\nBEGIN\nEND\n";
    ASSERT_TRUE(rc.compileText(script, "test.rc")) << rc.errors().front();
    ASSERT_EQ(rc.resources().size(), 1u);
    EXPECT_EQ(rc.resources()[0].data, c.header.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcDialogHeaders, ::testing::ValuesIn(headerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk a reader of templates makes: 13 fixed header bytes, three texts, the font when
// DS_SETFONT is set; per item 14 fixed bytes, the class (a byte with the top bit set, else a
// text), the text, the count of extra bytes and those bytes. The end of the walk.
size_t walkTemplate(const std::vector<uint8_t>& t, size_t& items) {
    // Skips the style (4), the count (1) and four coordinates of two bytes each.
    size_t at = 13;
    auto text = [&]() {
        // at() throws when a text has no end, so a damaged template fails the test instead of
        // sending the walk out of the vector.
        while (t.at(at) != 0)
            ++at;
        ++at;
    };
    // The top byte is widened before the shift, because 0x80 << 24 does not fit a signed int.
    uint32_t style = t[0] | t[1] << 8 | t[2] << 16 | uint32_t(t[3]) << 24;
    items = t[4];
    text();
    text();
    text();
    // Without this bit there are no font bytes, and reading them anyway would shift each item that
    // follows.
    if (style & 0x40) {
        at += 2;
        text();
    }
    for (size_t i = 0; i < items; ++i) {
        at += 14;
        // The predefined codes start at 0x80, while a name such as "ColorBox" starts with a plain
        // ASCII letter, so one byte tells the two forms apart.
        if (t.at(at) & 0x80)
            ++at;
        else
            text();
        text();
        // Steps over the count byte and as many bytes as it announces.
        at += 1 + t.at(at);
    }
    return at;
}

TEST(RcDialog, AWholeTemplateWalksToItsLastByte) {
    RcScript rc;
    // Chosen to reach both sides of the walk's branches: FONT brings the font bytes, and ColorBox
    // is the one class given by name among the predefined ones.
    const char* script = R"(#define IDC_NAME 1152
EXPCOST DIALOG 0, 0, 275, 163
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Open"
FONT 8, "Helv"
BEGIN
    LTEXT "File &Name:", -1, 6, 6, 76, 9
    EDITTEXT IDC_NAME, 6, 16, 90, 12, ES_AUTOHSCROLL | ES_OEMCONVERT
    LISTBOX 1120, 6, 32, 90, 68, LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL
    COMBOBOX 1136, 6, 114, 90, 36, CBS_DROPDOWNLIST | WS_VSCROLL
    DEFPUSHBUTTON "OK", IDOK, 208, 6, 50, 14, WS_GROUP
    PUSHBUTTON "Cancel", IDCANCEL, 208, 24, 50, 14
    GROUPBOX "Costs", 521, 5, 133, 247, 25
    AUTORADIOBUTTON "&All", 522, 10, 143, 60, 12, WS_GROUP
    CONTROL "", 1139, "ColorBox", 0, 100, 100, 20, 10
END
)";
    ASSERT_TRUE(rc.compileText(script, "test.rc")) << rc.errors().front();
    const std::vector<uint8_t>& t = rc.resources().at(0).data;
    size_t items = 0;
    // Equality catches both errors of length: bytes left over at the end and a walk that runs too
    // far.
    EXPECT_EQ(walkTemplate(t, items), t.size());
    EXPECT_EQ(items, 9u);
}

// The header keeps the count in one byte, so a dialog with 256 controls would be stored as having
// none.
TEST(RcDialog, HoldsAtMost255Controls) {
    auto script = [](int n) {
        std::string s = "D DIALOG 0, 0, 10, 10\nBEGIN\n";
        for (int i = 0; i < n; ++i)
            s += "LTEXT \"\", " + std::to_string(i) + ", 0, 0, 1, 1\n";
        return s + "END\n";
    };
    RcScript fits;
    ASSERT_TRUE(fits.compileText(script(255), "test.rc"));
    // Byte 4 is the count, right behind the four bytes of style.
    EXPECT_EQ(fits.resources()[0].data[4], 255);
    RcScript over;
    EXPECT_FALSE(over.compileText(script(256), "test.rc"));
    ASSERT_FALSE(over.errors().empty());
    EXPECT_EQ(over.errors().front(), "test.rc:258: a dialog holds at most 255 controls");
}

struct ErrorCase {
    const char* name;
    const char* script;
    // Compared in full, so both the wording and the line number are fixed by these tests.
    const char* message; // the first error, whole
};

const ErrorCase errorCases[] = {
    {"no_end", "D DIALOG 0, 0, 1, 1\nBEGIN\nLTEXT \"a\", 1, 0, 0, 1, 1\n",
     "test.rc:4: DIALOG without END"},
    {"unknown_control", "D DIALOG 0, 0, 1, 1\nBEGIN\n  BUTTON \"a\", 1, 0, 0, 1, 1\nEND",
     "test.rc:3: expected a control, found 'BUTTON'"},
    {"missing_comma", "D DIALOG 0, 0, 1, 1\nBEGIN\nPUSHBUTTON \"a\" 1, 0, 0, 1, 1\nEND",
     "test.rc:3: expected ',', found '1'"},
    {"short_rectangle", "D DIALOG 0, 0, 1\nBEGIN\nEND", "test.rc:2: expected ',', found 'BEGIN'"},
    {"text_missing", "D DIALOG 0, 0, 1, 1\nBEGIN\nLTEXT 1, 0, 0, 1, 1\nEND",
     "test.rc:3: expected a quoted text"},
    {"undefined_id", "D DIALOG 0, 0, 1, 1\nBEGIN\n\nEDITTEXT IDC_NOWHERE, 0, 0, 1, 1\nEND",
     "test.rc:4: expected a number, found 'IDC_NOWHERE'"},
    {"coordinate_range", "D DIALOG 0, 0, 1, 1\nBEGIN\nLTEXT \"a\", 1, 70000, 0, 1, 1\nEND",
     "test.rc:3: value out of 16-bit range: 70000"},
    {"zero_in_text", "D DIALOG 0, 0, 1, 1\nCAPTION \"a\\0b\"\nBEGIN\nEND",
     "test.rc:2: a zero byte would end this text early"},
    {"numbered_menu", "D DIALOG 0, 0, 1, 1\nMENU 5\nBEGIN\nEND",
     "test.rc:2: a dialog's MENU is named by a text, not a number"},
    {"setfont_without_font", "D DIALOG 0, 0, 1, 1\nSTYLE DS_SETFONT\nBEGIN\nEND",
     "test.rc:1: DS_SETFONT needs a FONT statement"},
    {"empty_class", "D DIALOG 0, 0, 1, 1\nBEGIN\nCONTROL \"a\", 1, \"\", 0, 0, 0, 1, 1\nEND",
     "test.rc:3: a control needs a class name"},
    {"numbered_icon", "D DIALOG 0, 0, 1, 1\nBEGIN\nICON 3, 1, 0, 0\nEND",
     "test.rc:3: an ICON control names its icon by a text, not a number"},
    {"style_range", "D DIALOG 0, 0, 1, 1\nSTYLE 0x100000000\nBEGIN\nEND",
     "test.rc:2: style out of 32-bit range: 4294967296"},
    {"twice", "D DIALOG 0, 0, 1, 1\nBEGIN\nEND\nD DIALOG 0, 0, 1, 1\nBEGIN\nEND",
     "test.rc:4: resource D of type 5 is defined twice"},
};

class RcDialogErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RcDialogErrors, AreRefusedWithTheirLine) {
    const ErrorCase& c = GetParam();
    RcScript rc;
    EXPECT_FALSE(rc.compileText(c.script, "test.rc"));
    // front() on an empty list is undefined, so the test has to stop here if no error was
    // recorded.
    ASSERT_FALSE(rc.errors().empty());
    EXPECT_EQ(rc.errors().front(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcDialogErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
