// One button of an icon bar: its number on the bar, whether it latches and is latched,
// whether it is enabled, and the operations its click and its toggle call.
#pragma once

#include "platform/base/VObject.h"
#include "platform/views/VBinding.h"

#include <cstdint>

class IconButton : public VObject {
    V_DECLARE_CLASS(IconButton)
public:
    IconButton() = default;
    IconButton(int16_t index, int16_t latching, int16_t latched);

    void bind(VObject* target, VMethod operation);
    void bindToggle(VObject* target, VMethod operation);
    // Calls the click (toggle) target with the button; 0 when it has none.
    long fire();
    long fireToggle();
    int16_t isEnabled() const { return enabled; }

    VObject* client{nullptr};
    VMethod method;
    VObject* toggleClient{nullptr};
    VMethod toggleMethod;
    int16_t index{-1};
    int16_t latching{0};
    int16_t latched{0};
    int16_t enabled{1};
};
