// Listeners of the event log: the abstract filter, and the one that shows error events in
// a message box over its parent window.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>

class AppEvent;

class EventFilter : public VObject {
    V_DECLARE_CLASS(EventFilter)
public:
    virtual int16_t filter(AppEvent* event) = 0;
};

class EventFilterDlg : public EventFilter {
    V_DECLARE_CLASS(EventFilterDlg)
public:
    explicit EventFilterDlg(VObject* parent = nullptr) : parent(parent) {}

    // Shows an error event that is not a trace, modally: under Windows' default caption
    // for a report, under "Warning" for any other type. 1 when shown, 0 when passed over.
    int16_t filter(AppEvent* event) override;

    VObject* parent{nullptr};
};
