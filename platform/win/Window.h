// Windows, window classes and window procedures: the Windows 3.1 calls with their Win16
// numbers, styles and records.
#pragma once

#include "platform/base/WinStyles.h"
#include "platform/win/WinDef.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Wide enough for a procedure address, as GWL_WNDPROC values are.
using LONG_PTR = intptr_t;

// Extended window styles.

constexpr DWORD WS_EX_DLGMODALFRAME = 0x0001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x0004;
constexpr DWORD WS_EX_TOPMOST = 0x0008;
constexpr DWORD WS_EX_TRANSPARENT = 0x0020;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
// Redraw styles act on a size change: CS_VREDRAW repaints the whole client area when the height
// changes, CS_HREDRAW when the width does. Without them, just the newly uncovered part becomes
// invalid, so centred or stretched drawing needs both.
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// The cast matters: int16_t(0x8000) is -32768, while the plain literal is the int 32768. A
// coordinate held in an int16_t would promote to -32768 and never equal the uncast value.
constexpr int16_t CW_USEDEFAULT = int16_t(0x8000);

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
// Ends the message loop rather than reaching a window procedure: GetMessage returns 0 when it
// retrieves this, so cleanup belongs under WM_DESTROY.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
// Win16 has one message for the colours of all control kinds; the kind travels in the high word of
// lParam and the control's handle in the low word.
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
// A range bound sharing its value with WM_KEYDOWN, so the two can't both be case labels in one
// switch. A filter from WM_KEYFIRST to WM_KEYLAST spans 0x0100 to 0x0108, including values with no
// name here.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Inclusive upper bound, equal to WM_MBUTTONDBLCLK; a range test must use <= or it loses the
// middle button's double click.
constexpr UINT WM_MOUSELAST = 0x0209;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
// Private messages start here. Such a number has meaning just for the window class that defines
// it, and Windows 3.1's own controls number theirs from the same base, so don't send one to a
// window of unknown class.
constexpr UINT WM_USER = 0x0400;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND commands.
constexpr WPARAM SC_SIZE = 0xF000;
// In WM_SYSCOMMAND the low four bits of wParam are used by the system, so mask before comparing: a
// caption drag can arrive as 0xF012, and 0xF012 & 0xFFF0 gives SC_MOVE.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// WM_NCHITTEST answers used here.
constexpr LRESULT HTERROR = -2;
// Tells the system to try the window beneath in the same task. It is negative, so the answer must
// stay in a signed type until it is compared.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;

// ShowWindow commands.
constexpr int16_t SW_HIDE = 0;
constexpr int16_t SW_SHOWNORMAL = 1;
constexpr int16_t SW_NORMAL = 1;
constexpr int16_t SW_SHOWMINIMIZED = 2;
constexpr int16_t SW_SHOWMAXIMIZED = 3;
constexpr int16_t SW_MAXIMIZE = 3;
constexpr int16_t SW_SHOWNOACTIVATE = 4;
constexpr int16_t SW_SHOW = 5;
constexpr int16_t SW_MINIMIZE = 6;
constexpr int16_t SW_SHOWMINNOACTIVE = 7;
constexpr int16_t SW_SHOWNA = 8;
constexpr int16_t SW_RESTORE = 9;

// SetWindowPos.
constexpr HWND HWND_TOP = 0;
// A position marker for the insertAfter argument of SetWindowPos, not a real window. HWND_TOP has
// the same value as a null handle.
constexpr HWND HWND_BOTTOM = 1;
// The SWP_NO flags suppress work, so flags of 0 move, size and reorder the window at once. To
// resize alone, pass SWP_NOMOVE | SWP_NOZORDER (0x0006); x, y and insertAfter are then ignored.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Get/SetWindowLong and Word offsets.
constexpr int16_t GWL_WNDPROC = -4;
// Negative indexes name the system's own fields; indexes from 0 up are byte offsets into the
// cbWndExtra area.
constexpr int16_t GWW_HINSTANCE = -6;
constexpr int16_t GWW_HWNDPARENT = -8;
constexpr int16_t GWW_ID = -12;
constexpr int16_t GWL_STYLE = -16;
constexpr int16_t GWL_EXSTYLE = -20;
// GCW values belong to the class word calls and overlap the window ones: -12 is GCW_HCURSOR here
// but GWW_ID for GetWindowWord, so the wrong pairing compiles and reads another field.
constexpr int16_t GCW_HBRBACKGROUND = -10;
constexpr int16_t GCW_HCURSOR = -12;
constexpr int16_t GCW_HICON = -14;
constexpr int16_t GCW_STYLE = -26;

