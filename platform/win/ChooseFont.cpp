// The font dialog over the fonts Qt's font database offers, faces listed by name (with the
// Windows faces the font layer draws in their Liberation substitutes), sizes in points.
#include "platform/win/ChooseFont.h"

#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include <QFontDatabase>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Faces the program's maps name, which the font layer draws in metric-compatible faces.
const char* const windowsFaces[] = {"Arial", "Courier New", "Times New Roman"};
// The position is a bit code: bit 0 is italic and bit 1 is bold, so index 3 is Bold Italic. fill
// and readChoice compute and test the index directly, so the order must not change.
const char* const styleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};
// Whole points, offered as suggestions only; readTenths also accepts a typed size that is not
// listed, such as 10.5.
const int16_t standardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// A colour's position here is also its index in the colour list, which accept uses to get from the
// selection back to the value.
const struct {
    const char* name;
    COLORREF color;
} colors[] = {
    {"Black", RGB(0, 0, 0)},      {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},  {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},   {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},      {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},     {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)}};
constexpr const char* SAMPLE_TEXT = "AaBbYyZz";
constexpr const char* SCALABLE_NOTE =
    "A scalable font: the screen and the printer show the same face.";
constexpr int16_t DEFAULT_TENTHS = 100;

// Lives on ChooseFont's stack while the modal dialog runs, and is reached through the dialog's
// DWL_USER slot. font is the starting font, whose fields without a control pass through to the
// result; sample is the font made for the preview, which must be deleted here.
struct FontDialog {
    CHOOSEFONT* choice{nullptr};
    LOGFONT font{};
    HFONT sample{0};
};

// The slot is filled in WM_INITDIALOG, so the result has to be checked for null when handling
// other messages.
FontDialog* stateOf(HWND dialog) {
    return reinterpret_cast<FontDialog*>(GetWindowLongPtr(dialog, DWL_USER));
}

std::string itemText(HWND dialog, int16_t id) {
    // Zeroed first, so that the result is an empty string if the call writes nothing.
    char buffer[128] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// Folds the letters A to Z only. The sizes are compared first because std::equal would otherwise
// read past the end of a shorter b.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// The faces offered: the system's (only scalable ones when asked) and the Windows ones.
std::vector<std::string> faces(DWORD flags) {
    // The Windows faces go in first and whatever the flags say; a system family of the same name
    // is then dropped as a duplicate below.
    std::vector<std::string> out(std::begin(windowsFaces), std::end(windowsFaces));
    const bool scalableOnly = flags & (CF_TTONLY | CF_SCALABLEONLY);
    for (const QString& family : QFontDatabase::families()) {
        if (family.startsWith('.') || QFontDatabase::isPrivateFamily(family))
            continue;
        if (scalableOnly && !QFontDatabase::isScalable(family))
            continue;
        // The foundry Qt names in brackets after a family is not part of its face.
        QString face = family;
        // "Courier [Adobe]" becomes "Courier", so the same face from two foundries ends up listed
        // once.
        if (qsizetype bracket = face.indexOf(QStringLiteral(" [")); bracket > 0)
            face.truncate(bracket);
        std::string name = win::detail::fromQt(face);
        // LF_FACESIZE counts the closing zero. A longer name would be cut when readChoice copies
        // it into the LOGFONT and would no longer name its face.
        if (name.empty() || name.size() >= size_t(LF_FACESIZE))
            continue;
        if (std::none_of(out.begin(), out.end(),
                         [&](const std::string& f) { return equalsIgnoringCase(f, name); }))
            out.push_back(name);
    }
    return out;
}

// Points with a fraction, as the size field shows them ("10", "10.5").
std::string sizeText(int16_t tenths) {
    // 105 tenths give "10.5" and 100 give "10".
    char buffer[16];
    if (tenths % 10)
        std::snprintf(buffer, sizeof buffer, "%d.%d", tenths / 10, tenths % 10);
    else
        std::snprintf(buffer, sizeof buffer, "%d", tenths / 10);
    return buffer;
}

// The size field in tenths of a point; -1 when it holds no number.
int16_t readTenths(const std::string& text) {
    std::string t = text;
    // For a text of spaces alone the search finds nothing and the whole string is erased, which
    // the empty check below turns into -1.
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    double points = 0;
    // The parse must use up the whole text, so "10pt" is refused, and it takes a point as the
    // decimal sign whatever the locale. The limit of 3000 points keeps the result, 30000 tenths,
    // within int16_t.
    auto [end, error] =
        std::from_chars(t.data(), t.data() + t.size(), points, std::chars_format::fixed);
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || points <= 0 ||
        points > 3000)
        return -1;
    // Adding a half rounds to the nearest tenth: 10.25 points become 103.
    return int16_t(points * 10 + 0.5);
}

