/*
 * Makes the GDI pen on demand; changing an attribute retires the old handle, which stays alive
 * until flush() deletes it.
 */
#include "platform/views/VPen.h"

#include "platform/views/VPort.h"

V_DEFINE_CLASS(VPen, VObject)

VPen::~VPen() {
    VPort::forgetEverywhere(this);
    drop();
    flush();
}

void VPen::drop() {
    if (!hpen)
        return;
    // There is room for one retired handle, so an earlier one is deleted before this one takes its
    // place.
    flush();
    retired = hpen;
    hpen = 0;
}

void VPen::flush() {
    if (retired)
        DeleteObject(retired);
    retired = 0;
}

void VPen::color(uint32_t c) {
    if (c != penColor)
        drop();
    penColor = c;
}

void VPen::width(int16_t w) {
    if (w != penWidth)
        drop();
    penWidth = w;
}

void VPen::type(int16_t t) {
    if (t != penType)
        drop();
    penType = t;
}

HPEN VPen::handle() {
    if (!hpen)
        hpen = CreatePen(penType, penWidth, penColor & 0xFFFFFF);
    return hpen;
}
