// The multi-column list is written against the Windows calls alone, as the controls library
// was: its rows and cells live in a record per window, it paints through GDI and takes the
// mouse and keys as messages.
#include "platform/mcl/McListBox.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/WinGdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Cell {
    std::string text;
    bool checked{false};
    int16_t choice{-1};
    BYTE type{0}; // 0: the column's
};

// cells has one entry for each column of the list. ensureRow and MCL_SETCOLCOUNT keep it so, and
// the code that indexes cells after a check of the column alone depends on it.
struct Row {
    DWORD data{0};
    std::vector<Cell> cells;
};

struct Column {
    std::string title;
    BYTE kind{MCL_TEXTCOLUMN};
    BYTE alignment{MCL_LEFT};
    BYTE cellType{MCL_PLAIN};
    bool fixed{false};
    WORD width{0};
    WORD word{0};
    std::vector<std::string> choices;
};

// Ids of the in-cell editors, children of the list.
constexpr WORD EDITOR_ID = 1;
// Closes the editor once the message that lost it its focus is over.
constexpr UINT MCL_CLOSEEDITOR = WM_USER + 200;
// How far the mouse moves, pressed, before a row is dragged.
constexpr int DRAG_DISTANCE = 4;

// The state of one list window, made on WM_CREATE and freed on WM_DESTROY. There is at least one
// column from the start, and MCL_SETCOLCOUNT refuses fewer, so paint may take the last column's
// edge without a check. row and column name the current cell only while hasCurrent is true.
struct List {
    HWND hwnd{0};
    std::vector<Column> columns{Column{}};
    std::vector<Row> rows;
    bool hasCurrent{false};
    int16_t row{0};
    int16_t column{0};
    int16_t top{0};
    HFONT font{0};
    int16_t rowHeight{16};
    bool focused{false};
    bool checkEdit{false};
    HBITMAP checkBitmap{0};
    std::vector<HWND> partners;
    // pressed is set by a button press on a list with MS_DRAG, dragging only once the mouse has
    // moved far enough. dragRow is the row taken, dragGap the gap it would drop into, both -1 when
    // idle.
    bool pressed{false};
    bool dragging{false};
    int16_t dragRow{-1};
    int16_t dragGap{-1};
    POINT pressAt{};
    // The last drop, for MCL_GETDROPRESULT: a row number plus one in the low word and the
    // receiving window in the high word, or 0 for a drag that ended nowhere.
    LRESULT dropResult{0};
    bool updatingScroll{false};
    HWND editor{0};
    // The control's own window procedure from before the subclassing. It stays set after the
    // editor closes, because messages still arrive while the editor window is being destroyed.
    WNDPROC editorProc{nullptr};
    int16_t editRow{0};
    int16_t editColumn{0};
    std::string editBefore;
};

std::map<HWND, std::unique_ptr<List>>& lists() {
    static std::map<HWND, std::unique_ptr<List>> all;
    return all;
}

// Also the test for whether a list still exists: WM_DESTROY removes the entry, so code that goes
// on after notify looks the window up again before it touches the List.
List* listOf(HWND hwnd) {
    auto it = lists().find(hwnd);
    return it == lists().end() ? nullptr : it->second.get();
}

DWORD styleOf(const List& l) {
    return DWORD(GetWindowLong(l.hwnd, GWL_STYLE));
}

// Reports an event to the parent; the list may be gone when the call returns.
void notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), LPARAM(MAKELONG(hwnd, code)));
}

// Cell messages pack the row in the low word and the column in the high word: 0x00010003 is row 3,
// column 1. The signed cast turns 0xFFFF into -1, which validCell refuses.
int16_t rowOfCell(LPARAM lParam) {
    return int16_t(LOWORD(DWORD(lParam)));
}
int16_t columnOfCell(LPARAM lParam) {
    return int16_t(HIWORD(DWORD(lParam)));
}

bool validCell(const List& l, int row, int column) {
    return row >= 0 && row < int(l.rows.size()) && column >= 0 && column < int(l.columns.size());
}

Cell* cellAt(List& l, int row, int column) {
    return validCell(l, row, column) ? &l.rows[size_t(row)].cells[size_t(column)] : nullptr;
}

BYTE cellTypeOf(const List& l, int row, int column) {
    const Cell& c = l.rows[size_t(row)].cells[size_t(column)];
    return c.type ? c.type : l.columns[size_t(column)].cellType;
}

bool isCheckColumn(const Column& c) {
    return c.kind == MCL_CHECKCOLUMN || c.kind == MCL_EXCLUSIVECOLUMN;
}

// Rows up to row exist; false when the row cannot be addressed.
bool ensureRow(List& l, int row) {
    if (row < 0 || row > 0xFFFF)
        return false;
    // Fills the gap with empty rows: setting a cell of row 5 in an empty list leaves six rows. The
    // width of each new row comes from the columns, so its cells can be addressed at once.
    while (int(l.rows.size()) <= row) {
        Row r;
        r.cells.resize(l.columns.size());
        l.rows.push_back(std::move(r));
    }
    return true;
}

int titleHeight(const List& l) {
    for (const Column& c : l.columns)
        if (!c.title.empty())
            return l.rowHeight + 2;
    return 0;
}

int visibleRows(const List& l) {
    RECT r;
    GetClientRect(l.hwnd, &r);
    // Whole rows only: a client height of 100 with an 18 pixel title strip and 16 pixel rows gives
    // 82 / 16 = 5. The result is raised to at least 1, so that a tiny window still scrolls.
    int n = (r.bottom - titleHeight(l)) / std::max<int>(1, l.rowHeight);
    return std::max(1, n);
}

