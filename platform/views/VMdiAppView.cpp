/*
 * Creates the frame window and, only if that worked, the MDI client inside it; an agreed close
 * posts the quit message.
 */
#include "platform/views/VMdiAppView.h"

#include "platform/views/VNotifier.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(VMdiAppView, VView)

VMdiAppView::VMdiAppView() {
    track(false);
}

VMdiAppView::VMdiAppView(const VFrame& frame) {
    track(false);
    if (createWindow(VNotifier::frameClass, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, frame,
                     nullptr))
        mdiClient = std::make_unique<VMdiClient>(this);
}

VMdiAppView::~VMdiAppView() {
    // Cleared only while it still names this client, so that another frame's client stays
    // registered.
    if (mdiClient && notifier().mdiClient() == mdiClient->hwnd())
        notifier().setMdiClient(0);
    mdiClient.reset();
}

void VMdiAppView::closeAgreed() {
    PostQuitMessage(0);
}
