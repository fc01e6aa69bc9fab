// The one error-report routine and the owner of the program's event log. A report is a
// string-table message id, the reporter's module (its source file name without extension)
// and line, and an optional argument for the message's %s.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>

class AppEvent;
class AppEventNotifier;

// The program's event log while an AppError exists, else null (between the two logs of
// start-up, and before and after them).
extern AppEventNotifier* eventLog;

constexpr int16_t MSG_OUT_OF_MEMORY = 7001;
constexpr int16_t MSG_ERROR_CAPTION = 7002;

class AppError : public VObject {
    V_DECLARE_CLASS(AppError)
public:
    AppError() : AppError(nullptr, nullptr) {}
    // Makes the event log under the name, with a listener that shows error events over the
    // window (none: boxes without an owner).
    AppError(const char* logName, VObject* window);
    // Deletes the log this object made, with its listeners.
    ~AppError() override;
    AppError(const AppError&) = delete;
    AppError& operator=(const AppError&) = delete;

    // 1 when the event was sent. 0 when the system-modal box had to stand in: "Fatal: Out
    // of Memory" when the event could not be made, the message itself when there is no log.
    static int report(int16_t messageId, const char* module, int16_t line,
                      const char* argument = nullptr);
    // Sends an event made by the caller through the log and deletes it; without a log, the
    // system-modal box shows its text. 1 when sent.
    static int send(AppEvent* event);

private:
    AppEventNotifier* log{nullptr};
};
