#include "platform/views/VTimer.h"

#include "platform/views/VNotifier.h"
#include "platform/views/VWindow.h"
#include "platform/win/Timer.h"

V_DEFINE_CLASS(VTimer, VObject)

VTimer::VTimer(VObject* client, VMethod tick, VWindow* window)
    : binding(client, tick), owner(window) {}

VTimer::~VTimer() {
    stop();
}

bool VTimer::start(uint16_t milliseconds) {
    stop();
    ticking = false;
    HWND hwnd = owner && owner->hwnd() ? owner->hwnd() : notifier().timerWindow();
    UINT wanted = notifier().addTimer(this);
    if (!hwnd || !wanted || !SetTimer(hwnd, wanted, milliseconds, nullptr)) {
        notifier().removeTimer(this);
        return false;
    }
    id = wanted;
    ownerHwnd = hwnd;
    ms = milliseconds;
    return true;
}

void VTimer::stop() {
    if (!id)
        return;
    if (IsWindow(ownerHwnd))
        KillTimer(ownerHwnd, id);
    notifier().removeTimer(this);
    id = 0;
    ownerHwnd = 0;
}

void VTimer::tick() {
    if (ticking)
        return;
    ticking = true;
    VBinding call = binding;
    VNotifier& n = notifier();
    call.perform(this);
    // The handler may have deleted the timer: nothing of it is touched unless it still runs
    // (a stopped one starts over with start).
    if (n.hasTimer(this))
        ticking = false;
}