// Left and right edges of every column, in client pixels: fixed columns take their width in
// the dialog units of the parent, the others share what is left.
std::vector<std::pair<int, int>> columnEdges(const List& l) {
    RECT client;
    GetClientRect(l.hwnd, &client);
    std::vector<int> widths(l.columns.size(), 0);
    int used = 0, loose = 0;
    for (size_t i = 0; i < l.columns.size(); ++i) {
        if (!l.columns[i].fixed) {
            ++loose;
            continue;
        }
        RECT du{0, 0, int16_t(l.columns[i].width), 0};
        MapDialogRect(GetParent(l.hwnd), &du);
        widths[i] = du.right;
        used += du.right;
    }
    int rest = std::max(0, client.right - used);
    // What the fixed columns leave is shared evenly, and the remainder goes one pixel each to the
    // first loose columns: 150 pixels over four give 38, 38, 37, 37. If the fixed columns use up
    // the client width, the loose ones get 0. The division is reached only for a loose column, so
    // loose is not zero there.
    for (size_t i = 0, k = 0; i < l.columns.size(); ++i)
        if (!l.columns[i].fixed) {
            widths[i] = rest / loose + (int(k) < rest % loose ? 1 : 0);
            ++k;
        }
    std::vector<std::pair<int, int>> edges;
    int x = 0;
    for (int w : widths) {
        edges.emplace_back(x, x + w);
        x += w;
    }
    return edges;
}

RECT cellRect(const List& l, int row, int column) {
    auto edges = columnEdges(l);
    int y = titleHeight(l) + (row - l.top) * l.rowHeight;
    return RECT{int16_t(edges[size_t(column)].first), int16_t(y),
                int16_t(edges[size_t(column)].second), int16_t(y + l.rowHeight)};
}

void measure(List& l) {
    HDC dc = GetDC(l.hwnd);
    HGDIOBJ old = SelectObject(dc, l.font ? l.font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(l.hwnd, dc);
    l.rowHeight = int16_t(tm.tmHeight + tm.tmExternalLeading + 3);
}

void updateScroll(List& l) {
    // Showing or hiding the bar changes the client area and can send WM_SIZE back to this window
    // before the call returns; the flag stops that message from running the update a second time
    // inside the first.
    if (l.updatingScroll)
        return;
    l.updatingScroll = true;
    int visible = visibleRows(l);
    // The highest useful top: 20 rows with 6 visible give 14. Clamping to it also pulls top back
    // after rows were deleted, and at 0 all rows fit and the bar goes.
    int last = std::max(0, int(l.rows.size()) - visible);
    l.top = int16_t(std::clamp<int>(l.top, 0, last));
    if (last > 0) {
        ShowScrollBar(l.hwnd, SB_VERT, TRUE);
        SetScrollRange(l.hwnd, SB_VERT, 0, int16_t(last), FALSE);
        SetScrollPos(l.hwnd, SB_VERT, l.top, TRUE);
    } else {
        ShowScrollBar(l.hwnd, SB_VERT, FALSE);
    }
    l.updatingScroll = false;
}

void redraw(List& l) {
    InvalidateRect(l.hwnd, nullptr, TRUE);
}

void scrollTo(List& l, int top) {
    int before = l.top;
    l.top = int16_t(top);
    updateScroll(l);
    if (l.top != before)
        redraw(l);
}

// Scrolls as little as possible: with 6 visible rows from top 0, row 9 gives 9 - 6 + 1 = 4 and
// becomes the last whole row. A row already in view leaves the list still.
void ensureVisible(List& l, int row) {
    int visible = visibleRows(l);
    if (row < l.top)
        scrollTo(l, row);
    else if (row >= l.top + visible)
        scrollTo(l, row - visible + 1);
}

// Makes the cell current; true when that moved the current cell.
bool setCurrent(List& l, int row, int column) {
    if (!validCell(l, row, column))
        return false;
    // The parent is not told here. Keyboard and mouse code sends MCLN_CELLCHANGE when the result
    // is true, while MCL_SETCURCELL and the first focus stay silent.
    bool moved = !l.hasCurrent || l.row != row || l.column != column;
    l.hasCurrent = true;
    l.row = int16_t(row);
    l.column = int16_t(column);
    ensureVisible(l, row);
    if (moved)
        redraw(l);
    return moved;
}

// After rows went: the current cell stays on an existing row, or there is none.
void keepCurrentInRange(List& l) {
    if (l.rows.empty()) {
        l.hasCurrent = false;
        return;
    }
    if (l.row >= int(l.rows.size()))
        l.row = int16_t(l.rows.size() - 1);
}

// Exclusive check cells exclude each other down their column, or with the check-edit mode
// along their row.
void checkCell(List& l, int row, int column, bool on) {
    Cell* c = cellAt(l, row, column);
    if (!c)
        return;
    // Only switching on clears the others; switching off touches this cell alone, so a group may
    // end up with none checked. c stays valid during the loops because they change flags, not the
    // number of cells.
    if (on && l.columns[size_t(column)].kind == MCL_EXCLUSIVECOLUMN) {
        if (l.checkEdit) {
            for (size_t k = 0; k < l.columns.size(); ++k)
                if (l.columns[k].kind == MCL_EXCLUSIVECOLUMN)
                    l.rows[size_t(row)].cells[k].checked = false;
        } else {
            for (Row& r : l.rows)
                r.cells[size_t(column)].checked = false;
        }
    }
    c->checked = on;
    redraw(l);
}

void closeEditor(List& l, bool keep);

// Opens the in-cell editor of an edit or choice cell; false for other cells.
bool openEditor(List& l, int row, int column) {
    // Uses the cell without a range check, so row and column must be valid. The column's kind wins
    // over the cell's type: a check column never gets an editor.
    BYTE type = cellTypeOf(l, row, column);
    if ((type != MCL_EDIT && type != MCL_CHOICE) || isCheckColumn(l.columns[size_t(column)]))
        return false;
    if (l.editor)
        closeEditor(l, true);
    // Scrolling moves the cell, so its rectangle is taken only afterwards.
    ensureVisible(l, row);
    RECT r = cellRect(l, row, column);
    Cell& cell = l.rows[size_t(row)].cells[size_t(column)];
    l.editRow = int16_t(row);
    l.editColumn = int16_t(column);
    l.editBefore = cell.text;
    const Column& col = l.columns[size_t(column)];
    if (type == MCL_EDIT) {
        l.editor = CreateWindow("EDIT", cell.text.c_str(),
                                WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top,
                                int16_t(r.right - r.left), int16_t(r.bottom - r.top), l.hwnd,
                                HMENU(EDITOR_ID), 0, nullptr);
    } else {
        // A combo box's height includes its drop list. Room is made for up to eight choices and
        // one more line: three choices with 16 pixel rows add 64.
        int16_t drop = int16_t(l.rowHeight * (std::min<size_t>(col.choices.size(), 8) + 1));
        l.editor =
            CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                         r.left, r.top, int16_t(r.right - r.left), int16_t(r.bottom - r.top + drop),
                         l.hwnd, HMENU(EDITOR_ID), 0, nullptr);
    }
    if (!l.editor)
        return false;
    SendMessage(l.editor, WM_SETFONT, l.font, 0);
    if (type == MCL_EDIT) {
        // In the Windows 3.1 form the low word is the start and the high word the end; 0 and
        // 0xFFFF select the whole text, so that typing replaces it.
        SendMessage(l.editor, EM_SETSEL, 0, LPARAM(MAKELONG(0, 0xFFFF)));
    } else {
        for (const std::string& choice : col.choices)
            SendMessage(l.editor, CB_ADDSTRING, 0, LPARAM(choice.c_str()));
        SendMessage(l.editor, CB_SETCURSEL, WPARAM(cell.choice), 0);
    }
    SetFocus(l.editor);
    return true;
}

