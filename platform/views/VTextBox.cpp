/*
 * Creates an initially empty STATIC control with left-aligned text, bordered when the style
 * includes CtlBorder.
 */
#include "platform/views/VTextBox.h"

#include "platform/win/Controls.h"

V_DEFINE_CLASS(VTextBox, VControl)

VTextBox::VTextBox(const VFrame& frame, VWindow* parent, int16_t style) {
    DWORD ws = WS_VISIBLE | SS_LEFT;
    if (style & vstyle::CtlBorder)
        ws |= WS_BORDER;
    createControl("STATIC", "", ws, frame, parent);
}
