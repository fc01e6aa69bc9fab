/*
 * Counts the calls to the Ctl3d functions in one shared record and answers TRUE, unless a test has
 * switched registration or subclassing to fail. The count rises before the switch is read, so
 * failed calls count too.
 */
#include "platform/win/Ctl3d.h"

namespace {

bool registrationFails = false;
bool subclassingFails = false;

} // namespace

BOOL Ctl3dRegister(HINSTANCE) {
    ++win::ctl3dCalls().registrations;
    return registrationFails ? FALSE : TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE) {
    ++win::ctl3dCalls().subclassings;
    return subclassingFails ? FALSE : TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE) {
    ++win::ctl3dCalls().unregistrations;
    return TRUE;
}

BOOL Ctl3dColorChange() {
    ++win::ctl3dCalls().colorChanges;
    return TRUE;
}

namespace win {

void failCtl3dForTesting(bool registration, bool subclassing) {
    registrationFails = registration;
    subclassingFails = subclassing;
}

Ctl3dCalls& ctl3dCalls() {
    static Ctl3dCalls c;
    return c;
}

} // namespace win
