/*
 * Turns the combo box's notification codes into calls of the bound clients, with the selected row
 * read once on entry. Codes not handled here go on to VComboBox.
 */
#include "dialogs/MapCombo.h"

#include "platform/win/Controls.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(MapCombo, VComboBox)

void MapCombo::setLimit(int16_t n) {
    if (hwnd())
        SendMessage(hwnd(), CB_LIMITTEXT, WPARAM(n), 0);
}

int16_t MapCombo::notify(int16_t code) {
    long index = selectedItem();
    switch (WORD(code)) {
    case CBN_SELCHANGE:
        perform(client, selectMethod, this, index);
        return 0;
    case CBN_SETFOCUS:
        perform(focusClient, focusMethod, this, index);
        return 0;
    case CBN_KILLFOCUS:
        perform(blurClient, blurMethod, this, index);
        return 0;
    case CBN_EDITCHANGE:
        // Text being typed need not match a row, so -1 is passed in place of one.
        perform(editClient, editMethod, this, -1L);
        return 0;
    case CBN_DROPDOWN:
        perform(dropClient, dropMethod, this, index);
        return 0;
    default:
        return VComboBox::notify(code);
    }
}