void closeEditor(List& l, bool keep) {
    HWND editor = l.editor;
    if (!editor)
        return;
    // Cleared before the window goes: destroying it and moving the focus can send notifications
    // back to the list, and WM_COMMAND ignores them once editor is 0. It also makes a nested close
    // return at once.
    l.editor = 0;
    if (!keep) {
        if (Cell* c = cellAt(l, l.editRow, l.editColumn))
            c->text = l.editBefore;
    }
    // Asked before DestroyWindow, because a destroyed window no longer holds the focus. Only an
    // editor that had it hands it back to the list; if the user went to another control, the focus
    // stays there.
    bool hadFocus = GetFocus() == editor;
    DestroyWindow(editor);
    if (hadFocus)
        SetFocus(l.hwnd);
    redraw(l);
}

// The editor's keys: Enter keeps what was typed, Escape puts the text back.
LRESULT editorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The editor is a child of the list, so its state is found through the parent. While the list
    // is being destroyed the entry is already gone, and the messages of the dying editor fall
    // through to DefWindowProc.
    HWND parent = GetParent(hwnd);
    List* l = listOf(parent);
    WNDPROC previous = l ? l->editorProc : nullptr;
    if (l && l->editor == hwnd) {
        // Claims every key, so that in a dialog Enter and Escape reach the editor instead of
        // pressing the default or cancel button.
        if (message == WM_GETDLGCODE)
            return DLGC_WANTALLKEYS | CallWindowProc(previous, hwnd, message, wParam, lParam);
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            closeEditor(*l, wParam == VK_RETURN);
            return 0;
        }
        if (message == WM_CHAR && (wParam == '\r' || wParam == 27))
            return 0;
    }
    return previous ? CallWindowProc(previous, hwnd, message, wParam, lParam)
                    : DefWindowProc(hwnd, message, wParam, lParam);
}

void startEditor(List& l, int row, int column) {
    if (!openEditor(l, row, column))
        return;
    // Subclassed last, so the messages that fill and focus the editor go straight to the control's
    // own procedure. editorProc can forward only once the old procedure is stored here.
    l.editorProc = SubclassWindow(l.editor, editorProc);
}

// A cell was activated (double click, space bar): a check cell changes state, an editor cell
// opens its editor, any other cell is reported.
void activate(HWND hwnd, List& l, int row, int column) {
    if (!validCell(l, row, column))
        return;
    BYTE type = cellTypeOf(l, row, column);
    if (type == MCL_BLANK)
        return;
    // Tested before the editor types, so a cell of type MCL_EDIT in a check column toggles. The
    // box changes before the notification, and the parent can read the new state in its handler.
    if (isCheckColumn(l.columns[size_t(column)])) {
        checkCell(l, row, column, !l.rows[size_t(row)].cells[size_t(column)].checked);
        notify(hwnd, MCLN_CHECKCHANGE);
        return;
    }
    if (type == MCL_EDIT || type == MCL_CHOICE) {
        startEditor(l, row, column);
        return;
    }
    notify(hwnd, MCLN_ACTIVATE);
}

