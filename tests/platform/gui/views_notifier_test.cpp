// The notifier: accelerators and key tables ahead of a window's key operation, controls
// taken over by id (their own procedure still working), notifications and colours of
// controls, and a window re-created under the same object.
#include "ViewsFixture.h"

#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VControl.h"
#include "platform/win/Input.h"

namespace {

using Log = std::vector<std::string>;

// An operation target that is no window, so an accelerator can be bound to it without tying it to
// the window holding the keys.
class Commands : public VObject {
public:
    Log calls;
    int help() {
        calls.push_back("help");
        return 1;
    }
    int cascade() {
        calls.push_back("cascade");
        return 1;
    }
};

// A probe whose key table operations are its own members.
class Keyed : public Probe {
public:
    using Probe::Probe;
    // These two return 1 like the other bound operations here and use note, so they appear in the
    // same log as the probe's own key operation and the order between them can be compared.
    int undo() {
        note("undo");
        return 1;
    }
    int expand() {
        note("expand");
        return 1;
    }
};

// A table code is the virtual key plus modifier bits: 0x205A is 0x2000 for Ctrl with 'Z' (0x5A),
// and 0x40BB is 0x4000 for Shift with VK_OEM_PLUS (0xBB). The arguments of guitest::key after the
// key are shift, ctrl and alt, in that order.
TEST_F(ViewsTest, AKeyTableTakesItsKeysBeforeTheWindowsKeyOperation) {
    Keyed p(VFrame(0, 0, 200, 200), nullptr, vstyle::Popup);
    Probe child(VFrame(10, 10, 50, 50), &p);
    p.show();
    p.takeFocus();
    guitest::pump();
    p.log.clear();
    child.log.clear();
    // The filter names the wanted log entries by their first word, so show, focus and paint
    // traffic stays out of the exact comparisons below.
    p.only = {"key", "undo", "expand"};
    child.only = {"key"};
    notifier().setKey(&p, 0x205A, &Keyed::undo);
    notifier().setKey(&p, 0x40BB, &Keyed::expand);
    guitest::key('Z', false, true, false);
    guitest::key(VK_OEM_PLUS, true, false, false);
    // The modifiers are part of the match: without Shift the code is 0xBB, not 0x40BB, so the
    // table passes and the key operation gets "key 187,61", which is 0xBB and '='.
    guitest::key(VK_OEM_PLUS, false, false, false);
    guitest::pump();
    EXPECT_EQ(p.take(), (Log{"undo", "expand", "key 187,61"}));
    // Keys sent to a child of the window are the table's too.
    child.takeFocus();
    guitest::key('Z', false, true, false);
    guitest::pump();
    EXPECT_EQ(p.take(), (Log{"undo"}));
    EXPECT_TRUE(child.take().empty());
    // With the entry gone, the same keystroke goes to the window that has the focus. The child
    // logs 8282, which is 0x205A, and 26, the control character of Ctrl+Z, while the parent sees
    // nothing.
    notifier().removeKey(&p, 0x205A);
    guitest::key('Z', false, true, false);
    guitest::pump();
    EXPECT_TRUE(p.take().empty());
    EXPECT_EQ(child.take(), (Log{"key 8282,26"}));
}

// F1 is bound to a window and 0x4074, Shift (0x4000) with VK_F5 (0x74), to a plain object. The log
// filter lets through "key" but not "quit", so an empty log from main means that F1 was taken
// before its key operation, not that nothing ran.
TEST_F(ViewsTest, AccelerationActsWhileItsWindowIsEnabledAndHoldsTheKey) {
    auto main = shownProbe(0, 0, 300, 200);
    auto other = shownProbe(400, 0, 100, 100);
    main->log.clear();
    main->only = other->only = {"key"};
    Commands commands;
    notifier().setAccel(VK_F1, main.get(), VMethod(&Probe::quit));
    notifier().setAccel(0x4074, &commands, &Commands::cascade);
    main->takeFocus();
    guitest::key(VK_F1);
    guitest::key(VK_F5, true);
    guitest::pump();
    EXPECT_EQ(main->take(), (Log{}));
    EXPECT_EQ(commands.calls, (Log{"cascade"}));
    // Bound to the main window, F1 does nothing for keys of another window.
    other->takeFocus();
    guitest::key(VK_F1);
    guitest::pump();
    EXPECT_EQ(other->take(), (Log{"key 112,0"}));
    // Once removed, Shift+F5 is an ordinary key again: commands.calls keeps its single "cascade"
    // and main logs 16500, which is 0x4074, with character 0 because a function key has none.
    notifier().removeAccel(0x4074);
    notifier().removeAccel(VK_F1);
    main->takeFocus();
    guitest::key(VK_F5, true);
    guitest::pump();
    EXPECT_EQ(commands.calls, (Log{"cascade"}));
    EXPECT_EQ(main->take(), (Log{"key 16500,0"}));
}

// filterKey is called directly with a hand-made message, so its answer can be read: true when an
// accelerator took the key, false when the key is left for normal handling. The message carries no
// modifier fields, hence the release of Ctrl and Shift beforehand.
TEST_F(ViewsTest, AnAcceleratorOfADisabledWindowDoesNothing) {
    auto main = shownProbe(0, 0, 300, 200);
    // No modifier is held for the key below.
    guitest::keyUp(VK_CONTROL);
    guitest::keyUp(VK_SHIFT);
    guitest::pump();
    notifier().setAccel(VK_F1, main.get(), VMethod(&Probe::quit));
    main->log.clear();
    main->only = {"quit", "key"};
    MSG m{};
    m.hwnd = main->hwnd();
    m.message = WM_KEYDOWN;
    m.wParam = VK_F1;
    EXPECT_TRUE(notifier().filterKey(m));
    EXPECT_EQ(main->take(), (Log{"quit"}));
    // Disabling suspends the accelerator without removing it: the entry is still registered, yet
    // the key is neither taken nor reported to quit.
    main->enableBool(false);
    EXPECT_FALSE(notifier().filterKey(m));
    EXPECT_TRUE(main->take().empty());
    main->enableBool(true);
    notifier().removeAccel(VK_F1);
}

// Both a key table entry and an accelerator refer to the object by pointer. Its destruction has to
// drop them, or a later keystroke could call a member of a deleted object.
TEST_F(ViewsTest, AnObjectsKeysAndAcceleratorsGoWithIt) {
    auto main = shownProbe(0, 0, 300, 200);
    auto keyed = std::make_unique<Keyed>(VFrame(0, 0, 50, 50), main.get());
    notifier().setKey(keyed.get(), VK_F9, &Keyed::undo);
    notifier().setAccel(VK_F2, keyed.get(), VMethod(&Probe::quit));
    keyed.reset();
    MSG m{};
    m.hwnd = main->hwnd();
    m.message = WM_KEYDOWN;
    m.wParam = VK_F2;
    EXPECT_FALSE(notifier().filterKey(m));
}

// A plain window class with its own procedure, standing for a control of a dialog.
int plainCalls = 0;
// The count and the unusual result 55 serve as a signature: a caller that gets 55 back knows the
// message travelled through any wrapper to this procedure.
LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 5) {
        ++plainCalls;
        return 55;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A class name can be registered once only, and several tests create these controls, so the flag
// turns later calls into no-ops.
void registerPlain() {
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = "PlainControl";
    RegisterClass(&wc);
}

// The control is made straight through the Windows API, so no library object exists for it until a
// test binds one by id. Its size is fixed at 40 by 20 with y at 0; x sets siblings apart.
HWND plainChild(VWindow* parent, WORD id, const char* text, int x = 0) {
    registerPlain();
    return CreateWindow("PlainControl", text, WS_CHILD | WS_VISIBLE, int16_t(x), 0, 40, 20,
                        parent->hwnd(), id, 0, nullptr);
}

// Records each notification code in order of arrival, so a test can tell both whether and how
// often a control was notified.
class Notified : public VControl {
public:
    using VControl::VControl;
    std::vector<int> codes;
    int16_t notify(int16_t code) override {
        codes.push_back(code);
        return 0;
    }
};

// Two controls share id 5, and the wrapper must bind the one created first. While bound, text and
// private messages still work through the control's own procedure.
TEST_F(ViewsTest, AControlTakenOverByIdKeepsItsOwnProcedure) {
    auto dialog = shownProbe();
    HWND first = plainChild(dialog.get(), 5, "first");
    HWND second = plainChild(dialog.get(), 5, "second", 50);
    // The counter is shared by all plain controls and tests, so it is cleared before an exact
    // count is expected.
    plainCalls = 0;
    {
        Notified c(5, dialog.get());
        EXPECT_EQ(c.hwnd(), first);
        EXPECT_EQ(c.id(), 5);
        VString text;
        c.getText(&text);
        EXPECT_STREQ(text.gets(), "first");
        c.putText("changed");
        c.getText(&text);
        EXPECT_STREQ(text.gets(), "changed");
        EXPECT_EQ(SendMessage(first, WM_USER + 5, 0, 0), 55);
        EXPECT_EQ(plainCalls, 1);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(c.previousProc()), plainProc);
        // Its WM_COMMAND notifications reach notify.
        SendMessage(dialog->hwnd(), WM_COMMAND, 5, MAKELONG(first, 0x300));
        EXPECT_EQ(c.codes, (std::vector<int>{0x300}));
    }
    // Gone, the wrapper leaves the control as it was.
    EXPECT_TRUE(IsWindow(first));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(first, GWL_WNDPROC)), plainProc);
    EXPECT_EQ(notifier().windowOf(first), nullptr);
    // No control has id 6, so the wrapper is still constructed but stays without a window.
    Notified none(6, dialog.get());
    EXPECT_EQ(none.hwnd(), 0);
    (void)second;
}

