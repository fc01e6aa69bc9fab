// The dialog manager: templates, dialog units from the template font, the default dialog
// procedure, modal loops and keyboard navigation.
#include "platform/win/Dialog.h"

#include "platform/win/Controls.h"
#include "platform/win/ControlsImpl.h"
#include "platform/win/GdiInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"
#include "platform/win/Testing.h"
#include "platform/win/WinGdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include "platform/base/ByteReader.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <map>

namespace win::detail {

namespace {

// What the dialog manager remembers for one dialog, from its creation to WM_NCDESTROY. Having a
// record is what makes a window a dialog to isDialog, runModalDialog and MapDialogRect.
struct DialogData {
    DLGPROC proc{nullptr};
    // The value the dialog's window procedure returns when the dialog function answers nonzero.
    // The function sets it through DWL_MSGRESULT before it returns.
    LRESULT msgResult{0};
    LONG_PTR user{0};
    // Zero means that no default was set by DM_SETDEFID. DM_GETDEFID then looks for a button with
    // the default style.
    WORD defId{0};
    // The control that had the focus when the dialog was deactivated. It may have been destroyed,
    // hidden or disabled since, so each use checks it first.
    HWND focusSave{0};
    bool ended{false};
    int16_t result{0};
    int baseX{8};
    int baseY{16};
    // Owned by the dialog when the template names a font, and deleted in WM_NCDESTROY.
    HFONT font{0};
};

// Inserting other dialogs leaves pointers to a record valid, but WM_NCDESTROY erases the record.
// After any call that can run program code, look the dialog up again instead of using an old
// pointer.
std::map<HWND, DialogData>& dialogs() {
    static std::map<HWND, DialogData> d;
    return d;
}

DialogData* dialogOf(HWND hwnd) {
    auto it = dialogs().find(hwnd);
    return it == dialogs().end() ? nullptr : &it->second;
}

// Turns the one-byte class codes of a template into class names, so 0x81 gives "EDIT". Null for
// any other code makes the whole template fail to parse.
const char* predefinedClass(BYTE code) {
    switch (code) {
    case 0x80:
        return "BUTTON";
    case 0x81:
        return "EDIT";
    case 0x82:
        return "STATIC";
    case 0x83:
        return "LISTBOX";
    case 0x84:
        return "SCROLLBAR";
    case 0x85:
        return "COMBOBOX";
    default:
        return nullptr;
    }
}

void baseUnitsOf(HFONT font, int& x, int& y) {
    gdi::ensureApplication();
    std::shared_ptr<gdi::RealFont> f;
    if (const LOGFONT* lf = font ? gdi::font(font) : nullptr)
        f = gdi::realizeFont(gdi::DcState{}, *lf);
    else
        f = gdi::defaultFont();
    // The average width of the alphabet, as the dialog manager measures a proportional font.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = gdi::textWidthPixels(*f, letters, 52);
    // This is the width of the 52 letters divided by 52 and rounded: 330 pixels give 330 / 26 =
    // 12, then (12 + 1) / 2 = 6. The lower limit of 1 keeps dialog units from collapsing to
    // nothing.
    x = std::max(1, (width / 26 + 1) / 2);
    y = std::max(1, f->height);
}

// Dialog units to pixels, held to the 16-bit coordinates of windows rather than wrapped.
int16_t du(int value, int base, int divisor) {
    // With a base of 8 and a divisor of 4, 50 units become 100 pixels. 20000 units would be 40000,
    // which is held at 32767, where a plain cast would give -25536.
    return int16_t(std::clamp(gdi::mulDiv(value, base, divisor), -32768, 32767));
}

// A control that can take the focus, whether or not its dialog shows yet.
bool visibleEnabled(HWND h) {
    // Reads the control's own style bit. IsWindowVisible also asks about the parents, and would
    // refuse every control while createDialogFromTemplate picks the first focus in a dialog still
    // hidden.
    LONG style = GetWindowLong(h, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

LRESULT dlgCode(HWND control, const MSG* msg) {
    return control ? SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, LPARAM(msg)) : 0;
}

// Focus moved by the keyboard: an edit's text is selected, a push button shows as default.
void keyboardFocus(HWND dialog, HWND control) {
    if (!control)
        return;
    SetFocus(control);
    LRESULT code = dlgCode(control, nullptr);
    if (code & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
    (void)dialog;
}

// Climbs from a window nested inside a control to the direct child of the dialog, which is what
// the tab and group searches can find among the children. Gives 0 for a window outside the dialog.
HWND childOf(HWND dialog, HWND h) {
    while (h && GetParent(h) != dialog && IsChild(dialog, h))
        h = GetParent(h);
    return IsChild(dialog, h) ? h : 0;
}

bool mnemonicOf(const std::string& text, char& c) {
    // A doubled && stands for a printed ampersand and is stepped over, so "Save && E&xit" yields
    // x. The loop stops one short of the end, so a lone & in last place marks nothing.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        c = text[i + 1];
        return true;
    }
    return false;
}

// Changes a to z only. Accented letters stay as they are, so a mnemonic on one matches in the same
// case alone.
char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

// Alt+letter, or a letter the focus does not take: the control whose caption marks it.
bool mnemonic(HWND dialog, char key) {
    Window* d = find(dialog);
    if (!d || !key)
        return false;
    std::vector<HWND> kids = d->children;
    if (kids.empty())
        return false;
    HWND focus = childOf(dialog, GetFocus());
    auto start = std::find(kids.begin(), kids.end(), focus);
    // The search starts after the focused control and wraps round, so pressing a letter that
    // several captions share moves from one to the next. Without a focused child it starts at the
    // first.
    size_t first = start == kids.end() ? 0 : size_t(start - kids.begin()) + 1;
    for (size_t k = 0; k < kids.size(); ++k) {
        HWND h = kids[(first + k) % kids.size()];
        Window* w = find(h);
        if (!w || !IsWindowVisible(h))
            continue;
        bool isStatic = w->cls->kind == Kind::Static;
        bool isButton = w->cls->kind == Kind::Button;
        if (!isStatic && !isButton)
            continue;
        if (isStatic && (w->style & SS_NOPREFIX))
            continue;
        char c;
        if (!mnemonicOf(w->text, c) || upperAscii(c) != upperAscii(key))
            continue;
        DWORD type = w->style & 0x0F;
        // A label or group box cannot take the focus itself, so its letter leads to the next tab
        // stop after it. The key counts as used even if there is none, when GetNextDlgTabItem
        // gives back h.
        if (isStatic || (isButton && type == BS_GROUPBOX)) {
            HWND next = GetNextDlgTabItem(dialog, h, FALSE);
            if (next && next != h)
                keyboardFocus(dialog, next);
            return true;
        }
        // A disabled button is passed over without using up the key, so a later control with the
        // same letter still gets its turn.
        if (!IsWindowEnabled(h))
            continue;
        // A push button is reported to the dialog at once and the focus stays where it was. Check
        // boxes and radio buttons take the focus and go through clickButton, which also changes
        // their state.
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON) {
            SendMessage(dialog, WM_COMMAND, w->id, LPARAM(MAKELONG(h, BN_CLICKED)));
            return true;
        }
        SetFocus(h);
        clickButton(h);
        return true;
    }
    return false;
}

// Asks by message, so a dialog function can name a default of its own. The high word of the answer
// says whether there is one, and the low word then holds its id.
HWND defaultButton(HWND dialog) {
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(DWORD(def)) == DC_HASDEFID)
        return GetDlgItem(dialog, int16_t(LOWORD(DWORD(def))));
    return 0;
}

void pressButton(HWND dialog, int16_t id) {
    HWND ctl = GetDlgItem(dialog, id);
    // Only a button that exists and is disabled stops the command. With no such button the command
    // still goes out with a null handle, so Escape and WM_CLOSE reach a dialog that has no Cancel
    // button.
    if (ctl && !IsWindowEnabled(ctl)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, WPARAM(id), LPARAM(MAKELONG(ctl, BN_CLICKED)));
}

// Handles what the dialog function left and passes the rest to DefWindowProc. The record can be
// missing, as messages also arrive while the window is being created, so each case allows for a
// null d.
LRESULT defaultDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogData* d = dialogOf(hwnd);
    switch (message) {
    case WM_CLOSE:
        pressButton(hwnd, IDCANCEL);
        return 0;
    case WM_ACTIVATE:
        if (!d)
            break;
        // Remembers the focus on the way out. On the way back in, the same control gets it again
        // if it still can take it, otherwise the first tab stop does.
        if (wParam == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus))
                d->focusSave = focus;
        } else if (d->focusSave && IsWindow(d->focusSave) && visibleEnabled(d->focusSave)) {
            SetFocus(d->focusSave);
        } else if (HWND first = GetNextDlgTabItem(hwnd, 0, FALSE)) {
            SetFocus(first);
        }
        return 0;
    case WM_SETFOCUS:
        // The focus comes back to the control that had it, while it can take it.
        if (d && d->focusSave && IsWindow(d->focusSave) && visibleEnabled(d->focusSave) &&
            IsChild(hwnd, d->focusSave))
            SetFocus(d->focusSave);
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case DM_GETDEFID: {
        if (d && d->defId)
            return LRESULT(MAKELONG(d->defId, DC_HASDEFID));
        Window* w = find(hwnd);
        for (HWND c : w ? w->children : std::vector<HWND>()) {
            Window* cw = find(c);
            if (cw && cw->cls->kind == Kind::Button && (cw->style & 0x0F) == BS_DEFPUSHBUTTON)
                return LRESULT(MAKELONG(cw->id, DC_HASDEFID));
        }
        return 0;
    }
    case DM_SETDEFID: {
        if (!d)
            return FALSE;
        // The old default has to be found before defId changes, since defaultButton would name the
        // new one afterwards.
        HWND old = defaultButton(hwnd);
        if (old && SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        // The messages sent to the old button may have run program code that destroyed the dialog,
        // so the record is looked up again.
        if ((d = dialogOf(hwnd)))
            d->defId = WORD(wParam);
        HWND now = GetDlgItem(hwnd, int16_t(wParam));
        if (now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
            SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        HWND to;
        // A nonzero low word of lParam means that wParam is the window to go to. Otherwise wParam
        // gives the direction, and nonzero goes backwards.
        if (LOWORD(DWORD(lParam)))
            to = HWND(wParam);
        else
            to = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
        keyboardFocus(hwnd, to);
        return 0;
    }
    case WM_NCDESTROY: {
        // The font handle is taken out first because erasing the record leaves d dangling.
        HFONT font = d ? d->font : 0;
        dialogs().erase(hwnd);
        if (font)
            DeleteObject(font);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// The window procedure of dialogs: the dialog function first, the dialog manager after.
LRESULT dialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogData* d = dialogOf(hwnd);
    if (d && d->proc) {
        // Nonzero from the dialog function means that it dealt with the message, but for most
        // messages that is not the reply. The reply comes from msgResult, and zero hands the
        // message on to defaultDialog.
        LRESULT r = d->proc(hwnd, message, wParam, lParam);
        switch (message) {
        // The answer goes back untouched, as createDialogFromTemplate reads it to decide whether
        // to set the first focus.
        case WM_INITDIALOG:
            return r;
        // For these messages the function's own return value is the reply, such as the brush for
        // WM_CTLCOLOR, and msgResult is not consulted.
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_QUERYDRAGICON:
            if (r)
                return r;
            break;
        default:
            if (r) {
                // The dialog function may have destroyed its dialog. The reply is then 0.
                d = dialogOf(hwnd);
                return d ? d->msgResult : 0;
            }
            break;
        }
    }
    return defaultDialog(hwnd, message, wParam, lParam);
}

// Reads one of the dialog's extra words, and writes it too when set is not null. The value from
// before the write is returned. A window without a record, or another index, gives 0 and changes
// nothing.
LONG_PTR dialogWord(HWND hwnd, int16_t index, const LONG_PTR* set) {
    DialogData* d = dialogOf(hwnd);
    if (!d)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case DWL_MSGRESULT:
        old = d->msgResult;
        if (set)
            d->msgResult = *set;
        break;
    case DWL_DLGPROC:
        old = reinterpret_cast<LONG_PTR>(d->proc);
        if (set)
            d->proc = reinterpret_cast<DLGPROC>(*set);
        break;
    case DWL_USER:
        old = d->user;
        if (set)
            d->user = *set;
        break;
    default:
        break;
    }
    return old;
}

bool isDialog(HWND hwnd) {
    return dialogOf(hwnd) != nullptr;
}

} // namespace win::detail