// Converts at 96 pixels to the inch, where 720 tenths of a point make an inch; the 360 rounds to
// nearest. 100 tenths give 9960 / 720 = 13, returned as -13, since a negative lfHeight means
// character height. The product needs 32 bits: 30000 * 96 is far beyond int16_t.
int16_t pixelsOfTenths(int16_t tenths) {
    return int16_t(-((int32_t(tenths) * 96 + 360) / 720));
}

// The way back from pixels, with the sign ignored. It is not an exact inverse: 100 tenths become
// -13 pixels, and 13 pixels give 9408 / 96 = 98 tenths, which is why fill prefers iPointSize when
// the caller gives one.
int16_t tenthsOfHeight(int16_t height) {
    if (height == 0)
        return DEFAULT_TENTHS;
    int32_t h = height < 0 ? -height : height;
    return int16_t((h * 720 + 48) / 96);
}

void select(HWND dialog, int16_t id, const std::string& text) {
    HWND combo = GetDlgItem(dialog, id);
    // Searching from -1 covers the list from its first entry, and a negative result means that the
    // text is not listed.
    LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text.c_str()));
    if (at >= 0)
        SendMessage(combo, CB_SETCURSEL, WPARAM(at), 0);
    // Done even when nothing matched, so that an unlisted face or a size such as 10.5 still
    // appears in the field.
    SetWindowText(combo, text.c_str());
}

// The font the controls show now; false (with a box) when the size does not read.
bool readChoice(HWND dialog, FontDialog& d, LOGFONT& lf, int16_t& tenths, bool complain) {
    const DWORD flags = d.choice->Flags;
    // Starting from the initial font keeps the fields that have no control in the dialog.
    lf = d.font;
    std::string face = itemText(dialog, FONT_FACE_LIST);
    face.erase(0, face.find_first_not_of(' '));
    tenths = readTenths(itemText(dialog, FONT_SIZE_LIST));
    const bool limited = flags & CF_LIMITSIZE;
    const int16_t low = d.choice->nSizeMin, high = d.choice->nSizeMax;
    // The limits are whole points while the size is in tenths: limits of 8 and 72 accept 80 to
    // 720.
    if (tenths < 0 || (limited && (tenths < low * 10 || tenths > high * 10))) {
        if (complain) {
            char text[96];
            if (limited)
                std::snprintf(text, sizeof text, "Size must be between %d and %d points.", low,
                              high);
            else
                std::snprintf(text, sizeof text, "Size must be a number of points.");
            showMessageBox(dialog, text, "Font", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dialog, FONT_SIZE_LIST));
        }
        return false;
    }
    if (face.empty()) {
        if (complain) {
            showMessageBox(dialog, "Choose a font from the list.", "Font",
                           MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dialog, FONT_FACE_LIST));
        }
        return false;
    }
    // With no style selected the index is negative, and Regular is taken.
    LRESULT style = SendDlgItemMessage(dialog, FONT_STYLE_LIST, CB_GETCURSEL, 0, 0);
    if (style < 0)
        style = 0;
    // Clearing the array and copying at most LF_FACESIZE - 1 characters leaves a closing zero even
    // when a long typed name is cut.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf.lfHeight = pixelsOfTenths(tenths);
    lf.lfWidth = 0;
    // Undoes the bit code of styleNames: index 2 gives bold without italic.
    lf.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style & 1) ? 1 : 0;
    // Without CF_EFFECTS the check boxes are hidden, and the starting font's strikeout and
    // underline stay as they were.
    if (flags & CF_EFFECTS) {
        lf.lfStrikeOut = IsDlgButtonChecked(dialog, FONT_STRIKEOUT) ? 1 : 0;
        lf.lfUnderline = IsDlgButtonChecked(dialog, FONT_UNDERLINE) ? 1 : 0;
    }
    if (!lf.lfCharSet)
        lf.lfCharSet = DEFAULT_CHARSET;
    return true;
}

void showSample(HWND dialog, FontDialog& d) {
    LOGFONT lf;
    int16_t tenths;
    // Asks without complaint, because this also runs while a size is half typed; the previous
    // sample then stays on view.
    if (!readChoice(dialog, d, lf, tenths, false))
        return;
    HFONT font = CreateFontIndirect(&lf);
    SendDlgItemMessage(dialog, FONT_SAMPLE, WM_SETFONT, WPARAM(font), TRUE);
    // The old font is deleted only after the control has been given the new one, so the control is
    // never left holding a deleted font.
    if (d.sample)
        DeleteObject(d.sample);
    d.sample = font;
    InvalidateRect(GetDlgItem(dialog, FONT_SAMPLE), nullptr, TRUE);
}