// Hit test: the row and column under a client point; false outside the cells.
bool cellAtPoint(const List& l, int x, int y, int& row, int& column) {
    int th = titleHeight(l);
    // Without this test a point just above the rows would count as the top row, since integer
    // division rounds toward zero. row may be written even when the result is false, so callers
    // may use it only on true.
    if (y < th)
        return false;
    row = l.top + (y - th) / l.rowHeight;
    if (row >= int(l.rows.size()))
        return false;
    auto edges = columnEdges(l);
    for (size_t k = 0; k < edges.size(); ++k)
        if (x >= edges[k].first && x < edges[k].second) {
            column = int(k);
            return true;
        }
    return false;
}

// The gap before which a dragged row would go, from 0 (before the first) to the row count.
int16_t gapAt(const List& l, int y) {
    int th = titleHeight(l);
    // Half a row is added to round to the nearest gap. With a title height of 18, 16 pixel rows
    // and top 0, y = 25 gives (7 + 8) / 16 = 0 and y = 30 gives (12 + 8) / 16 = 1.
    int g = l.top + (y - th + l.rowHeight / 2) / l.rowHeight;
    return int16_t(std::clamp<int>(g, 0, int(l.rows.size())));
}

void moveRow(List& l, int from, int to) {
    // to is the index the row has after it was taken out, not a gap. The current cell is not
    // changed here; that is left to the callers.
    if (from == to || from < 0 || to < 0 || from >= int(l.rows.size()) || to >= int(l.rows.size()))
        return;
    Row r = std::move(l.rows[size_t(from)]);
    l.rows.erase(l.rows.begin() + from);
    l.rows.insert(l.rows.begin() + to, std::move(r));
    redraw(l);
}

// The drag ended at a client point: over the list the row moves to the gap, over a partner
// window the drop is the partner's; elsewhere there is no drop.
void finishDrag(HWND hwnd, List& l, POINT at) {
    int from = l.dragRow;
    int gap = l.dragGap;
    // The drag state is copied and reset before anything is reported, so a message from the
    // parent's handler finds the list idle and MCL_GETDRAGDATA answers 0.
    l.dragging = false;
    l.dragRow = -1;
    l.dragGap = -1;
    redraw(l);
    RECT client;
    GetClientRect(hwnd, &client);
    POINT screen = at;
    ClientToScreen(hwnd, &screen);
    HWND under = WindowFromPoint(screen);
    bool inside = at.x >= 0 && at.y >= 0 && at.x < client.right && at.y < client.bottom;
    if (inside) {
        // Taking the row out moves the later gaps up by one: row 1 dropped into gap 4 ends at
        // index 3. Gaps 1 and 2 both lead to index 1, so a drop on either side of the row itself
        // moves nothing, though MCLN_DROPPED is still sent.
        int to = gap > from ? gap - 1 : gap;
        l.dropResult = LRESULT(MAKELONG(WORD(to + 1), hwnd));
        if (to != from) {
            moveRow(l, from, to);
            if (l.hasCurrent && l.row == from)
                l.row = int16_t(to);
            notify(hwnd, MCLN_ROWMOVED);
            if (!(listOf(hwnd)))
                return;
        }
        notify(hwnd, MCLN_DROPPED);
        return;
    }
    for (HWND partner : l.partners)
        if (under && (under == partner || IsChild(partner, under))) {
            // For a partner the low word names the dragged row plus one, and the row stays in this
            // list. The return after notify also ends the walk through partners, which may no
            // longer exist by then.
            l.dropResult = LRESULT(MAKELONG(WORD(from + 1), partner));
            notify(hwnd, MCLN_DROPPED);
            return;
        }
    l.dropResult = 0;
}

void drawCheck(List& l, HDC dc, const RECT& r, bool checked, COLORREF fg) {
    int size = std::min<int>(11, std::min(r.right - r.left, r.bottom - r.top) - 2);
    if (size <= 2)
        return;
    int x = (r.left + r.right - size) / 2;
    int y = (r.top + r.bottom - size) / 2;
    if (l.checkBitmap) {
        BITMAP bm{};
        GetObject(l.checkBitmap, sizeof bm, &bm);
        // The bitmap holds two pictures side by side, unchecked on the left and checked on the
        // right. At a width of 26, w is 13 and a checked cell copies from x = 13.
        int w = bm.bmWidth / 2;
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, l.checkBitmap);
        StretchBlt(dc, int16_t(x), int16_t(y), int16_t(size), int16_t(size), mem,
                   int16_t(checked ? w : 0), 0, int16_t(w), bm.bmHeight, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 0, fg);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, int16_t(x), int16_t(y), int16_t(x + size), int16_t(y + size));
    if (checked) {
        // LineTo leaves out its end point. With size 11 both strokes cover the pixels from 2 to 8
        // in each direction, which keeps the cross symmetric in the box.
        MoveTo(dc, int16_t(x + 2), int16_t(y + 2));
        LineTo(dc, int16_t(x + size - 2), int16_t(y + size - 2));
        MoveTo(dc, int16_t(x + size - 3), int16_t(y + 2));
        LineTo(dc, int16_t(x + 1), int16_t(y + size - 2));
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, int16_t(x0), int16_t(y0));
    LineTo(dc, int16_t(x1), int16_t(y1));
    SelectObject(dc, old);
    DeleteObject(pen);
}

