// A named event channel: it hands every event to its listeners in order and deletes it.
// It is registered with the class registry but is no object of the class library.
#pragma once

#include "platform/base/VOrdCollect.h"
#include "platform/base/VString.h"

#include <cstdint>
#include <memory>

class AppEvent;
class EventFilter;

class AppEventNotifier {
public:
    static VClass& classRecord();

    explicit AppEventNotifier(const char* name = nullptr);
    virtual ~AppEventNotifier();
    AppEventNotifier(const AppEventNotifier&) = delete;
    AppEventNotifier& operator=(const AppEventNotifier&) = delete;

    virtual int16_t ready() { return 1; }
    // The notifier owns the listener from now on.
    virtual int16_t addListener(EventFilter* listener);
    // Hands a pending event on and deletes it.
    virtual int16_t flush();
    // Deletes a pending event without handing it on.
    virtual int16_t dropPending();
    virtual AppEvent* pending() const { return pendingEvent; }
    // Hands on the event pending before, then keeps this one pending.
    virtual int16_t post(AppEvent* event);
    // Hands on a pending event, then this one, deleting each; the caller must not touch
    // the event afterwards.
    virtual int16_t send(AppEvent* event);

    std::unique_ptr<VString> name;
    VOrdCollect listeners;
    AppEvent* pendingEvent{nullptr};

private:
    void deliver(AppEvent* event);
};
