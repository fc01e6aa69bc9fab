/*
 * Shows a bitmap on an owner-drawn button, taking it from the control's own text or from a later
 * call. The bitmap pointer is what gets drawn; own is filled just when the button loaded the
 * picture itself.
 */
#include "platform/views/VPicButton.h"

#include "platform/base/VString.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Controls.h"

V_DEFINE_CLASS(VPicButton, VButton)

VPicButton::VPicButton() = default;

VPicButton::VPicButton(int16_t id, VWindow* parent) : VButton(id, parent) {
    if (!hwnd())
        return;
    // The button type is a value in the low four style bits, not a flag, so all four are cleared
    // before BS_OWNERDRAW is set.
    if ((DWORD(GetWindowLong(hwnd(), GWL_STYLE)) & 0x0F) != BS_OWNERDRAW)
        notifier().recreateWin(this, BS_OWNERDRAW, 0x0F);
    VString name;
    getText(&name);
    if (!name.empty()) {
        auto b = std::make_unique<VBitMap>(name.gets());
        if (b->isValid()) {
            own = std::move(b);
            bitmap = own.get();
        }
    }
}

VPicButton::~VPicButton() = default;

void VPicButton::setPicture(VBitMap* b) {
    own.reset();
    bitmap = b;
    update();
}

void VPicButton::setPicture(const char* resourceName) {
    own = std::make_unique<VBitMap>(resourceName);
    // A name that loads no valid bitmap leaves no picture, and paint() then returns 0.
    bitmap = own->isValid() ? own.get() : nullptr;
    update();
}

int16_t VPicButton::paint() {
    if (!bitmap)
        return 0;
    HDC target = getHndl();
    HDC source = bitmap->getHndl();
    int16_t w = 0, h = 0;
    bitmap->sizeOfImage(&w, &h);
    if (target && source)
        BitBlt(target, 0, 0, w, h, source, 0, 0, SRCCOPY);
    if (source)
        bitmap->ungetHndl();
    if (target)
        ungetHndl();
    return 1;
}

int16_t VPicButton::notify(int16_t code) {
    if (code == 20)
        return paint();
    return VButton::notify(code);
}
