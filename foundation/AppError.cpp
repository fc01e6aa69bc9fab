/*
 * Turns a message id and a place in the program into an error event and hands it to the current
 * log. Constructing an AppError makes its log current through eventLog, the pointer that the
 * static report and send look at. When there is no log, or no memory for the event, a system-modal
 * box shows a text instead.
 */
#include "foundation/AppError.h"

#include "foundation/AppEvent.h"
#include "foundation/AppEventNotifier.h"
#include "foundation/EventFilter.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"

#include <new>
#include <string>

AppEventNotifier* eventLog = nullptr;

V_DEFINE_CLASS(AppError, VObject)

namespace {

constexpr UINT LAST_RESORT = MB_OK | MB_ICONHAND | MB_SYSTEMMODAL;

void lastResort(const char* text, const std::string& caption) {
    showMessageBox(0, text, caption.c_str(), LAST_RESORT);
}

} // namespace

AppError::AppError(const char* logName, VObject* window) {
    log = new AppEventNotifier(logName);
    eventLog = log;
    // Without memory for the listener the log still works, but its events are shown to nobody.
    if (auto* listener = new (std::nothrow) EventFilterDlg(window))
        log->addListener(listener);
}

AppError::~AppError() {
    // An older AppError going after a newer one was made leaves the newer log alone.
    if (eventLog == log)
        eventLog = nullptr;
    delete log;
}

int AppError::report(int16_t messageId, const char* module, int16_t line, const char* argument) {
    // Loaded before the event is made, so that they are there when memory is not.
    std::string outOfMemory = loadText(MSG_OUT_OF_MEMORY);
    std::string caption = loadText(MSG_ERROR_CAPTION);
    AppEventErrReport* event = nullptr;
    try {
        // Nothrow covers only the event's own block; a bad_alloc from its constructor ends in the
        // catch below, with the same result.
        event = new (std::nothrow) AppEventErrReport(module, line, ERROR_TYPE_REPORT);
    } catch (const std::bad_alloc&) {
        event = nullptr;
    }
    if (!event) {
        lastResort(outOfMemory.c_str(), caption);
        return 0;
    }
    event->setText(messageId, argument);
    // No notifier takes the event here, so it is deleted once its text has been shown.
    if (!eventLog) {
        lastResort(event->text().gets(), caption);
        delete event;
        return 0;
    }
    eventLog->send(event);
    return 1;
}

int AppError::send(AppEvent* event) {
    if (!event)
        return 0;
    if (!eventLog) {
        lastResort(event->text().gets(), loadText(MSG_ERROR_CAPTION));
        delete event;
        return 0;
    }
    eventLog->send(event);
    return 1;
}
