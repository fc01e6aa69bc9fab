// Start-up timing for the benchmark: when the environment variable TESSALY_STARTUP_REPORT
// names a file, the program writes into it, once everything waiting to be painted after
// start has been painted, the monotonic clock in nanoseconds and its resident memory in
// kilobytes, and then ends.
#pragma once

#include "platform/base/VObject.h"

#include <memory>

class VTimer;

class StartupTiming : public VObject {
    V_DECLARE_CLASS(StartupTiming)
public:
    StartupTiming();
    ~StartupTiming() override;

    // Starts watching when the variable is set; false otherwise.
    bool start();
    // The timer's tick: a timer message arrives only once no window waits to be painted.
    void tick(VTimer* timer);

private:
    std::unique_ptr<VTimer> timer;
};