UINT alignmentFormat(BYTE alignment) {
    UINT f = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (alignment == MCL_CENTER)
        f |= DT_CENTER;
    else if (alignment == MCL_RIGHT)
        f |= DT_RIGHT;
    return f;
}

void paint(List& l, HDC dc) {
    RECT client;
    GetClientRect(l.hwnd, &client);
    HGDIOBJ oldFont = SelectObject(dc, l.font ? l.font : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT),
                   face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                   light = GetSysColor(COLOR_BTNHIGHLIGHT), mark = GetSysColor(COLOR_HIGHLIGHT),
                   markText = GetSysColor(COLOR_HIGHLIGHTTEXT), gridColour = RGB(192, 192, 192);
    const DWORD style = styleOf(l);
    const auto edges = columnEdges(l);
    const int th = titleHeight(l);
    const bool showMark = l.hasCurrent && (l.focused || (style & MS_NOHIDESEL));

    if (th > 0) {
        fill(dc, RECT{0, 0, client.right, int16_t(th)}, face);
        for (size_t k = 0; k < edges.size(); ++k) {
            RECT r{int16_t(edges[k].first), 0, int16_t(edges[k].second), int16_t(th - 1)};
            line(dc, r.left, 0, r.right - 1, 0, light);
            line(dc, r.left, 0, r.left, th - 1, light);
            line(dc, r.right - 1, 0, r.right - 1, th - 1, shadow);
            RECT t{int16_t(r.left + 3), 0, int16_t(r.right - 3), int16_t(th - 1)};
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            const std::string& title = l.columns[k].title;
            DrawText(dc, title.c_str(), int16_t(title.size()), &t,
                     alignmentFormat(l.columns[k].alignment));
        }
        line(dc, 0, th - 1, client.right, th - 1, shadow);
    }
    fill(dc, RECT{0, int16_t(th), client.right, client.bottom}, window);

    for (int row = l.top; row < int(l.rows.size()); ++row) {
        int y = th + (row - l.top) * l.rowHeight;
        if (y >= client.bottom)
            break;
        const Row& r = l.rows[size_t(row)];
        for (size_t k = 0; k < edges.size(); ++k) {
            RECT cell{int16_t(edges[k].first), int16_t(y), int16_t(edges[k].second),
                      int16_t(y + l.rowHeight)};
            bool marked =
                showMark && l.row == row && ((style & MS_INVERTSEL) || l.column == int(k));
            COLORREF fg = marked ? markText : text;
            if (marked)
                fill(dc, cell, mark);
            BYTE type = cellTypeOf(l, row, int(k));
            if (type != MCL_BLANK) {
                if (isCheckColumn(l.columns[k])) {
                    drawCheck(l, dc, cell, r.cells[k].checked, fg);
                } else {
                    const Column& col = l.columns[k];
                    std::string shown = r.cells[k].text;
                    // MCL_SETCHOICELIST can shorten the list while cells keep their old index, so
                    // the index is checked again here. When it no longer fits, the cell's stored
                    // text is shown.
                    if (type == MCL_CHOICE && r.cells[k].choice >= 0 &&
                        size_t(r.cells[k].choice) < col.choices.size())
                        shown = col.choices[size_t(r.cells[k].choice)];
                    RECT t{int16_t(cell.left + 2), cell.top, int16_t(cell.right - 2), cell.bottom};
                    SetTextColor(dc, fg);
                    DrawText(dc, shown.c_str(), int16_t(shown.size()), &t,
                             alignmentFormat(col.alignment));
                }
            }
            line(dc, cell.right - 1, cell.top, cell.right - 1, cell.bottom, gridColour);
        }
        if (!(style & MS_NOROWLINES))
            line(dc, 0, y + l.rowHeight - 1, edges.back().second, y + l.rowHeight - 1, gridColour);
    }
    // Drawn after the rows, which would otherwise paint over it. An open editor covers the cell,
    // so there is no focus frame then; a current row scrolled above top is skipped as well,
    // because its rectangle would start above the rows.
    if (l.hasCurrent && l.focused && !l.editor && l.row >= l.top) {
        RECT r = cellRect(l, l.row, l.column);
        if (r.top < client.bottom)
            DrawFocusRect(dc, &r);
    }
    if (l.dragging && l.dragGap >= 0) {
        int y = th + (l.dragGap - l.top) * l.rowHeight;
        y = std::clamp<int>(y, th, client.bottom - 2);
        RECT bar{0, int16_t(y - 1), client.right, int16_t(y + 1)};
        fill(dc, bar, text);
    }
    SelectObject(dc, oldFont);
}

LRESULT setColumnFormat(List& l, WPARAM column, const MCLCOLFORMAT* f) {
    if (column >= l.columns.size() || !f)
        return 0;
    Column& c = l.columns[column];
    if (f->title)
        c.title = f->title;
    c.kind =
        (f->kind == MCL_CHECKCOLUMN || f->kind == MCL_EXCLUSIVECOLUMN) ? f->kind : MCL_TEXTCOLUMN;
    c.alignment =
        (f->alignment == MCL_CENTER || f->alignment == MCL_RIGHT) ? f->alignment : MCL_LEFT;
    switch (f->cellType) {
    case MCL_PLAIN:
    case MCL_NOEDITOR:
    case MCL_EDIT:
    case MCL_CHOICE:
    case MCL_BLANK:
        c.cellType = f->cellType;
        break;
    default:
        c.cellType = MCL_PLAIN;
    }
    c.fixed = f->fixedWidth != 0;
    c.width = f->width;
    redraw(l);
    return 1;
}

