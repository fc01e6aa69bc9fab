/*
 * Measures start-up by letting a timer fire once the program is idle: start() arms it only when a
 * report is asked for, and tick() writes the figures and ends the message loop.
 */
#include "frame/StartupTiming.h"

#include "platform/views/VTimer.h"
#include "platform/win/Message.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

V_DEFINE_CLASS(StartupTiming, VObject)

namespace {

const char* reportPath() {
    return std::getenv("TESSALY_STARTUP_REPORT");
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

} // namespace

StartupTiming::StartupTiming() = default;
StartupTiming::~StartupTiming() = default;

bool StartupTiming::start() {
    if (!reportPath() || !*reportPath())
        return false;
    timer = std::make_unique<VTimer>(this, &StartupTiming::tick);
    return timer->start(1);
}

void StartupTiming::tick(VTimer*) {
    // Stopped first, so that the report is written and the quit message posted once.
    timer->stop();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* out = std::fopen(reportPath(), "w")) {
        // Seconds and nanoseconds become one number: 12 s and 5 ns give 12000000005.
        std::fprintf(out, "%lld %ld\n", now.tv_sec * 1000000000LL + now.tv_nsec,
                     residentKilobytes());
        std::fclose(out);
    }
    PostQuitMessage(0);
}
