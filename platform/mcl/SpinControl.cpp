/*
 * Builds a spin box from a window that paints two arrows at its right edge and an edit field that
 * fills the rest and holds the text. Arrow presses, their repeat timer and the field's Up and Down
 * keys all meet in step, which reads the field, changes the text by the style's rule, writes it
 * back and tells the parent. The state sits in a map keyed by window handle, from WM_CREATE to
 * WM_NCDESTROY. Notifications are sent synchronously and a parent may destroy the control during
 * one, so several places look the handle up again.
 */
#include "platform/mcl/SpinControl.h"

#include "platform/mcl/SpinText.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Timer.h"
#include "platform/win/WinGdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace mcl {

namespace {

constexpr WORD EDIT_ID = 1;
constexpr UINT REPEAT_TIMER = 1;
// Milliseconds: a held arrow waits this long before its first repeat, then goes on at
// REPEAT_DELAY, so a short click steps once.
constexpr UINT FIRST_DELAY = 400;
constexpr UINT REPEAT_DELAY = 80;

// One spin box's state. Map nodes do not move when other spin boxes come and go, so a pointer to
// it stays good until its own window is erased.
struct Spin {
    HWND edit{0};
    // The field's procedure before subclassing; editFilter hands on to it whatever it does not
    // handle itself.
    WNDPROC editProc{nullptr};
    SpinCallbacks callbacks;
    // The last text the owner's check accepted, put back when a step is refused.
    std::string accepted;
    // Chooses the layout for both reading and writing dates, so it may change only together with
    // the text in the field (see SPIN_SETDATEFORM).
    bool longDate{false};
    // Texts the control sets itself are not the user's typing.
    int programmatic{0};
    // The arrow held down (+1 up, -1 down) and whether the mouse is still over it.
    int held{0};
    bool over{false};
    // The focus passes between the spin box and its own field: nobody is told.
    bool focusInside{false};
};

std::map<HWND, Spin>& spins() {
    static std::map<HWND, Spin> s;
    return s;
}

// Gives null for a window that is not a live spin box. Callers use that after any call that may
// have destroyed the control.
Spin* spinOf(HWND hwnd) {
    auto it = spins().find(hwnd);
    return it == spins().end() ? nullptr : &it->second;
}

DWORD styleOf(HWND hwnd) {
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}

void notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), LPARAM(MAKELONG(hwnd, code)));
}

// Two thirds of the height, kept within 9 to 16 pixels: a height of 20 gives 13, 12 gives 9 and 30
// gives 16.
int arrowWidth(int height) {
    return std::clamp(height * 2 / 3, 9, 16);
}

RECT arrowArea(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    r.left = int16_t(std::max<int>(0, r.right - arrowWidth(r.bottom - r.top)));
    return r;
}

// The field takes what arrowArea leaves: in a client area of 100 by 20 it is 87 wide and the
// arrows cover 87 to 99.
void layout(HWND hwnd, const Spin& s) {
    RECT r;
    GetClientRect(hwnd, &r);
    int w = std::max<int>(0, r.right - arrowWidth(r.bottom));
    MoveWindow(s.edit, 0, 0, int16_t(w), r.bottom, TRUE);
}

// Reads at most SPIN_TEXT_SIZE - 1 characters; anything longer is cut.
std::string fieldText(const Spin& s) {
    char buffer[SPIN_TEXT_SIZE] = {};
    GetWindowText(s.edit, buffer, int16_t(sizeof buffer));
    return buffer;
}

// The edit sends EN_CHANGE while the text is being set; the raised count makes editNotice keep it
// from the parent. A count, unlike a flag, also survives nested calls.
void setFieldText(Spin& s, const std::string& text) {
    ++s.programmatic;
    SetWindowText(s.edit, text.c_str());
    --s.programmatic;
}

// The value operations' texts by style.
bool validText(HWND hwnd, Spin& s, const std::string& text) {
    DWORD style = styleOf(hwnd);
    std::string copy = text;
    // The style bits are tested in the order generic, date, time, and a box with none of them is
    // checked as a number.
    if (style & SB_GENERIC) {
        // Without a callback a generic box takes any text.
        if (!s.callbacks.validate)
            return true;
        // The callback gets a full-size scratch buffer, so whatever it writes there does not reach
        // the field.
        char buffer[SPIN_TEXT_SIZE] = {};
        std::strncpy(buffer, copy.c_str(), sizeof buffer - 1);
        return s.callbacks.validate(buffer) != 0;
    }
    if (style & SB_DATE) {
        SpinDate d;
        return parseDate(copy.c_str(), dateLayout(s.longDate), d);
    }
    if (style & SB_TIME) {
        int16_t m;
        return parseTime(copy.c_str(), m);
    }
    int16_t v;
    return parseNumber(copy.c_str(), v);
}

