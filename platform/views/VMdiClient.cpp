/*
 * Creates the MDICLIENT window inside a frame and drives it with the WM_MDI messages. No list of
 * children is stored: activeChild and children ask Windows each time and turn the handles into
 * objects through the notifier.
 */
#include "platform/views/VMdiClient.h"

#include "platform/views/VMdiAppView.h"
#include "platform/views/VMdiView.h"
#include "platform/views/VMenu.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Mdi.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(VMdiClient, VWindow)

VMdiClient::VMdiClient(VMdiAppView* frame) {
    if (!frame || !frame->hwnd())
        return;
    RECT r;
    GetClientRect(frame->hwnd(), &r);
    // There is no window menu until setMenu gives one. Windows numbers the children's menu items
    // from 1000 up, so the frame's own command ids must stay clear of that range.
    CLIENTCREATESTRUCT ccs{0, 1000};
    HWND h = CreateWindow("MDICLIENT", "", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, r.right,
                          r.bottom, frame->hwnd(), 0, notifier().instance(), &ccs);
    if (!h || !takeOver(h, frame))
        return;
    ownWindow(true);
    notifier().setMdiClient(h);
}

VMdiView* VMdiClient::activeChild() const {
    if (!hwnd())
        return nullptr;
    // The low word of the answer is the child's handle; the high word only tells whether it is
    // maximized.
    HWND active = HWND(LOWORD(DWORD(SendMessage(hwnd(), WM_MDIGETACTIVE, 0, 0))));
    return dynamic_cast<VMdiView*>(notifier().windowOf(active));
}

std::vector<VMdiView*> VMdiClient::children() const {
    std::vector<VMdiView*> out;
    for (HWND c = hwnd() ? GetWindow(hwnd(), GW_CHILD) : 0; c; c = GetWindow(c, GW_HWNDNEXT))
        if (auto* v = dynamic_cast<VMdiView*>(notifier().windowOf(c)))
            out.push_back(v);
    return out;
}

void VMdiClient::tile() {
    if (hwnd())
        SendMessage(hwnd(), WM_MDITILE, MDITILE_VERTICAL, 0);
}

void VMdiClient::cascade() {
    if (hwnd())
        SendMessage(hwnd(), WM_MDICASCADE, 0, 0);
}

void VMdiClient::arrange() {
    if (hwnd())
        SendMessage(hwnd(), WM_MDIICONARRANGE, 0, 0);
}

void VMdiClient::setMenu(VMenu* menu, int16_t windowPopup) {
    if (!hwnd() || !menu || !menu->handle())
        return;
    HMENU popup = GetSubMenu(menu->handle(), windowPopup);
    // The low word carries the frame menu, the high word the pop-up that receives the list of
    // children.
    SendMessage(hwnd(), WM_MDISETMENU, FALSE, LPARAM(MAKELONG(menu->handle(), popup)));
    if (getParent() && getParent()->hwnd())
        DrawMenuBar(getParent()->hwnd());
}