using namespace win::detail;

// Reads the template's fields in stored order, since each text has its own length and shifts what
// follows. False means that the data ended early or named no usable class. The output may then be
// half filled and must not be used.
bool parseDialogTemplate(const void* bytes, size_t size, DialogTemplate& out) {
    out = DialogTemplate();
    if (!bytes)
        return false;
    ByteReader r(static_cast<const uint8_t*>(bytes), size);
    uint32_t style;
    BYTE count;
    uint16_t x, y, cx, cy;
    if (!r.dword(style) || !r.byte(count) || !r.word(x) || !r.word(y) || !r.word(cx) ||
        !r.word(cy) || !r.text(out.menu) || !r.text(out.className) || !r.text(out.caption))
        return false;
    out.style = style;
    out.x = int16_t(x);
    out.y = int16_t(y);
    out.cx = int16_t(cx);
    out.cy = int16_t(cy);
    // The point size and face name are present only with this style bit. Reading them without it
    // would take the first control's bytes for a font.
    if (style & DS_SETFONT) {
        uint16_t points;
        if (!r.word(points) || !r.text(out.face))
            return false;
        out.pointSize = int16_t(points);
    }
    for (int i = 0; i < count; ++i) {
        DialogItemTemplate item;
        uint16_t id;
        uint32_t itemStyle;
        BYTE code, extra;
        if (!r.word(x) || !r.word(y) || !r.word(cx) || !r.word(cy) || !r.word(id) ||
            !r.dword(itemStyle) || !r.byte(code))
            return false;
        item.x = int16_t(x);
        item.y = int16_t(y);
        item.cx = int16_t(cx);
        item.cy = int16_t(cy);
        item.id = id;
        item.style = itemStyle;
        // A byte with the high bit set is a whole class by itself. Any other byte is the first
        // letter of a class name already read: 'E' followed by the text "DIT" makes "EDIT". A zero
        // byte would be an empty name and is refused.
        if (code & 0x80) {
            const char* name = predefinedClass(code);
            if (!name)
                return false;
            item.className = name;
        } else {
            item.className = char(code);
            std::string rest;
            if (code && !r.text(rest))
                return false;
            item.className = code ? item.className + rest : std::string();
            if (item.className.empty())
                return false;
        }
        if (!r.text(item.text) || !r.byte(extra) || !r.bytes(extra, item.extra))
            return false;
        out.items.push_back(std::move(item));
    }
    return true;
}

