/*
 * Connects control objects to windows, either found by id from a parent upwards or newly created.
 * Each control then joins the nearest VDialog above it, which frees its controls when it is
 * destroyed. A control destroyed earlier takes itself off that dialog's list, so it is not freed
 * twice.
 */
#include "platform/views/VControl.h"

#include "platform/base/VString.h"
#include "platform/views/VDialog.h"
#include "platform/views/VFont.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(VControl, VWindow)

namespace {

// Controls the library makes get ids of their own, above those of the templates.
WORD nextControlId() {
    static WORD next = 0x7000;
    // The 16-bit counter wraps from 0xFFFF to 0, which would run into template ids, so it restarts
    // at 0x7001, the first id given out.
    if (++next < 0x7000)
        next = 0x7001;
    return next;
}

HWND childWithId(HWND parent, int16_t id) {
    // Both sides compare as signed 16-bit values: a window id of 0x8000 matches -32768.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (int16_t(GetWindowWord(c, GWW_ID)) == id)
            return c;
    return 0;
}

} // namespace

VControl::VControl() {
    track(true);
}

VControl::VControl(int16_t id, VWindow* parent) {
    track(true);
    if (getRscWindow(id, parent))
        return;
    // The template lacks the control (its class may be missing): the object still goes
    // with the dialog it was made for, as a control with a window does.
    for (VWindow* p = parent; p && !owner; p = p->getParent())
        owner = dynamic_cast<VDialog*>(p);
    if (owner)
        owner->adopt(this);
}

VControl::~VControl() {
    if (owner)
        owner->release(this);
}

// The first dialog found stays the owner; later calls change nothing.
void VControl::joinDialog() {
    if (owner)
        return;
    for (VWindow* p = getParent(); p && !owner; p = p->getParent())
        owner = dynamic_cast<VDialog*>(p);
    if (owner)
        owner->adopt(this);
}

VControl::VControl(const VFrame& frame, VWindow* parent, int16_t style) {
    track(true);
    DWORD ws = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    if (style & vstyle::CtlBorder)
        ws |= WS_BORDER;
    if (createWindow(VNotifier::windowClass, "", ws, 0, frame, parent, nextControlId()))
        joinDialog();
}

bool VControl::getRscWindow(int16_t id, VWindow* parent) {
    if (!parent || !parent->hwnd())
        return false;
    // A control placed in a group belongs to the group's dialog.
    HWND control = 0;
    // Climbs only while the window just searched is a child. For a popup GetParent gives its
    // owner, whose controls must not be taken for this dialog's.
    for (HWND h = parent->hwnd(); h && !control;
         h = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : 0)
        control = childWithId(h, id);
    if (!control || !takeOver(control, parent))
        return false;
    joinDialog();
    return true;
}

bool VControl::createControl(LPCSTR className, LPCSTR text, DWORD style, const VFrame& frame,
                             VWindow* parent) {
    // Without a parent the control becomes a popup, since a child window cannot exist without one.
    if (!createWindow(className, text, style | (parent ? WS_CHILD : WS_POPUP), 0, frame, parent,
                      nextControlId()))
        return false;
    joinDialog();
    return true;
}

int16_t VControl::id() const {
    return hwnd() ? int16_t(GetWindowWord(hwnd(), GWW_ID)) : 0;
}

bool VControl::getText(VString* out) const {
    getTitle(out);
    return out && hwnd();
}

void VControl::putText(const char* text) {
    setTitle(text);
}

void VControl::setTextColor(uint32_t c) {
    color = c;
    textColorSet = true;
    update();
}

void VControl::setFont(VFont* font) {
    // A null font sends handle 0, which puts the control back on the system font.
    if (hwnd())
        SendMessage(hwnd(), WM_SETFONT, WPARAM(font ? font->handle() : 0), TRUE);
}