// System metrics.
constexpr int16_t SM_CXSCREEN = 0;
constexpr int16_t SM_CYSCREEN = 1;
constexpr int16_t SM_CXVSCROLL = 2;
constexpr int16_t SM_CYHSCROLL = 3;
constexpr int16_t SM_CYCAPTION = 4;
constexpr int16_t SM_CXBORDER = 5;
constexpr int16_t SM_CYBORDER = 6;
constexpr int16_t SM_CXDLGFRAME = 7;
constexpr int16_t SM_CYDLGFRAME = 8;
constexpr int16_t SM_CYVTHUMB = 9;
constexpr int16_t SM_CXHTHUMB = 10;
constexpr int16_t SM_CXICON = 11;
constexpr int16_t SM_CYICON = 12;
constexpr int16_t SM_CXCURSOR = 13;
constexpr int16_t SM_CYCURSOR = 14;
constexpr int16_t SM_CYMENU = 15;
constexpr int16_t SM_CXFULLSCREEN = 16;
constexpr int16_t SM_CYFULLSCREEN = 17;
constexpr int16_t SM_CYVSCROLL = 20;
constexpr int16_t SM_CXHSCROLL = 21;
constexpr int16_t SM_CXMIN = 28;
constexpr int16_t SM_CYMIN = 29;
constexpr int16_t SM_CXFRAME = 32;
constexpr int16_t SM_CYFRAME = 33;
constexpr int16_t SM_CXDOUBLECLK = 36;
constexpr int16_t SM_CYDOUBLECLK = 37;

// System colours (and, plus one, class background brushes).
constexpr int16_t COLOR_SCROLLBAR = 0;
// The plus one keeps a colour brush distinct from a null one, since COLOR_SCROLLBAR is 0. A class
// wanting COLOR_WINDOW (5) as background therefore stores 6 in hbrBackground.
constexpr int16_t COLOR_BACKGROUND = 1;
constexpr int16_t COLOR_ACTIVECAPTION = 2;
constexpr int16_t COLOR_INACTIVECAPTION = 3;
constexpr int16_t COLOR_MENU = 4;
constexpr int16_t COLOR_WINDOW = 5;
constexpr int16_t COLOR_WINDOWFRAME = 6;
constexpr int16_t COLOR_MENUTEXT = 7;
constexpr int16_t COLOR_WINDOWTEXT = 8;
constexpr int16_t COLOR_CAPTIONTEXT = 9;
constexpr int16_t COLOR_ACTIVEBORDER = 10;
constexpr int16_t COLOR_INACTIVEBORDER = 11;
constexpr int16_t COLOR_APPWORKSPACE = 12;
constexpr int16_t COLOR_HIGHLIGHT = 13;
constexpr int16_t COLOR_HIGHLIGHTTEXT = 14;
constexpr int16_t COLOR_BTNFACE = 15;
constexpr int16_t COLOR_BTNSHADOW = 16;
constexpr int16_t COLOR_GRAYTEXT = 17;
constexpr int16_t COLOR_BTNTEXT = 18;
constexpr int16_t COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int16_t COLOR_BTNHIGHLIGHT = 20;

struct WNDCLASS {
    UINT style{0};
    WNDPROC lpfnWndProc{nullptr};
    int16_t cbClsExtra{0};
    // Counted in bytes. A pointer kept with SetWindowLongPtr takes sizeof(LONG_PTR), so two
    // pointers in a 64-bit build need 16 bytes here and sit at indexes 0 and 8.
    int16_t cbWndExtra{0};
    HINSTANCE hInstance{0};
    HICON hIcon{0};
    HCURSOR hCursor{0};
    HBRUSH hbrBackground{0};
    LPCSTR lpszMenuName{nullptr};
    LPCSTR lpszClassName{nullptr};
};

// Fields run in the reverse order of CreateWindowEx's arguments, from param back to exStyle.
// Height thus precedes width and y precedes x, which matters for positional initialisation.
struct CREATESTRUCT {
    void* lpCreateParams{nullptr};
    HINSTANCE hInstance{0};
    HMENU hMenu{0};
    HWND hwndParent{0};
    int16_t cy{0};
    int16_t cx{0};
    int16_t y{0};
    int16_t x{0};
    LONG style{0};
    LPCSTR lpszName{nullptr};
    LPCSTR lpszClass{nullptr};
    DWORD dwExStyle{0};
};

