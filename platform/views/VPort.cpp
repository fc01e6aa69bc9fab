/*
 * Keeps drawing settings apart from the device context they apply to: a setter stores its value
 * and, while the port is open, passes it on to GDI at once. Opening borrows the display's context
 * and replays the stored settings into it; closing hands the context back and leaves the settings
 * for the next opening. Drawing calls fail while the port is closed. Live ports are listed, so
 * that a drawing object about to go away can be cleared from each of them.
 */
#include "platform/views/VPort.h"

#include "platform/base/VLocation.h"
#include "platform/base/VPointArray.h"
#include "platform/views/VBrush.h"
#include "platform/views/VDisplay.h"
#include "platform/views/VFont.h"
#include "platform/views/VPen.h"
#include "platform/views/VRegion.h"

#include <algorithm>
#include <cstring>
#include <vector>

V_DEFINE_CLASS(VPort, VObject)

namespace {

// The list is made on first use, before the first port's constructor ends, so it outlives ports
// that are static objects.
std::vector<VPort*>& livePorts() {
    static std::vector<VPort*> ports;
    return ports;
}

// The block-transfer operation that combines a pattern with the screen as the raster rule
// combines a pen with it.
DWORD patternRop(int16_t rule) {
    // Raster rules run from 1 to 16. Less one, the four bits give the result for each pair of pen
    // and screen bits, the pen bit being the higher index bit. The block-transfer byte has eight
    // entries because it also counts the source, index bit 1, which is ignored here. R2_XORPEN is
    // 7, so t is 6; entries 1, 3, 4 and 6 are set, which makes 0x5A, PATINVERT.
    uint32_t t = uint32_t(rule - 1) & 0xF;
    uint32_t byte = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if (t & (1u << ((p << 1) | d)))
            byte |= 1u << i;
    }
    switch (byte) {
    case 0xF0:
        return PATCOPY;
    case 0x5A:
        return PATINVERT;
    case 0x55:
        return DSTINVERT;
    case 0x00:
        return BLACKNESS;
    case 0xFF:
        return WHITENESS;
    default:
        return DWORD(byte) << 16;
    }
}

} // namespace

VPort::VPort() : VPort(nullptr) {}

VPort::VPort(VDisplay* display)
    : disp(display), defaultPen(std::make_unique<VPen>(0, 0, PS_SOLID)),
      defaultBrush(std::make_unique<VBrush>(0xFFFFFF, 0xFFFFFF)) {
    livePorts().push_back(this);
}

VPort::~VPort() {
    close();
    auto& ports = livePorts();
    // The port leaves the list before its default pen is destroyed, since that pen's destructor
    // walks the list.
    ports.erase(std::remove(ports.begin(), ports.end(), this), ports.end());
}

void VPort::forgetEverywhere(const VObject* object) {
    for (VPort* p : livePorts()) {
        if (p->curPen == object)
            p->curPen = nullptr;
        if (p->curBrush == object)
            p->curBrush = nullptr;
        if (p->curFont == object)
            p->curFont = nullptr;
        // An open context would go on clipping to the region, so the clip is lifted there too.
        if (p->clip == object) {
            p->clip = nullptr;
            if (p->hdc)
                SelectClipRgn(p->hdc, 0);
        }
    }
}

bool VPort::open() {
    if (hdc)
        return true;
    if (!disp)
        return false;
    // hdc must be set before the calls below, because applyPen(), applyBrush() and reselectFont()
    // do nothing while it is zero.
    hdc = disp->getHndl();
    if (!hdc)
        return false;
    SetROP2(hdc, ruleValue);
    SetBkMode(hdc, bkEnabled ? OPAQUE : TRANSPARENT);
    SetBkColor(hdc, bk & 0xFFFFFF);
    applyPen();
    applyBrush();
    if (curFont)
        reselectFont();
    if (clip)
        SelectClipRgn(hdc, clip->handle());
    // This comes last because useXform() changes the mapping and then selects the font again under
    // it.
    if (transform)
        useXform(1);
    return true;
}

bool VPort::close() {
    if (!hdc)
        return false;
    hdc = 0;
    if (disp)
        disp->ungetHndl();
    return true;
}

int16_t VPort::rule(int16_t r) {
    int16_t old = ruleValue;
    ruleValue = r;
    if (hdc)
        SetROP2(hdc, r);
    return old;
}

