/*
 * Creates a drop-down list whose inherited list operations send combo box messages instead.
 */
#include "platform/views/VComboBox.h"

V_DEFINE_CLASS(VComboBox, VListBox)

VComboBox::VComboBox(const VFrame& frame, VWindow* parent, int16_t) {
    useCombo();
    createControl("COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, frame,
                  parent);
}
