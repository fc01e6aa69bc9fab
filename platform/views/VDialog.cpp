/*
 * Builds dialog windows from binary templates, either a resource or one assembled from a frame,
 * and runs them modal or modeless. Both ways end in makeFromTemplate, which measures the template,
 * creates the window hidden and connects it to the object. The running flag tells the two modes
 * apart: endModal ends the loop of a modal dialog but only hides a modeless one, and showing or
 * hiding updates the notifier's modeless list only outside a modal run.
 */
#include "platform/views/VDialog.h"

#include "platform/base/Resources.h"
#include "platform/views/VControl.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

V_DEFINE_CLASS(VDialog, VWindow)

namespace {

// Low byte first, as templates store numbers: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

// Skips a zero-terminated string; false when it runs past the end.
bool skipString(const uint8_t* p, size_t n, size_t& at) {
    while (at < n && p[at] != 0)
        ++at;
    if (at >= n)
        return false;
    ++at;
    return true;
}

} // namespace

// Walks the template and returns its exact length, or 0 when it would run past limit. The fixed
// header is 13 bytes: style 4, item count 1, position and size 8. With empty menu, class and
// caption strings and no items the result is 16.
size_t dialogTemplateSize(const void* bytes, size_t limit) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    if (!p || limit < 13)
        return 0;
    uint32_t style =
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    unsigned items = p[4];
    size_t at = 13;
    for (int i = 0; i < 3; ++i)
        if (!skipString(p, limit, at))
            return 0;
    if (style & DS_SETFONT) {
        // The font entry is a two-byte point size followed by the face name.
        at += 2;
        if (at > limit || !skipString(p, limit, at))
            return 0;
    }
    for (unsigned i = 0; i < items; ++i) {
        // Each item starts with 14 bytes: position and size 8, id 2, style 4.
        at += 14;
        if (at >= limit)
            return 0;
        // A byte with the high bit set names a predefined class by itself; otherwise the class is
        // a string.
        if (p[at] & 0x80)
            ++at;
        else if (!skipString(p, limit, at))
            return 0;
        // The text must leave at least one byte, because the length of the item's extra data is
        // read next.
        if (!skipString(p, limit, at) || at >= limit)
            return 0;
        // Skips the length byte and the data it counts: a length of 3 moves on 4 bytes.
        at += 1 + size_t(p[at]);
        if (at > limit)
            return 0;
    }
    return at;
}

VDialog::VDialog() = default;

VDialog::VDialog(const char* templateName, VWindow* parent) {
    setOwner(parent);
    HINSTANCE instance = notifier().instance();
    HRSRC res = templateName ? FindResource(instance, templateName, RT_DIALOG) : 0;
    if (!res)
        return;
    HGLOBAL loaded = LoadResource(instance, res);
    if (const void* bytes = LockResource(loaded))
        makeFromTemplate(bytes, SizeofResource(instance, res));
    // The resource can go now, because makeFromTemplate works on its own copy.
    UnlockResource(loaded);
    FreeResource(loaded);
}

VDialog::VDialog(const VFrame& frame, VWindow* parent, int16_t style) {
    setOwner(parent);
    DWORD ws = 0;
    if (style & vstyle::Popup)
        ws |= WS_POPUP;
    if (style & vstyle::Caption)
        ws |= WS_CAPTION;
    if (style & vstyle::SysMenu)
        ws |= WS_SYSMENU;
    if (style & vstyle::ModalFrame)
        ws |= DS_MODALFRAME;
    if (style & vstyle::Border)
        ws |= WS_BORDER;
    // The template is in dialog units of the system font.
    float x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    if (frame.units() != VFrame::DialogUnits) {
        int16_t px, py, pw, ph;
        toPixels(frame, parent, &px, &py, &pw, &ph);
        DWORD base = DWORD(GetDialogBaseUnits());
        // At least 1, so that the divisions below cannot divide by zero.
        float bx = float(std::max<WORD>(LOWORD(base), 1)),
              by = float(std::max<WORD>(HIWORD(base), 1));
        // A dialog unit is a quarter of the base width and an eighth of the base height. With a
        // base of 8 x 16, 100 pixels become 50 units in either direction.
        x = px * 4 / bx;
        y = py * 8 / by;
        w = pw * 4 / bx;
        h = ph * 8 / by;
    }
    std::vector<uint8_t> bytes;
    put32(bytes, ws);
    bytes.push_back(0);
    for (float v : {x, y, w, h})
        put16(bytes, uint16_t(int16_t(std::lround(v))));
    bytes.insert(bytes.end(), {0, 0, 0}); // no menu, class or caption
    makeFromTemplate(bytes.data(), bytes.size());
}

