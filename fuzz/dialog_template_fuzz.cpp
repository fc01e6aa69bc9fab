// The dialog-template reader on any bytes, and the dialog made from every template it takes:
// its controls created in dialog units of its font, the dialog manager's keys on it, then
// its destruction. Runs on Qt's offscreen platform, so no display is needed.
#include "platform/testing/GuiTest.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "dialog template: %s\n", what);
    std::abort();
}

LRESULT dialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// A top-level window that owns the dialogs, or parents those that are child windows.
HWND owner() {
    static HWND window = [] {
        // Never a real display, whatever the environment says.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        guitest::start();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "FuzzOwner";
        RegisterClass(&wc);
        return CreateWindow("FuzzOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400,
                            300, 0, 0, 0, nullptr);
    }();
    return window;
}

// The keys the dialog manager acts on, as they come from the queue to the focus.
void keys(HWND dialog) {
    static const WPARAM pressed[] = {VK_TAB, VK_DOWN, VK_UP, VK_RETURN, VK_ESCAPE};
    for (WPARAM key : pressed) {
        if (!IsWindow(dialog))
            return;
        MSG m;
        HWND focus = GetFocus();
        m.hwnd = focus && IsChild(dialog, focus) ? focus : dialog;
        m.message = WM_KEYDOWN;
        m.wParam = key;
        IsDialogMessage(dialog, &m);
    }
    if (!IsWindow(dialog))
        return;
    // A mnemonic, as Alt+letter sends it.
    MSG m;
    m.hwnd = dialog;
    m.message = WM_SYSCHAR;
    m.wParam = 'a';
    IsDialogMessage(dialog, &m);
}

} // namespace

// The font library keeps a cache of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HWND parent = owner();
    DialogTemplate t;
    if (!parseDialogTemplate(data, size, t))
        return 0;
    DialogTemplate again;
    if (!parseDialogTemplate(data, size, again) || again.items.size() != t.items.size())
        fault("a second reading differs");
    HWND dialog = createDialogFromTemplate(0, data, size, parent, dialogProc, 0);
    if (!dialog)
        return 0;
    if (!IsWindow(dialog))
        fault("the dialog made is no window");
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    if (units.right < 1 || units.bottom < 1)
        fault("dialog units without size");
    for (const DialogItemTemplate& item : t.items)
        if (HWND control = GetDlgItem(dialog, int16_t(item.id));
            control && !IsChild(dialog, control))
            fault("a control outside its dialog");
    SendMessage(dialog, DM_GETDEFID, 0, 0);
    keys(dialog);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (IsWindow(dialog))
        fault("the dialog outlives its destruction");
    // What creation and the keys posted goes now, so that nothing builds up between inputs.
    guitest::pump();
    return 0;
}
