/*
 * Creates the GDI brush on first use. A foreground change parks the old handle in retired, where
 * at most one waits: a further change deletes the one before it.
 */
#include "platform/views/VBrush.h"

#include "platform/views/VPort.h"

V_DEFINE_CLASS(VBrush, VObject)

VBrush::~VBrush() {
    VPort::forgetEverywhere(this);
    flush();
    if (hbrush)
        DeleteObject(hbrush);
}

void VBrush::foreground(uint32_t c) {
    if (c != fg && hbrush) {
        flush();
        retired = hbrush;
        hbrush = 0;
    }
    fg = c;
}

void VBrush::flush() {
    if (retired)
        DeleteObject(retired);
    retired = 0;
}

HBRUSH VBrush::handle() {
    if (!hbrush)
        hbrush = CreateSolidBrush(fg & 0xFFFFFF);
    return hbrush;
}
