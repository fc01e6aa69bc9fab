// MDI: activation only on changes between children, the Window menu's list, maximised
// children, tile and cascade, and the frame's menu switch.
#include "GuiFixture.h"
#include "TemplateBuilder.h"

#include "platform/base/GlobalMemory.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Mdi.h"
#include "platform/win/Menu.h"

#include <cstring>
#include <string>

namespace {

// DefFrameProc needs the client window, and a window procedure is a plain function without access
// to the fixture, so the handle is kept here. The frame is created first, so its earliest messages
// pass through before SetUp sets this.
HWND mdiClient = 0;

// The frame logs WM_MDIACTIVATE as well, so a message sent to it by mistake would appear in
// activations() and fail the comparison.
LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MDIACTIVATE)
        messageLog().push_back({hwnd, message, wParam, lParam});
    return DefFrameProc(hwnd, mdiClient, message, wParam, lParam);
}

// Logs before the default handling, so messages which that handling causes are logged after the
// one that caused them.
LRESULT childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MDIACTIVATE || message == WM_SIZE)
        messageLog().push_back({hwnd, message, wParam, lParam});
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// One WM_MDIACTIVATE taken apart: its receiver, whether that receiver becomes active, and the two
// windows involved. The defaulted comparison lets the tests compare whole sequences.
struct Activation {
    HWND to;
    bool active;
    HWND activated, deactivated;
    bool operator==(const Activation&) const = default;
};

// Unpacks the Win16 form, where wParam is the flag and lParam holds the activated window in its
// low word and the deactivated one in its high word.
std::vector<Activation> activations() {
    std::vector<Activation> out;
    for (const Logged& l : messageLog())
        if (l.message == WM_MDIACTIVATE)
            out.push_back({l.hwnd, l.wParam != 0, HWND(LOWORD(DWORD(l.lParam))),
                           HWND(HIWORD(DWORD(l.lParam)))});
    return out;
}

// Builds a frame with a Window menu and an MDI client for each test. Children are made through
// child(), and activations() then tells from the log what they were sent.
class Mdi : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Window classes stay registered after a test ends, so this is done once for the whole
        // run.
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASS wc;
            wc.lpfnWndProc = frameProc;
            wc.lpszClassName = "TestFrame";
            RegisterClass(&wc);
            wc.lpfnWndProc = childProc;
            wc.style = CS_DBLCLKS;
            wc.lpszClassName = "TestChild";
            RegisterClass(&wc);
        }
        menu = CreateMenu();
        windowMenu = CreatePopupMenu();
        AppendMenu(windowMenu, MF_STRING, 501, "&Tile");
        AppendMenu(menu, MF_POPUP, windowMenu, "&Window");
        frame = make("TestFrame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480);
        // The menu takes height from the frame's client area, so it is set before that area is
        // measured for the MDI client.
        SetMenu(frame, menu);
        // The client lists its children in this menu and numbers them from 1000, so the first
        // child is command 1000 and the second 1001.
        CLIENTCREATESTRUCT ccs{windowMenu, 1000};
        RECT r;
        GetClientRect(frame, &r);
        mdiClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                                 0, r.right, r.bottom, frame, 1, 0, &ccs);
        ASSERT_TRUE(mdiClient);
        guitest::pump();
        messageLog().clear();
    }
    void TearDown() override {
        GuiTest::TearDown();
        // Destroying the menu bar also destroys the popup appended to it, so windowMenu needs no
        // call of its own.
        DestroyMenu(menu);
    }
    HWND child(const char* title, DWORD style = 0) {
        MDICREATESTRUCT mcs;
        mcs.szClass = "TestChild";
        mcs.szTitle = title;
        mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
        mcs.style = style;
        HWND h = HWND(SendMessage(mdiClient, WM_MDICREATE, 0, LPARAM(&mcs)));
        // Pumping here lets the messages of the creation reach the log before the test reads or
        // clears it.
        guitest::pump();
        return h;
    }
    // The low word is the active child; the high word tells whether it is maximised.
    HWND active() { return HWND(LOWORD(DWORD(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0)))); }
    HWND frame{0};
    HMENU menu{0}, windowMenu{0};
};

TEST_F(Mdi, ActivationGoesFromChildToChildInWindowsOrder) {
    HWND a = child("Map A");
    HWND b = child("Map B");
    ASSERT_TRUE(a && b);
    // The first child has no predecessor, hence the 0. For the second, a is told that it loses the
    // activation before b is told that it gains it, and both messages name the same pair.
    EXPECT_EQ(activations(),
              (std::vector<Activation>{{a, true, a, 0}, {a, false, b, a}, {b, true, b, a}}));
    EXPECT_EQ(active(), b);
    messageLog().clear();
    SendMessage(mdiClient, WM_MDIACTIVATE, a, 0);
    EXPECT_EQ(activations(), (std::vector<Activation>{{b, false, a, b}, {a, true, a, b}}));
    messageLog().clear();
    SendMessage(mdiClient, WM_MDIACTIVATE, a, 0); // no change, no message
    EXPECT_TRUE(activations().empty());
}

