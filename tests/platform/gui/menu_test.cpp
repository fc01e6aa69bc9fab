// Menus: the state calls and their answers, templates, the bar's place in the window, and
// the messages a menu sends. Menu items own no keys.
#include "GuiFixture.h"

#include "platform/base/ByteOrder.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"

#include <string>

namespace {

// File (New 101, Open 102, separator, Exit 103) and Edit (Undo 200 grayed, Cut 201 checked).
std::vector<BYTE> menuTemplate() {
    // The template opens with a version word and a header size word, both zero. The entries follow
    // with no padding, so a single wrong length would shift everything after it.
    std::vector<BYTE> b{0, 0, 0, 0};
    auto word = [&](WORD w) {
        b.push_back(BYTE(w));
        b.push_back(BYTE(w >> 8));
    };
    // The text is written with its terminator. An empty string still adds one zero byte, which the
    // separator entry needs to keep the next entry in step.
    auto text = [&](const char* s) {
        b.insert(b.end(), s, s + std::string(s).size());
        b.push_back(0);
    };
    // A pop-up entry has no id word: its text comes straight after the flags. MF_END marks the
    // last entry of a level, so Exit closes File, Edit closes the bar and Cut closes Edit.
    word(MF_POPUP), text("&File");
    word(0), word(101), text("&New");
    word(0), word(102), text("&Open...");
    word(MF_SEPARATOR), word(0), text("");
    word(MF_END), word(103), text("E&xit");
    word(MF_POPUP | MF_END), text("&Edit");
    word(MF_GRAYED), word(200), text("&Undo\tCtrl+Z");
    word(MF_CHECKED | MF_END), word(201), text("Cu&t\tCtrl+X");
    return b;
}

// Gives each test its own freshly loaded menu, so a state changed in one test cannot leak into
// another.
class Menus : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        std::vector<BYTE> t = menuTemplate();
        // The bytes die when SetUp returns, so the loaded menu must not depend on them afterwards.
        menu = loadMenuTemplate(t.data(), t.size());
        ASSERT_TRUE(menu);
    }
    void TearDown() override {
        GuiTest::TearDown();
        DestroyMenu(menu);
    }
    HMENU menu{0};
};

TEST_F(Menus, ATemplateGivesTheBarItsPopUpsAndItems) {
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 1), 102u);
    // A pop-up entry has no command id; the answer for it is -1.
    EXPECT_EQ(GetMenuItemID(menu, 0), UINT(-1));
    // Asked by position because the separator's id is 0 and names no command.
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    char text[32];
    // Cut is found through the bar although it sits in a pop-up. The length leaves out the
    // terminator: 4 for "Cu&t", 1 for the tab and 6 for "Ctrl+X" make 11.
    EXPECT_EQ(GetMenuString(menu, 201, text, sizeof text, MF_BYCOMMAND), 11);
    EXPECT_STREQ(text, "Cu&t\tCtrl+X");
    // A pop-up's state carries its item count in the high byte.
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), (2u << 8) | MF_POPUP);
    std::vector<BYTE> cut = menuTemplate();
    // Cuts the template at every length short of the whole, down to nothing and up to just the
    // final terminator missing. The loader must answer 0 for each instead of a partly built menu.
    for (size_t n = 0; n < cut.size(); ++n)
        EXPECT_EQ(loadMenuTemplate(cut.data(), n), 0) << n;
}

// One row of the state table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct StateCase {
    const char* name;
    UINT id;
    UINT change;
    bool check; // CheckMenuItem, else EnableMenuItem
    int answer; // the previous state, -1 for none
    UINT after; // GetMenuState afterwards
};

class MenuStates : public Menus, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MenuStates, StateCallsAnswerThePreviousState) {
    const StateCase& c = GetParam();
    // The id is a command unless the change carries MF_BYPOSITION, in which case it is an index
    // into the bar itself.
    int answer =
        c.check ? CheckMenuItem(menu, c.id, c.change) : EnableMenuItem(menu, c.id, c.change);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(GetMenuState(menu, c.id, MF_BYCOMMAND), c.after);
}

