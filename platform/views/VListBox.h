// A list box: texts by row, the selection and the double click calling the bindings that
// uponClick set, each with the row's index. Selecting from the program calls nothing.
// Owner-drawn lists receive their measure (21) and draw (20) requests in notify.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VControl.h"
#include "platform/win/Controls.h"

class VListBox : public VControl {
    V_DECLARE_CLASS(VListBox)
public:
    VListBox() = default;
    VListBox(int16_t id, VWindow* parent);
    // A list at the frame; style CtlBorder gives it a frame line.
    VListBox(const VFrame& frame, VWindow* parent, int16_t style = 0);

    // The selection and double-click operations of client (either may be null).
    void uponClick(VObject* client, VMethod select, VMethod doubleClick = nullptr);

    // The row it went to, -1 when it could not be added.
    int16_t insertString(const char* text, int16_t position);
    int16_t appendString(const char* text);
    // The texts up to a null one, appended in order; how many were added.
    int16_t insertList(const char* const* texts);
    void clearList();
    int16_t count() const;
    // Selects the row (-1: none) without calling the selection binding.
    void selectItem(int16_t row);
    // The selected row, -1 when none.
    int16_t selectedItem() const;
    // The selected row's text; false (and an empty text) when none is selected.
    bool selectedString(VString* out) const;
    bool textAt(int16_t row, VString* out) const;

    // Selection change (1) and double click (2) call their bindings with the selected row.
    int16_t notify(int16_t code) override;

protected:
    // The list or combo box messages the operations send.
    struct Messages {
        UINT add, insert, reset, setSel, getSel, getText, getTextLen, getCount;
    };
    void useMessages(const Messages& m) { msgs = m; }

    VObject* client{nullptr};
    VMethod selectMethod;
    VMethod doubleMethod;

private:
    Messages msgs{LB_ADDSTRING, LB_INSERTSTRING, LB_RESETCONTENT, LB_SETCURSEL,
                  LB_GETCURSEL, LB_GETTEXT,      LB_GETTEXTLEN,   LB_GETCOUNT};
};
