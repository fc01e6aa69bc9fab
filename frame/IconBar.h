// An icon bar of the outside icon-bar library "ltsicn03.dll": the library's host window
// (class "Manager03") draws configurable bars of icons; this wrapper opens one for its owner
// window, hands on its buttons' clicks and toggles and answers the library's callbacks. No
// command of the program makes one; without the library every bar stays inert.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VBinding.h"
#include "platform/win/WinDef.h"
#include "platform/win/Window.h"

#include <cstdint>

class IconButton;
class VWindow;

constexpr const char* ICON_BAR_LIBRARY = "ltsicn03.dll";
constexpr const char* ICON_BAR_HOST_CLASS = "Manager03";

// The messages of the library's host window and of its bar windows.
namespace iconbar {
constexpr UINT SET_CALLBACKS = WM_USER + 1;  // lParam the callback table
constexpr UINT SHOW_LAST = WM_USER + 2;      // to the bar window
constexpr UINT SHOW_DOCKED = WM_USER + 3;    // to the bar window
constexpr UINT SHOW_FLOATING = WM_USER + 4;  // to the bar window
constexpr UINT SET_PLACEMENT = WM_USER + 6;  // to the bar window, wParam the placement
constexpr UINT SET_ICONS = WM_USER + 7;      // wParam 1, lParam the icon library; 0 refused
constexpr UINT REFRESH = WM_USER + 8;        // wParam the bar
constexpr UINT SET_FOLDER = WM_USER + 9;     // wParam 19, lParam the program folder
constexpr UINT LOAD_DEFAULT = WM_USER + 10;  // wParam the bar, lParam the description file
constexpr UINT SHOW_BAR = WM_USER + 11;      // to the bar window
constexpr UINT GET_PLACEMENT = WM_USER + 12; // to the bar window
constexpr UINT GET_CLICK_STATE = WM_USER + 13;
constexpr UINT GET_CLICKED = WM_USER + 14;     // the clicked button's number
constexpr UINT PRESS = WM_USER + 16;           // wParam the bar, lParam the button number
constexpr UINT GET_TITLE = WM_USER + 22;       // wParam the room, lParam the buffer
constexpr UINT LOAD_FILE = WM_USER + 23;       // wParam the bar, lParam the description file
constexpr UINT UPDATE_BUTTON = WM_USER + 24;   // lParam MAKELONG(button number, state)
constexpr UINT OPEN_BAR = WM_USER + 30;        // lParam the owner; MAKELONG(bar, bar window)
constexpr UINT SET_TABLE = WM_USER + 39;       // lParam the bar table file
constexpr UINT GET_FLAGS = WM_USER + 41;       // to the bar window
constexpr UINT GET_EXTENT = WM_USER + 42;      // to the bar window, lParam a RECT to fill
constexpr UINT QUERY_PLACEMENT = WM_USER + 43; // to the bar window
constexpr UINT ENABLE = WM_USER + 44;          // to the bar window
constexpr UINT DISABLE = WM_USER + 45;         // to the bar window
constexpr UINT HAS_TITLE = WM_USER + 53;       // to the bar window
constexpr UINT GET_RECT = WM_USER + 62;        // to the bar window, lParam a RECT to fill
constexpr UINT START = WM_USER + 68;
constexpr UINT PRESSED = WM_USER + 70; // wParam the bar
constexpr UINT RELEASE = WM_USER + 71; // wParam the bar, lParam the button number

// The placement code of a floating bar, reported to the program as 5.
constexpr uint8_t FLOATING = 10;
} // namespace iconbar

// The callbacks the library calls, in the order of the table it is given. The last two
// arguments of the message procedure are pointer-wide, as they carry texts and rectangles.
using IbAllocProc = HGLOBAL (*)(DWORD size);
using IbReallocProc = HGLOBAL (*)(HGLOBAL block, DWORD size);
using IbLockProc = void* (*)(HGLOBAL block);
using IbUnlockProc = BOOL (*)(HGLOBAL block);
using IbSizeProc = DWORD (*)(HGLOBAL block);
using IbFreeProc = BOOL (*)(HGLOBAL block);
using IbMessageProc = LRESULT (*)(HWND owner, HWND host, WORD w1, WORD w2, WORD code, LPARAM a,
                                  LPARAM b);

