// Help: the current context and its stacking, F1 in dialogs, message boxes and menus, the
// help calls when no help file is there, the hooks of the common dialogs, and centring.
#include "FrameTestSupport.h"

#include "frame/DosMapFileDI.h"
#include "frame/HelpSystem.h"
#include "platform/win/CommDlg.h"
#include "platform/win/Controls.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

namespace {

using Help = FrameTest;

// setHelpContext returns the value it replaces, so the stack lives in the callers' locals: opening
// saves 0 and then 5003, and closing hands them back in reverse order. The current context is one
// global that outlives a test, hence the explicit zero first.
TEST_F(Help, ContextsStackAsDialogsOpenAndClose) {
    currentHelpContext = 0;
    const int16_t beforeOuter = setHelpContext(5003);
    const int16_t beforeInner = setHelpContext(5044);
    EXPECT_EQ(currentHelpContext, 5044);
    setHelpContext(beforeInner);
    EXPECT_EQ(currentHelpContext, 5003);
    setHelpContext(beforeOuter);
    EXPECT_EQ(currentHelpContext, 0);
}

TEST_F(Help, TheFilterAnswersF1InDialogsAndMenus) {
    win::clearHelpCalls();
    installHelpHook(7, 1);
    // A negative context shows the sign is kept on widening: -2 must reach the dialog's help call
    // as 0xFFFFFFFE, not 0x0000FFFE. In a menu the same value is passed over and the call carries
    // 0.
    currentHelpContext = -2;
    const struct {
        const char* name;
        int16_t code;
        UINT message;
        WPARAM key;
        LRESULT result;
        // A dialog's F1 is swallowed with result 1 and left unchanged. A menu's F1 is let through
        // with result 0 but rewritten to Escape, so the menu closes as help is asked for.
        WPARAM keyAfter;
        bool help;
        DWORD context;
    } cases[] = {
        {"dialog_f1", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, 1, VK_F1, true, 0xFFFFFFFE},
        {"menu_f1", MSGF_MENU, WM_KEYDOWN, VK_F1, 0, VK_ESCAPE, true, 0},
        {"dialog_other_key", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F2, 0, VK_F2, false, 0},
        {"other_code", 5, WM_KEYDOWN, VK_F1, 0, VK_F1, false, 0},
        {"negative_code", -1, WM_KEYDOWN, VK_F1, 0, VK_F1, false, 0},
    };
    for (const auto& c : cases) {
        win::clearHelpCalls();
        MSG msg;
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(HELPHOOK(c.code, 0, LPARAM(&msg)), c.result) << c.name;
        EXPECT_EQ(msg.wParam, c.keyAfter) << c.name;
        // A fatal check, because the lines below index the first call and would read past an empty
        // list.
        ASSERT_EQ(win::helpCalls().size(), c.help ? 1u : 0u) << c.name;
        if (c.help) {
            EXPECT_EQ(win::helpCalls()[0].hwnd, 7) << c.name;
            EXPECT_EQ(win::helpCalls()[0].file, "TESSALY.HLP");
            EXPECT_EQ(win::helpCalls()[0].command, HELP_CONTEXT);
            EXPECT_EQ(win::helpCalls()[0].data, c.context) << c.name;
            // No help file is shipped: the call fails.
            EXPECT_EQ(win::helpCalls()[0].result, 0);
        }
    }
    removeHelpHook();
    currentHelpContext = 0;
}

TEST_F(Help, F1InAMessageBoxOverADialogOpensTheDialogsTopic) {
    HWND owner = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 100, 50, 0, 0, 1, nullptr);
    installHelpHook(owner, 1);
    const int16_t previous = setHelpContext(5040);
    win::clearHelpCalls();
    // The keys are arranged before the box opens, as MessageBox returns only once the box has
    // closed. Return has to follow F1, since it is what ends the modal loop with IDOK.
    guitest::onNextModalLoop([](HWND) {
        guitest::key(VK_F1);
        guitest::key(VK_RETURN);
    });
    // A real box, whose modal loop the filter watches.
    MessageBoxService* scripted = setMessageBoxService(&win::windowedMessageBoxes());
    EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK), IDOK);
    setMessageBoxService(scripted);
    removeHelpHook();
    setHelpContext(previous);
    DestroyWindow(owner);
    ASSERT_EQ(win::helpCalls().size(), 1u);
    // The call names the window given to installHelpHook, not the message box that had the
    // keyboard when F1 was pressed.
    EXPECT_EQ(win::helpCalls()[0].hwnd, owner);
    EXPECT_EQ(win::helpCalls()[0].command, HELP_CONTEXT);
    EXPECT_EQ(win::helpCalls()[0].data, 5040u);
    // F1 reports nothing when the help file is missing.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Help, AHelpButtonThatFindsNoHelpFileReports4001) {
    win::clearHelpCalls();
    EXPECT_EQ(showHelpContext(0, 5057, "apploptn", 120), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Help System Error");
    ASSERT_EQ(win::helpCalls().size(), 1u);
    EXPECT_EQ(win::helpCalls()[0].data, 5057u);
    // Closing help is passed on even though the only earlier call failed, so HELP_QUIT is the
    // newest entry.
    quitHelp();
    EXPECT_EQ(win::helpCalls().back().command, HELP_QUIT);
}

