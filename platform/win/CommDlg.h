// The common dialogs' records and flags, as their hook procedures receive them.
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
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The controls of the standard dialog templates.
constexpr int16_t ID_COMMDLG_HELP = 1038;
constexpr int16_t ID_COMMDLG_FILE_TYPES = 1136;
constexpr int16_t ID_COMMDLG_PRINT_SETUP = 1024;
