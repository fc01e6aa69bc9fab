/*
 * Drives a window's own bar or a scroll bar control through the same calls, with barWindow and
 * barKind choosing the target. A window's bar is linked both ways: it points to the window, and
 * the window's bars slot points back. Either side clears the link when it goes, after which
 * setters do nothing and getters answer 0.
 */
#include "platform/views/VScrollBar.h"

#include "platform/win/ScrollBar.h"

#include <algorithm>

V_DEFINE_CLASS(VScrollBar, VControl)

VScrollBar::VScrollBar(VWindow* owner, int16_t bar)
    : window(owner), which(bar == SB_VERT ? SB_VERT : SB_HORZ) {
    if (!owner)
        return;
    VScrollBar*& slot = owner->bars[which];
    // A window has one object per bar. The earlier one is detached, so its destructor cannot clear
    // the slot the new one takes.
    if (slot)
        slot->window = nullptr;
    slot = this;
}

VScrollBar::VScrollBar(int16_t id, VWindow* parent) : VControl(id, parent), which(SB_CTL) {}

VScrollBar::~VScrollBar() {
    if (window && window->bars[which] == this)
        window->bars[which] = nullptr;
}

HWND VScrollBar::barWindow() const {
    if (which == SB_CTL)
        return hwnd();
    return window ? window->hwnd() : 0;
}

int16_t VScrollBar::barKind() const {
    return which;
}

void VScrollBar::setRange(int16_t min, int16_t max) {
    if (HWND h = barWindow())
        SetScrollRange(h, barKind(), min, max, TRUE);
}

void VScrollBar::getRange(int16_t* min, int16_t* max) const {
    int16_t lo = 0, hi = 0;
    if (HWND h = barWindow())
        GetScrollRange(h, barKind(), &lo, &hi);
    if (min)
        *min = lo;
    // Keeps max from falling below min, which std::clamp in scroll requires.
    if (max)
        *max = std::max(lo, hi);
}

void VScrollBar::setPos(int16_t pos) {
    if (HWND h = barWindow())
        SetScrollPos(h, barKind(), pos, TRUE);
}

int16_t VScrollBar::getPos() const {
    HWND h = barWindow();
    return h ? GetScrollPos(h, barKind()) : 0;
}

void VScrollBar::showBool(bool show, bool update) {
    if (which == SB_CTL) {
        VControl::showBool(show, update);
        return;
    }
    shown = show;
    if (HWND h = barWindow())
        ShowScrollBar(h, barKind(), show);
}

bool VScrollBar::isShown() const {
    return which == SB_CTL ? isVisible() : shown;
}

void VScrollBar::scroll(WPARAM code, int16_t thumb) {
    int16_t min, max;
    getRange(&min, &max);
    // Held in 32 bits so that a step cannot overflow: 32760 plus a page of 10 is 32770, beyond
    // int16_t, and is then clamped to max.
    int32_t pos = getPos();
    switch (code) {
    case SB_LINEUP:
        pos -= line;
        break;
    case SB_LINEDOWN:
        pos += line;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = thumb;
        break;
    case SB_TOP:
        pos = min;
        break;
    case SB_BOTTOM:
        pos = max;
        break;
    default:
        return;
    }
    pos = std::clamp<int32_t>(pos, min, max);
    setPos(int16_t(pos));
    // The position is already set, so a handler calling getPos sees the new one. The binding is
    // copied so that the running call does not depend on the member, which the handler may change.
    VBinding call = change;
    call.perform(this, int16_t(pos));
}
