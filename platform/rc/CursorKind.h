// name CURSOR "file.cur": the cursor file as it is (directory, hot spot and image), served
// as one RT_CURSOR resource for LoadCursor.
#pragma once

#include "platform/rc/RcKind.h"

class CursorKind : public RcKind {
public:
    const char* keyword() const override { return "CURSOR"; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;
};
