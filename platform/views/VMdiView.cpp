/*
 * Opens and destroys one MDI child by way of the client window, with WM_MDICREATE and
 * WM_MDIDESTROY. A view can be opened only while it has no window and its frame has a client;
 * until then it is just an object.
 */
#include "platform/views/VMdiView.h"

#include "platform/views/VMdiAppView.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Mdi.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(VMdiView, VView)

VMdiView::VMdiView() {
    track(false);
}

VMdiView::VMdiView(VMdiAppView* frame) : appView(frame) {
    track(false);
}

VMdiView::~VMdiView() {
    HWND h = hwnd();
    // An MDI child goes through its client, which passes the activation on.
    ownWindow(false);
    notifier().windowDeleted(this);
    VMdiClient* client = appView ? appView->client() : nullptr;
    // Windows may already have destroyed the child, for instance together with its frame.
    if (h && IsWindow(h)) {
        if (client && client->hwnd())
            SendMessage(client->hwnd(), WM_MDIDESTROY, h, 0);
        else
            DestroyWindow(h);
    }
}

bool VMdiView::open(const char* title, DWORD style) {
    VMdiClient* client = appView ? appView->client() : nullptr;
    if (hwnd() || !client || !client->hwnd())
        return false;
    VNotifier& n = notifier();
    n.registerClasses();
    MDICREATESTRUCT mcs;
    mcs.szClass = VNotifier::childClass;
    mcs.szTitle = title ? title : "";
    mcs.hOwner = n.instance();
    mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    mcs.style = style | WS_HSCROLL | WS_VSCROLL;
    setParentWindow(client);
    // The new window gets its first messages before SendMessage returns, so the notifier is told
    // beforehand which object to expect, and the expectation is withdrawn right after.
    n.expectWindow(this);
    HWND made = HWND(SendMessage(client->hwnd(), WM_MDICREATE, 0, LPARAM(&mcs)));
    n.expectWindow(nullptr);
    if (!made)
        return false;
    // Attached here if creation did not already tie the window to this view.
    if (hwnd() != made)
        n.attach(made, this, false);
    ownWindow(true);
    return true;
}

void VMdiView::closeAgreed() {
    free();
}