// Both wrappers keep the same handle, but a notification goes to one of them only, the later one.
// A program may therefore layer a second object over a control without the first one also
// reacting.
TEST_F(ViewsTest, TheLastWrapperBoundOverAControlReceivesItsEvents) {
    auto dialog = shownProbe();
    HWND ctl = plainChild(dialog.get(), 908, "Type");
    Notified group(908, dialog.get());
    Notified text(908, dialog.get());
    SendMessage(dialog->hwnd(), WM_COMMAND, 908, MAKELONG(ctl, 0));
    EXPECT_TRUE(group.codes.empty());
    EXPECT_EQ(text.codes, (std::vector<int>{0}));
    EXPECT_EQ(group.hwnd(), ctl);
}

// The reply to WM_CTLCOLOR is the brush for the control's background, while the text and
// background colours are set on the device context sent along. The first reply, taken before any
// colour is set, gives the default to compare with.
TEST_F(ViewsTest, AControlsTextColourAndBrushAnswerWmCtlColor) {
    auto dialog = shownProbe();
    HWND ctl = plainChild(dialog.get(), 901, "&Name:");
    VControl label(901, dialog.get());
    HDC hdc = GetDC(ctl);
    constexpr WORD staticKind = 6;
    LRESULT plain =
        SendMessage(dialog->hwnd(), WM_CTLCOLOR, WPARAM(hdc), MAKELONG(ctl, staticKind));
    VBrush grey(RGB(192, 192, 192));
    label.setBackground(&grey);
    label.setTextColor(RGB(0, 0, 127));
    LRESULT coloured =
        SendMessage(dialog->hwnd(), WM_CTLCOLOR, WPARAM(hdc), MAKELONG(ctl, staticKind));
    EXPECT_NE(coloured, plain);
    EXPECT_EQ(HBRUSH(coloured), grey.handle());
    EXPECT_EQ(GetTextColor(hdc), RGB(0, 0, 127));
    // Nothing sets this colour separately: it comes from the background brush, so the area behind
    // the letters matches the rest of the control.
    EXPECT_EQ(GetBkColor(hdc), RGB(192, 192, 192));
    ReleaseDC(ctl, hdc);
}

