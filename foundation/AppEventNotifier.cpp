/*
 * Passes events to the listeners one after another and then deletes them. At most one event waits
 * in pendingEvent; send and post both flush it first, which keeps events in the order they came.
 */
#include "foundation/AppEventNotifier.h"

#include "foundation/AppEvent.h"
#include "foundation/EventFilter.h"

VClass& AppEventNotifier::classRecord() {
    static VClass record("AppEventNotifier", sizeof(AppEventNotifier), {}, nullptr);
    return record;
}
// Has the class record made during static initialization instead of at the first request.
static VClass& AppEventNotifier_registered_ = AppEventNotifier::classRecord();

AppEventNotifier::AppEventNotifier(const char* n) {
    if (n)
        name = std::make_unique<VString>(n);
}

AppEventNotifier::~AppEventNotifier() {
    // An event still pending is deleted unseen, not delivered.
    listeners.freeContents();
    delete pendingEvent;
}

int16_t AppEventNotifier::addListener(EventFilter* listener) {
    if (listener)
        listeners.add(listener);
    return 1;
}

// By index: a listener's modal box may let another report through before it returns.
void AppEventNotifier::deliver(AppEvent* event) {
    for (int32_t i = 0; i < listeners.count(); ++i)
        if (auto* listener = listeners.at<EventFilter>(i))
            listener->filter(event);
    delete event;
}

int16_t AppEventNotifier::flush() {
    AppEvent* event = pendingEvent;
    // Cleared before delivery: a listener that sends another report gets back here through send,
    // and must not find the same event again.
    pendingEvent = nullptr;
    if (event)
        deliver(event);
    return 1;
}

int16_t AppEventNotifier::dropPending() {
    delete pendingEvent;
    pendingEvent = nullptr;
    return 1;
}

int16_t AppEventNotifier::post(AppEvent* event) {
    flush();
    pendingEvent = event;
    return 1;
}

int16_t AppEventNotifier::send(AppEvent* event) {
    flush();
    if (event)
        deliver(event);
    return 1;
}
