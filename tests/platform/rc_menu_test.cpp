/*
 * Compiles small MENU scripts with RcScript and compares the resulting bytes, or the first error,
 * with what is expected. The expected bytes are put together from Layout pieces: a header, then
 * one record for an item or popup, in script order. One table drives the accepted scripts and
 * another the refused ones, while a separate test builds scripts by level count to find the
 * nesting limit.
 */
#include "platform/rc/RcScript.h"
#include "tests/platform/rc_layout.h"

#include <gtest/gtest.h>

namespace {

// END marks the last entry of a level, so several entries of one menu can carry it.
constexpr uint16_t GRAYED = 0x01, INACTIVE = 0x02, CHECKED = 0x08, POPUP = 0x10,
                   MENUBARBREAK = 0x20, MENUBREAK = 0x40, END = 0x80, HELP = 0x4000;

Layout menuHeader() {
    return Layout().b16(0).b16(0);
}
Layout item(uint16_t flags, uint16_t id, const char* text) {
    return Layout().b16(flags).b16(id).sz(text);
}
// A popup record has no id: its text follows the flags directly, and its children come next as
// records of their own. POPUP is added here, so callers pass only the other flags.
Layout popup(uint16_t flags, const char* text) {
    return Layout().b16(flags | POPUP).sz(text);
}

struct MenuCase {
    const char* name;
    const char* body; // between BEGIN and END of "MAIN MENU"
    // The expected records without the header, which the test puts in front.
    Layout items;
};

// In "nested_popup_last" END is on all three records, as each is the last of its own level. In
// "defined_ids" the id is computed: 400 + 4 = 404.
const MenuCase menuCases[] = {
    {"one_item", "MENUITEM \"&Open...\", 101", item(END, 101, "&Open...")},
    {"key_text_after_tab", "MENUITEM \"&Undo\\tCtrl+Z\", 200, GRAYED",
     item(GRAYED | END, 200, "&Undo\tCtrl+Z")},
    {"options_with_and_without_commas",
     "MENUITEM \"a\", 1, CHECKED GRAYED\nMENUITEM \"b\", 2, INACTIVE, MENUBREAK\n"
     "MENUITEM \"c\", 3, MENUBARBREAK, HELP",
     item(CHECKED | GRAYED, 1, "a") + item(INACTIVE | MENUBREAK, 2, "b") +
         item(MENUBARBREAK | HELP | END, 3, "c")},
    {"popups_mark_each_level_end",
     "POPUP \"&File\"\nBEGIN\n MENUITEM \"&New\", 100\n MENUITEM SEPARATOR\n"
     " MENUITEM \"E&xit\", 106\nEND\nPOPUP \"&Help\"\nBEGIN\n MENUITEM \"&Index\\tF1\", 900\nEND",
     popup(0, "&File") + item(0, 100, "&New") + item(0, 0, "") + item(END, 106, "E&xit") +
         popup(END, "&Help") + item(END, 900, "&Index\tF1")},
    {"nested_popup_last",
     "POPUP \"&File\"\nBEGIN\n POPUP \"&Export\"\n BEGIN\n  MENUITEM \"&Costs\", 150\n END\nEND",
     popup(END, "&File") + popup(END, "&Export") + item(END, 150, "&Costs")},
    {"separator_last", "MENUITEM \"a\", 1\nMENUITEM SEPARATOR", item(0, 1, "a") + item(END, 0, "")},
    {"popup_options", "POPUP \"&Window\", GRAYED { MENUITEM \"&Tile\", 2 }",
     popup(GRAYED | END, "&Window") + item(END, 2, "&Tile")},
    {"defined_ids", "MENUITEM \"x\", CMD_BASE + 4", item(END, 404, "x")},
};

class RcMenus : public ::testing::TestWithParam<MenuCase> {};

TEST_P(RcMenus, CompileToTheMenuTemplateLayout) {
    const MenuCase& c = GetParam();
    RcScript rc;
    std::string script =
        std::string("#define CMD_BASE 400\nMAIN MENU DISCARDABLE\nBEGIN\n") + c.body + "\nEND\n";
    ASSERT_TRUE(rc.compileText(script, "test.rc")) << rc.errors().front();
    ASSERT_EQ(rc.resources().size(), 1u);
    const RcResource& r = rc.resources()[0];
    EXPECT_EQ(r.type.number, 4);
    EXPECT_EQ(r.name.text, "MAIN");
    EXPECT_EQ(r.data, (menuHeader() + c.items).bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcMenus, ::testing::ValuesIn(menuCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RcMenu, NestsSixteenLevelsAndNoMore) {
    auto script = [](int levels) {
        std::string s = "M MENU\nBEGIN\n";
        for (int i = 0; i < levels; ++i)
            s += "POPUP \"p\"\nBEGIN\n";
        s += "MENUITEM \"x\", 1\n";
        // One END more than there are popups: the last closes the menu itself.
        for (int i = 0; i <= levels; ++i)
            s += "END\n";
        return s;
    };
    RcScript fits;
    EXPECT_TRUE(fits.compileText(script(16), "test.rc")) << fits.errors().front();
    RcScript over;
    EXPECT_FALSE(over.compileText(script(17), "test.rc"));
    ASSERT_FALSE(over.errors().empty());
    EXPECT_EQ(over.errors().front(), "test.rc:35: menus nest more than 16 levels deep");
}

struct ErrorCase {
    const char* name;
    const char* script;
    const char* message; // the first error, whole
};

const ErrorCase errorCases[] = {
    {"no_end", "M MENU\nBEGIN\nMENUITEM \"a\", 1\n", "test.rc:4: MENU without END"},
    {"empty_menu", "M MENU\nBEGIN\nEND", "test.rc:1: a MENU needs at least one item"},
    {"empty_popup", "M MENU\nBEGIN\n POPUP \"&File\"\n BEGIN\n END\nEND",
     "test.rc:3: a POPUP needs at least one item"},
    {"unknown_option", "M MENU\nBEGIN\nMENUITEM \"a\", 1, BOLD\nEND",
     "test.rc:3: expected a menu item option, found 'BOLD'"},
    {"unknown_statement", "M MENU\nBEGIN\n\nITEM \"a\", 1\nEND",
     "test.rc:4: expected MENUITEM or POPUP, found 'ITEM'"},
    {"missing_id", "M MENU\nBEGIN\nMENUITEM \"a\"\nEND", "test.rc:4: expected ',', found 'END'"},
    {"popup_without_begin", "M MENU\nBEGIN\nPOPUP \"a\"\nMENUITEM \"b\", 1\nEND",
     "test.rc:4: expected BEGIN, found 'MENUITEM'"},
    {"zero_in_text", "M MENU\nBEGIN\nMENUITEM \"a\\x00b\", 1\nEND",
     "test.rc:3: a zero byte would end this text early"},
};

class RcMenuErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RcMenuErrors, AreRefusedWithTheirLine) {
    const ErrorCase& c = GetParam();
    RcScript rc;
    EXPECT_FALSE(rc.compileText(c.script, "test.rc"));
    // Calling front() on an empty list is undefined, so the test stops here if no error was
    // recorded.
    ASSERT_FALSE(rc.errors().empty());
    EXPECT_EQ(rc.errors().front(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcMenuErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
