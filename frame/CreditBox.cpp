/*
 * Animates a picture button with a timer. setMode() is the one place where timers are made and
 * deleted; each tick advances a counter and paints, and paint() draws according to the mode. The
 * sequence runs from Still through Turning to Credits, where the text scrolls round until the mode
 * changes or the button goes.
 */
#include "frame/CreditBox.h"

#include "editor/MapPort.h"
#include "platform/base/Resources.h"
#include "platform/base/VRectangle.h"
#include "platform/base/VirtualKeys.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/views/VFont.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VPen.h"
#include "platform/views/VRegion.h"
#include "platform/views/VTimer.h"

#include <cmath>
#include <cstdlib>

V_DEFINE_CLASS(CreditBox, VPicButton)

namespace {

constexpr uint32_t LIGHT_GREY = 0xFFC0C0C0;
constexpr uint16_t TURN_INTERVAL = 75;
constexpr uint16_t CREDITS_INTERVAL = 200;
// The turning ends after 24 steps, the picture's half and whole turns.
constexpr int16_t TURN_STEPS = 24;
// The text of the credits, headings and names apart by line feeds and tabs.
constexpr UINT CREDITS_TEXT = 8620;

void fillGrey(MapPort& port, int x, int y, int w, int h) {
    // Bands can shrink to nothing, for instance when the hand is as wide as the button.
    if (w <= 0 || h <= 0)
        return;
    VBrush grey(LIGHT_GREY, LIGHT_GREY);
    VBrush* old = port.useBrush(&grey);
    VRectangle r(CornerDim, x, y, w, h);
    port.fillRect(&r);
    // The brush is local, so the port must get its old one back before this returns.
    port.useBrush(old);
}

} // namespace

CreditBox::CreditBox(int16_t id, VWindow* parent) : VPicButton(id, parent) {}

CreditBox::~CreditBox() {
    // Deletes a running timer, which would otherwise tick into a destroyed button.
    setMode(Still);
}

int16_t CreditBox::turnWidth(int16_t width, int16_t step) {
    // A step is about 22.5 degrees. A width of 100 gives 70 at step 2, 0 at step 4, where the
    // picture is edge-on, and -70 at step 6, where its back is seen.
    return int16_t(std::trunc(width * std::cos(step * 0.392690875)));
}

void CreditBox::setMode(int16_t newMode) {
    // Asking for the current mode does not restart it.
    if (newMode == mode)
        return;
    delete timer;
    timer = nullptr;
    mode = newMode;
    if (mode == Turning) {
        turnStep = 0;
        timer = new VTimer(this, &CreditBox::turnTick);
        timer->start(TURN_INTERVAL);
    } else if (mode == Credits) {
        int16_t w = 0, h = 0;
        sizeOfImage(&w, &h);
        // The text starts just below the lower edge.
        scrollTop = h;
        creditTicks = 0;
        timer = new VTimer(this, &CreditBox::creditsTick);
        timer->start(CREDITS_INTERVAL);
    }
    if (hwnd())
        update();
}

int16_t CreditBox::mouseDbl(int16_t, int16_t) {
    if (mode == Still && notifier().keyStatus(VK_CONTROL) && notifier().keyStatus(VK_MENU))
        setMode(Turning);
    return 1;
}

int CreditBox::turnTick(VTimer*) {
    // The paint below already sees the raised step: the first tick draws step 1, the 23rd step 23,
    // and the 24th switches to the credits after about 1.8 seconds.
    int16_t step = turnStep++;
    if (step == TURN_STEPS - 1)
        setMode(Credits);
    else
        paint();
    return 1;
}

int CreditBox::creditsTick(VTimer*) {
    ++creditTicks;
    // The first two ticks leave the text in place. With h = 200, tick 3 moves it to 196 and tick
    // 9, the first that draws text, to 172.
    if (creditTicks > 2)
        scrollTop = int16_t(scrollTop - 4);
    paint();
    return 1;
}

VBitMap* CreditBox::hand(bool second) {
    // Each hand is loaded on first use and kept. One that proves invalid is kept too, so it is not
    // loaded again on each tick, and the caller gets null.
    std::unique_ptr<VBitMap>& b = second ? handB : handA;
    if (!b)
        b = std::make_unique<VBitMap>(second ? "HANDB" : "HANDA");
    return b->isValid() ? b.get() : nullptr;
}

int16_t CreditBox::paint() {
    if (!hwnd())
        return 0;
    int16_t w = 0, h = 0;
    sizeOfImage(&w, &h);
    switch (mode) {
    case Turning:
        paintTurning(w, h);
        return 1;
    case Credits:
        paintCredits(w, h);
        return 1;
    default:
        return VPicButton::paint();
    }
}

void CreditBox::paintTurning(int16_t w, int16_t h) {
    // The signed width mirrors the picture, the absolute one sizes the bands. With w = 100 at step
    // 6, f is -70 and band 15; the picture starts at x = 85 and runs left to 15.
    int16_t f = turnWidth(w, turnStep);
    int16_t g = int16_t(std::abs(f));
    MapPort port(this);
    if (!port.open())
        return;
    int band = (w - g) / 2;
    // The bands are painted here because erased() leaves the background alone. The left one is a
    // column wider, so it must come before the picture.
    fillGrey(port, 0, 0, band + 1, h);
    fillGrey(port, w - band, 0, band, h);
    if (picture()) {
        VRectangle dest(CornerDim, (w - f) / 2, 0, f, h);
        port.stretchBitMap(picture(), &dest);
    }
    port.close();
}

void CreditBox::paintCredits(int16_t w, int16_t h) {
    // The second hand shows for the first tick alone, the first hand before and after it.
    VBitMap* picture = hand(creditTicks == 1);
    int16_t bw = 0, bh = 0;
    if (picture)
        picture->sizeOfImage(&bw, &bh);
    MapPort port(this);
    if (!port.open())
        return;
    // Also wipes the text drawn by the previous tick.
    fillGrey(port, 0, 0, w - bw, h);
    fillGrey(port, w - bw, bh, bw, h - bh);
    VRectangle handAt(CornerDim, w - bw, 0, bw, bh);
    // The hand stands alone for the first eight ticks, about 1.6 seconds.
    if (creditTicks <= 8) {
        if (picture)
            port.stretchBitMap(picture, &handAt);
        port.close();
        return;
    }
    VRectangle bounds(CornerDim, 0, 0, w, h);
    VRegion clip(&bounds);
    // scrollTop becomes negative as the text rises, so drawing is held to the button's area.
    VRegion* oldClip = port.clipRegion(&clip);
    VFont font("Helv", 8);
    VFont* oldFont = port.useFont(&font);
    port.enableBkColor(false);
    char credits[1024] = "";
    LoadString(notifier().instance(), CREDITS_TEXT, credits, sizeof credits);
    VRectangle box(Corners, 0, scrollTop, w - bw - 1, h);
    port.textInRect(credits, &box, DT_EXPANDTABS | DT_NOPREFIX);
    if (picture)
        port.stretchBitMap(picture, &handAt);
    VRectangle measured(Corners, 0, 0, w - bw - 1, h);
    int16_t textHeight =
        port.textInRect(credits, &measured, DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    // DT_CALCRECT measured the text without drawing it. With h = 200 and a text height of 300 the
    // text is still let run at -300; at -304 it has gone and starts again at 204.
    if (scrollTop < -textHeight)
        scrollTop = int16_t(h + 4);
    // Font and region are local objects, so the port lets go of them before they are destroyed.
    port.useFont(oldFont);
    port.clipRegion(oldClip);
    port.close();
}
