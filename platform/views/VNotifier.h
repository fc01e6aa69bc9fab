// The notifier of the class library: it runs the message loop, holds the window procedures
// the library gives its windows, and turns each message of a window into a call of the
// window object's virtual operation. It also keeps the application's accelerators, the
// windows' key tables, the wait cursor and the timers.
#pragma once

#include "platform/base/VObject.h"
#include "platform/views/VBinding.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class VDialog;
class VMenu;
class VMouseCursor;
class VRectangle;
class VTimer;
class VWindow;

class VNotifier : public VObject {
    V_DECLARE_CLASS(VNotifier)
public:
    // The program's one notifier; it becomes the one notifier() returns while it lives.
    explicit VNotifier(int16_t = 1);
    ~VNotifier() override;
    VNotifier(const VNotifier&) = delete;
    VNotifier& operator=(const VNotifier&) = delete;

    // The program's instance handles and name.
    void mainwin(HINSTANCE instance, HINSTANCE previous, const char* appName);
    HINSTANCE instance() const { return hInstance; }
    HINSTANCE previousInstance() const { return hPrevious; }
    const char* appName() const { return name.c_str(); }

    // The window procedures the library's windows and dialogs get.
    // Each starts as the library's own, which does what the program's would.
    void setWindowProc(WNDPROC proc) { windowProc = proc; }
    void setDialogProc(WNDPROC proc) { dialogProc = proc; }
    void setFrameProc(WNDPROC proc) { frameProc = proc; }
    void setMdiChildProc(WNDPROC proc) { mdiChildProc = proc; }
    WNDPROC getFrameProc() const { return frameProc; }
    WNDPROC getMdiChildProc() const { return mdiChildProc; }
    WNDPROC getWindowProc() const { return windowProc; }
    WNDPROC getDialogProc() const { return dialogProc; }

    // Hands a message to its window object: true when the object handled it, the window
    // procedure's result then being result().
    bool cvmessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The MDI child's own messages (activation); true when handled.
    bool mdimessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT result() const { return msgResult; }
    // The MDI client window of the frame, which DefFrameProc needs.
    HWND mdiClient() const { return mdiClientWindow; }
    void setMdiClient(HWND hwnd) { mdiClientWindow = hwnd; }
    int16_t exitCode() const { return exitValue; }

    // Windows of the library do not repaint themselves when their size changes.
    void disableAutoRedraw() { autoRedraw = false; }
    bool autoRedrawOn() const { return autoRedraw; }

    // The message loop: returns the exit code when the application quits.
    int16_t start();
    // Takes one message if one waits and dispatches it as start does; false when none did.
    bool dispatchOne();
    // Accelerators and key tables for a key message taken from the queue; true when one of
    // them took it (it is then not dispatched).
    bool filterKey(const MSG& msg);

    // Every message of the window goes to its winDispatch first.
    void dispatchRaw(VWindow* window, bool on);

    // The rectangle the current paint covers, in client device units.
    void exposedRect(VRectangle* out) const;

    // Accelerators: a Views key code (virtual key + 0x1000 Alt + 0x2000 Ctrl + 0x4000 Shift)
    // and the operation it calls; bound to a window, it acts while that window's top-level
    // window is enabled and holds the key's target.
    void setAccel(int16_t code, VObject* client, VMethod method);
    void removeAccel(int16_t code);
    // A window's key table: taken before the window's key operation, for keys sent to the
    // window or to one of its children.
    void setKey(VWindow* window, int16_t code, VMethod method);
    void removeKey(VWindow* window, int16_t code);

    // The wait cursor, nested: shown from the first begin to the last end.
    void beginWait();
    void endWait();
    bool waiting() const { return waitCount > 0; }

    // The window object under the mouse (disabled windows are passed over); null when none.
    VWindow* whereIsMouse() const;
    void getCursorPos(int16_t* x, int16_t* y) const;
    // Whether the virtual key is held down (as of the message being handled).
    bool keyStatus(int16_t vk) const;
    // Whether a mouse button is down.
    bool buttonStatus() const;

    // Makes the window of a dialog object from a template in memory; 0 when it fails.
    HWND createDialogIndirect(VDialog* dialog, const void* dialogTemplate);
    // Replaces the window of an object with a new one of the same class, text, place,
    // parent, id and font, its style with remove cleared and add set; the object keeps its
    // bindings. The new window comes last in its parent's z-order. 0 when it fails.
    HWND recreateWin(VWindow* window, DWORD add, DWORD remove = 0);

