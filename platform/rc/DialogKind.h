// name DIALOG x, y, cx, cy with STYLE, CAPTION, FONT, CLASS and MENU, then the controls
// (LTEXT ... CONTROL) between BEGIN and END: the Windows 3.x dialog template. A control's
// style is added to its keyword's own; NOT takes bits away.
#pragma once

#include "platform/rc/RcKind.h"

class DialogKind : public RcKind {
public:
    const char* keyword() const override { return "DIALOG"; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;
};

// A style expression: terms joined by '|', a term after NOT clearing its bits.
bool readStyle(RcScript& script, uint32_t& style);