// The figures follow from a screen of 800 by 600. A 200 by 100 window goes to (800-200)/2 = 300
// and (600-100)/2 = 250. Each axis is held on its own: width 801 would give a negative left edge
// and gets 0, while its top stays 250.
TEST_F(Help, WindowsAreCentredOnTheScreenOrHeldToItsEdge) {
    const struct {
        int16_t width, height, x, y;
    } cases[] = {{200, 100, 300, 250}, {801, 100, 0, 250}, {200, 700, 300, 0}, {800, 600, 0, 0}};
    for (const auto& c : cases) {
        HWND w = CreateWindow("STATIC", "", WS_POPUP, 5, 5, c.width, c.height, 0, 0, 1, nullptr);
        ASSERT_NE(w, 0);
        centerWindowHandle(w);
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.x) << c.width;
        EXPECT_EQ(r.top, c.y) << c.height;
        EXPECT_EQ(r.right - r.left, c.width);
        DestroyWindow(w);
    }
}

TEST_F(Help, TheFileDialogHookKeepsTheExportChoice) {
    win::clearHelpCalls();
    exportChoice = ExportChoice{};
    HWND dialog = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 100, 50, 0, 0, 1, nullptr);
    HWND types = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 60, dialog,
                              HMENU(ID_COMMDLG_FILE_TYPES), 1, nullptr);
    for (const char* item : {"Excel Worksheet (*.XLS)", "1-2-3 Worksheet (*.WK3)", "CSV (*.CSV)"})
        SendMessage(types, CB_ADDSTRING, 0, LPARAM(item));
    OPENFILENAME ofn;
    // An invented address that the test compares by value only; it is cleared again before the
    // later messages are sent.
    WfBusProcess* data = reinterpret_cast<WfBusProcess*>(0x1234);
    ofn.lCustData = LPARAM(data);
    EXPECT_EQ(KELVOOFNCOMMDLGHELP(dialog, WM_INITDIALOG, 0, LPARAM(&ofn)), 0u);
    EXPECT_EQ(exportChoice.reportType, 1);
    EXPECT_EQ(fileDialogCustomData, data);
    fileDialogCustomData = nullptr;
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the test sends the notification itself, with the
    // combo box in the low word and the code in the high word.
    SendMessage(types, CB_SETCURSEL, 2, 0);
    KELVOOFNCOMMDLGHELP(dialog, WM_COMMAND, ID_COMMDLG_FILE_TYPES,
                        LPARAM(MAKELONG(types, CBN_SELCHANGE)));
    EXPECT_STREQ(exportChoice.extension, ".CSV");
    EXPECT_EQ(KELVOOFNCOMMDLGHELP(dialog, WM_COMMAND, 524, 0), 1u);
    // Selection 2, counted from zero, ends as report type 3, just as the first entry stood as type
    // 1 after WM_INITDIALOG.
    EXPECT_EQ(exportChoice.reportType, 3);
    EXPECT_EQ(KELVOOFNCOMMDLGHELP(dialog, WM_COMMAND, ID_COMMDLG_HELP, 0), 1u);
    EXPECT_EQ(win::helpCalls().size(), 1u);
    DestroyWindow(dialog);
}

// The button press saves 5040 and puts 5051 in its place; WM_DESTROY puts the saved value back.
// Both messages work with a null window.
TEST_F(Help, ThePrintSetupTopicHoldsWhileItsDialogIsOpen) {
    currentHelpContext = 5040;
    KELVOPRNCOMMDLGHELP(0, WM_COMMAND, ID_COMMDLG_PRINT_SETUP, 0);
    EXPECT_EQ(currentHelpContext, 5051);
    KELVOPRNCOMMDLGHELP(0, WM_DESTROY, 0, 0);
    EXPECT_EQ(currentHelpContext, 5040);
    currentHelpContext = 0;
}

} // namespace