    // The library's drag-and-drop handling of a drop that a control reports: its answer to
    // the drop. No window of the library accepts drops, so the drop stands as reported.
    LRESULT dragDrop(VWindow* source, LRESULT drop);

    // The library's text output (missing resources and the like): standard error.
    void print(const char* text);

    // The window object of a handle: the last one bound to it; null when none.
    VWindow* windowOf(HWND hwnd) const;
    WNDPROC previousProc(HWND hwnd) const;

    // Book-keeping of the objects (called by their constructors and destructors). A window
    // not of the library's classes gets the library's procedure in front of its own.
    bool attach(HWND hwnd, VWindow* window, bool subclass = true);
    void detach(VWindow* window);
    void windowDeleted(VWindow* window);
    // The object that the next window of the library's classes made belongs to.
    void expectWindow(VWindow* window) { pending = window; }
    void claimPending(HWND hwnd, bool subclass);
    void windowGone(HWND hwnd);
    void cursorGone(VMouseCursor* cursor);
    UINT addTimer(VTimer* timer);
    void removeTimer(VTimer* timer);
    bool hasTimer(const VTimer* timer) const;
    HWND timerWindow();
    void addModeless(VDialog* dialog);
    void removeModeless(VDialog* dialog);
    void addMenu(VMenu* menu);
    void removeMenu(VMenu* menu);

    void registerClasses();
    // Window class names the library registers.
    static constexpr const char* windowClass = "VWindow";
    static constexpr const char* frameClass = "VMdiFrame";
    static constexpr const char* childClass = "VMdiChild";

private:
    struct Record {
        std::vector<VWindow*> objects;
        WNDPROC previous{nullptr};
    };
    struct KeyEntry {
        VWindow* window;
        int16_t code;
        VMethod method;
    };
    struct Accel {
        int16_t code;
        VBinding binding;
    };

    bool dispatchToObject(VWindow* w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool paintMessage(VWindow* w, HWND hwnd);
    bool eraseMessage(VWindow* w, HDC hdc);
    bool mouseMessage(VWindow* w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool keyMessage(VWindow* w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool commandMessage(VWindow* w, HWND hwnd, WPARAM wParam, LPARAM lParam);
    bool closeMessage(VWindow* w);
    bool scrollMessage(VWindow* w, UINT message, WPARAM wParam, LPARAM lParam);
    bool ctlColorMessage(HWND hwnd, WPARAM wParam, LPARAM lParam);
    bool ownerDrawMessage(HWND hwnd, UINT message, LPARAM lParam);
    bool timerMessage(WPARAM wParam);
    // The accelerators and key tables for a key of a window; true when one took it.
    bool takeKey(HWND target, int16_t code);

    HINSTANCE hInstance{0};
    HINSTANCE hPrevious{0};
    std::string name;
    WNDPROC windowProc;
    WNDPROC dialogProc;
    WNDPROC frameProc;
    WNDPROC mdiChildProc;
    HWND mdiClientWindow{0};
    LRESULT msgResult{0};
    int16_t exitValue{0};
    bool autoRedraw{true};
    bool classesRegistered{false};

    std::map<HWND, Record> records;
    VWindow* pending{nullptr};
    std::vector<VWindow*> rawWindows;
    std::vector<KeyEntry> keys;
    std::vector<Accel> accels;
    std::vector<VDialog*> modeless;
    std::vector<VMenu*> menus;
    // The timers by id, on the notifier's own timer window.
    std::map<UINT, VTimer*> timers;
    UINT nextTimerId{1};
    HWND timerHwnd{0};

    RECT exposed{};
    HWND mouseWindow{0};
    int waitCount{0};
    HCURSOR beforeWait{0};
    VNotifier* previousNotifier{nullptr};
};

// The notifier in use: the program's when it made one, else the library's own.
VNotifier& notifier();

// The library's window procedures, which the program's own may stand in for.
LRESULT vWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT vDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog function the library's dialogs are made with; it hands on to the notifier's
// dialog procedure.
WNDPROC libraryDialogFunction();
LRESULT vFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT vMdiChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The messages an MDI child passes on to DefMDIChildProc even when handled.
bool isMdiChildDefaultMessage(UINT message);
