// name DIALOG x, y, cx, cy with STYLE, CAPTION, FONT, CLASS and MENU, then BEGIN, the
// controls (CONTROL and the keywords LTEXT, PUSHBUTTON, STATE3, EDITTEXT ...), END: a Windows 3.x
// dialog template (resource type 5).
//
// Header: style (32 bits), item count (8), x, y, cx, cy (16 each), menu name, window class
// name and caption (zero-terminated); with DS_SETFONT the point size (16) and the face name.
// Each item: x, y, cx, cy, id (16 each), style (32), the class (one byte 0x80 button, 0x81
// edit, 0x82 static, 0x83 list box, 0x84 scroll bar, 0x85 combo box, or a zero-terminated
// name), the text (zero-terminated), and a count of extra bytes (always 0 here).
//
// Without STYLE a dialog is WS_POPUP | WS_BORDER | WS_SYSMENU; CAPTION adds WS_CAPTION and
// FONT adds DS_SETFONT, wherever STYLE stands. A control's style adds to WS_CHILD |
// WS_VISIBLE and its keyword's own styles; NOT clears bits.
// Menu and class names are texts, never ordinals, so that every field ends at a zero.
#pragma once

#include "platform/rc/RcKind.h"

class DialogKind : public RcKind {
public:
    const char* keyword() const override { return "DIALOG"; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;
};
