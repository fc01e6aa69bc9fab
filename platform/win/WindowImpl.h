// The window layer's own records: window classes, windows and the Qt widgets that show them.
// Shared by the window-layer sources only.
#pragma once

#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QMdiSubWindow;
class QMenuBar;
class QScrollBar;

namespace win::detail {

// Which built-in behaviour a class has; Custom for the program's own classes.
enum class Kind { Custom, Button, Edit, Static, ListBox, ComboBox, ScrollBar, MdiClient, Dialog };

struct WindowClass {
    std::string name;
    UINT style{0};
    WNDPROC proc{nullptr};
    int16_t wndExtra{0};
    HINSTANCE instance{0};
    HICON icon{0};
    HCURSOR cursor{0};
    HBRUSH background{0};
    std::string menuName;
    std::vector<uint8_t> extra;
    Kind kind{Kind::Custom};
};

// A window's own scroll bar (WS_HSCROLL / WS_VSCROLL) or a SCROLLBAR control's state.
struct ScrollState {
    QScrollBar* bar{nullptr};
    bool shown{false};
    int16_t min{0};
    int16_t max{100};
    int16_t pos{0};
    // An empty range hid the bar; a range again shows it.
    bool hiddenByRange{false};
};

class Control;

struct Window {
    HWND hwnd{0};
    WindowClass* cls{nullptr};
    WNDPROC proc{nullptr};
    DWORD style{0};
    DWORD exStyle{0};
    HWND parent{0};
    HWND owner{0};
    WORD id{0};
    HMENU menu{0};
    HINSTANCE instance{0};
    std::string text;
    // Window rectangle: in the parent's client coordinates for a child, on the screen for a
    // top-level window; caption, frame, menu bar and scroll bars included.
    QRect rect;
    std::vector<uint8_t> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    // Children, top of the z-order (first created) first.
    std::vector<HWND> children;

    // The widget of the whole window (a top-level one without the emulated caption and
    // frame) and the widget of its client area; one widget for controls.
    QWidget* frame{nullptr};
    QWidget* client{nullptr};
    QMenuBar* menuBar{nullptr};
    QMdiSubWindow* subWindow{nullptr};
    std::unique_ptr<Control> control;

    // Retained client image of a window that paints itself, and what needs painting.
    bool selfPaint{false};
    QImage image;
    QRegion update;
    bool erase{false};
    bool redrawOff{false};