// WM_GETMINMAXINFO passes a pointer to this in lParam, already filled with defaults; the procedure
// overwrites just the limits it wants to change.
struct MINMAXINFO {
    POINT ptReserved{};
    POINT ptMaxSize{};
    POINT ptMaxPosition{};
    POINT ptMinTrackSize{};
    POINT ptMaxTrackSize{};
};

// Must succeed before CreateWindow can name the class. The result is 0 on failure, for instance
// when the name is already registered.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
int16_t GetClassName(HWND hwnd, char* buffer, int16_t size);
WORD GetClassWord(HWND hwnd, int16_t index);
WORD SetClassWord(HWND hwnd, int16_t index, WORD value);

// A child's hMenu is its control id. lpParam reaches WM_CREATE in the CREATESTRUCT.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param);
// WM_NCCREATE and WM_CREATE are sent before this returns, so a procedure handling them can't rely
// on a variable the caller assigns from the result. Answering -1 to WM_CREATE destroys the window
// and yields 0.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
// WM_DESTROY reaches the parent before its children, which still exist at that point. WM_NCDESTROY
// is a window's last message and the place to release data tied to it.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A subclass procedure forwards what it doesn't handle through here to the procedure
// SubclassWindow returned. Calling DefWindowProc instead would drop the original class's
// behaviour.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LONG GetWindowLong(HWND hwnd, int16_t index);
LONG SetWindowLong(HWND hwnd, int16_t index, LONG value);
// GWL_WNDPROC and the extra bytes at pointer width; other indexes as Get/SetWindowLong.
LONG_PTR GetWindowLongPtr(HWND hwnd, int16_t index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int16_t index, LONG_PTR value);
// The result is an unsigned 16-bit value: a control id of -1 comes back as 65535 until it is cast
// to int16_t.
WORD GetWindowWord(HWND hwnd, int16_t index);
WORD SetWindowWord(HWND hwnd, int16_t index, WORD value);
// Subclassing: the previous procedure, 0 for a bad window.
WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc);

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value);
// Returns 0 for an absent property, so a stored value of 0 can't be told from none.
HANDLE GetProp(HWND hwnd, LPCSTR name);
HANDLE RemoveProp(HWND hwnd, LPCSTR name);

// Text through WM_SETTEXT / WM_GETTEXT.
void SetWindowText(HWND hwnd, LPCSTR text);
int16_t GetWindowText(HWND hwnd, char* buffer, int16_t size);
// Excludes the terminating null, so a buffer for GetWindowText needs this length plus one.
int16_t GetWindowTextLength(HWND hwnd);

// Tree and z-order.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// Visits deeper descendants as well as direct children, and stops as soon as the callback returns
// 0.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
HWND GetDesktopWindow();
HWND FindWindow(LPCSTR className, LPCSTR windowName);

// Geometry. Window rectangles include the caption, frame, menu bar and scroll bars.
BOOL MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int16_t x, int16_t y, int16_t cx, int16_t cy,
                  UINT flags);
BOOL BringWindowToTop(HWND hwnd);
void GetWindowRect(HWND hwnd, RECT* rect);
// Left and top are 0, so right and bottom are the client width and height; GetWindowRect gives
// screen coordinates instead.
void GetClientRect(HWND hwnd, RECT* rect);
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
// Converts in place between two client areas. With origins at screen (100,50) and (60,20), point
// (10,5) becomes (50,35). A RECT counts as two points.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT screen);
// Takes client coordinates of the parent, unlike WindowFromPoint, which takes screen ones.
HWND ChildWindowFromPoint(HWND parent, POINT client);
// Grows a wanted client rectangle to the window rectangle in place. With 4 pixels of frame and a
// 19 pixel caption, (0,0,200,100) becomes (-4,-23,204,104), so create the window 208 by 127, not
// with right and bottom as its size.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
int16_t GetSystemMetrics(int16_t index);
DWORD GetSysColor(int16_t index);

// State.
BOOL ShowWindow(HWND hwnd, int16_t command);
// Also depends on the ancestors: a shown child of a hidden parent counts as not visible, while a
// window merely covered by others still counts as visible.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// Returns the window that had the focus before. That window gets WM_KILLFOCUS before the new one
// gets WM_SETFOCUS.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
