/*
 * Draws a button from a strip of three equal pictures and reports a resting mouse to a bound
 * receiver. Painting goes from the draw-state word through chooseFrame() to a copy of one third of
 * the strip, with the latch deciding where the word leaves it open. Hovering is a separate path:
 * mouse messages start a timer, and its ticks send the command's notice once and later -1 to
 * withdraw it. The button may own its bitmap or borrow it, which ownsBitmap records.
 */
#include "frame/BarButton.h"

#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VTimer.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"

V_DEFINE_CLASS(BarButton, VPushButton)

namespace {

// Draw-state bits of the owner-draw request.
constexpr int16_t DrawEntire = 0x01;
constexpr int16_t Enabled = 0x02;
constexpr int16_t SelectionChanged = 0x04;
constexpr int16_t Selected = 0x10;
constexpr int16_t Focus = 0x40;

} // namespace

BarButton::BarButton() = default;

BarButton::BarButton(int16_t x, int16_t y, const char* const* names, VWindow* parent, int16_t style,
                     VBrush* brush) {
    viewsStyle = style;
    if (names && names[0]) {
        // The bitmap is loaded before the control is made, because the control takes its size from
        // one picture: a strip 96 wide gives a button 32 wide. Without a valid bitmap the size is
        // 0 by 0.
        bitmap = new VBitMap(names[0]);
        ownsBitmap = 1;
        if (!bitmap->isValid())
            releaseBitmap();
    }
    int16_t w = 0, h = 0;
    if (bitmap) {
        bitmap->sizeOfImage(&w, &h);
        w = int16_t(w / 3);
    }
    // A flat owner-drawn button: the strip is the whole look.
    if (!createControl("BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, VFrame(x, y, w, h), parent))
        return;
    setBackground(brush);
    getInfo();
}

BarButton::~BarButton() {
    // The timer calls back into this object, so it has to go first.
    stopHover();
    releaseBitmap();
}

void BarButton::releaseBitmap() {
    // A borrowed picture is just let go. Pointer and flag are reset together, so a second call
    // does nothing.
    if (ownsBitmap)
        delete bitmap;
    bitmap = nullptr;
    ownsBitmap = 0;
}

void BarButton::fitToBitmap() {
    int16_t w = 0, h = 0;
    if (bitmap)
        bitmap->sizeOfImage(&w, &h);
    resize(int16_t(w / 3), h);
    update();
}

void BarButton::setBitmap(VBitMap* picture) {
    // The old picture goes first. Since ownsBitmap is then 0, the caller must keep the new one
    // alive for as long as the button shows it.
    releaseBitmap();
    bitmap = picture;
    fitToBitmap();
}

void BarButton::setBitmap(const char* resourceName) {
    releaseBitmap();
    if (resourceName) {
        bitmap = new VBitMap(resourceName);
        ownsBitmap = 1;
        if (!bitmap->isValid())
            releaseBitmap();
    }
    fitToBitmap();
}

// PressedState 22 is Selected 16 + SelectionChanged 4 + Enabled 2 and paints Pressed. NormalState
// 6 lacks Selected, so a latched button still paints Pressed until setLatched(0).
int16_t BarButton::setState(int16_t state) {
    int16_t previous = drawState();
    setDrawState(state);
    paint();
    update();
    return previous;
}

void BarButton::bind(VObject* client, VMethod method) {
    notice.set(client, method);
}

// The first rule that applies picks the picture; a radio button drawn selected latches.
int16_t BarButton::chooseFrame() {
    const int16_t s = drawState();
    if ((s & SelectionChanged) && (s & Focus) && (s & Selected)) {
        if (radio)
            latched = 1;
        return Pressed;
    }
    if ((s & SelectionChanged) && (s & Focus)) {
        // The button has the focus but is not selected; with a mouse button down the latch is
        // dropped as well.
        if (notifier().buttonStatus()) {
            latched = 0;
            return Up;
        }
        return latched ? Pressed : Up;
    }
    if ((s & SelectionChanged) && (s & Selected)) {
        if (radio)
            latched = 1;
        return Pressed;
    }
    if (s & SelectionChanged)
        return latched ? Pressed : Up;
    // Tested after the SelectionChanged rules, so a word with that bit never gives the disabled
    // picture.
    if (!(s & Enabled))
        return Disabled;
    if (s & DrawEntire)
        return latched ? Pressed : Up;
    // None of the bits above asks for a new look, so the last picture stays.
    return lastFrame;
}

int16_t BarButton::paint() {
    if (!bitmap)
        return 0;
    const int16_t frame = chooseFrame();
    int16_t w = 0, h = 0;
    bitmap->sizeOfImage(&w, &h);
    w = int16_t(w / 3);
    HDC target = getHndl();
    HDC source = bitmap->getHndl();
    // With pictures 32 wide, Pressed is copied from x = 32 and Disabled from x = 64.
    if (target && source)
        BitBlt(target, 0, 0, w, h, source, int16_t(frame * w), 0, SRCCOPY);
    if (source)
        bitmap->ungetHndl();
    // Kept for shownFrame() and for the last rule of chooseFrame().
    lastFrame = frame;
    if (target && isDefault()) {
        // Two nested frames in the context's pen mark the default button.
        HGDIOBJ oldBrush = SelectObject(target, GetStockObject(NULL_BRUSH));
        Rectangle(target, 0, 0, w, h);
        Rectangle(target, 1, 1, int16_t(w - 1), int16_t(h - 1));
        SelectObject(target, oldBrush);
    }
    if (target)
        ungetHndl();
    return 1;
}

// ---- hover notices

void BarButton::startHover() {
    hoverStart = GetTickCount();
    noticeSent = 0;
    hoverTimer = new VTimer(this, &BarButton::hoverCheck);
    // If the timer does not start it is removed at once, so hoverTimer is non-null just while a
    // hover runs and the next mouse move can try again.
    if (!hoverTimer->start(HoverTick)) {
        delete hoverTimer;
        hoverTimer = nullptr;
    }
}

void BarButton::stopHover() {
    if (!hoverTimer)
        return;
    hoverTimer->stop();
    delete hoverTimer;
    hoverTimer = nullptr;
}

void BarButton::sendNotice(int16_t id) {
    // Performs a local copy, so a receiver that calls bind() does not change the binding in use.
    VBinding target = notice;
    target.perform(static_cast<const char*>(nullptr), id);
}

int16_t BarButton::mouseEnter(int16_t) {
    if (!notifier().buttonStatus() && !hoverTimer)
        startHover();
    return 0;
}

int16_t BarButton::mouseMv(int16_t, int16_t, int16_t keys) {
    // Moving counts as entering, so a hover also begins when the mouse button is released over the
    // control.
    return mouseEnter(keys);
}

int16_t BarButton::mouseExit(int16_t) {
    // With a mouse button down the timer is left running; hoverCheck() then notices that the mouse
    // has gone.
    if (notifier().buttonStatus() || !hoverTimer)
        return 0;
    stopHover();
    if (noticeSent) {
        noticeSent = 0;
        sendNotice(-1);
    }
    return 0;
}

void BarButton::hoverCheck(VTimer*) {
    VNotifier& n = notifier();
    VWindow* under = n.whereIsMouse();
    VWindow* parent = getParent();
    if (under && under == parent && parent->hwnd()) {
        // A disabled button gets no mouse messages; the parent stands in for it.
        int16_t cx = 0, cy = 0;
        n.getCursorPos(&cx, &cy);
        for (HWND c = GetWindow(parent->hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (IsWindowEnabled(c))
                continue;
            RECT r;
            GetWindowRect(c, &r);
            // Right and bottom edges are outside, so adjoining buttons cannot both match.
            if (cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) {
                under = n.windowOf(c);
                break;
            }
        }
    }
    if (under != this) {
        stopHover();
        if (noticeSent) {
            // Cleared before the call, so the withdrawal is sent once.
            noticeSent = 0;
            sendNotice(-1);
        }
        return;
    }
    // Ticks come about every 100 ms, so the notice goes out on the first one at which 200 ms have
    // passed: with ticks at 110 and 220, on the second.
    if (!noticeSent && GetTickCount() - hoverStart >= HoverDelay) {
        noticeSent = 1;
        sendNotice(commandId);
    }
}
