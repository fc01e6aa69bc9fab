// A window of the class library: a display a port can draw on, whose messages arrive as
// calls of its virtual operations (through the notifier). Every operation answering a
// message returns nonzero when it handled it; 0 lets the library's default processing go on.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VDisplay.h"
#include "platform/views/VFrame.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <cstdint>

class VBrush;
class VMouseCursor;
class VScrollBar;
class VString;

// A raw window message, as winDispatch sees it.
struct VEvent {
    HWND hwnd{0};
    UINT message{0};
    WPARAM wParam{0};
    LPARAM lParam{0};
    // What the window procedure returns when winDispatch answers nonzero.
    LRESULT result{0};
};

class VWindow : public VDisplay {
    V_DECLARE_CLASS(VWindow)
public:
    // An object without a window.
    VWindow();
    // A window at the frame: a child of parent (visible), or a top-level window (hidden
    // until shown) without one. Styles are the class library's (vstyle).
    VWindow(const VFrame& frame, VWindow* parent, int16_t style = 0);
    // Destroys the window when the object made it.
    ~VWindow() override;
    VWindow(const VWindow&) = delete;
    VWindow& operator=(const VWindow&) = delete;

    HWND hwnd() const { return handle; }
    VWindow* getParent() const { return parentWindow; }
    // The window procedure a control had before the library took it over; null otherwise.
    WNDPROC previousProc() const;

    // Geometry: the window rectangle (caption and frame included) on the screen and in the
    // parent's client area, as corner and size.
    void getAbs(int16_t* x, int16_t* y, int16_t* width, int16_t* height) const;
    void getRel(int16_t* x, int16_t* y, int16_t* width, int16_t* height) const;
    void getAbs(VRectangle* out) const;
    void getRel(VRectangle* out) const;
    // The client size.
    void sizeOfImage(int16_t* width, int16_t* height) override;
    // Moves and sizes the window rectangle (relative to the parent), repainting.
    void move(int16_t x, int16_t y, int16_t width, int16_t height);
    // New size, same place and z-order.
    void resize(int16_t width, int16_t height);

    // Shown or hidden; with update a shown window is painted at once.
    virtual void showBool(bool show, bool update);
    void show() { showBool(true, true); }
    void hide() { showBool(false, false); }
    bool isVisible() const;
    virtual void enableBool(bool enable);
    bool isEnabled() const;
    bool isZoomed() const;
    void maximize();
    void minimize();
    void restore();

    // Repaint with erasing: the whole client area, or a rectangle of it (device units).
    virtual void update();
    virtual void update(VRectangle* rect, bool erase);

    // The brush the background is erased with (not owned; null: the class's); the previous.
    VBrush* setBackground(VBrush* brush);
    VBrush* getBackground() const { return background; }
    // The cursor shown while the mouse is over the window (not owned; null: the class's).
    VMouseCursor* setCursor(VMouseCursor* cursor);
    VMouseCursor* getCursor() const { return cursor; }
    // Moves without a pressed button reach mouseMv only while tracking is on.
    void track(bool on) { tracking = on; }
    bool isTracking() const { return tracking; }
    void captureMouse();
    void releaseMouse();
    bool hasCapture() const;

    // The keyboard focus.
    void takeFocus();
    bool hasFocus() const;

    void setTitle(const char* title);
    void getTitle(VString* out) const;

    // As a display: during paint and erased the DC of that message, else one on the window.
    HDC getHndl() override;
    BOOL ungetHndl() override;

    // The class library's code of a general window.
    virtual int16_t winType() { return 5; }

    // Message operations.
    virtual int16_t paint() { return 0; }
    // Background: the default fills the client area with the background brush and answers
    // 1; without a brush it answers 0 and the window class's brush erases.
    virtual int16_t erased();
    virtual int16_t resized(int16_t, int16_t) { return 0; }
    virtual int16_t moved(int16_t, int16_t) { return 0; }
    // Asked to close: the default asks quit. A nonzero answer refuses.
    virtual int16_t close() { return quit(); }
    virtual int16_t quit() { return 0; }
    virtual int16_t mouseDn(int16_t, int16_t, int16_t) { return 0; }
    virtual int16_t mouseUp(int16_t, int16_t, int16_t) { return 0; }
    virtual int16_t mouseMv(int16_t, int16_t, int16_t) { return 0; }
    virtual int16_t mouseDbl(int16_t, int16_t) { return 0; }
    virtual int16_t rmouseDn(int16_t, int16_t, int16_t) { return 0; }
    virtual int16_t rmouseUp(int16_t, int16_t, int16_t) { return 0; }
    virtual int16_t mouseEnter(int16_t) { return 0; }
    virtual int16_t mouseExit(int16_t) { return 0; }
    // code: virtual key + 0x1000 Alt + 0x2000 Ctrl + 0x4000 Shift; ch: the character, or 0.
    virtual int16_t key(int16_t, int16_t) { return 0; }
    virtual int16_t givenFocus() { return 0; }
    virtual int16_t clearFocus() { return 0; }
    // A child window took the focus.
    virtual int16_t setChildFocus(VWindow*) { return 0; }
    // Every message first, while the notifier's raw delivery is on for the window.
    virtual int16_t winDispatch(VEvent&) { return 0; }

protected:
    // What the library does once close agreed: the window is destroyed (the object stays).
    virtual void closeAgreed();
    // Creates the window of this object with the library's procedure; false when it fails.
    bool createWindow(LPCSTR className, LPCSTR text, DWORD style, DWORD exStyle,
                      const VFrame& frame, VWindow* parent, WORD id = 0);
    // Wraps an existing window (a control of a dialog); the window stays when the object goes.
    bool takeOver(HWND window, VWindow* parent);
    void setParentWindow(VWindow* parent) { parentWindow = parent; }
    // The object made the window and destroys it when it goes.
    void ownWindow(bool on) { ownsWindow = on; }
    // The window procedure's view of the frame: pixels in the parent's client area.
    static void toPixels(const VFrame& frame, VWindow* parent, int16_t* x, int16_t* y,
                         int16_t* width, int16_t* height);

private:
    friend class VNotifier;

    HWND handle{0};
    VWindow* parentWindow{nullptr};
    bool ownsWindow{false};
    bool tracking{false};
    VBrush* background{nullptr};
    VMouseCursor* cursor{nullptr};
    // The DC of the paint or erase message being handled, and whether getHndl began the
    // paint.
    HDC messageDC{0};
    bool inPaint{false};
    PAINTSTRUCT* paintStruct{nullptr};
    HDC ownDC{0};
    uint16_t ownUses{0};
    uint16_t messageUses{0};
    // The window's own scroll bar objects, horizontal and vertical.
    VScrollBar* bars[2]{nullptr, nullptr};
    friend class VScrollBar;
};