// On a closed port this stores the switch and returns 0; open() puts it into effect later. With
// both origins 0, a window extent of 100 and a viewport extent of 200, logical 10 lands on device
// 20.
int16_t VPort::useXform(int16_t on) {
    transform = on != 0;
    if (!hdc)
        return 0;
    if (on) {
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowExt(hdc, window.right(), window.bottom());
        SetWindowOrg(hdc, window.left(), window.top());
        SetViewportExt(hdc, viewport.right(), viewport.bottom());
        SetViewportOrg(hdc, viewport.left(), viewport.top());
    } else {
        // MM_TEXT fixes the scale at one to one, so just the origins need resetting.
        SetMapMode(hdc, MM_TEXT);
        SetWindowOrg(hdc, 0, 0);
        SetViewportOrg(hdc, 0, 0);
    }
    reselectFont();
    return 1;
}

bool VPort::xForm(VRectangle* r) const {
    if (!hdc || !r)
        return false;
    POINT pts[2] = {{r->left(), r->top()}, {r->right(), r->bottom()}};
    LPtoDP(hdc, pts, 2);
    r->set(Corners, pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    return true;
}

bool VPort::xForm(VLocation* p) const {
    if (!hdc || !p)
        return false;
    POINT pt{p->x(), p->y()};
    LPtoDP(hdc, &pt, 1);
    p->set(pt.x, pt.y);
    return true;
}

int16_t VPort::scaleDeviceToLogical(int16_t* x, int16_t* y) {
    if (!x || !y)
        return 0;
    if (hdc) {
        POINT pt{*x, *y};
        DPtoLP(hdc, &pt, 1);
        *x = pt.x;
        *y = pt.y;
        return 1;
    }
    // The viewport extents are divisors, so if either is zero both coordinates stay as they came.
    // They also stay when the transform is off, and the result is still 1.
    if (transform && viewport.right() && viewport.bottom()) {
        // The same conversion from the stored rectangles, rounded as the GDI rounds.
        auto conv = [](int32_t d, int32_t vo, int32_t ve, int32_t wo, int32_t we) {
            // Half the divisor is added to the magnitude, so halves round away from zero. With
            // origins 0, ve 10 and we 1, device 15 gives (15 + 5) / 10 = 2, and -15 gives -2.
            int64_t p = int64_t(d - vo) * we;
            int64_t q = (std::abs(p) + std::abs(int64_t(ve)) / 2) / std::abs(int64_t(ve));
            return int16_t(((p < 0) != (ve < 0) ? -q : q) + wo);
        };
        *x = conv(*x, viewport.left(), viewport.right(), window.left(), window.right());
        *y = conv(*y, viewport.top(), viewport.bottom(), window.top(), window.bottom());
    }
    return 1;
}

VPen* VPort::pen() const {
    return curPen ? curPen : defaultPen.get();
}

VBrush* VPort::brush() const {
    return curBrush ? curBrush : defaultBrush.get();
}

void VPort::applyPen() {
    if (!hdc)
        return;
    VPen* p = pen();
    // The new handle is selected before flush() deletes the retired one, because GDI does not
    // delete a pen that a context still has selected.
    SelectObject(hdc, p->handle());
    p->flush();
    SetTextColor(hdc, p->color() & 0xFFFFFF);
}

void VPort::applyBrush() {
    if (!hdc)
        return;
    VBrush* b = brush();
    SelectObject(hdc, b->handle());
    b->flush();
}

// Returns null when the default pen was in use; passing that null back later restores the default.
// The port does not own the pen.
VPen* VPort::usePen(VPen* p) {
    VPen* old = curPen;
    curPen = p;
    applyPen();
    return old;
}

VBrush* VPort::useBrush(VBrush* b) {
    VBrush* old = curBrush;
    curBrush = b;
    applyBrush();
    return old;
}

VFont* VPort::useFont(VFont* f) {
    VFont* old = curFont;
    curFont = f;
    if (hdc) {
        if (f)
            reselectFont();
        else
            SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    }
    return old;
}

void VPort::reselectFont() {
    if (!hdc || !curFont)
        return;
    SelectObject(hdc, curFont->handle());
    curFont->flush();
}

void VPort::fontUnderline(bool on) {
    if (!curFont)
        return;
    curFont->underline(on);
    reselectFont();
}

// This changes the pen object itself, so a pen lent by the caller keeps the new width after the
// port has moved on to another.
void VPort::penWidth(int16_t w) {
    pen()->width(w);
    applyPen();
}

void VPort::penType(int16_t t) {
    pen()->type(t);
    applyPen();
}

void VPort::penColor(uint32_t c) {
    pen()->color(c);
    applyPen();
}

void VPort::resetPen() {
    curPen = nullptr;
    // The default pen's attributes are set again because penWidth(), penType() and penColor()
    // change it whenever no other pen is current.
    defaultPen->color(0);
    defaultPen->width(0);
    defaultPen->type(PS_SOLID);
    applyPen();
}

void VPort::resetBrush() {
    curBrush = nullptr;
    defaultBrush->foreground(0xFFFFFF);
    defaultBrush->background(0xFFFFFF);
    applyBrush();
}

void VPort::enableBkColor(bool on) {
    bkEnabled = on;
    if (hdc)
        SetBkMode(hdc, on ? OPAQUE : TRANSPARENT);
}

void VPort::bkColor(uint32_t c) {
    bk = c;
    if (hdc)
        SetBkColor(hdc, c & 0xFFFFFF);
}

VRegion* VPort::clipRegion(VRegion* r) {
    VRegion* old = clip;
    clip = r;
    // GDI keeps a copy of the region, so later changes to the region take effect once it is
    // selected again.
    if (hdc)
        SelectClipRgn(hdc, r ? r->handle() : 0);
    return old;
}

bool VPort::moveTo(int16_t x, int16_t y) {
    if (!hdc)
        return false;
    MoveTo(hdc, x, y);
    return true;
}

bool VPort::lineTo(int16_t x, int16_t y) {
    return hdc && LineTo(hdc, x, y);
}

bool VPort::polyline(const VPointArray* pts) {
    if (!hdc || !pts || pts->count() < 2)
        return false;
    std::vector<POINT> p;
    for (auto& q : *pts)
        p.push_back({q.x, q.y});
    return Polyline(hdc, p.data(), int16_t(p.size()));
}

bool VPort::frameRect(const VRectangle* r) {
    if (!hdc || !r)
        return false;
    // Rectangle() fills with the selected brush, so an empty one takes its place for the call and
    // the former brush is put back.
    HGDIOBJ old = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, r->left(), r->top(), r->right(), r->bottom());
    SelectObject(hdc, old);
    return true;
}

