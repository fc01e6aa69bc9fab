// The window layer's resources as the program's script compiles them: a dialog template
// run modally, cursors, and accelerator tables.
#include "GuiFixture.h"

#include "platform/base/Resources.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"

namespace {

// Holds the ids of the closing buttons in the order the dialog procedure saw them. It sits outside
// the fixture because a dialog procedure is a plain function with no fixture object to reach.
std::vector<WORD> clicked;

// Serves both the modeless and the modal tests. Returning TRUE from WM_INITDIALOG leaves the first
// focus to the dialog manager, which is why the modal runs find it on control 309.
LRESULT preferencesProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dlg, 309, CB_ADDSTRING, 0, LPARAM("Off"));
        SendDlgItemMessage(dlg, 309, CB_ADDSTRING, 0, LPARAM("Top"));
        // The index counts from zero, so 1 selects "Top".
        SendDlgItemMessage(dlg, 309, CB_SETCURSEL, 1, 0);
        return TRUE;
    case WM_COMMAND:
        // In Win16 packing wParam is the bare control id and the notification code travels in
        // lParam, so the comparison needs no masking.
        if (wParam == IDOK || wParam == IDCANCEL) {
            clicked.push_back(WORD(wParam));
            // The second argument becomes DialogBox's return value: 1 for OK, 0 for Cancel.
            EndDialog(dlg, int16_t(wParam == IDOK ? 1 : 0));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Gives each test a visible top-level owner for dialogs, menus and keys, and an empty click list,
// so no result leaks from one test to the next.
class ProgramResources : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        owner = make("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480);
        clicked.clear();
    }
    HWND owner{0};
};

TEST_F(ProgramResources, ThePreferencesTemplateLaysItsControlsOutInDialogUnits) {
    HWND d = CreateDialog(PROGRAM_INSTANCE, "APPL_OPTIONS_DLG", owner, preferencesProc);
    // The dialog comes from CreateDialog and not from make(), so it is entered in the fixture's
    // list by hand.
    made.push_back(d);
    ASSERT_TRUE(d);
    char caption[32];
    GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Preferences");
    // The template's size goes through MapDialogRect instead of being written in pixels, because
    // dialog units scale with the dialog's font. It is compared with the client area, as a
    // template's size leaves out caption and frame.
    RECT units{0, 0, 232, 85}, client;
    MapDialogRect(d, &units);
    GetClientRect(d, &client);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    // The button stands at 178,42 and is 48 by 14 units. RECT wants right and bottom edges, hence
    // the sums.
    RECT help{178, 42, 178 + 48, 42 + 14}, got;
    MapDialogRect(d, &help);
    GetWindowRect(GetDlgItem(d, 209), &got);
    // GetWindowRect answers in screen coordinates, so the client area's origin is subtracted
    // before positions are compared. Width and height need no such shift.
    POINT origin{0, 0};
    ClientToScreen(d, &origin);
    EXPECT_EQ(got.left - origin.x, help.left);
    EXPECT_EQ(got.top - origin.y, help.top);
    EXPECT_EQ(got.right - got.left, help.right - help.left);
    EXPECT_EQ(got.bottom - got.top, help.bottom - help.top);
    for (int id : {807, 902, 309, 320, 301, IDOK, IDCANCEL, 209})
        EXPECT_TRUE(GetDlgItem(d, int16_t(id))) << id;
    // The low word carries the default button's id and the high word the mark that there is one.
    EXPECT_EQ(DWORD(SendMessage(d, DM_GETDEFID, 0, 0)), MAKELONG(IDOK, DC_HASDEFID));
}

// One keyboard walk through the modal dialog and the state it must leave behind.
struct ModalRun {
    const char* name;
    std::vector<std::pair<int16_t, bool>> keys; // virtual key, shift
    int16_t result;
    WORD button;
    UINT keepTools; // the check box after the run
};

class PreferencesRuns : public ProgramResources, public ::testing::WithParamInterface<ModalRun> {};

