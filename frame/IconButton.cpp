/*
 * Stores the targets of a button's click and toggle and, when either fires, hands both the target
 * and its method to perform, with the button itself as the argument.
 */
#include "frame/IconButton.h"

V_DEFINE_CLASS(IconButton, VObject)

IconButton::IconButton(int16_t i, int16_t latches, int16_t isLatched)
    : index(i), latching(latches), latched(isLatched) {}

void IconButton::bind(VObject* target, VMethod operation) {
    client = target;
    method = operation;
}

void IconButton::bindToggle(VObject* target, VMethod operation) {
    toggleClient = target;
    toggleMethod = operation;
}

long IconButton::fire() {
    return perform(client, method, this);
}

long IconButton::fireToggle() {
    return perform(toggleClient, toggleMethod, this);
}
