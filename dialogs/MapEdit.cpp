/*
 * Hands EN_SETFOCUS to the bound focus client and leaves other codes to VEditBox.
 */
#include "dialogs/MapEdit.h"

#include "platform/win/Controls.h"

V_DEFINE_CLASS(MapEdit, VEditLine)

int16_t MapEdit::notify(int16_t code) {
    if (code == int16_t(EN_SETFOCUS)) {
        perform(focusClient, focusMethod, this);
        return 0;
    }
    return VEditBox::notify(code);
}