// Creates the window hidden, then its controls, sends WM_INITDIALOG, and only then shows it.
// Returns 0 if the template cannot be read, the window cannot be made, or program code destroys
// the dialog on the way. The font passes to the dialog's record once the window exists; until then
// it is deleted here on failure.
HWND createDialogFromTemplate(HINSTANCE instance, const void* dialogTemplate, size_t size,
                              HWND owner, DLGPROC proc, LPARAM param) {
    ensureApplication();
    DialogTemplate t;
    if (!parseDialogTemplate(dialogTemplate, size, t))
        return 0;
    HFONT font = 0;
    if (t.style & DS_SETFONT) {
        LOGFONT lf{};
        // Points become pixels at 96 to the inch: 9 points give 12. The negative sign asks for
        // that character height without the internal leading.
        lf.lfHeight = int16_t(-gdi::mulDiv(t.pointSize, 96, 72));
        lf.lfWeight = FW_BOLD;
        // The record starts out zeroed and at most LF_FACESIZE - 1 characters are copied, so a
        // long face name is cut but still ends in zero.
        std::strncpy(lf.lfFaceName, t.face.c_str(), LF_FACESIZE - 1);
        font = CreateFontIndirect(&lf);
    }
    int bx, by;
    baseUnitsOf(font, bx, by);

    // WS_VISIBLE is held back so that the user does not see the dialog fill up. The template's own
    // flag is looked at again at the end.
    DWORD style = t.style & ~(WS_VISIBLE | DS_SETFONT);
    DWORD exStyle = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    const POINT screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT r{0, 0, du(t.cx, bx, 4), du(t.cy, by, 8)};
    // The template gives the client size; the window adds its caption and frame.
    {
        // A stand-alone Window record, never entered in the window table, carries just the styles
        // and menu flag that the margin functions measure by.
        Window probe;
        probe.style = style & ~WS_CHILD;
        probe.exStyle = exStyle;
        probe.menu = t.menu.empty() ? 0 : 1;
        QMargins m =
            (style & WS_CHILD) ? innerMargins(probe) : outerMargins(probe) + innerMargins(probe);
        // No more of a dialog than the screen can show: a larger size would only cost the
        // memory of a window that large.
        r.right = int16_t(std::min<int>(r.right + m.left() + m.right(), screen.x));
        r.bottom = int16_t(std::min<int>(r.bottom + m.top() + m.bottom(), screen.y));
    }
    POINT at{du(t.x, bx, 4), du(t.y, by, 8)};
    // The template's position counts from the owner's client area, so it is turned into screen
    // coordinates. A child dialog stays relative to its parent, and DS_ABSALIGN means the position
    // is already a screen one.
    if (owner && !(t.style & DS_ABSALIGN) && !(style & WS_CHILD))
        ClientToScreen(owner, &at);
    const char* cls = t.className.empty() ? "#32770" : t.className.c_str();
    HWND dlg = CreateWindowEx(exStyle, cls, t.caption.c_str(), style, at.x, at.y, r.right, r.bottom,
                              owner, 0, instance, nullptr);
    if (!dlg) {
        if (font)
            DeleteObject(font);
        return 0;
    }
    // The record is added only after CreateWindowEx has returned, so the dialog function sees none
    // of the messages sent during creation.
    DialogData& d = dialogs()[dlg];
    d.proc = proc;
    d.baseX = bx;
    d.baseY = by;
    d.font = font;
    if (!t.menu.empty())
        SetMenu(dlg, LoadMenu(instance, t.menu.c_str()));
    if (font)
        SendMessage(dlg, WM_SETFONT, font, 0);
    for (const DialogItemTemplate& item : t.items) {
        // Creating a control can send messages to the dialog function, which may destroy the
        // dialog. The record's destruction then takes the font along, so nothing is freed here.
        if (!IsWindow(dlg))
            return 0;
        // Nor more of a control (a combo box's list included).
        int16_t cx = std::min(du(item.cx, bx, 4), screen.x);
        int16_t cy = std::min(du(item.cy, by, 8), screen.y);
        // The class reads its creation record from the control's data without knowing how
        // many bytes the template gave: zeros follow them, as far as the longest data goes.
        std::vector<BYTE> data(item.extra);
        if (!data.empty())
            data.resize(256, 0);
        // A control whose class is unknown is left out; the rest of the dialog stands.
        HWND ctl = CreateWindowEx(0, item.className.c_str(), item.text.c_str(),
                                  (item.style | WS_CHILD) & ~WS_POPUP, du(item.x, bx, 4),
                                  du(item.y, by, 8), cx, cy, dlg, item.id, instance,
                                  data.empty() ? nullptr : data.data());
        if (ctl && font)
            SendMessage(ctl, WM_SETFONT, font, 0);
    }
    if (!IsWindow(dlg))
        return 0;
    HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    // TRUE asks for the default focus. The tab stop is searched for again because the dialog
    // function may have hidden or disabled the first one. FALSE means that it placed the focus
    // itself.
    if (SendMessage(dlg, WM_INITDIALOG, first, param) && IsWindow(dlg)) {
        HWND to = GetNextDlgTabItem(dlg, 0, FALSE);
        if (to)
            keyboardFocus(dlg, to);
    }
    if (!IsWindow(dlg))
        return 0;
    if (t.style & WS_VISIBLE)
        ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                               DLGPROC proc, LPARAM param) {
    // The pointer comes without a length, so the caller must pass a complete template. 0xFFFF is
    // just the upper bound handed to the parser.
    return createDialogFromTemplate(instance, dialogTemplate, 0xFFFF, owner, proc, param);
}