// Some styles are fixed when a window is created, so changing them means replacing the window. The
// old handle dies, and everything the program relied on must carry over: object, id, text, place
// (30, 0, 40, 20), notifications and the control's own procedure, which still answers 55.
TEST_F(ViewsTest, ARecreatedWindowKeepsItsObjectPlaceIdAndText) {
    auto dialog = shownProbe();
    HWND old = plainChild(dialog.get(), 9, "list", 30);
    Notified list(9, dialog.get());
    HWND made = notifier().recreateWin(&list, WS_BORDER | WS_TABSTOP);
    // ASSERT rather than EXPECT, as the checks that follow would mean nothing without a new
    // window.
    ASSERT_NE(made, 0);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(list.hwnd(), made);
    EXPECT_EQ(list.id(), 9);
    EXPECT_TRUE(GetWindowLong(made, GWL_STYLE) & WS_BORDER);
    EXPECT_TRUE(GetWindowLong(made, GWL_STYLE) & WS_TABSTOP);
    int16_t x, y, w, h;
    list.getRel(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{30, 0, 40, 20}));
    VString text;
    list.getText(&text);
    EXPECT_STREQ(text.gets(), "list");
    SendMessage(dialog->hwnd(), WM_COMMAND, 9, MAKELONG(made, 1));
    EXPECT_EQ(list.codes, (std::vector<int>{1}));
    EXPECT_EQ(SendMessage(made, WM_USER + 5, 0, 0), 55);
}

class Peek : public Probe {
public:
    using Probe::Probe;
    std::vector<std::pair<bool, bool>> held;
    // The modifiers are read inside the handler, since keyStatus is about the key being handled at
    // that moment; asking after the pump would be too late.
    int16_t key(int16_t, int16_t) override {
        held.push_back({notifier().keyStatus(VK_CONTROL), notifier().keyStatus(VK_MENU)});
        return 1;
    }
};

// Three keys go in before a single pump, with Ctrl, with Alt and with neither. Each handler call
// must still see the modifiers of its own key, giving the pairs (1,0), (0,1) and (0,0).
TEST_F(ViewsTest, KeyStatusIsThatOfTheKeyBeingHandled) {
    Peek p(VFrame(0, 0, 100, 100), nullptr, vstyle::Popup);
    p.show();
    p.takeFocus();
    guitest::key('A', false, true, false);
    guitest::key('A', false, false, true);
    guitest::key('A');
    guitest::pump();
    EXPECT_EQ(p.held,
              (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}));
    EXPECT_FALSE(notifier().buttonStatus());
}

} // namespace