// Disabling as well keeps the keyboard from reaching a control that cannot be seen. A control the
// template leaves out is skipped.
void hide(HWND dialog, int16_t id) {
    if (HWND h = GetDlgItem(dialog, id)) {
        ShowWindow(h, SW_HIDE);
        EnableWindow(h, FALSE);
    }
}

// Works in a fixed order: the lists are filled before select looks for entries in them, and
// showSample comes last because it reads the controls back.
void fill(HWND dialog, FontDialog& d) {
    CHOOSEFONT& c = *d.choice;
    HWND faceList = GetDlgItem(dialog, FONT_FACE_LIST);
    for (const std::string& f : faces(c.Flags))
        SendMessage(faceList, CB_ADDSTRING, 0, LPARAM(f.c_str()));
    for (const char* s : styleNames)
        SendDlgItemMessage(dialog, FONT_STYLE_LIST, CB_ADDSTRING, 0, LPARAM(s));
    for (int16_t points : standardSizes) {
        if ((c.Flags & CF_LIMITSIZE) && (points < c.nSizeMin || points > c.nSizeMax))
            continue;
        SendDlgItemMessage(dialog, FONT_SIZE_LIST, CB_ADDSTRING, 0,
                           LPARAM(std::to_string(points).c_str()));
    }
    if (c.Flags & CF_EFFECTS) {
        for (const auto& col : colors) {
            SendDlgItemMessage(dialog, FONT_COLOR_LIST, CB_ADDSTRING, 0, LPARAM(col.name));
            // Compares the low 24 bits, which hold the red, green and blue values. A colour
            // outside the table selects nothing, and accept then leaves the caller's colour
            // unchanged.
            if (col.color == (c.rgbColors & 0xFFFFFF))
                SendDlgItemMessage(dialog, FONT_COLOR_LIST, CB_SETCURSEL,
                                   WPARAM(&col - std::begin(colors)), 0);
        }
    } else {
        for (int16_t id : {FONT_EFFECTS_GROUP, FONT_STRIKEOUT, FONT_UNDERLINE, FONT_COLOR_LIST,
                           FONT_COLOR_LABEL})
            hide(dialog, id);
    }
    if (!(c.Flags & CF_SHOWHELP))
        hide(dialog, FONT_HELP);
    if (!(c.Flags & CF_APPLY))
        hide(dialog, FONT_APPLY);

    // What it shows first: the caller's font, else Arial, regular, 10 points.
    LOGFONT& lf = d.font;
    if ((c.Flags & CF_INITTOLOGFONTSTRUCT) && c.lpLogFont) {
        lf = *c.lpLogFont;
        // The caller's name may fill the whole array, so a closing zero is forced before it is
        // used as a string.
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
    } else {
        lf = LOGFONT{};
        std::strcpy(lf.lfFaceName, "Arial");
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
    }
    // A positive iPointSize wins over the height in the caller's font, as pixels lose part of the
    // size. Without a caller's font iPointSize is not looked at.
    int16_t tenths = ((c.Flags & CF_INITTOLOGFONTSTRUCT) && c.lpLogFont)
                         ? (c.iPointSize > 0 ? c.iPointSize : tenthsOfHeight(lf.lfHeight))
                         : DEFAULT_TENTHS;
    select(dialog, FONT_FACE_LIST, lf.lfFaceName[0] ? lf.lfFaceName : "Arial");
    // Weights from 600 up count as bold, so a weight of 800 shows as Bold and is returned as
    // FW_BOLD.
    int style = (lf.lfWeight >= 600 ? 2 : 0) | (lf.lfItalic ? 1 : 0);
    SendDlgItemMessage(dialog, FONT_STYLE_LIST, CB_SETCURSEL, WPARAM(style), 0);
    select(dialog, FONT_SIZE_LIST, sizeText(tenths));
    CheckDlgButton(dialog, FONT_STRIKEOUT, lf.lfStrikeOut ? 1 : 0);
    CheckDlgButton(dialog, FONT_UNDERLINE, lf.lfUnderline ? 1 : 0);
    SetDlgItemText(dialog, FONT_SAMPLE, SAMPLE_TEXT);
    SetDlgItemText(dialog, FONT_DESCRIPTION, SCALABLE_NOTE);
    showSample(dialog, d);
}

