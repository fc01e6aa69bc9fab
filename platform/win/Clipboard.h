// The Windows clipboard calls with Win16 ownership rules. Data handles are global memory
// blocks (a CF_METAFILEPICT block holds a METAFILEPICT whose metafile the clipboard owns too);
// once placed, a block belongs to the clipboard, which frees it when it is emptied or the
// format is replaced. This in-process clipboard is what the program talks to; the system
// clipboard is a backend behind it.
#pragma once

#include "platform/win/WinGdi.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_OEMTEXT = 7;

// Fails (0) while another window has the clipboard open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees every format; the window that opened the clipboard becomes its owner.
BOOL EmptyClipboard();
// The handle, now the clipboard's; 0 when the clipboard is not open.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's handle for the format, or 0; valid until the clipboard changes.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Ids from 0xC000, the same for every call with the same name (ignoring case); 0 for an
// empty name.
UINT RegisterClipboardFormat(const char* name);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace clipboard {
// Empties the clipboard and closes it, for tests.
void resetForTesting();
} // namespace clipboard
