// name ACCELERATORS BEGIN key, id [, ASCII | VIRTKEY] [, NOINVERT] [, SHIFT] [, CONTROL]
// [, ALT] ... END: a Windows 3.x accelerator table (resource type 9).
//
// Each entry: flags (8 bits: FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT; 0x80 on the last
// entry), the key (16 bits) and the command id (16 bits). A key is a number (a virtual-key
// code with VIRTKEY, VK_F1 and its kind), one character in quotes, or "^C" for Ctrl+C as a
// control character. With VIRTKEY a quoted letter stands for its key, whose code is the
// capital letter; SHIFT and CONTROL need VIRTKEY.
#pragma once

#include "platform/rc/RcKind.h"

class AcceleratorsKind : public RcKind {
public:
    const char* keyword() const override { return "ACCELERATORS"; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;
};