// The messages that set a text, a check or a row value create missing rows through ensureRow;
// those that set a cell type or a choice need an existing cell and answer 0 without one. Strings
// are copied, so the sender's buffers may go once the call returns.
LRESULT listMessage(HWND hwnd, List& l, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MCL_DELETEROW:
        if (wParam >= l.rows.size())
            return 0;
        // The editor remembers its cell by index, so it is closed while the index still names the
        // right row.
        closeEditor(l, true);
        l.rows.erase(l.rows.begin() + wParam);
        keepCurrentInRange(l);
        updateScroll(l);
        redraw(l);
        return 1;
    case MCL_SETCELLTYPE: {
        Cell* c = cellAt(l, rowOfCell(lParam), columnOfCell(lParam));
        if (!c)
            return 0;
        c->type = BYTE(wParam);
        redraw(l);
        return 1;
    }
    case MCL_GETCHECK: {
        Cell* c = cellAt(l, rowOfCell(lParam), columnOfCell(lParam));
        // Three answers: 0 for no such cell, 1 for an unchecked one and MCL_CHECKED for a checked
        // one.
        return c ? (c->checked ? MCL_CHECKED : 1) : 0;
    }
    case MCL_GETDRAGDATA:
        return l.dragging ? LRESULT(MAKELONG(WORD(l.dragRow), WORD(l.dragGap))) : 0;
    case MCL_GETCURCELL:
        return LRESULT(MAKELONG(WORD(l.row), WORD(l.column)));
    case MCL_GETCELLTEXT: {
        auto* rec = reinterpret_cast<MCLGETCELLTEXT*>(lParam);
        Cell* c = rec ? cellAt(l, int(wParam), rec->column) : nullptr;
        if (!c || !rec->buffer || rec->size == 0)
            return 0;
        size_t n = std::min<size_t>(c->text.size(), rec->size - 1u);
        std::memcpy(rec->buffer, c->text.data(), n);
        rec->buffer[n] = 0;
        return LRESULT(n);
    }
    case MCL_GETCELLTEXTLEN: {
        Cell* c = cellAt(l, rowOfCell(lParam), columnOfCell(lParam));
        return c ? LRESULT(c->text.size()) : 0;
    }
    case MCL_GETROWDATA:
        return wParam < l.rows.size() ? LRESULT(l.rows[wParam].data) : 0;
    case MCL_SETCHECKEDIT:
        // A real change of mode clears the exclusive cells, as checks valid down the columns could
        // break the rule along the rows, and the other way round. Setting the same mode again
        // keeps them.
        if (bool(wParam) != l.checkEdit) {
            l.checkEdit = wParam != 0;
            for (Row& r : l.rows)
                for (size_t k = 0; k < l.columns.size(); ++k)
                    if (l.columns[k].kind == MCL_EXCLUSIVECOLUMN)
                        r.cells[k].checked = false;
            redraw(l);
        }
        return 1;
    case MCL_MOVEROW:
        if (!l.hasCurrent || l.rows.empty())
            return 0;
        {
            int to = std::min<int>(wParam, int(l.rows.size()) - 1);
            moveRow(l, l.row, to);
            l.row = int16_t(to);
            ensureVisible(l, to);
        }
        return 1;
    case MCL_SETCOLCOUNT:
        if (wParam < 1 || wParam > MCL_MAXCOLUMNS)
            return 0;
        closeEditor(l, true);
        // Columns and the cells of every row change size together, or later indexing would run
        // past a row. New columns start as default text columns, and the cells of removed columns
        // are lost.
        l.columns.resize(wParam);
        for (Row& r : l.rows)
            r.cells.resize(wParam);
        if (l.column >= int(wParam))
            l.column = int16_t(wParam - 1);
        redraw(l);
        return 1;
    case MCL_SETCOLFORMAT:
        return setColumnFormat(l, wParam, reinterpret_cast<const MCLCOLFORMAT*>(lParam));
    case MCL_SETCHECK: {
        int row = rowOfCell(lParam), column = columnOfCell(lParam);
        // The column is checked first, so a request with a bad column adds no rows.
        if (column < 0 || column >= int(l.columns.size()) || !ensureRow(l, row))
            return 0;
        checkCell(l, row, column, wParam != 0);
        updateScroll(l);
        return 1;
    }
    case MCL_SETCURCELL:
        if (!validCell(l, rowOfCell(lParam), columnOfCell(lParam)))
            return 0;
        setCurrent(l, rowOfCell(lParam), columnOfCell(lParam));
        return 1;
    case MCL_SETCELLTEXT: {
        auto* rec = reinterpret_cast<const MCLSETCELLTEXT*>(lParam);
        if (!rec || rec->column >= l.columns.size() || !ensureRow(l, int(wParam)))
            return 0;
        l.rows[wParam].cells[rec->column].text = rec->text ? rec->text : "";
        updateScroll(l);
        redraw(l);
        return 1;
    }
    case MCL_SETROWDATA: {
        if (!ensureRow(l, int(wParam)))
            return 0;
        DWORD previous = l.rows[wParam].data;
        l.rows[wParam].data = DWORD(lParam);
        updateScroll(l);
        redraw(l);
        return LRESULT(previous);
    }
    case MCL_RESETCONTENT:
        // Closed first, while the cell being edited still exists. The columns with their formats,
        // titles and choices stay.
        closeEditor(l, true);
        l.rows.clear();
        l.hasCurrent = false;
        l.top = 0;
        updateScroll(l);
        redraw(l);
        return 1;
    case MCL_SETCOLTITLE:
        if (wParam >= l.columns.size())
            return 0;
        l.columns[wParam].title = lParam ? reinterpret_cast<const char*>(lParam) : "";
        updateScroll(l);
        redraw(l);
        return 1;
    case MCL_GETCOUNTS:
        return LRESULT(MAKELONG(WORD(l.rows.size()), WORD(l.columns.size())));
    case MCL_SETCHOICELIST: {
        if (wParam >= l.columns.size())
            return 0;
        std::vector<std::string>& choices = l.columns[wParam].choices;
        choices.clear();
        // The texts come as an array of pointers that ends with a null pointer; a null array
        // empties the list.
        for (auto* texts = reinterpret_cast<const char* const*>(lParam); texts && *texts; ++texts)
            choices.emplace_back(*texts);
        redraw(l);
        return 1;
    }
    case MCL_SETCHOICE: {
        Cell* c = cellAt(l, rowOfCell(lParam), columnOfCell(lParam));
        if (!c)
            return 0;
        const auto& choices = l.columns[size_t(columnOfCell(lParam))].choices;
        c->choice = int16_t(wParam) < int16_t(choices.size()) ? int16_t(wParam) : int16_t(-1);
        if (c->choice >= 0)
            c->text = choices[size_t(c->choice)];
        redraw(l);
        return 1;
    }
    case MCL_GETCHOICE: {
        Cell* c = cellAt(l, rowOfCell(lParam), columnOfCell(lParam));
        return c ? c->choice : -1;
    }
    case MCL_GETDROPRESULT:
        return l.dropResult;
    case MCL_SETPARTNER:
        if (wParam && IsWindow(HWND(wParam)) &&
            std::find(l.partners.begin(), l.partners.end(), HWND(wParam)) == l.partners.end())
            l.partners.push_back(HWND(wParam));
        return 1;
    case MCL_SETCHECKBITMAP:
        l.checkBitmap = HBITMAP(wParam);
        redraw(l);
        return 1;
    case MCL_SETCOLWORD:
        if (wParam >= l.columns.size())
            return 0;
        l.columns[wParam].word = WORD(lParam);
        return 1;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void keyDown(HWND hwnd, List& l, WPARAM vk) {
    if (l.rows.empty())
        return;
    int row = l.hasCurrent ? l.row : 0, column = l.hasCurrent ? l.column : 0;
    // A page is one row less than is visible, so with 6 visible rows it moves by 5 and one row
    // stays in view.
    int last = int(l.rows.size()) - 1, page = std::max(1, visibleRows(l) - 1);
    switch (vk) {
    case VK_UP:
        row = std::max(0, row - 1);
        break;
    case VK_DOWN:
        row = std::min(last, row + 1);
        break;
    case VK_LEFT:
        column = std::max(0, column - 1);
        break;
    case VK_RIGHT:
        column = std::min(int(l.columns.size()) - 1, column + 1);
        break;
    case VK_HOME:
        row = 0;
        break;
    case VK_END:
        row = last;
        break;
    case VK_PRIOR:
        row = std::max(0, row - page);
        break;
    case VK_NEXT:
        row = std::min(last, row + page);
        break;
    case VK_SPACE:
        if (l.hasCurrent)
            activate(hwnd, l, l.row, l.column);
        return;
    case VK_F2:
        if (l.hasCurrent)
            startEditor(l, l.row, l.column);
        return;
    default:
        return;
    }
    if (setCurrent(l, row, column))
        notify(hwnd, MCLN_CELLCHANGE);
}

void vscroll(HWND hwnd, List& l, WPARAM code, int16_t position) {
    int page = std::max(1, visibleRows(l) - 1);
    int top = l.top;
    switch (code) {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= page;
        break;
    case SB_PAGEDOWN:
        top += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        top = position;
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = int(l.rows.size());
        break;
    default:
        return;
    }
    int before = l.top;
    scrollTo(l, std::max(0, top));
    if (l.top != before)
        notify(hwnd, MCLN_VSCROLL);
}

LRESULT mcListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto l = std::make_unique<List>();
        l->hwnd = hwnd;
        lists()[hwnd] = std::move(l);
        measure(*listOf(hwnd));
        return 0;
    }
    List* l = listOf(hwnd);
    if (!l)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The message numbers from MCL_DELETEROW to MCL_SETCOLWORD form one range. A new list message
    // must lie inside it to reach listMessage, and MCL_CLOSEEDITOR must lie outside to be handled
    // below.
    if (message >= MCL_DELETEROW && message <= MCL_SETCOLWORD)
        return listMessage(hwnd, *l, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        // This frees the List that l points to, so nothing may use l after it.
        lists().erase(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        paint(*l, ps.hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_SIZE:
        updateScroll(*l);
        return 0;
    case WM_SETFONT:
        l->font = HFONT(wParam);
        measure(*l);
        updateScroll(*l);
        if (LOWORD(DWORD(lParam)))
            redraw(*l);
        return 0;
    case WM_GETFONT:
        return l->font;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        l->focused = true;
        // The first focus gives the list a current cell. After MCL_RESETCONTENT the old row number
        // may be too large, so it is limited to the last row.
        if (!l->hasCurrent && !l->rows.empty())
            setCurrent(*l, std::min<int>(l->row, int(l->rows.size()) - 1), l->column);
        redraw(*l);
        notify(hwnd, MCLN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        l->focused = false;
        redraw(*l);
        notify(hwnd, MCLN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        keyDown(hwnd, *l, wParam);
        return 0;
    case WM_CHAR:
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        // SetFocus leads to MCLN_SETFOCUS, and the parent's handler may destroy the list; l is
        // looked up again so that it does not dangle.
        if (!(l = listOf(hwnd)))
            return 0;
        closeEditor(*l, true);
        int row, column;
        if (!cellAtPoint(*l, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), row, column))
            return 0;
        if (setCurrent(*l, row, column)) {
            notify(hwnd, MCLN_CELLCHANGE);
            if (!(l = listOf(hwnd)))
                return 0;
        }
        // A single click toggles a check cell, and the return means that no drag starts from a
        // check column.
        if (isCheckColumn(l->columns[size_t(column)]) && cellTypeOf(*l, row, column) != MCL_BLANK) {
            activate(hwnd, *l, row, column);
            return 0;
        }
        if (GetWindowLong(hwnd, GWL_STYLE) & MS_DRAG) {
            l->pressed = true;
            l->dragRow = int16_t(row);
            l->pressAt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            SetCapture(hwnd);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!l->pressed || !(wParam & MK_LBUTTON))
            return 0;
        int y = GET_Y_LPARAM(lParam);
        // Only vertical movement starts a drag: pressed at y = 100, 103 is still a click and 104
        // is a drag. Once dragging, the distance no longer counts.
        if (!l->dragging && std::abs(y - l->pressAt.y) < DRAG_DISTANCE)
            return 0;
        l->dragging = true;
        RECT client;
        GetClientRect(hwnd, &client);
        // Above the rows or below the window the list scrolls by one row for each mouse message,
        // so a mouse held still does not scroll. The gap is computed afterwards because it depends
        // on top.
        if (y < titleHeight(*l) && l->top > 0)
            scrollTo(*l, l->top - 1);
        else if (y >= client.bottom && l->top + visibleRows(*l) < int(l->rows.size()))
            scrollTo(*l, l->top + 1);
        int16_t gap = gapAt(*l, y);
        if (gap != l->dragGap) {
            l->dragGap = gap;
            redraw(*l);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (!l->pressed)
            return 0;
        l->pressed = false;
        ReleaseCapture();
        // finishDrag comes last, as it may report to the parent and the list may be gone after it.
        if (l->dragging)
            finishDrag(hwnd, *l, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else
            l->dragRow = -1;
        return 0;
    case WM_CANCELMODE:
        if (l->pressed) {
            l->pressed = l->dragging = false;
            l->dragRow = l->dragGap = -1;
            ReleaseCapture();
            redraw(*l);
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        int row, column;
        // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so
        // a check cell changes once for each press.
        if (cellAtPoint(*l, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), row, column))
            activate(hwnd, *l, row, column);
        return 0;
    }
    case WM_VSCROLL:
        vscroll(hwnd, *l, wParam, int16_t(LOWORD(DWORD(lParam))));
        return 0;
    case WM_COMMAND: {
        // While the editor is being created its handle is not stored yet, so its early
        // notifications are ignored here, as are those sent while it closes.
        if (wParam != EDITOR_ID || !l->editor)
            return 0;
        WORD code = HIWORD(DWORD(lParam));
        if (code == EN_CHANGE) {
            if (Cell* c = cellAt(*l, l->editRow, l->editColumn)) {
                char buffer[256];
                GetWindowText(l->editor, buffer, sizeof buffer);
                c->text = buffer;
            }
            notify(hwnd, MCLN_EDITCHANGE);
        } else if (code == CBN_SELCHANGE) {
            Cell* c = cellAt(*l, l->editRow, l->editColumn);
            LRESULT index = SendMessage(l->editor, CB_GETCURSEL, 0, 0);
            const auto& choices = l->columns[size_t(l->editColumn)].choices;
            if (c && index >= 0 && size_t(index) < choices.size()) {
                c->choice = int16_t(index);
                c->text = choices[size_t(index)];
            }
            notify(hwnd, MCLN_EDITCHANGE);
        } else if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS) {
            PostMessage(hwnd, MCL_CLOSEEDITOR, 0, 0);
        }
        return 0;
    }
    case MCL_CLOSEEDITOR:
        // By the time the posted message arrives the focus may be back in the editor, or Enter may
        // have closed it; in both cases there is nothing to do.
        if (l->editor && GetFocus() != l->editor)
            closeEditor(*l, true);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

BOOL registerMcListBox(HINSTANCE instance) {
    WNDCLASS existing;
    if (GetClassInfo(instance, MCLISTBOX_CLASS, &existing))
        return TRUE;
    WNDCLASS wc;
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; CS_GLOBALCLASS lets other
    // modules create the list by its class name.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = mcListBoxProc;
    wc.hInstance = instance;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = MCLISTBOX_CLASS;
    return RegisterClass(&wc) != 0;
}

BOOL unregisterMcListBox(HINSTANCE instance) {
    return UnregisterClass(MCLISTBOX_CLASS, instance);
}
