// A control: a window of a dialog (taken over from its template by id) or one the object
// makes on a frame. WM_COMMAND notifications of the control reach notify; a text colour and
// a background brush, when set, colour it (WM_CTLCOLOR).
#pragma once

#include "platform/views/VWindow.h"

#include <cstdint>

class VDialog;
class VFont;
class VString;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

class VControl : public VWindow {
    V_DECLARE_CLASS(VControl)
public:
    // An object without a window.
    VControl();
    // The control of that id in the parent's window (the first in template order).
    VControl(int16_t id, VWindow* parent);
    // A window of the library's own class on the frame (it paints itself); style CtlBorder
    // gives it a frame line.
    VControl(const VFrame& frame, VWindow* parent, int16_t style = 0);

    // Takes over the parent's control of that id; false when there is none.
    bool getRscWindow(int16_t id, VWindow* parent);
    int16_t id() const;

    ~VControl() override;

    // The notification code of WM_COMMAND from the control, and 20 (draw an item) and 21
    // (measure an item) for an owner-drawn control, whose request record drawRequest or
    // measureRequest then holds. OK and Cancel buttons answering 0 leave their dialog's
    // default at work.
    virtual int16_t notify(int16_t) { return 0; }
    DRAWITEMSTRUCT* drawRequest{nullptr};
    MEASUREITEMSTRUCT* measureRequest{nullptr};

    // The control keeps using the font until it goes (the window layer holds its own copy).
    void setFont(VFont* font);
    // The dialog the control belongs to, null when none.
    VDialog* dialog() const { return owner; }

    bool getText(VString* out) const;
    void putText(const char* text);

    void setTextColor(uint32_t color);
    bool hasTextColor() const { return textColorSet; }
    uint32_t textColor() const { return color; }

protected:
    // Makes a control window of a standard class at the frame; false when it fails.
    bool createControl(LPCSTR className, LPCSTR text, DWORD style, const VFrame& frame,
                       VWindow* parent);

private:
    void joinDialog();

    VDialog* owner{nullptr};
    uint32_t color{0};
    bool textColorSet{false};
};