struct IconBarCallbacks {
    IbAllocProc alloc{nullptr};
    IbReallocProc realloc{nullptr};
    IbLockProc lock{nullptr};
    IbUnlockProc unlock{nullptr};
    IbSizeProc size{nullptr};
    IbFreeProc free{nullptr};
    IbMessageProc message{nullptr};
};

HGLOBAL IB_MEMORYALLOC(DWORD size);
HGLOBAL IB_MEMORYREALLOC(HGLOBAL block, DWORD size);
void* IB_MEMORYLOCK(HGLOBAL block);
BOOL IB_MEMORYUNLOCK(HGLOBAL block);
DWORD IB_MEMORYSIZE(HGLOBAL block);
BOOL IB_MEMORYFREE(HGLOBAL block);
LRESULT IB_MESSAGEPROC(HWND owner, HWND host, WORD w1, WORD w2, WORD code, LPARAM a, LPARAM b);

class IconBar : public VObject {
    V_DECLARE_CLASS(IconBar)
public:
    IconBar() = default;
    // resolution: 1 "e", 2 "v", 3 "s"; placement the host's code (10 floating); rect may be
    // null; the bar-level callback is method on client.
    IconBar(VWindow* owner, uint8_t resolution, uint8_t placement, const VRectangle* rect,
            VObject* client, VMethod method);
    ~IconBar() override;
    IconBar(const IconBar&) = delete;
    IconBar& operator=(const IconBar&) = delete;

    // Opens the bar in the host window from the description file (null: the default one);
    // 1 when the host gave it a number.
    int16_t open(const char* file);
    // The icon set; 0 (and the old set kept) when the host refuses it.
    int16_t setResolution(uint8_t value);
    // The icon set, then the bar drawn again.
    int16_t changeResolution(uint8_t value);
    int16_t setPlacement(uint8_t value);
    int16_t refresh();
    // The bar's extent into rect; 1 for a bar with flag 0x10 (floating), else 2.
    int16_t getExtent(VRectangle* rect);
    int16_t getRect(VRectangle* out) const;
    void setRect(const VRectangle* value);
    void setTitle(const char* text);
    void setNotice(VObject* target, VMethod operation);
    // Buttons: added to the bar and to the group begun last; 0 (4010 reported) without memory.
    int16_t beginGroup();
    IconButton* addButton(int16_t index, int16_t latching, int16_t latched);
    IconButton* button(int16_t index) const;
    int16_t bindButton(int16_t index, VObject* target, VMethod operation);
    int16_t bindToggle(int16_t index, VObject* target, VMethod operation);
    // Presses the button through the host window.
    int16_t select(int16_t index);
    int16_t enable(int16_t on);
    int16_t setButtonState(int16_t index, int16_t state);
    int16_t buttonState(int16_t index) const;
    // The host's placement (10 reported as 5) and the icon set.
    int16_t query(int16_t* placementOut, int16_t* resolutionOut);

    // The library's callback, for the bar of owner.
    LRESULT message(HWND host, WORD code, LPARAM a, LPARAM b);

    // Shared by all bars.
    static int16_t barCount;
    static HINSTANCE library;
    static HWND hostWindow;
    static IconBarCallbacks callbackTable;
    static VOrdCollect& iconBars();
    static int16_t busy;
    static const char* programDirectory();

    VWindow* owner{nullptr};
    WORD barId{0};
    HWND barWindow{0};
    uint8_t resolution{1};
    int16_t barBusy{0};
    uint8_t requestedResolution{1};
    VRectangle rect;
    int16_t rectValid{0};
    uint8_t placement{0};
    VObject* client{nullptr};
    VMethod method;
    VObject* noticeClient{nullptr};
    VMethod noticeMethod;
    VOrdCollect buttons;
    VOrdCollect groups;
    char title[81]{};

private:
    LRESULT hostSend(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT barSend(UINT message, WPARAM wParam, LPARAM lParam) const;
    // The number of the button the host reports clicked; 0 while a click is in progress.
    int16_t clickedButton(HWND host) const;
    void notice(const char* text);
    bool joined{false};
};
