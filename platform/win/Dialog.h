// Dialog boxes from Windows 3.x dialog templates: creation, the dialog manager's default
// procedure, modal loops, keyboard navigation and the dialog-item calls.
#pragma once

#include "platform/base/MessageBoxService.h"
#include "platform/base/WinStyles.h"
#include "platform/win/WinDef.h"

#include <cstddef>
#include <string>
#include <vector>

struct MSG;

// The dialog function: nonzero when it handled the message.
using DLGPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT DM_GETDEFID = 0x0400;
constexpr UINT DM_SETDEFID = 0x0401;
constexpr WORD DC_HASDEFID = 0x534B;

// Dialog window words (Get/SetWindowLong on a dialog).
constexpr int16_t DWL_MSGRESULT = 0;
constexpr int16_t DWL_DLGPROC = 4;
constexpr int16_t DWL_USER = 8;

// A dialog template as its bytes give it.
struct DialogItemTemplate {
    int16_t x{0}, y{0}, cx{0}, cy{0};
    WORD id{0};
    DWORD style{0};
    std::string className; // the predefined classes by name: BUTTON, EDIT ...
    std::string text;
    std::vector<BYTE> extra;
};

struct DialogTemplate {
    DWORD style{0};
    int16_t x{0}, y{0}, cx{0}, cy{0};
    std::string menu;
    std::string className;
    std::string caption;
    int16_t pointSize{0};
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// Reads a template of at most size bytes; false when it is damaged or runs past its end.
bool parseDialogTemplate(const void* bytes, size_t size, DialogTemplate& out);

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// A template in memory, read no further than a 64 KiB segment could hold.
HWND CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                               DLGPROC proc, LPARAM param);
// As CreateDialogIndirectParam for a template whose size is known.
HWND createDialogFromTemplate(HINSTANCE instance, const void* dialogTemplate, size_t size,
                              HWND owner, DLGPROC proc, LPARAM param);

// Modal: the owner is disabled while the dialog runs; the result is EndDialog's, -1 when the
// dialog could not be made.
int16_t DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
int16_t DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
int16_t DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc);
int16_t DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param);
// Runs the modal loop of an existing dialog until EndDialog; the owner is disabled meanwhile.
// The dialog itself stays; the result is EndDialog's.
int16_t runModalDialog(HWND dialog);
void EndDialog(HWND dialog, int16_t result);

// Tab and Shift+Tab, arrows in a group, Enter on the default button, Escape as IDCANCEL,
// mnemonics; TRUE when the message was the dialog's (it is then dispatched).
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The first control with that id, in template order.
HWND GetDlgItem(HWND dialog, int16_t id);
int16_t GetDlgCtrlID(HWND control);
void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text);
int16_t GetDlgItemText(HWND dialog, int16_t id, char* buffer, int16_t size);
void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int16_t id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int16_t id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int16_t id);
// Checks id and unchecks the other buttons from first to last.
void CheckRadioButton(HWND dialog, int16_t first, int16_t last, int16_t id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units to pixels: x * base width / 4, y * base height / 8.
void MapDialogRect(HWND dialog, RECT* rect);
// The system font's base units, MAKELONG(width, height).
LONG GetDialogBaseUnits();
void MessageBeep(UINT kind);
