// The controls library's multi-column list, window class "mclistbox": rows of cells in up to
// 14 columns (text, check and choice cells, in-cell editors), a current cell, a 32-bit data
// word per row, and rows that the user drags to another place. It is driven by the MCL_*
// messages below and reports to its parent with WM_COMMAND (wParam the control id, lParam
// MAKELONG(its window, the MCLN_* code)). A cell address in lParam is MAKELONG(row, column).
#pragma once

#include "platform/win/WinDef.h"
#include "platform/win/Window.h"

constexpr const char* MCLISTBOX_CLASS = "mclistbox";

// Registers the window class for the module; TRUE when it is registered (also when it was).
BOOL registerMcListBox(HINSTANCE instance);
BOOL unregisterMcListBox(HINSTANCE instance);

// Styles (the low word of the window style).
constexpr DWORD MS_DRAG = 0x0002;      // rows can be dragged to another place
constexpr DWORD MS_NOHIDESEL = 0x0008; // the current cell stays marked without the focus
constexpr DWORD MS_INVERTSEL = 0x0010; // the whole current row is marked, not only its cell
constexpr DWORD MS_NOROWLINES = 0x0020;

// Messages.
constexpr UINT MCL_DELETEROW = WM_USER + 1;
constexpr UINT MCL_SETCELLTYPE = WM_USER + 2;
constexpr UINT MCL_GETCHECK = WM_USER + 3;
constexpr UINT MCL_GETDRAGDATA = WM_USER + 4;
constexpr UINT MCL_GETCURCELL = WM_USER + 5;
constexpr UINT MCL_GETCELLTEXT = WM_USER + 6;
constexpr UINT MCL_GETCELLTEXTLEN = WM_USER + 7;
constexpr UINT MCL_GETROWDATA = WM_USER + 8;
constexpr UINT MCL_SETCHECKEDIT = WM_USER + 9;
constexpr UINT MCL_MOVEROW = WM_USER + 10;
constexpr UINT MCL_SETCOLCOUNT = WM_USER + 11;
constexpr UINT MCL_SETCOLFORMAT = WM_USER + 12;
constexpr UINT MCL_SETCHECK = WM_USER + 13;
constexpr UINT MCL_SETCURCELL = WM_USER + 14;
constexpr UINT MCL_SETCELLTEXT = WM_USER + 15;
constexpr UINT MCL_SETROWDATA = WM_USER + 16;
constexpr UINT MCL_RESETCONTENT = WM_USER + 17;
constexpr UINT MCL_SETCOLTITLE = WM_USER + 18;
constexpr UINT MCL_GETCOUNTS = WM_USER + 19;
constexpr UINT MCL_SETCHOICELIST = WM_USER + 21;
constexpr UINT MCL_SETCHOICE = WM_USER + 22;
constexpr UINT MCL_GETCHOICE = WM_USER + 23;
constexpr UINT MCL_GETDROPRESULT = WM_USER + 24;
constexpr UINT MCL_SETPARTNER = WM_USER + 25;
constexpr UINT MCL_SETCHECKBITMAP = WM_USER + 26;
constexpr UINT MCL_SETCOLWORD = WM_USER + 27;

// Notifications.
constexpr WORD MCLN_EDITCHANGE = 0x100;  // the in-cell editor's text or choice changed
constexpr WORD MCLN_CELLCHANGE = 0x101;  // the current cell moved
constexpr WORD MCLN_CHECKCHANGE = 0x200; // a check cell changed state
constexpr WORD MCLN_ACTIVATE = 0x300;    // a cell without an editor was activated
constexpr WORD MCLN_ROWMOVED = 0x400;    // a dragged row went to another place
constexpr WORD MCLN_DROPPED = 0x401;     // a drag ended with a drop
constexpr WORD MCLN_KILLFOCUS = 0x500;
constexpr WORD MCLN_SETFOCUS = 0x501;
constexpr WORD MCLN_HSCROLL = 0x600;
constexpr WORD MCLN_VSCROLL = 0x601;
constexpr WORD MCLN_ERRSPACE = 0x800; // a message could not be carried out for want of memory

constexpr int16_t MCL_MAXCOLUMNS = 14;

// Column kinds; any other value is taken as a text column.
constexpr BYTE MCL_CHECKCOLUMN = 16;
constexpr BYTE MCL_EXCLUSIVECOLUMN = 32; // at most one checked cell down the column
constexpr BYTE MCL_TEXTCOLUMN = 64;

// Alignments of the cell texts.
constexpr BYTE MCL_LEFT = 1;
constexpr BYTE MCL_CENTER = 2;
constexpr BYTE MCL_RIGHT = 4;

// Cell types: how a cell shows and what activating it does.
constexpr BYTE MCL_PLAIN = 1;    // text; activating it is reported
constexpr BYTE MCL_NOEDITOR = 2; // text that never opens an editor; activating it is reported
constexpr BYTE MCL_EDIT = 4;     // an edit field opens on the cell
constexpr BYTE MCL_CHOICE = 8;   // a list of the column's choices opens on the cell
constexpr BYTE MCL_BLANK = 16;   // nothing shown, nothing to activate

// MCL_GETCHECK's answer for a checked cell.
constexpr LRESULT MCL_CHECKED = 2;

// The column record of MCL_SETCOLFORMAT; the control copies the title (null keeps the old).
struct MCLCOLFORMAT {
    LPCSTR title{nullptr};
    BYTE kind{MCL_TEXTCOLUMN};
    BYTE alignment{MCL_LEFT};
    BYTE cellType{MCL_PLAIN};
    WORD fixedWidth{0}; // nonzero: the column is width dialog units wide
    WORD width{0};
};

// The record of MCL_SETCELLTEXT.
struct MCLSETCELLTEXT {
    WORD column{0};
    LPCSTR text{nullptr};
};

// The record of MCL_GETCELLTEXT: at most size - 1 characters and a zero are copied.
struct MCLGETCELLTEXT {
    WORD column{0};
    char* buffer{nullptr};
    WORD size{0};
};
