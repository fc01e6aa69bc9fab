// name ACCELERATORS with entries key, id [, ASCII | VIRTKEY] [, NOINVERT, SHIFT, CONTROL,
// ALT]: the Windows accelerator table of five-byte entries, 0x80 marking the last.
#pragma once

#include "platform/rc/RcKind.h"

class AcceleratorKind : public RcKind {
public:
    const char* keyword() const override { return "ACCELERATORS"; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;
};
