// A combo box (drop-down with an edit field, or drop-down list): the list operations of
// VListBox on its list, its text the edit field's.
#pragma once

#include "platform/views/VListBox.h"

class VComboBox : public VListBox {
    V_DECLARE_CLASS(VComboBox)
public:
    VComboBox() { useCombo(); }
    VComboBox(int16_t id, VWindow* parent) : VListBox(id, parent) { useCombo(); }
    // A drop-down list at the frame (the frame's height includes the dropped list).
    VComboBox(const VFrame& frame, VWindow* parent, int16_t style = 0);

private:
    void useCombo() {
        useMessages({CB_ADDSTRING, CB_INSERTSTRING, CB_RESETCONTENT, CB_SETCURSEL, CB_GETCURSEL,
                     CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETCOUNT});
    }
};
