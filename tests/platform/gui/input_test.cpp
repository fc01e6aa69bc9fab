// Input: keys to virtual keys and characters, mouse messages with their flags and signed
// client coordinates, double clicks in Windows order, capture and disabled children.
#include "GuiFixture.h"

#include "platform/win/Input.h"

namespace {

using Messages = std::vector<UINT>;

// One row of the key table. The character field also sets how many messages a key must produce:
// three when it is nonzero, two when it is 0. The down field decides whether the WM_SYS forms are
// expected for the character and the release.
struct KeyCase {
    const char* name;
    int16_t vk;
    bool shift, ctrl, alt;
    UINT down;      // the key message
    int16_t wanted; // its virtual key
    int character;  // WM_CHAR / WM_SYSCHAR after TranslateMessage, 0 for none
};

class Keys : public GuiTest, public ::testing::WithParamInterface<KeyCase> {};

// Presses one key with its modifiers and compares the key messages that the focus window logged.
// Shift+B must give WM_KEYDOWN 'B', WM_CHAR 'B' and WM_KEYUP and nothing else, so the modifiers
// may not appear as key messages of their own.
TEST_P(Keys, ReachTheFocusAsVirtualKeysAndCharacters) {
    const KeyCase& k = GetParam();
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(hwnd);
    guitest::pump();
    // Showing and focusing the window may have logged messages too, and they are dropped before
    // the key is sent.
    messageLog().clear();
    guitest::key(k.vk, k.shift, k.ctrl, k.alt);
    guitest::pump();
    std::vector<Logged> keys;
    for (const Logged& l : messageLog())
        if (l.message >= WM_KEYFIRST && l.message <= WM_KEYLAST)
            keys.push_back(l);
    // The checks below index the vector and call back(), so a short log has to end the test here.
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0].message, k.down);
    EXPECT_EQ(keys[0].wParam, WPARAM(k.wanted));
    if (k.character) {
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_EQ(keys[1].message, k.down == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR);
        EXPECT_EQ(keys[1].wParam, WPARAM(k.character));
    } else {
        EXPECT_EQ(keys.size(), 2u);
    }
    EXPECT_EQ(keys.back().message, k.down == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(
        KeyCase{"letter", 'A', false, false, false, WM_KEYDOWN, 'A', 'a'},
        KeyCase{"shifted_letter", 'B', true, false, false, WM_KEYDOWN, 'B', 'B'},
        KeyCase{"ctrl_letter", 'X', false, true, false, WM_KEYDOWN, 'X', 0x18},
        KeyCase{"alt_letter", 'F', false, false, true, WM_SYSKEYDOWN, 'F', 'f'},
        KeyCase{"enter", VK_RETURN, false, false, false, WM_KEYDOWN, VK_RETURN, '\r'},
        KeyCase{"escape", VK_ESCAPE, false, false, false, WM_KEYDOWN, VK_ESCAPE, 0x1B},
        KeyCase{"delete", VK_DELETE, false, false, false, WM_KEYDOWN, VK_DELETE, 0},
        KeyCase{"left", VK_LEFT, false, false, false, WM_KEYDOWN, VK_LEFT, 0},
        KeyCase{"f9", VK_F9, false, false, false, WM_KEYDOWN, VK_F9, 0},
        KeyCase{"keypad_plus", VK_ADD, false, false, false, WM_KEYDOWN, VK_ADD, '+'},
        KeyCase{"keypad_minus", VK_SUBTRACT, false, false, false, WM_KEYDOWN, VK_SUBTRACT, '-'},
        KeyCase{"equals_key", VK_OEM_PLUS, false, false, false, WM_KEYDOWN, VK_OEM_PLUS, '='},
        KeyCase{"shifted_plus_key", VK_OEM_PLUS, true, false, false, WM_KEYDOWN, VK_OEM_PLUS, '+'},
        KeyCase{"minus_key", VK_OEM_MINUS, false, false, false, WM_KEYDOWN, VK_OEM_MINUS, '-'}),
    [](const auto& info) { return std::string(info.param.name); });

// Samples Shift and Ctrl while WM_KEYDOWN is being handled and logs them as a made-up message
// 0xFFFF, with Shift in wParam and Ctrl in lParam. GetKeyState is negative while a key is down.
// The real message still goes on to recorderProc.
LRESULT keyStateProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN)
        messageLog().push_back(
            {hwnd, 0xFFFF, WPARAM(GetKeyState(VK_SHIFT) < 0), LPARAM(GetKeyState(VK_CONTROL) < 0)});
    return recorderProc(hwnd, message, wParam, lParam);
}