bool VPort::fillRect(const VRectangle* r) {
    if (!hdc || !r)
        return false;
    // PatBlt does not follow the mode set by SetROP2, so the rule is passed as a block-transfer
    // code.
    return PatBlt(hdc, r->left(), r->top(), int16_t(r->width()), int16_t(r->height()),
                  patternRop(ruleValue));
}

bool VPort::rectangle(const VRectangle* r) {
    if (!hdc || !r)
        return false;
    return Rectangle(hdc, r->left(), r->top(), r->right(), r->bottom());
}

bool VPort::fillRegion(const VRegion* region) {
    if (!hdc || !region)
        return false;
    return FillRgn(hdc, region->handle(), brush()->handle());
}

bool VPort::eraseRegion(const VRegion* region) {
    if (!hdc || !region)
        return false;
    HBRUSH b = CreateSolidBrush(brush()->background() & 0xFFFFFF);
    bool ok = FillRgn(hdc, region->handle(), b);
    DeleteObject(b);
    return ok;
}

int16_t VPort::textInRect(const char* text, VRectangle* box, UINT format) {
    if (!hdc || !text || !box)
        return 0;
    RECT r{box->left(), box->top(), box->right(), box->bottom()};
    int16_t h = DrawText(hdc, text, -1, &r, format);
    // With DT_CALCRECT, DrawText draws nothing and stores the measured bounds in r, which go back
    // to the caller through box.
    if (format & DT_CALCRECT)
        box->set(Corners, r.left, r.top, r.right, r.bottom);
    return h;
}

bool VPort::wrtText(const char* text, int16_t x, int16_t y) {
    if (!hdc || !text)
        return false;
    // The count is 16 bits wide, so longer text is cut to its first 32767 characters.
    return TextOut(hdc, x, y, text, int16_t(std::min<size_t>(std::strlen(text), 32767)));
}

bool VPort::textSize(const char* text, int16_t* width, int16_t* height) {
    // The width comes in the low word and the height in the high word. A closed port or null text
    // gives 0 for both, and false.
    DWORD ext = hdc && text ? GetTextExtent(hdc, text, -1) : 0;
    if (width)
        *width = int16_t(LOWORD(ext));
    if (height)
        *height = int16_t(HIWORD(ext));
    return ext != 0;
}

int16_t VPort::lineSpacing() {
    TEXTMETRIC tm{};
    if (!hdc || !GetTextMetrics(hdc, &tm))
        return 0;
    return int16_t(tm.tmHeight + tm.tmExternalLeading);
}
