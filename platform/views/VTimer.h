// A timer of the class library: while running it calls its binding with itself every
// interval, from the message loop (WM_TIMER), never while its previous tick still runs.
#pragma once

#include "platform/base/VObject.h"
#include "platform/views/VBinding.h"
#include "platform/win/WinDef.h"

#include <cstdint>

class VWindow;

class VTimer : public VObject {
    V_DECLARE_CLASS(VTimer)
public:
    VTimer() = default;
    // Ticks arrive through window when given (its queue), else through the notifier's own
    // window.
    VTimer(VObject* client, VMethod tick, VWindow* window = nullptr);
    ~VTimer() override;
    VTimer(const VTimer&) = delete;
    VTimer& operator=(const VTimer&) = delete;

    void uponTick(VObject* client, VMethod tick) { binding.set(client, tick); }
    // Starts, or restarts with the new interval; false when no timer could be made.
    bool start(uint16_t milliseconds);
    void stop();
    bool isRunning() const { return id != 0; }
    uint16_t interval() const { return ms; }

    // The notifier's call on WM_TIMER.
    void tick();

private:
    VBinding binding;
    VWindow* owner{nullptr};
    HWND ownerHwnd{0};
    UINT id{0};
    uint16_t ms{0};
    bool ticking{false};
};
