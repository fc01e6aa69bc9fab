// The common font dialog: face, style and size (in points) of the fonts the system offers,
// on the program's own template (CF_ENABLETEMPLATE), with a hook procedure that sees the
// dialog's messages first, the Help and Apply buttons, and limits to the sizes.
#pragma once

#include "platform/win/WinDef.h"
#include "platform/win/WinGdi.h"

#include <cstdint>

// Hook: nonzero when it handled the message (the dialog then leaves it alone).
using LPCFHOOKPROC = UINT (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;
constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_APPLY = 0x00000200;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;
constexpr DWORD CF_TTONLY = 0x00040000;

constexpr UINT BOLD_FONTTYPE = 0x0100;
constexpr UINT ITALIC_FONTTYPE = 0x0200;
constexpr UINT REGULAR_FONTTYPE = 0x0400;
constexpr UINT SCREEN_FONTTYPE = 0x2000;

// Sent to the dialog: lParam points to a LOGFONT that receives the font chosen so far.
constexpr UINT WM_CHOOSEFONT_GETLOGFONT = 0x0401;

// The controls of a font dialog template.
constexpr int16_t FONT_FACE_LIST = 1136;
constexpr int16_t FONT_STYLE_LIST = 1137;
constexpr int16_t FONT_SIZE_LIST = 1138;
constexpr int16_t FONT_COLOR_LIST = 1139;
constexpr int16_t FONT_STRIKEOUT = 1040;
constexpr int16_t FONT_UNDERLINE = 1041;
constexpr int16_t FONT_EFFECTS_GROUP = 1072;
constexpr int16_t FONT_SAMPLE_GROUP = 1073;
constexpr int16_t FONT_SAMPLE = 1092;
constexpr int16_t FONT_DESCRIPTION = 1093;
constexpr int16_t FONT_COLOR_LABEL = 1091;
constexpr int16_t FONT_APPLY = 1026;
constexpr int16_t FONT_HELP = 1038;

struct CHOOSEFONT {
    DWORD lStructSize{46};
    HWND hwndOwner{0};
    HDC hDC{0};
    // In with CF_INITTOLOGFONTSTRUCT, out on OK.
    LOGFONT* lpLogFont{nullptr};
    // Tenths of a point: in (when not 0) the size shown first, out the size chosen.
    int16_t iPointSize{0};
    DWORD Flags{0};
    COLORREF rgbColors{0};
    LPARAM lCustData{0};
    LPCFHOOKPROC lpfnHook{nullptr};
    LPCSTR lpTemplateName{nullptr};
    HINSTANCE hInstance{0};
    LPSTR lpszStyle{nullptr};
    UINT nFontType{0};
    int16_t nSizeMin{0};
    int16_t nSizeMax{0};
};

// Runs the dialog; TRUE when the user chose a font (the record then holds it), FALSE when
// cancelled or when the dialog could not be made (without a template there is none).
BOOL ChooseFont(CHOOSEFONT* choice);