VDialog::~VDialog() {
    if (running && hwnd())
        EndDialog(hwnd(), statusWord);
    notifier().removeModeless(this);
    std::vector<VControl*> owned;
    // Emptied before the loop, because each control's destructor calls release, which would
    // otherwise erase from the list being walked.
    owned.swap(controls);
    for (VControl* c : owned)
        c->free();
}

bool VDialog::makeFromTemplate(const void* bytes, size_t size) {
    size_t length = dialogTemplateSize(bytes, size);
    if (!length)
        return false;
    // The dialog shows when it runs or is shown, not while its controls are being bound.
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(bytes),
                              static_cast<const uint8_t*>(bytes) + length);
    // The style is stored low byte first, so byte 3 holds its top bits, and WS_VISIBLE is 0x10
    // there.
    copy[3] &= uint8_t(~(WS_VISIBLE >> 24));
    VNotifier& n = notifier();
    n.registerClasses();
    n.expectWindow(this);
    VWindow* owner = getParent();
    HWND made =
        createDialogFromTemplate(n.instance(), copy.data(), copy.size(), owner ? owner->hwnd() : 0,
                                 libraryDialogFunction(), LPARAM(reinterpret_cast<intptr_t>(this)));
    n.expectWindow(nullptr);
    if (!made)
        return false;
    ownWindow(true);
    // Attaches the window here if creating it did not already connect it to this object.
    if (hwnd() != made)
        n.attach(made, this, false);
    return true;
}

void VDialog::setOwner(VWindow* owner) {
    setParentWindow(owner);
}

int16_t VDialog::modal() {
    if (!hwnd())
        return statusWord;
    notifier().removeModeless(this);
    // Set before the loop starts, since endModal and showBool test it while the loop runs.
    running = true;
    HWND h = hwnd();
    runModalDialog(h);
    running = false;
    return statusWord;
}

void VDialog::endModal() {
    if (!hwnd())
        return;
    if (running)
        EndDialog(hwnd(), statusWord);
    else
        hide();
}

void VDialog::setSysMenu(bool on) {
    if (!hwnd())
        return;
    DWORD style = DWORD(GetWindowLong(hwnd(), GWL_STYLE));
    SetWindowLong(hwnd(), GWL_STYLE, LONG(on ? style | WS_SYSMENU : style & ~WS_SYSMENU));
}

void VDialog::showBool(bool show, bool update) {
    VWindow::showBool(show, update);
    if (running)
        return;
    if (show)
        notifier().addModeless(this);
    else
        notifier().removeModeless(this);
}

void VDialog::adopt(VControl* control) {
    // A control listed twice would be freed twice by the destructor.
    if (control && std::find(controls.begin(), controls.end(), control) == controls.end())
        controls.push_back(control);
}

void VDialog::release(VControl* control) {
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

void VDialog::defaultCommand(int16_t id) {
    // The status comes first, because endModal hands it to EndDialog: 1 for OK, 0 for any other
    // id.
    setStatus(id == IDOK ? 1 : 0);
    endModal();
}

void VDialog::closeAgreed() {
    // As the dialog manager does: Close presses Cancel.
    HWND h = hwnd();
    if (!h)
        return;
    HWND cancel = GetDlgItem(h, IDCANCEL);
    // A disabled Cancel button blocks closing; a dialog with no Cancel button still gets the
    // command.
    if (cancel && !IsWindowEnabled(cancel))
        return;
    SendMessage(h, WM_COMMAND, WPARAM(IDCANCEL), LPARAM(MAKELONG(cancel, BN_CLICKED)));
}
