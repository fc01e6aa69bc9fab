// The common dialogs' records, flags and control ids, and the file dialogs: our own dialogs
// built from the standard template (or the caller's) with the standard control ids, the
// caller's hook seeing every message first. Paths are shown and returned as Linux paths;
// the drive list offers the root folder and the user's home folder.
#pragma once

#include "platform/win/Window.h"

using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize{0};
    HWND hwndOwner{0};
    HINSTANCE hInstance{0};
    LPCSTR lpstrFilter{nullptr};
    LPSTR lpstrCustomFilter{nullptr};
    DWORD nMaxCustFilter{0};
    DWORD nFilterIndex{0};
    LPSTR lpstrFile{nullptr};
    DWORD nMaxFile{0};
    LPSTR lpstrFileTitle{nullptr};
    DWORD nMaxFileTitle{0};
    LPCSTR lpstrInitialDir{nullptr};
    LPCSTR lpstrTitle{nullptr};
    DWORD Flags{0};
    UINT nFileOffset{0};
    UINT nFileExtension{0};
    LPCSTR lpstrDefExt{nullptr};
    LPARAM lCustData{0};
    LPOFNHOOKPROC lpfnHook{nullptr};
    LPCSTR lpTemplateName{nullptr};
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
// hInstance is a global block holding the template.
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The controls of the standard dialog templates.
constexpr int16_t ID_COMMDLG_HELP = 1038;
constexpr int16_t ID_COMMDLG_FILE_TYPES = 1136;
constexpr int16_t ID_COMMDLG_PRINT_SETUP = 1024;
constexpr int16_t ID_COMMDLG_FILE_NAME = 1152;
constexpr int16_t ID_COMMDLG_FILE_LIST = 1120;
constexpr int16_t ID_COMMDLG_FOLDER_LIST = 1121;
constexpr int16_t ID_COMMDLG_FOLDER = 1088;
constexpr int16_t ID_COMMDLG_TYPES_LABEL = 1089;
constexpr int16_t ID_COMMDLG_NAME_LABEL = 1090;
constexpr int16_t ID_COMMDLG_DRIVES_LABEL = 1091;
constexpr int16_t ID_COMMDLG_DRIVES = 1137;
constexpr int16_t ID_COMMDLG_READ_ONLY = 1040;

// Run modally; TRUE when the user chose a file, whose full path is in lpstrFile (never more
// than nMaxFile characters with the zero), FALSE when cancelled or the dialog could not be
// made. The filter is pairs of zero-terminated description and patterns ("*.qza;*.qzm"),
// ended by an empty string; nFilterIndex (from 1) picks the first one shown and tells the
// one chosen. A hook returning nonzero keeps the dialog from handling that message; it
// receives WM_INITDIALOG with the record, WM_COMMAND as Win16 packs it (wParam the id,
// lParam MAKELONG(control, notification)) and WM_DESTROY.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