// Steps the text by one in the given direction (+1 up, -1 down). A disabled box, or a generic one
// without a step callback, is left as it is.
void step(HWND hwnd, int direction) {
    Spin* s = spinOf(hwnd);
    if (!s || !IsWindowEnabled(hwnd))
        return;
    DWORD style = styleOf(hwnd);
    std::string text = fieldText(*s);
    DWORD sel = DWORD(SendMessage(s->edit, EM_GETSEL, 0, 0));
    // EM_GETSEL packs the start in the low word and the end in the high word: with characters 3 to
    // 5 selected, caret becomes 3.
    int caret = int(LOWORD(sel));
    SpinPart part;
    bool stepped = false;
    if (style & SB_GENERIC) {
        if (!s->callbacks.step)
            return;
        if (!validText(hwnd, *s, text)) {
            // The owner refused the text: the last accepted one comes back, unstepped.
            setFieldText(*s, s->accepted);
            return;
        }
        char buffer[SPIN_TEXT_SIZE] = {};
        std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
        LONG selection = LONG(sel);
        s->callbacks.step(&selection, buffer, int16_t(direction), 1);
        // Ends the text within the buffer even if the callback filled the last byte.
        buffer[sizeof buffer - 1] = 0;
        text = buffer;
        part = {int(LOWORD(DWORD(selection))), int(HIWORD(DWORD(selection)))};
        stepped = true;
    } else if (style & SB_DATE) {
        stepped = stepDate(text, dateLayout(s->longDate), caret, direction, part);
    } else if (style & SB_TIME) {
        stepped = stepTime(text, caret, direction, part);
    } else {
        stepped = stepNumber(text, caret, direction, part);
    }
    // A refused step changes neither the text nor the modify flag, and the parent hears nothing.
    if (!stepped)
        return;
    setFieldText(*s, text);
    s->accepted = text;
    // Setting an edit's text clears its modify flag, so it is raised again here: a step counts as
    // a change by the user.
    SendMessage(s->edit, EM_SETMODIFY, TRUE, 0);
    SendMessage(s->edit, EM_SETSEL, 0, LPARAM(MAKELONG(WORD(part.start), WORD(part.end))));
    // Comes last because the parent may destroy the control in answer; s is not used after it. The
    // parent gets this code in place of SPINN_CHANGE, which setFieldText held back.
    notify(hwnd, direction > 0 ? SPINN_SPUNUP : SPINN_SPUNDOWN);
}