HWND CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                          DLGPROC proc) {
    return CreateDialogIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    HRSRC res = FindResource(instance, name, RT_DIALOG);
    if (!res)
        return 0;
    // The resource stays locked while the dialog is created, as the template is parsed from it
    // directly. The dialog keeps no pointer into it, so it can be released before returning.
    HGLOBAL loaded = LoadResource(instance, res);
    const void* bytes = LockResource(loaded);
    HWND dlg = bytes ? createDialogFromTemplate(instance, bytes, SizeofResource(instance, res),
                                                owner, proc, param)
                     : 0;
    if (loaded) {
        UnlockResource(loaded);
        FreeResource(loaded);
    }
    return dlg;
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, name, owner, proc, 0);
}

// Runs messages until EndDialog sets the flag or the dialog is destroyed. The dialog is hidden at
// the end, not destroyed, which is left to the caller. A window that is no dialog, or is destroyed
// during the loop, gives -1.
int16_t runModalDialog(HWND dialog) {
    DialogData* d = dialogOf(dialog);
    if (!d)
        return -1;
    d->ended = false;
    HWND owner = GetWindow(dialog, GW_OWNER);
    // The owner is enabled again only if this call disabled it. A nested dialog would otherwise
    // wake a window that an outer one still holds disabled.
    bool disabled = owner && IsWindowEnabled(owner);
    if (disabled)
        EnableWindow(owner, FALSE);
    if (!IsWindowVisible(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    win::modalLoopStarting(dialog);
    MSG m;
    // Looked up on every turn, since the message just dispatched may have destroyed the dialog.
    while ((d = dialogOf(dialog)) && !d->ended) {
        if (!GetMessage(&m, 0, 0, 0)) {
            // WM_QUIT is meant for the program's main loop too. This loop has taken it from the
            // queue, so it is posted again with the same exit code.
            PostQuitMessage(int16_t(m.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    int16_t result = (d = dialogOf(dialog)) ? d->result : -1;
    // The owner comes back before the dialog goes, so that it becomes active again.
    if (disabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        ShowWindow(dialog, SW_HIDE);
    return result;
}

int16_t DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param) {
    const void* bytes = GlobalLock(dialogTemplate);
    if (!bytes)
        return -1;
    HWND dlg =
        createDialogFromTemplate(instance, bytes, GlobalSize(dialogTemplate), owner, proc, param);
    // The texts and control data were copied while parsing, so the memory can be unlocked before
    // the modal loop, which may run for a long time.
    GlobalUnlock(dialogTemplate);
    if (!dlg)
        return -1;
    int16_t result = runModalDialog(dlg);
    DestroyWindow(dlg);
    return result;
}

int16_t DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc) {
    return DialogBoxIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

int16_t DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    HWND dlg = CreateDialogParam(instance, name, owner, proc, param);
    // A failed creation gives -1, the same value a dialog function may pass to EndDialog, so
    // callers should keep -1 for errors.
    if (!dlg)
        return -1;
    int16_t result = runModalDialog(dlg);
    DestroyWindow(dlg);
    return result;
}

int16_t DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, name, owner, proc, 0);
}

// Records the result and marks the dialog as over, without destroying it. The modal loop stops at
// its next check and DialogBoxParam then destroys the window. A handle without a record is
// ignored.
void EndDialog(HWND dialog, int16_t result) {
    if (DialogData* d = dialogOf(dialog)) {
        d->ended = true;
        d->result = result;
        // A Qt control's click ends the dialog from inside the wait for a message, which
        // would go on waiting: a message lets the loop see that it is over.
        PostMessage(dialog, WM_NULL, 0, 0);
    }
}

// TRUE means that the message has been dealt with, often by dispatching it here, so the caller
// must not dispatch it again. FALSE leaves it to the caller, as for a window outside the dialog.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    if (CallMsgFilter(msg, MSGF_DIALOGBOX))
        return TRUE;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) {
        TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    }
    HWND focus = msg->hwnd;
    // The control is asked about this very key. A message addressed to the dialog itself has no
    // such answer and gets the full keyboard handling.
    LRESULT code = focus != dialog ? dlgCode(focus, msg) : 0;
    if (code & DLGC_WANTALLKEYS) {
        TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    if (m == WM_KEYDOWN) {
        switch (msg->wParam) {
        case WPARAM(VK_TAB):
            // Leaving the switch leads down to the plain dispatch at the end, so a control that
            // wants Tab receives it as an ordinary key.
            if (code & DLGC_WANTTAB)
                break;
            keyboardFocus(dialog, GetNextDlgTabItem(dialog, childOf(dialog, focus), shift));
            return TRUE;
        case WPARAM(VK_LEFT):
        case WPARAM(VK_UP):
        case WPARAM(VK_RIGHT):
        case WPARAM(VK_DOWN): {
            if (code & DLGC_WANTARROWS)
                break;
            bool back = msg->wParam == WPARAM(VK_LEFT) || msg->wParam == WPARAM(VK_UP);
            HWND next = GetNextDlgGroupItem(dialog, childOf(dialog, focus), back);
            if (next && next != focus) {
                keyboardFocus(dialog, next);
                Window* w = find(next);
                // An automatic radio button reached by an arrow key is also clicked, so the
                // selection follows the focus. Other controls in the group only get the focus.
                if (w && w->cls->kind == Kind::Button && (w->style & 0x0F) == BS_AUTORADIOBUTTON)
                    clickButton(next);
            }
            return TRUE;
        }
        case WPARAM(VK_RETURN): {
            // Enter on a focused push button presses that button, not the default one. From any
            // other control it presses the default, or sends IDOK if the dialog has none.
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
                pressButton(dialog, int16_t(GetDlgCtrlID(focus)));
                return TRUE;
            }
            LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            int16_t id = HIWORD(DWORD(def)) == DC_HASDEFID ? int16_t(LOWORD(DWORD(def))) : IDOK;
            pressButton(dialog, id);
            return TRUE;
        }
        case WPARAM(VK_ESCAPE):
            pressButton(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
    }
    // Letters with Alt are always tried as mnemonics, plain ones only if the control does not want
    // characters. Codes below 0x20, such as the one that follows Tab, go straight on. An unmatched
    // plain letter beeps and ends here, while one with Alt is dispatched and can still open a
    // menu.
    if (m == WM_SYSCHAR || (m == WM_CHAR && !(code & DLGC_WANTCHARS) && msg->wParam >= 0x20)) {
        if (mnemonic(dialog, char(msg->wParam)))
            return TRUE;
        if (m == WM_CHAR) {
            MessageBeep(0);
            return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultDialog(dialog, message, wParam, lParam);
}

HWND GetDlgItem(HWND dialog, int16_t id) {
    Window* w = find(dialog);
    if (!w)
        return 0;
    // Looks at direct children only and returns the first match, so of two controls with the same
    // id the later is out of reach. Ids are compared as words: -1 finds a control whose id is
    // 0xFFFF.
    for (HWND c : w->children)
        if (Window* cw = find(c); cw && cw->id == WORD(id))
            return c;
    return 0;
}

int16_t GetDlgCtrlID(HWND control) {
    Window* w = find(control);
    return w && (w->style & WS_CHILD) ? int16_t(w->id) : 0;
}

void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text) {
    if (HWND c = GetDlgItem(dialog, id))
        SetWindowText(c, text);
}

int16_t GetDlgItemText(HWND dialog, int16_t id, char* buffer, int16_t size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return GetWindowText(c, buffer, size);
}

void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL isSigned) {
    char text[16];
    // The same 16 bits read differently by sign: 0xFFFF is written as -1 when signed and as 65535
    // when not.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", int(int16_t(value)));
    else
        std::snprintf(text, sizeof text, "%u", unsigned(value));
    SetDlgItemText(dialog, id, text);
}

// Accepts spaces, an optional minus when signed, digits, then spaces, and nothing more: " 42 "
// gives 42, "12a" fails. Failure returns 0 just as the text "0" does, so only translated, which
// may be null, tells them apart.
UINT GetDlgItemInt(HWND dialog, int16_t id, BOOL* translated, BOOL isSigned) {
    char text[64];
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    long value = 0;
    bool any = false;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        any = true;
        // Stopping at the first value over 0xFFFF keeps a long row of digits from overflowing. The
        // range check below then rejects it.
        if (value > 0xFFFF)
            break;
    }
    while (*p == ' ')
        ++p;
    bool ok = any && !*p && (isSigned ? value <= (negative ? 32768 : 32767) : value <= 0xFFFF);
    if (translated)
        *translated = ok ? TRUE : FALSE;
    if (!ok)
        return 0;
    return UINT(negative ? -value : value);
}

LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int16_t id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int16_t id) {
    return UINT(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int16_t first, int16_t last, int16_t id) {
    Window* w = find(dialog);
    if (!w)
        return;
    // Works on a copy of the list, as the messages sent in the loop may lead to children being
    // added or removed.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        Window* cw = find(c);
        if (!cw || int16_t(cw->id) < first || int16_t(cw->id) > last)
            continue;
        SendMessage(c, BM_SETCHECK, int16_t(cw->id) == id ? 1 : 0, 0);
    }
}

// Walks the children in z-order from the one after control and wraps round: with A, B, C and
// control B it tries C, then A. Going back does the same on the reversed list. If nothing else can
// take the focus, control itself is returned, which may be 0.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* w = find(dialog);
    if (!w || w->children.empty())
        return 0;
    std::vector<HWND> kids = w->children;
    if (previous)
        std::reverse(kids.begin(), kids.end());
    auto at = std::find(kids.begin(), kids.end(), control);
    size_t start = at == kids.end() ? 0 : size_t(at - kids.begin()) + 1;
    size_t n = kids.size();
    for (size_t k = 0; k < n; ++k) {
        HWND h = kids[(start + k) % n];
        if (h == control && at != kids.end())
            break;
        if ((GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) && visibleEnabled(h))
            return h;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    // Without a child to start from there is no group to stay in, so the search becomes one for a
    // tab stop.
    if (!control || !IsChild(dialog, control))
        return GetNextDlgTabItem(dialog, control, previous);
    std::vector<HWND> group = radioGroup(control);
    if (group.empty())
        return control;
    // Wraps round inside the group, so an arrow key on the last usable member leads to the first.
    // Hidden and disabled members are passed over.
    if (previous)
        std::reverse(group.begin(), group.end());
    auto at = std::find(group.begin(), group.end(), control);
    size_t start = at == group.end() ? 0 : size_t(at - group.begin()) + 1;
    for (size_t k = 0; k < group.size(); ++k) {
        HWND h = group[(start + k) % group.size()];
        if (h == control)
            break;
        if (visibleEnabled(h))
            return h;
    }
    return control;
}

void MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect)
        return;
    int bx = 8, by = 16;
    // A dialog converts by the font of its own template, so the result matches its controls. Any
    // other window uses the default font. With a base width of 8, a left edge of 6 units becomes
    // 12 pixels.
    if (DialogData* d = dialogOf(dialog)) {
        bx = d->baseX;
        by = d->baseY;
    } else {
        baseUnitsOf(0, bx, by);
    }
    rect->left = du(rect->left, bx, 4);
    rect->right = du(rect->right, bx, 4);
    rect->top = du(rect->top, by, 8);
    rect->bottom = du(rect->bottom, by, 8);
}

// Packs the default font's base width into the low word and its height into the high word. A
// dialog with its own font has other units, which MapDialogRect uses.
LONG GetDialogBaseUnits() {
    int bx, by;
    baseUnitsOf(0, bx, by);
    return LONG(MAKELONG(WORD(bx), WORD(by)));
}

void MessageBeep(UINT) {
    // The beep needs a running Qt application. Before one exists the call does nothing.
    if (QApplication::instance())
        QApplication::beep();
}