// MF_ENABLED and MF_UNCHECKED are zero, so a plain item answers 0. Checking Exit leaves exactly
// MF_CHECKED, so the template's MF_END must not show in the state. In the by_position row, index 0
// is the File pop-up; the later lookup of command 0 expects -1 although the separator was stored
// with id 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuStates,
    ::testing::Values(StateCase{"enable_grayed", 200, MF_ENABLED, false, MF_GRAYED, 0},
                      StateCase{"gray_enabled", 101, MF_GRAYED, false, MF_ENABLED, MF_GRAYED},
                      StateCase{"disable", 102, MF_DISABLED, false, 0, MF_DISABLED},
                      StateCase{"uncheck_checked", 201, MF_UNCHECKED, true, MF_CHECKED, 0},
                      StateCase{"check", 103, MF_CHECKED, true, MF_UNCHECKED, MF_CHECKED},
                      StateCase{"missing_item", 999, MF_GRAYED, false, -1, UINT(-1)},
                      StateCase{"by_position", 0, MF_GRAYED | MF_BYPOSITION, false, 0, UINT(-1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menus, RecentFilesAreAppendedAndDeletedByPosition) {
    HMENU file = GetSubMenu(menu, 0);
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 192, "&1. c:\\maps\\a.qza");
    AppendMenu(file, MF_STRING, 193, "&2. c:\\maps\\b.qza");
    EXPECT_EQ(GetMenuItemCount(file), 7);
    EXPECT_TRUE(ModifyMenu(menu, 200, MF_BYCOMMAND | MF_STRING, 200, "&Undo Move\tCtrl+Z"));
    char text[32];
    GetMenuString(menu, 200, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Undo Move\tCtrl+Z");
    // Deleting position 4 moves the later items up, so the same index removes all three additions:
    // 7, 6, 5, 4. The loop ends only if the deletions succeed.
    while (GetMenuItemCount(file) > 4)
        DeleteMenu(file, 4, MF_BYPOSITION);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuState(menu, 192, MF_BYCOMMAND), UINT(-1));
    EXPECT_FALSE(DeleteMenu(file, 9, MF_BYPOSITION));
}

TEST_F(Menus, TheBarTakesItsHeightFromTheClientArea) {
    HWND frame = make("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    RECT before, after;
    GetClientRect(frame, &before);
    // Drops the messages of the window's creation, so the WM_SIZE checked below can only come from
    // SetMenu.
    messageLog().clear();
    SetMenu(frame, menu);
    GetClientRect(frame, &after);
    EXPECT_EQ(GetMenu(frame), menu);
    // The bar takes one pixel more than SM_CYMENU from the client area.
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU) + 1);
    EXPECT_EQ(logged({WM_SIZE}), (std::vector<UINT>{WM_SIZE}));
    // Detaches the menu before the frame goes away: destroying a window also destroys its menu,
    // and TearDown destroys this one itself.
    SetMenu(frame, 0);
}

TEST_F(Menus, OpeningChoosingAndLeavingSendWindowsMessages) {
    HWND frame = make("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    SetMenu(frame, menu);
    guitest::expose(frame);
    messageLog().clear();
    ASSERT_TRUE(openMenuBarPopup(frame, 1));
    guitest::pump();
    HMENU edit = GetSubMenu(menu, 1);
    std::vector<Logged> init;
    for (const Logged& l : messageLog())
        if (l.message == WM_INITMENU || l.message == WM_INITMENUPOPUP)
            init.push_back(l);
    // Opening the pop-up first announces the bar as a whole, then the pop-up about to show; a
    // program relies on that order to update its items.
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(init[0].message, WM_INITMENU);
    EXPECT_EQ(init[0].wParam, menu);
    EXPECT_EQ(init[1].wParam, edit);
    EXPECT_EQ(LOWORD(DWORD(init[1].lParam)), 1); // its index in the bar
    messageLog().clear();
    EXPECT_TRUE(hoverMenuItem(edit, 1));
    guitest::pump();
    // Keeps the last WM_MENUSELECT, since several may be sent on the way to the item.
    const Logged* select = nullptr;
    for (const Logged& l : messageLog())
        if (l.message == WM_MENUSELECT)
            select = &l;
    ASSERT_TRUE(select);
    EXPECT_EQ(select->wParam, 201);
    EXPECT_EQ(HIWORD(DWORD(select->lParam)), edit);
    closeMenus();
    guitest::pump();
    // Leaving the menu sends a closing WM_MENUSELECT with flags 0xFFFF and no menu handle. The
    // check reads the last message logged, so nothing may be logged after it.
    EXPECT_EQ(HIWORD(DWORD(messageLog().back().lParam)), 0);
    EXPECT_EQ(LOWORD(DWORD(messageLog().back().lParam)), 0xFFFF);

    messageLog().clear();
    EXPECT_TRUE(chooseMenuItem(frame, 102));
    EXPECT_FALSE(chooseMenuItem(frame, 200)); // grayed
    guitest::pump();
    std::vector<std::pair<WPARAM, LPARAM>> cmds;
    for (const Logged& l : messageLog())
        if (l.message == WM_COMMAND)
            cmds.emplace_back(l.wParam, l.lParam);
    // A menu's WM_COMMAND carries the id and a zero lParam. The single pair also shows that the
    // grayed item sent nothing.
    EXPECT_EQ(cmds, (std::vector<std::pair<WPARAM, LPARAM>>{{102, 0}}));
    SetMenu(frame, 0);
}

TEST_F(Menus, TheKeyShownBesideAnItemIsNotAShortcut) {
    HWND frame = make("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    SetMenu(frame, menu);
    guitest::expose(frame);
    SetFocus(frame);
    messageLog().clear();
    guitest::key('X', false, true, false);
    guitest::pump();
    // Text after the tab is only shown; turning a key into a command takes an accelerator. The
    // frame therefore gets the plain key-down and no WM_COMMAND.
    EXPECT_TRUE(logged({WM_COMMAND}).empty());
    EXPECT_EQ(logged({WM_KEYDOWN}), (std::vector<UINT>{WM_KEYDOWN}));
    SetMenu(frame, 0);
}

} // namespace
