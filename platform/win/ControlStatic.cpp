// STATIC: text (left, centred, right, one line), rectangles and frames, painted by us so that
// WM_CTLCOLOR gives each static its text colour and brush as on Windows.
#include "platform/win/ControlsImpl.h"

#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/WinGdi.h"

#include <QPainter>

namespace win::detail {

namespace {

// Adds nothing to ControlBase: the font is kept there, and the text and style are read from the
// Window at each paint.
class StaticControl : public ControlBase {
public:
    using ControlBase::ControlBase;
};

class StaticWidget : public QWidget {
public:
    explicit StaticWidget(HWND hwnd) : hwnd(hwnd) {
        setFocusPolicy(Qt::NoFocus);
        // A static answers HTTRANSPARENT: a click goes to what lies beneath it, such as the
        // controls of a page inside a frame drawn over them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Copies what w->image already holds. The text and colours are drawn elsewhere, by paintStatic
    // in answer to WM_PAINT.
    void paintEvent(QPaintEvent*) override {
        Window* w = win::detail::find(hwnd);
        if (!w)
            return;
        QPainter p(this);
        DWORD kind = w->style & 0x1F & ~SS_NOPREFIX;
        if (kind == SS_BLACKFRAME || kind == SS_GRAYFRAME || kind == SS_WHITEFRAME) {
            // A frame paints its edge only: what lies inside it (the controls of a page)
            // shows through, as on Windows.
            const QImage& im = w->image;
            const int iw = im.width(), ih = im.height();
            // Four strips one pixel thick. For an image of 100 by 20 the bottom strip is at y 19
            // and the right one at x 99.
            for (QRect edge : {QRect(0, 0, iw, 1), QRect(0, ih - 1, iw, 1), QRect(0, 0, 1, ih),
                               QRect(iw - 1, 0, 1, ih)})
                p.drawImage(edge.topLeft(), im, edge);
            return;
        }
        p.drawImage(0, 0, w->image);
    }

private:
    HWND hwnd;
};

StaticControl* staticOf(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->cls->kind != Kind::Static)
        return nullptr;
    return static_cast<StaticControl*>(w->control.get());
}

// Rectangles and frames need no word from the parent and return early. Text styles first ask the
// parent for colours, then fill the background, then draw over it.
void paintStatic(HWND hwnd, HDC hdc) {
    Window* w = find(hwnd);
    StaticControl* s = staticOf(hwnd);
    if (!w || !s || !hdc)
        return;
    RECT r{};
    GetClientRect(hwnd, &r);
    // The low five bits hold the type and the rest are flags: SS_CENTER with SS_NOPREFIX is 0x81
    // and gives 1, SS_CENTER.
    DWORD kind = w->style & 0x1F & ~SS_NOPREFIX;
    switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
        int16_t colour = kind == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                         : kind == SS_GRAYRECT ? COLOR_BTNSHADOW
                                               : COLOR_WINDOW;
        FillRect(hdc, &r, sysColorBrush(colour));
        return;
    }
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        int16_t colour = kind == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                         : kind == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                : COLOR_WINDOW;
        FrameRect(hdc, &r, sysColorBrush(colour));
        return;
    }
    case SS_ICON:
        return;
    default:
        break;
    }
    HBRUSH brush = 0;
    // The parent may set the text colour on this DC as well as return a brush, so the message
    // comes before any filling or drawing. The control's handle travels in the low word and
    // CTLCOLOR_STATIC in the high word.
    if (w->parent)
        brush = HBRUSH(SendMessage(w->parent, WM_CTLCOLOR, WPARAM(hdc),
                                   LPARAM(MAKELONG(hwnd, CTLCOLOR_STATIC))));
    // The parent's handler may have destroyed the static, so both pointers are fetched again
    // before use.
    if (!(w = find(hwnd)) || !(s = staticOf(hwnd)))
        return;
    if (!brush)
        brush = HBRUSH(defaultControlColour(hdc, CTLCOLOR_STATIC));
    FillRect(hdc, &r, brush);
    if (s->ownFont)
        SelectObject(hdc, s->ownFont);
    // Keeps the brush visible between the letters instead of boxes in the DC's background colour.
    SetBkMode(hdc, TRANSPARENT);
    // This follows WM_CTLCOLOR so that grey replaces whatever text colour the parent chose.
    if (w->style & WS_DISABLED)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    // Tabs are expanded in every style. Centred, right-aligned and plain left text wraps at words;
    // SS_LEFTNOWORDWRAP breaks at line ends in the text alone, and SS_SIMPLE keeps everything on
    // one line.
    UINT format = DT_EXPANDTABS;
    switch (kind) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        format |= DT_SINGLELINE;
        break;
    case SS_LEFTNOWORDWRAP:
        break;
    default:
        format |= DT_WORDBREAK;
        break;
    }
    // Without this flag DrawText takes & as a mnemonic mark, so "&File" shows as File with the F
    // underlined.
    if (w->style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    std::string text = w->text;
    DrawText(hdc, text.c_str(), int16_t(text.size()), &r, format);
}

} // namespace

std::unique_ptr<Control> makeStatic(Window& w) {
    auto c = std::make_unique<StaticControl>(w.hwnd);
    c->qtWidget = new StaticWidget(w.hwnd);
    w.selfPaint = true;
    return c;
}

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    StaticControl* s = staticOf(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        paintStatic(hwnd, ps.hdc);
        // Runs even when paintStatic returned early, because each BeginPaint needs its EndPaint.
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint fills the background with the WM_CTLCOLOR brush
    case WM_SETTEXT: {
        // The default procedure stores the new text first; the repaint then reads it from the
        // window.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        // The text colour depends on WS_DISABLED, so a change of state needs a repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s->setFont(HFONT(wParam));
        // The low word of lParam is the caller's wish to have the control redrawn at once.
        if (LOWORD(DWORD(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        // Answers the handle the program gave, not the private copy used for drawing.
        return s->givenFont;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::detail