TEST_F(Mdi, AModalDialogOverTheFrameDisturbsNoActivation) {
    HWND a = child("Map A");
    HWND b = child("Map B");
    (void)a;
    messageLog().clear();
    TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 100, 50, "Modal", 8, "Helv");
    t.item(0x80, nullptr, IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 40, 14, "Cancel");
    // DialogBoxIndirect takes the template as a global memory handle, so the built bytes are
    // copied into such a block. It is freed only after the dialog has ended.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(t.data().size()));
    std::memcpy(GlobalLock(block), t.data().data(), t.data().size());
    GlobalUnlock(block);
    // This has to be set up beforehand, as DialogBoxIndirect returns only when the dialog ends.
    // Escape reaches the procedure below as WM_COMMAND with IDCANCEL, which ends it.
    guitest::onNextModalLoop([](HWND) {
        guitest::pumpFor(20);
        guitest::key(VK_ESCAPE);
    });
    struct Proc {
        static LRESULT proc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_COMMAND && wParam == IDCANCEL) {
                EndDialog(dlg, 0);
                return TRUE;
            }
            return message == WM_INITDIALOG;
        }
    };
    DialogBoxIndirect(0, block, frame, Proc::proc);
    GlobalFree(block);
    guitest::pumpFor(20);
    EXPECT_TRUE(activations().empty());
    EXPECT_EQ(active(), b);
}

TEST_F(Mdi, TheLastChildGoingIsDeactivatedWithoutASuccessor) {
    HWND a = child("Map A");
    HWND b = child("Map B");
    messageLog().clear();
    DestroyWindow(b);
    // Destroying the active child passes the activation on to the one left, with the leaving child
    // told first.
    EXPECT_EQ(activations(), (std::vector<Activation>{{b, false, a, b}, {a, true, a, b}}));
    messageLog().clear();
    DestroyWindow(a);
    EXPECT_EQ(activations(), (std::vector<Activation>{{a, false, 0, a}}));
    EXPECT_EQ(active(), 0);
}

TEST_F(Mdi, TheWindowMenuListsTheChildrenAndChoosesOne) {
    HWND a = child("Map A");
    HWND b = child("Map B");
    // The client adds a separator and one entry per child behind the Tile entry, so destroying b
    // later takes the count from 4 to 3.
    ASSERT_EQ(GetMenuItemCount(windowMenu), 4); // Tile, separator, two children
    char text[32];
    GetMenuString(windowMenu, 1000, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 Map A");
    EXPECT_EQ(GetMenuState(windowMenu, 1001, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // Choosing an entry arrives at the frame as a command. DefFrameProc handles it, which is why
    // frameProc must pass on what it does not use.
    SendMessage(frame, WM_COMMAND, 1000, 0);
    EXPECT_EQ(active(), a);
    EXPECT_EQ(GetMenuState(windowMenu, 1000, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    DestroyWindow(b);
    EXPECT_EQ(GetMenuItemCount(windowMenu), 3);
}

TEST_F(Mdi, AChildMadeWhileTheActiveOneIsMaximisedOpensMaximised) {
    HWND a = child("Map A");
    SendMessage(mdiClient, WM_MDIMAXIMIZE, a, 0);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(HIWORD(DWORD(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0))), 1);
    HWND b = child("Map B");
    EXPECT_TRUE(IsZoomed(b));
    RECT client, area;
    GetClientRect(b, &client);
    GetClientRect(mdiClient, &area);
    // Allows the maximised child's client area to be up to 8 pixels narrower than the MDI client.
    EXPECT_GE(client.right, area.right - 8);
    SendMessage(mdiClient, WM_MDIRESTORE, b, 0);
    EXPECT_FALSE(IsZoomed(b));
}

TEST_F(Mdi, TileLaysTheChildrenSideBySide) {
    HWND a = child("Map A");
    HWND b = child("Map B");
    messageLog().clear();
    SendMessage(mdiClient, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    // Two rectangles do not overlap when one ends before the other begins in at least one
    // direction, so this holds for any arrangement of the tiles.
    bool apart =
        ra.right <= rb.left || rb.right <= ra.left || ra.bottom <= rb.top || rb.bottom <= ra.top;
    EXPECT_TRUE(apart);
    EXPECT_FALSE(logged({WM_SIZE}).empty());
    SendMessage(mdiClient, WM_MDICASCADE, 0, 0);
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_NE(ra.left, rb.left);
}

TEST_F(Mdi, SetMenuSwitchesTheFrameMenuAndAnswersTheOldOne) {
    child("Map A");
    HMENU other = CreateMenu();
    HMENU otherWindow = CreatePopupMenu();
    AppendMenu(other, MF_POPUP, otherWindow, "&Window");
    // The low word carries the new menu bar and the high word the popup that is to hold the list
    // of children.
    HMENU old =
        HMENU(SendMessage(mdiClient, WM_MDISETMENU, FALSE, LPARAM(MAKELONG(other, otherWindow))));
    DrawMenuBar(frame);
    EXPECT_EQ(old, menu);
    EXPECT_EQ(GetMenu(frame), other);
    EXPECT_EQ(GetMenuItemCount(otherWindow), 2); // separator and the child
    EXPECT_EQ(GetMenuItemCount(windowMenu), 1);  // the old one gave its list up
    // Puts the fixture's menu back first, so that the menu destroyed next is no longer the frame's
    // and TearDown finds its own in place.
    SendMessage(mdiClient, WM_MDISETMENU, FALSE, LPARAM(MAKELONG(menu, windowMenu)));
    DestroyMenu(other);
}

} // namespace