void paintArrows(HWND hwnd, HDC hdc) {
    RECT a = arrowArea(hwnd);
    bool enabled = IsWindowEnabled(hwnd);
    Spin* s = spinOf(hwnd);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HBRUSH mark =
        CreateSolidBrush(enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    int mid = (a.top + a.bottom) / 2;
    // The upper button is k = 0. Both include the row at mid so that they share one frame line: at
    // height 20 they cover rows 0 to 10 and 10 to 19.
    for (int k = 0; k < 2; ++k) {
        RECT b{a.left, int16_t(k == 0 ? a.top : mid), a.right,
               int16_t(k == 0 ? mid + 1 : a.bottom)};
        FillRect(hdc, &b, face);
        FrameRect(hdc, &b, frame);
        // The button looks pressed only while the mouse is over it; swapping the light and shadow
        // pens makes it sink.
        bool down = s && s->held == (k == 0 ? 1 : -1) && s->over;
        HGDIOBJ old = SelectObject(hdc, down ? shadow : light);
        // LineTo leaves out its end point, so these strokes aim one pixel past where they stop,
        // just inside the frame.
        MoveTo(hdc, int16_t(b.left + 1), int16_t(b.bottom - 2));
        LineTo(hdc, int16_t(b.left + 1), int16_t(b.top + 1));
        LineTo(hdc, int16_t(b.right - 1), int16_t(b.top + 1));
        SelectObject(hdc, down ? light : shadow);
        MoveTo(hdc, int16_t(b.left + 1), int16_t(b.bottom - 2));
        LineTo(hdc, int16_t(b.right - 2), int16_t(b.bottom - 2));
        LineTo(hdc, int16_t(b.right - 2), int16_t(b.top));
        SelectObject(hdc, old);
        // A small triangle in the middle of the button.
        int cx = (b.left + b.right) / 2 + (down ? 1 : 0);
        int cy = (b.top + b.bottom) / 2 + (down ? 1 : 0);
        // A button 13 wide gives half 3 and rise 2: the up arrow's base runs from cx - 3 to cx + 3
        // at cy + 2, with its tip at cy - 2.
        int half = std::max(2, (b.right - b.left - 4) / 3);
        int rise = std::max(1, half / 2 + 1);
        POINT tri[3];
        if (k == 0) {
            tri[0] = {int16_t(cx - half), int16_t(cy + rise / 2 + 1)};
            tri[1] = {int16_t(cx + half), int16_t(cy + rise / 2 + 1)};
            tri[2] = {int16_t(cx), int16_t(cy - rise)};
        } else {
            tri[0] = {int16_t(cx - half), int16_t(cy - rise / 2 - 1)};
            tri[1] = {int16_t(cx + half), int16_t(cy - rise / 2 - 1)};
            tri[2] = {int16_t(cx), int16_t(cy + rise)};
        }
        HGDIOBJ oldBrush = SelectObject(hdc, mark);
        // Without the null pen, Polygon would also outline the triangle with the current pen and
        // make it larger.
        HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
        Polygon(hdc, tri, 3);
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
    }
    // The earlier pens and brushes were selected back in the loop; a GDI object must not be
    // deleted while it is selected.
    DeleteObject(face);
    DeleteObject(frame);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(mark);
}

// Answers 1 for the upper arrow, -1 for the lower and 0 elsewhere, the same signs as step's
// direction and Spin::held. At height 20, y 9 is up and y 10 is down.
int arrowAt(HWND hwnd, int x, int y) {
    RECT a = arrowArea(hwnd);
    if (x < a.left || x >= a.right || y < a.top || y >= a.bottom)
        return 0;
    return y < (a.top + a.bottom) / 2 ? 1 : -1;
}

void redrawArrows(HWND hwnd) {
    RECT a = arrowArea(hwnd);
    // No background erase is needed, since paintArrows fills both buttons completely; this avoids
    // flicker.
    InvalidateRect(hwnd, &a, FALSE);
}

// The edit field's own procedure in front: Up and Down step instead of moving the caret.
LRESULT editFilter(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND spin = GetParent(edit);
    Spin* s = spinOf(spin);
    WNDPROC proc = s ? s->editProc : nullptr;
    if (s && message == WM_KEYDOWN && (wParam == WPARAM(VK_UP) || wParam == WPARAM(VK_DOWN))) {
        step(spin, wParam == WPARAM(VK_UP) ? 1 : -1);
        return 0;
    }
    // The field is losing the focus to its own spin box, which will hand it straight back in
    // WM_SETFOCUS; the flag keeps the EN_KILLFOCUS sent meanwhile from the parent.
    if (s && message == WM_KILLFOCUS && HWND(wParam) == spin) {
        s->focusInside = true;
        LRESULT r = proc ? CallWindowProc(proc, edit, message, wParam, lParam) : 0;
        // The call may have ended the spin box, so its state is looked up afresh.
        if ((s = spinOf(spin)))
            s->focusInside = false;
        return r;
    }
    return proc ? CallWindowProc(proc, edit, message, wParam, lParam)
                : DefWindowProc(edit, message, wParam, lParam);
}

// Turns the field's notifications into the spin box's own codes, sent in its name. Focus moves
// inside the control and texts set by the control are held back.
void editNotice(HWND hwnd, Spin& s, WORD code) {
    switch (code) {
    case EN_SETFOCUS:
        if (!s.focusInside)
            notify(hwnd, SPINN_SETFOCUS);
        break;
    case EN_KILLFOCUS:
        if (!s.focusInside)
            notify(hwnd, SPINN_KILLFOCUS);
        break;
    case EN_CHANGE:
        if (!s.programmatic)
            notify(hwnd, SPINN_CHANGE);
        break;
    case EN_ERRSPACE:
        notify(hwnd, SPINN_ERRSPACE);
        break;
    case EN_MAXTEXT:
        notify(hwnd, SPINN_MAXTEXT);
        break;
    default:
        break;
    }
}

// Writes a value as text in the style's format, without notifying the parent. Numbers and times
// are taken from the low 16 bits of wParam as signed, so 0xFFFB means -5. A date that is missing
// or invalid gives FALSE and leaves the field alone.
LRESULT setValue(HWND hwnd, Spin& s, WPARAM wParam, LPARAM lParam) {
    DWORD style = styleOf(hwnd);
    std::string text;
    if (style & SB_DATE) {
        const auto* d = reinterpret_cast<const SpinDate*>(lParam);
        if (!d || !isValidDate(d->day, d->month, d->year))
            return FALSE;
        text = formatDate(*d, dateLayout(s.longDate));
    } else if (style & SB_TIME) {
        text = formatTime(int16_t(wParam));
    } else if (style & SB_NUMERIC) {
        text = formatNumber(int16_t(wParam));
    } else {
        return FALSE;
    }
    setFieldText(s, text);
    s.accepted = text;
    return TRUE;
}

LRESULT getValue(HWND hwnd, Spin& s, LPARAM lParam) {
    DWORD style = styleOf(hwnd);
    std::string text = fieldText(s);
    if (style & SB_DATE) {
        auto* d = reinterpret_cast<SpinDate*>(lParam);
        // Parsed into a local first, so the caller's record stays untouched when the text is no
        // date.
        SpinDate read;
        if (!d || !parseDate(text.c_str(), dateLayout(s.longDate), read))
            return FALSE;
        *d = read;
        return TRUE;
    }
    int16_t v = 0;
    if (style & SB_TIME)
        parseTime(text.c_str(), v);
    else if (style & SB_NUMERIC)
        parseNumber(text.c_str(), v);
    return LRESULT(v);
}

LRESULT spinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Spin* s = spinOf(hwnd);
    switch (message) {
    // Handled before the check of s because the state does not exist yet; it is made here.
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        Spin& made = spins()[hwnd];
        DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
        made.edit = CreateWindow("EDIT", cs && cs->lpszName ? cs->lpszName : "", editStyle, 0, 0, 0,
                                 0, hwnd, EDIT_ID, cs ? cs->hInstance : 0, nullptr);
        if (!made.edit) {
            // Returning -1 makes the creation of the window fail, so no entry may stay behind.
            spins().erase(hwnd);
            return -1;
        }
        SendMessage(made.edit, EM_LIMITTEXT, WPARAM(SPIN_TEXT_SIZE - 1), 0);
        made.editProc = SubclassWindow(made.edit, editFilter);
        made.accepted = cs && cs->lpszName ? cs->lpszName : "";
        // A window created disabled gets no WM_ENABLE, so the field is told here.
        if (cs && (cs->style & WS_DISABLED))
            EnableWindow(made.edit, FALSE);
        layout(hwnd, made);
        return 0;
    }
    // Windows destroys the child field before this message, so editFilter can still find the
    // field's old procedure to the end.
    case WM_NCDESTROY:
        // The owner's callbacks are let go with the window.
        spins().erase(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        break;
    }
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_SIZE:
        layout(hwnd, *s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        paintArrows(hwnd, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        // wParam is the window that lost the focus. Coming back from the field the move is silent;
        // coming from elsewhere the field's EN_SETFOCUS tells the parent.
        if (HWND(wParam) == s->edit) {
            s->focusInside = true;
            SetFocus(s->edit);
            if ((s = spinOf(hwnd)))
                s->focusInside = false;
        } else {
            SetFocus(s->edit);
        }
        return 0;
    case WM_ENABLE:
        EnableWindow(s->edit, wParam ? TRUE : FALSE);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        SendMessage(s->edit, WM_SETFONT, wParam, lParam);
        return 0;
    case WM_GETFONT:
        return SendMessage(s->edit, WM_GETFONT, 0, 0);
    case WM_SETTEXT: {
        DefWindowProc(hwnd, message, wParam, lParam);
        const char* text = reinterpret_cast<const char*>(lParam);
        setFieldText(*s, text ? text : "");
        // Read back from the field, so accepted holds the text as fieldText delivers it.
        s->accepted = fieldText(*s);
        return TRUE;
    }
    case WM_GETTEXT:
        return SendMessage(s->edit, WM_GETTEXT, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return SendMessage(s->edit, WM_GETTEXTLENGTH, 0, 0);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_COMMAND:
        if (HWND(LOWORD(DWORD(lParam))) == s->edit)
            editNotice(hwnd, *s, HIWORD(DWORD(lParam)));
        return 0;
    case WM_CTLCOLOR:
        // The field is coloured as the parent colours an edit of its own.
        if (HWND parent = GetParent(hwnd))
            return SendMessage(parent, WM_CTLCOLOR, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click;
    // without this case it would not step.
    case WM_LBUTTONDBLCLK: {
        int arrow = arrowAt(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (!arrow)
            return 0;
        if (GetFocus() != s->edit)
            SetFocus(s->edit);
        // Moving the focus notifies windows that may destroy this one.
        if (!(s = spinOf(hwnd)))
            return 0;
        s->held = arrow;
        s->over = true;
        // With the capture, moves and the release still arrive when the mouse leaves the window;
        // otherwise the arrow could stay held.
        SetCapture(hwnd);
        redrawArrows(hwnd);
        step(hwnd, arrow);
        if (spinOf(hwnd))
            SetTimer(hwnd, REPEAT_TIMER, FIRST_DELAY, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->held) {
            // Sliding off the arrow pauses the repeat and sliding back resumes it; held itself
            // stays until the button is released.
            bool over = arrowAt(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) == s->held;
            if (over != s->over) {
                s->over = over;
                redrawArrows(hwnd);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->held) {
            s->held = 0;
            KillTimer(hwnd, REPEAT_TIMER);
            if (GetCapture() == hwnd)
                ReleaseCapture();
            redrawArrows(hwnd);
        }
        return 0;
    case WM_TIMER:
        if (wParam == REPEAT_TIMER && s->held) {
            // Setting the same timer again replaces its first delay with the shorter one. It is
            // done before step, which may end the control.
            SetTimer(hwnd, REPEAT_TIMER, REPEAT_DELAY, nullptr);
            if (s->over)
                step(hwnd, s->held);
        }
        return 0;
    case SPIN_SETSEL:
        return SendMessage(s->edit, EM_SETSEL, wParam, lParam);
    case SPIN_GETMODIFY:
        return SendMessage(s->edit, EM_GETMODIFY, 0, 0);
    case SPIN_SETMODIFY:
        return SendMessage(s->edit, EM_SETMODIFY, wParam, 0);
    case SPIN_VALIDATE:
        return validText(hwnd, *s, fieldText(*s)) ? TRUE : FALSE;
    case SPIN_SETDATEFORM: {
        if (!(styleOf(hwnd) & SB_DATE))
            return FALSE;
        SpinDate d;
        // The text must be read in the old layout before longDate changes. A text that is no date
        // stays as it is, and only later reads use the new layout.
        bool had = parseDate(fieldText(*s).c_str(), dateLayout(s->longDate), d);
        s->longDate = wParam != 0;
        if (had) {
            std::string text = formatDate(d, dateLayout(s->longDate));
            setFieldText(*s, text);
            s->accepted = text;
        }
        return TRUE;
    }
    case SPIN_SETVALUE:
        return setValue(hwnd, *s, wParam, lParam);
    case SPIN_GETVALUE:
        return getValue(hwnd, *s, lParam);
    // A null lParam removes both callbacks; a generic box then takes any text and no longer steps.
    case SPIN_SETCALLBACKS:
        if (const auto* c = reinterpret_cast<const SpinCallbacks*>(lParam))
            s->callbacks = *c;
        else
            s->callbacks = SpinCallbacks{};
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

BOOL registerSpinBoxClass(HINSTANCE module) {
    WNDCLASS probe;
    if (GetClassInfo(module, SPINBOX_CLASS, &probe))
        return TRUE;
    WNDCLASS wc;
    // CS_GLOBALCLASS lets other modules create the control, not only the one that registers it.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = spinProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = COLOR_BTNFACE + 1;
    wc.lpszClassName = SPINBOX_CLASS;
    return RegisterClass(&wc) ? TRUE : FALSE;
}

void unregisterSpinBoxClass(HINSTANCE module) {
    UnregisterClass(SPINBOX_CLASS, module);
}

// Gives the inner edit field, or 0 when the window is not a spin box.
HWND spinEditOf(HWND spinBox) {
    Spin* s = spinOf(spinBox);
    return s ? s->edit : 0;
}

} // namespace mcl