TEST_P(PreferencesRuns, EndWithTheStatusTheirButtonsSet) {
    const ModalRun& r = GetParam();
    // 99 is no check box state, so it would show up if the closing command never arrived.
    UINT keep = 99;
    // Must be set before DialogBox, which returns only after the dialog has ended. Capturing
    // locals by reference works because the loop runs inside this function's own call.
    guitest::onNextModalLoop([&](HWND dlg) {
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 309));
        for (auto [vk, shift] : r.keys)
            guitest::key(vk, shift);
    });
    // A local struct's static function cannot capture locals but may use static ones. The pointer
    // is set again in each run, since its initialiser runs only once.
    static UINT* keepOut = nullptr;
    keepOut = &keep;
    struct Watch {
        static LRESULT proc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
            // The check box is read before preferencesProc calls EndDialog, while the dialog's
            // controls are still there to ask. This holds for Cancel too, so an escaped run still
            // reports its tick.
            if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL))
                *keepOut = IsDlgButtonChecked(dlg, 320);
            return preferencesProc(dlg, message, wParam, lParam);
        }
    };
    int16_t result = DialogBox(PROGRAM_INSTANCE, "APPL_OPTIONS_DLG", owner, Watch::proc);
    EXPECT_EQ(result, r.result);
    // Comparing the whole list also proves that the keys pressed just one closing button.
    EXPECT_EQ(clicked, (std::vector<WORD>{r.button}));
    EXPECT_EQ(keep, r.keepTools);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// In the first case Tab moves to control 320, Space sets it to 1, and Enter presses the default OK
