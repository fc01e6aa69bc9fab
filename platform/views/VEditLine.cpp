/*
 * Creates a one-line EDIT that scrolls sideways; its border is fixed, whatever style is passed.
 */
#include "platform/views/VEditLine.h"

#include "platform/win/Controls.h"

V_DEFINE_CLASS(VEditLine, VEditBox)

VEditLine::VEditLine(const VFrame& frame, VWindow* parent, int16_t) {
    createControl("EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, frame, parent);
}