// Both keys are sent before anything is pumped. If GetKeyState told the latest state and not that
// of the message in hand, the two samples would be equal; they must be {Shift} and then {Ctrl}.
TEST_F(GuiTest, KeyStateIsThatOfTheMessageBeingHandled) {
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SubclassWindow(hwnd, keyStateProc);
    SetFocus(hwnd);
    guitest::key('S', true, false, false);
    guitest::key('S', false, true, false);
    guitest::pump();
    std::vector<std::pair<bool, bool>> states;
    for (const Logged& l : messageLog())
        if (l.message == 0xFFFF)
            states.emplace_back(l.wParam != 0, l.lParam != 0);
    EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

// The window for a queued key is chosen when the key is fetched, not when it is sent: '1' and '2'
// are both queued while a has the focus, yet '2' must reach b.
TEST_F(GuiTest, KeysQueuedTogetherGoToTheFocusOfTheirTurn) {
    HWND dlg = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND a = make("Recorder", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, dlg);
    HWND b = make("Recorder", WS_CHILD | WS_VISIBLE, 30, 0, 20, 20, dlg);
    SetFocus(a);
    guitest::pump();
    guitest::key('1');
    guitest::key('2');
    MSG m;
    // The filter lets through WM_KEYDOWN alone, so the release of '1' is passed over and the
    // second call gets the press of '2'.
    ASSERT_TRUE(GetMessage(&m, 0, WM_KEYDOWN, WM_KEYDOWN));
    EXPECT_EQ(m.hwnd, a);
    SetFocus(b);
    ASSERT_TRUE(GetMessage(&m, 0, WM_KEYDOWN, WM_KEYDOWN));
    EXPECT_EQ(m.hwnd, b);
    // Takes out the key messages that the filtered calls passed over.
    guitest::pump();
}

// The same gesture goes to two windows that differ in their class, since CS_DBLCLKS decides
// whether the second press becomes WM_LBUTTONDBLCLK.
TEST_F(GuiTest, DoubleClickComesAsDownUpDoubleClickUp) {
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND plain = make("PlainRecorder", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    guitest::pump();
    messageLog().clear();
    guitest::doubleClick(hwnd, 10, 12);
    guitest::doubleClick(plain, 10, 12);
    guitest::pump();
    Messages buttons{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    EXPECT_EQ(logged({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}, hwnd),
              (Messages{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    // A class without CS_DBLCLKS gets two plain clicks.
    EXPECT_EQ(logged({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}, plain),
              (Messages{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(GuiTest, MouseMessagesCarryKeyFlagsAndClientCoordinates) {
    // The offset and the border keep screen, window and client coordinates apart, so only true
    // client coordinates give 15 and 25.
    HWND hwnd = make("Recorder", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 30, 100, 100);
    guitest::pump();
    messageLog().clear();
    guitest::mouseDown(hwnd, 15, 25, MK_LBUTTON | MK_SHIFT);
    guitest::mouseMove(hwnd, 16, 26, MK_LBUTTON);
    guitest::mouseUp(hwnd, 16, 26);
    guitest::pump();
    std::vector<Logged> mouse;
    for (const Logged& l : messageLog())
        if (l.message >= WM_MOUSEFIRST && l.message <= WM_MOUSELAST)
            mouse.push_back(l);
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(mouse[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), 15);
    EXPECT_EQ(GET_Y_LPARAM(mouse[0].lParam), 25);
    EXPECT_EQ(mouse[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(mouse[1].wParam, MK_LBUTTON);
    EXPECT_EQ(mouse[2].message, WM_LBUTTONUP);
    // The flags tell the state after the event, so the button just released is no longer in them.
    EXPECT_EQ(mouse[2].wParam, 0);
}

// Events aimed at the left window must all arrive at the right one, which holds the capture, until
// it is released.
TEST_F(GuiTest, CaptureTakesEveryMouseMessageInItsOwnCoordinates) {
    HWND left = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND right = make("Recorder", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    guitest::pump();
    SetCapture(right);
    EXPECT_EQ(GetCapture(), right);
    messageLog().clear();
    // Across several clicks, without a button held between them.
    guitest::click(left, 10, 10);
    guitest::mouseMove(left, 20, 30);
    guitest::pump();
    EXPECT_TRUE(logged({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}, left).empty());
    std::vector<Logged> got;
    for (const Logged& l : messageLog())
        if (l.hwnd == right && l.message >= WM_MOUSEFIRST && l.message <= WM_MOUSELAST)
            got.push_back(l);
    ASSERT_EQ(got.size(), 3u);
    // The click logged two messages, so the move is the third. Its x is 20 on the screen and the
    // right window starts at 200, which gives -180. Read as an unsigned word it would be 65356,
    // hence the signed GET_X_LPARAM.
    EXPECT_EQ(GET_X_LPARAM(got[2].lParam), 20 - 200);
    EXPECT_EQ(GET_Y_LPARAM(got[2].lParam), 30);
    ReleaseCapture();
    messageLog().clear();
    guitest::click(left, 10, 10);
    guitest::pump();
    EXPECT_EQ(logged({WM_LBUTTONDOWN, WM_LBUTTONUP}, left),
              (Messages{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

// The child covers 50 to 89 in both directions, so the points (60, 70) and (61, 71) lie on it.
TEST_F(GuiTest, DisabledChildrenLetTheMouseThroughToTheirParent) {
    HWND parent = make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = make("Recorder", WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, parent);
    EnableWindow(child, FALSE);
    guitest::pump();
    messageLog().clear();
    guitest::mouseMove(parent, 60, 70);
    guitest::click(parent, 61, 71);
    guitest::pump();
    EXPECT_TRUE(logged({WM_MOUSEMOVE, WM_LBUTTONDOWN}, child).empty());
    EXPECT_EQ(logged({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}, parent),
              (Messages{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // This points into the log itself, so the log must stay untouched until the last use.
    const Logged* move = nullptr;
    for (const Logged& l : messageLog())
        if (l.hwnd == parent && l.message == WM_MOUSEMOVE)
            move = &l;
    ASSERT_TRUE(move);
    // The position is in the parent's coordinates; in the child's it would be 60 - 50 = 10.
    EXPECT_EQ(GET_X_LPARAM(move->lParam), 60);
    EXPECT_EQ(WindowFromPoint(POINT{60, 70}), parent);
}

} // namespace