// button, giving result 1. With Escape the tick is still read as 1, but the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, PreferencesRuns,
    ::testing::Values(
        // The focus starts on the combo box; Tab reaches "Keep Tools", Space ticks it.
        ModalRun{"tab_space_enter",
                 {{VK_TAB, false}, {VK_SPACE, false}, {VK_RETURN, false}},
                 1,
                 IDOK,
                 1},
        ModalRun{"escape_cancels",
                 {{VK_TAB, false}, {VK_SPACE, false}, {VK_ESCAPE, false}},
                 0,
                 IDCANCEL,
                 1},
        // Shift+Tab from the combo box wraps round to Help, then Cancel; Enter presses it.
        ModalRun{"shift_tab_to_cancel",
                 {{VK_TAB, true}, {VK_TAB, true}, {VK_RETURN, false}},
                 0,
                 IDCANCEL,
                 0},
        ModalRun{"enter_is_ok", {{VK_RETURN, false}}, 1, IDOK, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading a name twice must give the same handle, yet each load counts as a use of its own that
// DestroyCursor gives back.
TEST_F(ProgramResources, ResourceCursorsAreSharedAndKeepTheirHotSpot) {
    HCURSOR loop = LoadCursor(PROGRAM_INSTANCE, "LoopTool");
    ASSERT_TRUE(loop);
    EXPECT_EQ(LoadCursor(PROGRAM_INSTANCE, "LoopTool"), loop);
    POINT hot = cursorHotSpot(loop);
    EXPECT_EQ(hot.x, 15);
    EXPECT_EQ(hot.y, 15);
    for (const char* name : {"InitCursor", "NegotCursor", "AgreeCursor", "ComplCursor",
                             "SatisCursor", "DiamondTool", "TextTool", "LinkTool"})
        EXPECT_TRUE(LoadCursor(PROGRAM_INSTANCE, name)) << name;
    EXPECT_EQ(LoadCursor(PROGRAM_INSTANCE, "NoSuchCursor"), 0);
    HCURSOR arrow = LoadCursor(0, IDC_ARROW), wait = LoadCursor(0, IDC_WAIT);
    EXPECT_TRUE(arrow && wait && arrow != wait);
    SetCursor(wait);
    // SetCursor returns the cursor it replaces, here the wait cursor set just before.
    EXPECT_EQ(SetCursor(loop), wait);
    EXPECT_EQ(GetCursor(), loop);
    // Takes the loop cursor off the screen before its handle is released.
    SetCursor(arrow);
    EXPECT_TRUE(DestroyCursor(loop));
    EXPECT_TRUE(DestroyCursor(loop));
    EXPECT_FALSE(DestroyCursor(loop)); // both loads released
}

// Ctrl+X -> 201, F1 -> 900, Shift+F5 -> 310, Alt+Backspace -> 200, plain 'z' -> 202.
std::vector<BYTE> acceleratorTable() {
    return {0x09, 'X', 0,    201,  0, 0x01, 0x70, 0,    0x84, 3, 0x05, 0x74, 0,
            0x36, 1,   0x11, 0x08, 0, 200,  0,    0x80, 'z',  0, 202,  0};
}

struct AccelCase {
    const char* name;
    int16_t vk;
    bool shift, ctrl, alt;
    int command; // -1 for none
};

class Accelerators : public ProgramResources, public ::testing::WithParamInterface<AccelCase> {};

// Runs the key through a message loop of the usual form and compares every WM_COMMAND that reaches
// the owner.
TEST_P(Accelerators, MatchingKeysSendTheirCommand) {
    const AccelCase& a = GetParam();
    std::vector<BYTE> t = acceleratorTable();
    HACCEL table = loadAcceleratorTable(t.data(), t.size());
    ASSERT_TRUE(table);
    SetFocus(owner);
    guitest::pump();
    // Cleared after the pump, so that messages from taking the focus do not count as the key's
    // result.
    messageLog().clear();
    guitest::key(a.vk, a.shift, a.ctrl, a.alt);
    MSG m;
    // A message the table has taken must not be dispatched as well. TranslateMessage is needed for
    // the 'z' entry: it matches a character, which exists only once the key press has been turned
    // into WM_CHAR, and the loop then fetches that message too.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!TranslateAccelerator(owner, table, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    for (const Logged& l : messageLog())
        if (l.message == WM_COMMAND)
            commands.emplace_back(l.wParam, l.lParam);
    if (a.command < 0) {
        EXPECT_TRUE(commands.empty());
    } else {
        // The high word 1 marks a command as coming from an accelerator, and the low word is 0
        // because no control sent it.
        EXPECT_EQ(commands, (std::vector<std::pair<WPARAM, LPARAM>>{
                                {WPARAM(a.command), LPARAM(MAKELONG(0, 1))}}));
    }
    DestroyAcceleratorTable(table);
}

// Ctrl+X and Shift+F5 are each paired with the bare key, which must send nothing: a missing
// modifier is a mismatch.
INSTANTIATE_TEST_SUITE_P(
    Table, Accelerators,
    ::testing::Values(AccelCase{"ctrl_x", 'X', false, true, false, 201},
                      AccelCase{"plain_x_is_not_ctrl_x", 'X', false, false, false, -1},
                      AccelCase{"f1", VK_F1, false, false, false, 900},
                      AccelCase{"shift_f5", VK_F5, true, false, false, 310},
                      AccelCase{"f5_without_shift", VK_F5, false, false, false, -1},
                      AccelCase{"alt_backspace", VK_BACK, false, false, true, 200},
                      AccelCase{"character_z", 'Z', false, false, false, 202}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramResources, AnAcceleratorOfADisabledMenuItemSendsNothing) {
    HMENU menu = CreateMenu();
    HMENU edit = CreatePopupMenu();
    // The id 201 ties this item to the table's Ctrl+X entry. The text after the tab is only a
    // label.
    AppendMenu(edit, MF_STRING | MF_GRAYED, 201, "Cu&t\tCtrl+X");
    AppendMenu(menu, MF_POPUP, edit, "&Edit");
    SetMenu(owner, menu);
    std::vector<BYTE> t = acceleratorTable();
    HACCEL table = loadAcceleratorTable(t.data(), t.size());
    SetFocus(owner);
    guitest::pump();
    messageLog().clear();
    guitest::key('X', false, true, false);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!TranslateAccelerator(owner, table, &m))
            DispatchMessage(&m);
    EXPECT_TRUE(logged({WM_COMMAND}).empty());
    // The item is named by its command id, so the call on the menu bar finds it inside the popup.
    EnableMenuItem(menu, 201, MF_ENABLED);
    guitest::key('X', false, true, false);
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!TranslateAccelerator(owner, table, &m))
            DispatchMessage(&m);
    EXPECT_EQ(logged({WM_COMMAND}), (std::vector<UINT>{WM_COMMAND}));
    // The menu is taken off the window before it is destroyed, since a window destroys the menu it
    // still holds. DestroyMenu on the bar takes the popup with it.
    SetMenu(owner, 0);
    DestroyMenu(menu);
    DestroyAcceleratorTable(table);
    // The data ends in the middle of its only entry: four bytes, where the full table uses 25 for
    // five shortcuts. The loader must answer 0.
    std::vector<BYTE> broken{0x01, 'A', 0, 1};
    EXPECT_EQ(loadAcceleratorTable(broken.data(), broken.size()), 0);
}

} // namespace