// Writes to the caller's record only once readChoice has succeeded; otherwise the user has seen a
// message box, and the dialog stays open with the record untouched.
bool accept(HWND dialog, FontDialog& d) {
    LOGFONT lf;
    int16_t tenths;
    if (!readChoice(dialog, d, lf, tenths, true))
        return false;
    CHOOSEFONT& c = *d.choice;
    if (c.lpLogFont)
        *c.lpLogFont = lf;
    c.iPointSize = tenths;
    // Regular is set only when neither bold nor italic is, so the three style bits always agree
    // with the LOGFONT.
    c.nFontType = SCREEN_FONTTYPE | (lf.lfWeight >= 600 ? BOLD_FONTTYPE : 0) |
                  (lf.lfItalic ? ITALIC_FONTTYPE : 0) |
                  (lf.lfWeight < 600 && !lf.lfItalic ? REGULAR_FONTTYPE : 0);
    if (c.Flags & CF_EFFECTS) {
        LRESULT at = SendDlgItemMessage(dialog, FONT_COLOR_LIST, CB_GETCURSEL, 0, 0);
        // With no colour selected the index is negative and rgbColors keeps the caller's value.
        if (at >= 0 && at < LRESULT(std::size(colors)))
            c.rgbColors = colors[at].color;
    }
    return true;
}

LRESULT fontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<FontDialog*>(lParam);
        SetWindowLongPtr(dialog, DWL_USER, LONG_PTR(lParam));
        fill(dialog, *d);
        CHOOSEFONT& c = *d->choice;
        // At start the hook runs after the controls are filled, so it can change them, and it gets
        // the CHOOSEFONT record in lParam instead of the internal state. Its answer becomes the
        // dialog's answer to WM_INITDIALOG.
        if ((c.Flags & CF_ENABLEHOOK) && c.lpfnHook)
            return c.lpfnHook(dialog, message, wParam, LPARAM(d->choice));
        return TRUE;
    }
    FontDialog* d = stateOf(dialog);
    if (!d)
        return FALSE;
    CHOOSEFONT& c = *d->choice;
    if ((c.Flags & CF_ENABLEHOOK) && c.lpfnHook && c.lpfnHook(dialog, message, wParam, lParam))
        return TRUE;
    switch (message) {
    // Lets the hook or other code fetch the current choice while the dialog is open. When the
    // fields do not read, the answer is FALSE and the caller's LOGFONT is left alone.
    case WM_CHOOSEFONT_GETLOGFONT: {
        LOGFONT lf;
        int16_t tenths;
        auto* out = reinterpret_cast<LOGFONT*>(lParam);
        if (!out || !readChoice(dialog, *d, lf, tenths, false))
            return FALSE;
        *out = lf;
        return TRUE;
    }
    case WM_COMMAND: {
        // Commands come packed as in Win16: the id in wParam, the notification code in the high
        // word of lParam.
        const int16_t id = int16_t(wParam);
        const WORD code = HIWORD(DWORD(lParam));
        switch (id) {
        case IDOK:
            if (accept(dialog, *d))
                EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case FONT_FACE_LIST:
        case FONT_STYLE_LIST:
        case FONT_SIZE_LIST:
        case FONT_COLOR_LIST:
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)
                // The list's choice reaches the field after the notice.
                PostMessage(dialog, WM_COMMAND, WPARAM(FONT_SAMPLE), 0);
            return TRUE;
        // Reached through the message posted above, by which time the fields hold the new choice.
        case FONT_SAMPLE:
            showSample(dialog, *d);
            return TRUE;
        case FONT_STRIKEOUT:
        case FONT_UNDERLINE:
            showSample(dialog, *d);
            return TRUE;
        // The Help and Apply buttons end here too: what they do is up to the hook, which has
        // already seen the message.
        default:
            return FALSE;
        }
    }
    case WM_DESTROY:
        // Takes the font away from the control before ChooseFont deletes it, which happens once
        // the dialog has closed.
        SendDlgItemMessage(dialog, FONT_SAMPLE, WM_SETFONT, 0, FALSE);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

BOOL ChooseFont(CHOOSEFONT* choice) {
    if (!choice)
        return FALSE;
    win::detail::ensureApplication();
    // A local is enough because DialogBoxParam returns only when the dialog is over.
    FontDialog state;
    state.choice = choice;
    const LPARAM param = LPARAM(reinterpret_cast<intptr_t>(&state));
    // The dialog is made from the caller's template: the program always gives one.
    if (!(choice->Flags & CF_ENABLETEMPLATE) || !choice->lpTemplateName)
        return FALSE;
    int16_t result = DialogBoxParam(choice->hInstance, choice->lpTemplateName, choice->hwndOwner,
                                    fontDialogProc, param);
    if (state.sample)
        DeleteObject(state.sample);
    // Only OK ends the dialog with 1; cancelling gives 0, and any other result also counts as no
    // choice.
    return result == 1 ? TRUE : FALSE;
}
