// The windowed message box: its buttons, default button and answers, Escape, mnemonics,
// the owner held back, and the dialog-box filter seeing its keys.
#include "GuiFixture.h"

#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageBox.h"

namespace {

// One box: its flags, the keys pressed in order while it is open, and the button id it must
// return.
struct BoxCase {
    const char* name;
    UINT flags;
    std::vector<int16_t> keys;
    int answer;
};

// Puts the windowed message boxes in place for one test and the earlier service back afterwards,
// since the service is shared by the whole program.
class MessageBoxes : public GuiTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        previous = setMessageBoxService(&win::windowedMessageBoxes());
        owner = make("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
        guitest::pump();
    }
    void TearDown() override {
        setMessageBoxService(previous);
        GuiTest::TearDown();
    }
    MessageBoxService* previous{nullptr};
    HWND owner{0};
};

TEST_P(MessageBoxes, AnswerWithTheButtonTheKeysChoose) {
    const BoxCase& c = GetParam();
    bool ownerHeld = false;
    std::string caption;
    // Registered before the call because MessageBox returns only once the box is answered. The
    // owner's state and the caption are read inside, while the box still exists.
    guitest::onNextModalLoop([&](HWND box) {
        ownerHeld = !IsWindowEnabled(owner);
        char text[32];
        GetWindowText(box, text, sizeof text);
        caption = text;
        for (int16_t vk : c.keys)
            guitest::key(vk);
    });
    EXPECT_EQ(MessageBox(owner, "Save changes to the map?", nullptr, c.flags), c.answer);
    EXPECT_TRUE(ownerHeld);
    // A null caption shows as "Error".
    EXPECT_EQ(caption, "Error");
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The owner must be enabled and active again, or the program would be left without a usable
    // window.
    EXPECT_EQ(GetActiveWindow(), owner);
}

// In the Tab row the second button, No, starts as the default; Tab moves on to Cancel and Enter
// presses it. A box with OK alone takes Escape as OK.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxes,
    ::testing::Values(BoxCase{"ok_enter", MB_OK, {VK_RETURN}, IDOK},
                      BoxCase{"ok_escape", MB_OK | MB_ICONHAND, {VK_ESCAPE}, IDOK},
                      BoxCase{"yes_no_default_yes", MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
                      BoxCase{"yes_no_second_default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
                      // Escape does nothing without a Cancel button; N is the No button's.
                      BoxCase{"yes_no_escape_then_n", MB_YESNO, {VK_ESCAPE, 'N'}, IDNO},
                      BoxCase{"yes_no_cancel_escape", MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
                      BoxCase{"tab_moves_to_the_next_button",
                              MB_YESNOCANCEL | MB_DEFBUTTON2,
                              {VK_TAB, VK_RETURN},
                              IDCANCEL},
                      BoxCase{"system_modal", MB_OK | MB_SYSTEMMODAL, {VK_SPACE}, IDOK}),
    [](const auto& info) { return std::string(info.param.name); });

// A hook is a plain function and cannot capture, so it leaves what it sees here; the test clears
// it first.
std::vector<std::pair<int16_t, WPARAM>> filtered;

// A nonzero answer eats the message. Only F1 key-downs inside a dialog box are eaten; Enter is
// recorded but passes on to the box.
LRESULT helpFilter(int16_t code, WPARAM, LPARAM lParam) {
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    if (m->message == WM_KEYDOWN)
        filtered.emplace_back(code, m->wParam);
    return code == MSGF_DIALOGBOX && m->message == WM_KEYDOWN && m->wParam == VK_F1;
}

// A plain TEST_F on a parameterized fixture works as long as neither the test nor SetUp calls
// GetParam.
TEST_F(MessageBoxes, TheDialogBoxFilterSeesTheBoxsKeysAndMayEatThem) {
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, helpFilter, 0, 0);
    ASSERT_TRUE(hook);
    filtered.clear();
    guitest::onNextModalLoop([](HWND) {
        guitest::key(VK_F1);
        guitest::key(VK_RETURN);
    });
    // F1 leaves the box open. Enter then presses the second button, Cancel.
    EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(filtered, (std::vector<std::pair<int16_t, WPARAM>>{{MSGF_DIALOGBOX, VK_F1},
                                                                 {MSGF_DIALOGBOX, VK_RETURN}}));
    // Removed here so that the filter does not see the keys of later tests.
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

} // namespace