    bool maximized{false};
    bool minimized{false};
    QRect restored;
    ScrollState hscroll;
    ScrollState vscroll;
    ScrollState ctlScroll; // a SCROLLBAR control's own
    HFONT font{0};
    HWND lastActivePopup{0};
    bool created{false};
    bool destroying{false};
    // Qt geometry changes that we make ourselves are not reported back as user moves.
    int settingGeometry{0};
};

// Built-in behaviour of a standard control class, over its Qt widget.
class Control {
public:
    virtual ~Control() = default;
    virtual QWidget* widget() = 0;
    // The Qt widget that keyboard input of the control goes to.
    virtual QWidget* keyTarget() { return widget(); }
};

// Screen metrics of the emulated Windows 3.1 desktop.
namespace metrics {
constexpr int border = 1;
constexpr int dlgFrame = 4;
constexpr int thickFrame = 4;
constexpr int caption = 20;
constexpr int menu = 19;
constexpr int vscroll = 17;
constexpr int hscroll = 17;
} // namespace metrics

void ensureApplication();

Window* find(HWND hwnd);
Window& get(HWND hwnd); // only for a handle known to be valid
HWND hwndOf(const QWidget* widget);
// The window a widget belongs to: the nearest registered widget among it and its parents.
HWND owningWindow(const QWidget* widget);
void registerWidget(QWidget* widget, HWND hwnd);
void unregisterWidget(QWidget* widget);
// Deletes a widget once no Qt event handler can still be running on it.
void retireWidget(QWidget* widget);
void flushRetired();
std::vector<HWND> topLevelWindows();
HWND topLevelOf(HWND hwnd);
bool isTopLevel(const Window& w);

// Geometry helpers (window coordinates: origin at the window rectangle's top left).
QMargins outerMargins(const Window& w); // emulated caption and frame of a top-level window
QMargins innerMargins(const Window& w); // border, menu bar, scroll bars
QRect clientInWindow(const Window& w);
QPoint clientOrigin(const Window& w); // screen position of the client area's origin
void layoutWindow(Window& w);         // places widgets from the records
void resizeImage(Window& w);
// After Qt moved or resized a frame on its own (MDI area, window manager).
void frameGeometryChanged(Window& w);

// Text at the Qt boundary.
QString toQt(const std::string& text);
QString toQt(const char* text);
std::string fromQt(const QString& text);
// A control text with its "&" mnemonics as Qt writes them.
QString mnemonicText(const std::string& text);

// Focus and activation.
void focusLost(HWND hwnd); // a window that goes away, hides or is disabled
void syncQtFocus(HWND hwnd);
extern int qtFocusGuard;
void activate(HWND hwnd, WPARAM how);

// Painting.
bool paintable(const Window& w);
void setRedraw(Window& w, bool on);
LRESULT eraseBackground(HWND hwnd, HDC hdc);
HBRUSH sysColorBrush(int16_t index);
LRESULT defaultControlColour(HDC hdc, WORD type);
void releaseDCsOf(HWND hwnd);
// A DC on the window's client image, clipped to region when given.
HDC imageDC(Window& w, const QRegion* clip);
void releaseImageDC(HDC hdc);
void invalidate(Window& w, const QRegion& region, bool erase, bool children);
// A window that becomes visible is painted whole, and so is every visible window inside it,
// whether or not it clips its children.
void invalidateShown(Window& w);
HWND nextToPaint(HWND filter);
void forgetPaint(HWND hwnd);
void showImage(Window& w, const QRect& rect);

// Input and the queue.
void installEventRouter();
void noteOwnActivation(const QWidget* widget);
void keyStateTaken(const MSG& m);
// Addresses a queued input message as Windows does when it is taken: keys to the focus,
// the mouse to the capture; false when its window is gone.
bool finishInput(MSG& m, bool remove);
int charOfKey(WPARAM vk);
int qtKeyOfVk(int vk);
int ansiOf(QChar c);
void inputWindowGone(HWND hwnd);
POINT lastMessagePos();
HCURSOR loadResourceCursor(HINSTANCE instance, LPCSTR name);
void postInput(const MSG& msg);
void wakeUp();
void discardMessagesFor(HWND hwnd);
extern int injectingKey;
extern HWND captureWindow;
void windowGone(HWND hwnd); // capture, timers, cursor state of a destroyed window

// Timers.
bool takeTimerMessage(MSG* msg, HWND filter, bool remove);
int msUntilNextTimer(); // -1: no timer
void killTimersOf(HWND hwnd);
void timerDispatchStarted(const MSG& msg);
void timerDispatchEnded(const MSG& msg);

// Window scroll bars.
void createScrollBars(Window& w);

// Menus and MDI, as the window core needs them.
void attachMenuBar(HWND hwnd);
void openMenuByMnemonic(HWND top, char c);
void mdiShowChild(HWND hwnd, int16_t command);
// A window made with an MDI client as parent becomes one of its QMdiSubWindows.
void mdiAdopt(Window& w);
// An MDI child about to be destroyed: another child becomes active, or none.
void mdiChildGoing(HWND child);

// Built-in classes.
void registerBuiltinClasses();
void addBuiltinClass(const char* name, UINT style, WNDPROC proc, Kind kind, HBRUSH background);
std::unique_ptr<Control> makeControl(Window& w, const CREATESTRUCT& cs);
bool isDialog(HWND hwnd);
// DWL_MSGRESULT, DWL_DLGPROC, DWL_USER of a dialog; sets the word when set is given.
LONG_PTR dialogWord(HWND hwnd, int16_t index, const LONG_PTR* set);

// Send without the public wrapper's checks (the window exists).
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A WM_COMMAND notification of a control to its parent.
void notifyParent(HWND control, WORD code);

} // namespace win::detail
