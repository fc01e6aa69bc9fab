// Menus: menu bars and pop-ups over QMenuBar / QMenu, with the Win16 calls and messages. A
// chosen item posts WM_COMMAND (wParam its id, lParam 0); opening a pop-up sends
// WM_INITMENUPOPUP first; moving over items sends WM_MENUSELECT. An item's "\t" text only
// shows its key: menus own no keyboard shortcuts, accelerator tables do.
#pragma once

#include "platform/base/WinStyles.h"
#include "platform/win/WinDef.h"

#include <cstddef>

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_MOUSESELECT = 0x8000;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// A menu template in memory: version and header words, then the items (Win16 layout).
HMENU LoadMenuIndirect(const void* menuTemplate);
// As LoadMenuIndirect for a template whose size is known; 0 when it is damaged.
HMENU loadMenuTemplate(const void* menuTemplate, size_t size);

// The window's menu bar; the previous menu is not destroyed.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
void DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int16_t position);
int16_t GetMenuItemCount(HMENU menu);
// -1 for a pop-up or a position past the end.
UINT GetMenuItemID(HMENU menu, int16_t position);
// The item's flags; for a pop-up the item count in the high byte; -1 when there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int16_t GetMenuString(HMENU menu, UINT item, char* buffer, int16_t size, UINT flags);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The previous state (MF_CHECKED or MF_UNCHECKED), -1 when there is no such item.
BOOL CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT newId, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newId, LPCSTR text);
BOOL AppendMenu(HMENU menu, UINT flags, UINT newId, LPCSTR text);
// Removes the item; a pop-up it opened is destroyed.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Removes the item and leaves a pop-up it opened alone.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
// Shows a pop-up at a screen point; the chosen item posts WM_COMMAND to owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int16_t x, int16_t y, int16_t reserved, HWND owner,
                    const RECT* rect);

// For tests and the frame: chooses an item as a click would (WM_COMMAND is posted).
BOOL chooseMenuItem(HWND hwnd, UINT id);
// Opens a pop-up of the window's menu bar as a click would (WM_INITMENU, WM_INITMENUPOPUP).
BOOL openMenuBarPopup(HWND hwnd, int16_t position);
void closeMenus();
// Moves the highlight onto an item of an open pop-up (WM_MENUSELECT).
BOOL hoverMenuItem(HMENU popup, int16_t position);

// Accelerator tables: entries of flags, key and command; a key that matches sends
// WM_COMMAND (wParam the command, lParam MAKELONG(0, 1)) to the window, unless the window's
// menu holds that command disabled.

struct MSG;
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// A table in the resource layout (five bytes an entry, 0x80 on the last); 0 when damaged.
HACCEL loadAcceleratorTable(const void* table, size_t size);
BOOL DestroyAcceleratorTable(HACCEL table);
int16_t TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
