// Qt's keyboard and mouse events turned into Win16 input messages in the queue: virtual keys,
// key state, double clicks detected as Windows does, capture routed by us, and cursors.
#include "platform/win/Input.h"

#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>

#include <array>
#include <map>

namespace win::detail {

// Above zero while a synthetic key event is being sent, so that Router lets it through to Qt
// instead of routing it again. It is a count so that sends can nest.
int injectingKey = 0;
// While non-zero, finishInput sends mouse messages here, so a capture set after a message was
// queued still redirects that message.
HWND captureWindow = 0;

namespace {

// Key state as of the messages taken so far, one byte per virtual key: 0x80 while the key is down,
// and 0x01 flipping at each new press. Only keyStateTaken changes it, so it can lag behind the
// real keyboard.
std::array<uint8_t, 256>& keyState() {
    static std::array<uint8_t, 256> s{};
    return s;
}

// The press that finishInput compares the next one with. The button field holds the message of the
// press, such as WM_LBUTTONDOWN, and armed is false when the next press cannot complete a double
// click.
struct LastPress {
    HWND hwnd{0};
    UINT button{0};
    DWORD time{0};
    QPoint pos;
    bool armed{false};
};

LastPress& lastPress() {
    static LastPress p;
    return p;
}

// Last known pointer position in screen coordinates. Routed mouse events and SetCursorPos set it;
// GetCursorPos and the position in key messages come from it.
QPoint& cursorPos() {
    static QPoint p;
    return p;
}

// Widgets whose next WindowActivate was announced by noteOwnActivation. Router removes the entry
// when it meets the event, so a note excuses one activation.
QSet<const QWidget*>& ourActivations() {
    static QSet<const QWidget*> s;
    return s;
}

// Maps a Qt key to a virtual key, or 0 when there is none. Qt reports the symbol typed, Windows
// the key struck, so shifted symbols are led back to their key on a US layout: Key_Exclam gives
// 0x31, the 1 key. The keypad modifier separates twins: Key_5 gives 0x35, or VK_NUMPAD0 + 5 from
// the keypad.
int vkOfQtKey(int key, Qt::KeyboardModifiers mods) {
    bool pad = mods & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (pad ? VK_NUMPAD0 : 0x30) + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Clear:
        return VK_CLEAR;
    case Qt::Key_Asterisk:
        return pad ? VK_MULTIPLY : 0x38;
    case Qt::Key_Plus:
        return pad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
        return pad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period:
        return pad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash:
        return pad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Equal:
        return VK_OEM_PLUS;
    case Qt::Key_Underscore:
        return VK_OEM_MINUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return VK_OEM_COMMA;
    case Qt::Key_Greater:
        return VK_OEM_PERIOD;
    case Qt::Key_Question:
        return VK_OEM_2;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return VK_OEM_1;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return VK_OEM_7;
    case Qt::Key_Exclam:
        return 0x31;
    case Qt::Key_At:
        return 0x32;
    case Qt::Key_NumberSign:
        return 0x33;
    case Qt::Key_Dollar:
        return 0x34;
    case Qt::Key_Percent:
        return 0x35;
    case Qt::Key_AsciiCircum:
        return 0x36;
    case Qt::Key_Ampersand:
        return 0x37;
    case Qt::Key_ParenLeft:
        return 0x39;
    case Qt::Key_ParenRight:
        return 0x30;
    default:
        return 0;
    }
}

// Packs the modifiers for MSG. Bit 0x80 marks the byte as filled in, so that "no modifier held"
// (0x80) differs from "not known" (0); Shift with Alt gives 0x85.
BYTE modifiersOf(Qt::KeyboardModifiers mods) {
    BYTE m = 0x80;
    if (mods & Qt::ShiftModifier)
        m |= 1;
    if (mods & Qt::ControlModifier)
        m |= 2;
    if (mods & Qt::AltModifier)
        m |= 4;
    return m;
}

// True when the top-level window above h is disabled, as an owner is behind a modal dialog. Input
// for such a window is swallowed.
bool topDisabled(HWND h) {
    HWND top = topLevelOf(h);
    return top && !IsWindowEnabled(top);
}

// A key in an open menu goes through the MSGF_MENU filter first; a filter may eat it or
// change it (F1 into Escape, which closes the menu).
bool filterMenuKey(QWidget* widget, QKeyEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    int vk = vkOfQtKey(e->key(), e->modifiers());
    MSG m;
    m.hwnd = GetActiveWindow();
    m.message = (e->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    m.wParam = WPARAM(vk);
    m.time = GetTickCount();
    if (!vk)
        return false;
    if (CallMsgFilter(&m, MSGF_MENU))
        return true;
    // An unchanged key goes on to the menu as Qt's own event. A changed one is replaced by a new
    // event for the new key, sent with injectingKey raised, or Router would run it through the
    // filter again.
    if (m.wParam == WPARAM(vk))
        return false;
    QKeyEvent changed(QEvent::KeyPress, qtKeyOfVk(int(m.wParam)), Qt::NoModifier);
    ++injectingKey;
    QCoreApplication::sendEvent(widget, &changed);
    --injectingKey;
    return true;
}

// Returns true when Qt must not see the key. Menus take the filter path, and Qt's popups and
// widgets outside our windows keep their keys; the rest becomes a queued message, so Qt's controls
// do not act on the original event.
bool routeKey(QWidget* widget, QKeyEvent* e) {
    if (qobject_cast<QMenu*>(widget->window()) || qobject_cast<QMenu*>(widget))
        return filterMenuKey(widget, e);
    if (widget->window()->windowType() == Qt::Popup)
        return false; // a list popup of Qt's own
    HWND h = owningWindow(widget);
    if (!h)
        return false;
    if (topDisabled(h))
        return true;
    int vk = vkOfQtKey(e->key(), e->modifiers());
    // A key without a virtual key is swallowed too, so that a Qt control does not act on a key its
    // window never heard of.
    if (!vk)
        return true;
    bool release = e->type() == QEvent::KeyRelease;
    bool alt = e->modifiers() & Qt::AltModifier;
    // F10 counts as a system key even without Alt, as in Windows.
    bool sys = alt || vk == VK_F10;
    // The window is the one with the focus when the message is taken from the queue.
    MSG m;
    m.hwnd = 0;
    if (release)
        m.message = sys ? WM_SYSKEYUP : WM_KEYUP;
    else
        m.message = sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
    m.wParam = WPARAM(vk);
    // The lParam layout of Windows: repeat count 1 in the low word, scan code in bits 16 to 23,
    // then Alt (29), key was already down (30) and key released (31). With scan code 0x1E, Alt and
    // a first press give 0x201E0001, and a release without Alt gives 0xC01E0001.
    DWORD bits = 1;
    bits |= DWORD(e->nativeScanCode() & 0xFF) << 16;
    if (alt)
        bits |= 1u << 29;
    if (e->isAutoRepeat() || release)
        bits |= 1u << 30;
    if (release)
        bits |= 1u << 31;
    m.lParam = LPARAM(LONG(bits));
    m.time = GetTickCount();
    m.pt = POINT{int16_t(cursorPos().x()), int16_t(cursorPos().y())};
    m.modifiers = modifiersOf(e->modifiers());
    // Keeps the character Qt worked out from the keyboard layout, which the virtual key alone does
    // not tell. Only the first one is used. Delete is left out because Qt can give it a text,
    // while Windows makes no character of it.
    if (!release && !e->text().isEmpty() && vk != VK_DELETE) {
        int c = ansiOf(e->text().at(0));
        if (c > 0)
            m.keyChar = uint16_t(c);
    }
    postInput(m);
    return true;
}

bool isGroupBox(const Window& w) {
    return w.cls->kind == Kind::Button && (w.style & 0x0F) == 7;
}

UINT buttonBase(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN;
    case Qt::RightButton:
        return WM_RBUTTONDOWN;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

WPARAM mkFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    WPARAM k = 0;
    if (buttons & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}

// Queues a mouse event as a message for the window it belongs to, with the position still in
// screen coordinates; finishInput makes them local once the final target is known. Returns true
// when Qt must not handle the event as well.
bool routeMouse(QWidget* widget, QMouseEvent* e) {
    if (!captureWindow && widget->window()->windowType() == Qt::Popup)
        return false; // menus and dropped lists are Qt's own
    HWND h = owningWindow(widget);
    if (!h)
        return false;
    Window* hw = find(h);
    if (!hw)
        return false;
    QPoint global = e->globalPosition().toPoint();
    cursorPos() = global;
    if (!captureWindow) {
        // Without a capture, a disabled top-level window swallows the mouse. During a capture this
        // test and the frame test are skipped, since the holder gets the input wherever the
        // pointer is.
        if (topDisabled(h))
            return true;
        // The frame's own parts (scroll bars, menu bar) are Qt's to handle.
        if (!hw->control && widget != hw->client && !hw->client->isAncestorOf(widget))
            return widget == hw->frame;
    }
    // Disabled children and group boxes let the mouse through to their parent.
    HWND hit = h;
    // Climbs from the window hit until one takes the mouse. A click on a group box inside a
    // disabled child panel goes past both to the panel's parent. The climb ends at a window
    // without WS_CHILD, even a disabled one.
    for (Window* w = hw; w && (w->style & WS_CHILD);) {
        if (!(w->style & WS_DISABLED) && !isGroupBox(*w))
            break;
        hit = w->parent;
        w = find(hit);
    }
    Window* t = find(hit);
    if (!t)
        return true;
    // A Qt control handles its own mouse; its window still hears of the moves, as the
    // procedure of a Windows control does (a picture button's hover tracking needs them).
    const bool qtControl = !captureWindow && t->control && hit == h;
    if (qtControl && e->type() != QEvent::MouseMove) {
        // The keys held follow the click as if its message had been taken from the queue.
        MSG held;
        held.modifiers = modifiersOf(e->modifiers());
        keyStateTaken(held);
        return false;
    }
    MSG m;
    m.hwnd = hit;
    m.time = GetTickCount();
    switch (e->type()) {
    case QEvent::MouseMove:
        m.message = WM_MOUSEMOVE;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Qt's widgets get a double click in place of its second press; it is a press
        // here, and the queue makes its own double clicks from the presses.
        m.message = buttonBase(e->button());
        break;
    case QEvent::MouseButtonRelease:
        m.message = buttonBase(e->button());
        // In the Windows numbering each button's up message follows its down message:
        // WM_LBUTTONDOWN is 0x201 and WM_LBUTTONUP 0x202.
        if (m.message)
            m.message += 1;
        break;
    default:
        return true;
    }
    // Buttons other than left, right and middle have no message here and are swallowed.
    if (!m.message)
        return true;
    m.wParam = mkFlags(e->buttons(), e->modifiers());
    m.pt = POINT{int16_t(global.x()), int16_t(global.y())};
    m.modifiers = modifiersOf(e->modifiers());
    postInput(m);
    // A move over a Qt control is both queued for its window and left to Qt; anything else queued
    // here is withheld from Qt.
    return !qtControl;
}

// Application-wide filter that sees events before the widgets do. Returning true stops an event
// there. Keys and mouse go to routeKey and routeMouse, while focus and activation events only
// bring our own focus and active window into line and then go on to Qt.
class Router : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Keys reach the windows as messages; Qt shortcuts never take them first.
            if (owningWindow(widget)) {
                // An accepted override makes Qt deliver the key as an ordinary KeyPress, which
                // then comes back through this filter.
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (injectingKey)
                return false;
            return routeKey(widget, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return routeMouse(widget, static_cast<QMouseEvent*>(event));
        case QEvent::FocusIn:
            // Only a click moves the focus on its own; Qt's focus changes from window
            // activation follow ours.
            if (!qtFocusGuard &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                HWND h = owningWindow(widget);
                if (h && h != GetFocus() && !topDisabled(h))
                    SetFocus(h);
            }
            return false;
        case QEvent::WindowActivate:
            // Follows an activation that came from the user or the desktop. The offscreen platform
            // is left out, and one announced by noteOwnActivation is used up here, because
            // answering our own activation would activate the window a second time.
            if (!qtFocusGuard && widget->isWindow() &&
                QGuiApplication::platformName() != "offscreen") {
                if (ourActivations().remove(widget))
                    return false;
                HWND h = hwndOf(widget);
                if (h && h != GetActiveWindow() && IsWindowEnabled(h))
                    activate(h, WA_CLICKACTIVE);
            }
            return false;
        default:
            return false;
        }
    }
};

// ---- Cursors ----------------------------------------------------------------------------

struct Cursor {
    QCursor cursor;
    POINT hotSpot;
    // One per load of the same named cursor; DestroyCursor drops the entry when the last use goes.
    int uses{1};
    // A stock cursor is shared: DestroyCursor refuses it and addCursor never matches it by name.
    bool stock{false};
    std::string name;
    HINSTANCE instance{0};
};

std::map<HCURSOR, Cursor>& cursors() {
    static std::map<HCURSOR, Cursor> c;
    return c;
}

HCURSOR& currentCursor() {
    static HCURSOR c = 0;
    return c;
}

int& cursorShowCount() {
    static int n = 0;
    return n;
}

// Makes the entry on first request and returns the same handle from then on. Handles are table
// positions plus one, 1 to 11, below the 0x100 where addCursor starts: id 32514 is the third row
// and gets handle 3. An id not in the table gives 0.
HCURSOR stockCursor(WORD id) {
    struct Stock {
        WORD id;
        Qt::CursorShape shape;
        int16_t x, y;
    };
    static const Stock stock[] = {
        {32512, Qt::ArrowCursor, 0, 0},       {32513, Qt::IBeamCursor, 16, 16},
        {32514, Qt::WaitCursor, 16, 16},      {32515, Qt::CrossCursor, 16, 16},
        {32516, Qt::UpArrowCursor, 16, 0},    {32640, Qt::SizeAllCursor, 16, 16},
        {32641, Qt::ArrowCursor, 16, 16},     {32642, Qt::SizeFDiagCursor, 16, 16},
        {32643, Qt::SizeBDiagCursor, 16, 16}, {32644, Qt::SizeHorCursor, 16, 16},
        {32645, Qt::SizeVerCursor, 16, 16},
    };
    for (size_t i = 0; i < sizeof stock / sizeof stock[0]; ++i) {
        if (stock[i].id != id)
            continue;
        HCURSOR h = HCURSOR(i + 1);
        if (!cursors().count(h)) {
            Cursor c;
            c.cursor = QCursor(stock[i].shape);
            c.hotSpot = POINT{stock[i].x, stock[i].y};
            c.stock = true;
            cursors()[h] = c;
        }
        return h;
    }
    return 0;
}

void applyCursor() {
    if (!QGuiApplication::instance())
        return;
    // Blank unless the current handle is known and the show count is not negative, so SetCursor(0)
    // hides the pointer. An application-wide override outranks the cursors of single widgets; the
    // present one is changed in place, because setOverrideCursor stacks and would pile up an entry
    // per call.
    QCursor shown(Qt::BlankCursor);
    auto it = cursors().find(currentCursor());
    if (it != cursors().end() && cursorShowCount() >= 0)
        shown = it->second.cursor;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(shown);
    else
        QGuiApplication::setOverrideCursor(shown);
}

} // namespace

// Needs the application object to exist already. Later calls do nothing, so events are not routed
// twice.
void installEventRouter() {
    static Router* router = nullptr;
    if (router)
        return;
    router = new Router;
    QCoreApplication::instance()->installEventFilter(router);
}

// To be called before the activation it announces, or Router takes that activation for the user's.
// The pointer serves as a key only and is not followed.
void noteOwnActivation(const QWidget* widget) {
    ourActivations().insert(widget);
}

// Brings the key state up to a message as it is taken, not as it is typed, so that GetKeyState
// answers for the message being handled even when later keys are already queued.
void keyStateTaken(const MSG& m) {
    auto& s = keyState();
    auto press = [&s](int vk, bool down) {
        uint8_t& k = s[size_t(vk & 0xFF)];
        // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it
        // alone. Caps Lock from 0x00: press gives 0x81, a repeat 0x81, release 0x01, the next
        // press 0x80, and release 0x00.
        if (down && !(k & 0x80))
            k ^= 1;
        k = down ? uint8_t(k | 0x80) : uint8_t(k & ~0x80);
    };
    // Modifiers first, which corrects a Shift, Ctrl or Alt whose own press or release never
    // arrived here, for example because another program had the focus.
    if (m.modifiers & 0x80) {
        press(VK_SHIFT, m.modifiers & 1);
        press(VK_CONTROL, m.modifiers & 2);
        press(VK_MENU, m.modifiers & 4);
    }
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        press(int(m.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        press(int(m.wParam), false);
        break;
    default:
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            press(VK_LBUTTON, m.wParam & MK_LBUTTON);
            press(VK_RBUTTON, m.wParam & MK_RBUTTON);
            press(VK_MBUTTON, m.wParam & MK_MBUTTON);
            // Without a modifier snapshot, Shift and Ctrl come from the mouse flags. These have no
            // bit for Alt, which stays as it was.
            if (!(m.modifiers & 0x80)) {
                press(VK_SHIFT, m.wParam & MK_SHIFT);
                press(VK_CONTROL, m.wParam & MK_CONTROL);
            }
        }
        break;
    }
}

// Works out the character from the key and the current key state, or 0 for none. Ctrl with a
// letter gives a control code: Ctrl+C is 0x43 - 0x40 = 3. A shifted digit gives 0, since its
// symbol depends on the keyboard layout.
int charOfKey(WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (vk >= 0x41 && vk <= 0x5A) {
        if (ctrl)
            return int(vk - 0x40);
        // Shift and Caps Lock cancel each other out. The letter codes equal upper-case ASCII, and
        // adding 32 gives lower case.
        bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return int(upper ? vk : vk + 32);
    }
    if (vk >= 0x30 && vk <= 0x39 && !shift)
        return int(vk);
    if (vk >= WPARAM(VK_NUMPAD0) && vk <= WPARAM(VK_NUMPAD9))
        return int('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return '\b';
    case VK_ESCAPE:
        return 0x1B;
    case VK_TAB:
        return '\t';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_MULTIPLY:
        return '*';
    case VK_DIVIDE:
        return '/';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    default:
        return 0;
    }
}

// Completes a queued input message when the program looks at it: focus, capture and window
// positions count as of now, not as of the event. Returns false when no window can take the
// message. With remove false the double-click record is left alone.
bool finishInput(MSG& m, bool remove) {
    bool mouse = m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST;
    if (!mouse) {
        HWND focus = GetFocus();
        if (focus) {
            m.hwnd = focus;
            return true;
        }
        // Without a focus, keys go to the active window as system keys.
        m.hwnd = GetActiveWindow();
        if (m.message == WM_KEYDOWN)
            m.message = WM_SYSKEYDOWN;
        else if (m.message == WM_KEYUP)
            m.message = WM_SYSKEYUP;
        return m.hwnd != 0;
    }
    HWND target = captureWindow ? captureWindow : m.hwnd;
    Window* t = find(target);
    if (!t || !t->client)
        return false;
    QPoint global(m.pt.x, m.pt.y);
    QPoint local = t->client->mapFromGlobal(global);
    m.hwnd = target;
    // Client coordinates as two signed 16-bit halves. During a capture the pointer may be left of
    // or above the window: x = -3 is stored as 0xFFFD.
    m.lParam = LPARAM(MAKELONG(WORD(int16_t(local.x())), WORD(int16_t(local.y()))));
    bool press =
        m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN;
    // Only a message really taken counts. Recording a press that was merely peeked at would make
    // it its own predecessor, and the later removal would turn a single click into a double one.
    if (press && remove) {
        LastPress& last = lastPress();
        QPoint d = global - last.pos;
        // Same window and same button, soon enough and near enough; a metric of 4 allows 2 pixels
        // either way. The time difference is unsigned, so it stays right when the tick count wraps
        // to 0.
        bool dbl = (t->cls->style & CS_DBLCLKS) && last.armed && last.hwnd == target &&
                   last.button == m.message &&
                   m.time - last.time <= DWORD(QApplication::doubleClickInterval()) &&
                   std::abs(d.x()) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                   std::abs(d.y()) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Disarming makes a third quick press an ordinary one that starts a new pair. The
        // double-click message lies two above the press: 0x201 becomes 0x203.
        if (dbl) {
            last.armed = false;
            m.message += 2;
        } else {
            last = LastPress{target, m.message, m.time, global, true};
        }
    }
    return true;
}

// The way back from a virtual key to a Qt key, 0 when there is none. It is not an exact inverse:
// keypad digits become plain digits, and Tab becomes Backtab while Shift is down in the key state.
int qtKeyOfVk(int vk) {
    if (vk >= 0x41 && vk <= 0x5A)
        return Qt::Key_A + (vk - 0x41);
    if (vk >= 0x30 && vk <= 0x39)
        return Qt::Key_0 + (vk - 0x30);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_TAB:
        return GetKeyState(VK_SHIFT) < 0 ? Qt::Key_Backtab : Qt::Key_Tab;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    case VK_END:
        return Qt::Key_End;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    case VK_SHIFT:
        return Qt::Key_Shift;
    case VK_CONTROL:
        return Qt::Key_Control;
    case VK_MENU:
        return Qt::Key_Alt;
    case VK_ADD:
        return Qt::Key_Plus;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        return Qt::Key_Minus;
    case VK_OEM_PLUS:
        return Qt::Key_Equal;
    default:
        return 0;
    }
}

// Forgets a destroyed window, so that a later window given the same handle does not inherit its
// capture or the first half of a double click.
void inputWindowGone(HWND hwnd) {
    if (captureWindow == hwnd)
        captureWindow = 0;
    if (lastPress().hwnd == hwnd)
        lastPress() = LastPress();
}

QCursor qtCursor(HCURSOR cursor) {
    auto it = cursors().find(cursor);
    return it == cursors().end() ? QCursor(Qt::ArrowCursor) : it->second.cursor;
}

// Loading a cursor again under the same instance and name returns the existing handle with one
// more use, and the picture and hot spot passed are ignored. Cursors without a name are never
// shared.
HCURSOR addCursor(const QCursor& cursor, POINT hotSpot, HINSTANCE instance, const char* name) {
    for (auto& [h, c] : cursors())
        if (!c.stock && c.instance == instance && !c.name.empty() && name && c.name == name) {
            ++c.uses;
            return h;
        }
    HCURSOR h = 0x100;
    while (cursors().count(h))
        ++h;
    Cursor c;
    c.cursor = cursor;
    c.hotSpot = hotSpot;
    c.instance = instance;
    if (name)
        c.name = name;
    cursors()[h] = c;
    return h;
}

void setCursorPosForTesting(QPoint p) {
    cursorPos() = p;
}

} // namespace win::detail

using namespace win::detail;

// 0x8000 makes the int16_t negative, hence the "< 0" tests for a key that is down; the low bit is
// the toggle. A held Caps Lock that is on gives 0x8001.
int16_t GetKeyState(int16_t vk) {
    uint8_t k = keyState()[size_t(vk & 0xFF)];
    return int16_t(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

// Asks Qt for the present state of the modifiers and the two main buttons, ahead of messages still
// queued; their result carries no toggle bit. Other keys fall back to the state of the messages
// taken.
int16_t GetAsyncKeyState(int16_t vk) {
    if (QGuiApplication::instance()) {
        Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        bool down = false;
        switch (vk) {
        case VK_SHIFT:
            down = mods & Qt::ShiftModifier;
            break;
        case VK_CONTROL:
            down = mods & Qt::ControlModifier;
            break;
        case VK_MENU:
            down = mods & Qt::AltModifier;
            break;
        case VK_LBUTTON:
            down = buttons & Qt::LeftButton;
            break;
        case VK_RBUTTON:
            down = buttons & Qt::RightButton;
            break;
        default:
            return GetKeyState(vk);
        }
        return int16_t(down ? 0x8000 : 0);
    }
    return GetKeyState(vk);
}

HWND SetCapture(HWND hwnd) {
    HWND old = captureWindow;
    // A handle that is not a window, 0 included, ends the capture.
    captureWindow = IsWindow(hwnd) ? hwnd : 0;
    return old;
}

void ReleaseCapture() {
    captureWindow = 0;
}

HWND GetCapture() {
    return captureWindow;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    ensureApplication();
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // With no instance, a value up to 0xFFFF is a stock cursor's number and not a pointer; it must
    // not be read as text.
    if (!instance && id <= 0xFFFF)
        return stockCursor(WORD(id));
    return loadResourceCursor(instance, name);
}

BOOL DestroyCursor(HCURSOR cursor) {
    auto it = cursors().find(cursor);
    if (it == cursors().end() || it->second.stock)
        return FALSE;
    // Each load needs its own destroy: after two loads of one name the first call only lowers the
    // count, and the second removes the entry.
    if (--it->second.uses > 0)
        return TRUE;
    if (currentCursor() == cursor)
        currentCursor() = 0;
    cursors().erase(it);
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = currentCursor();
    if (cursor == old)
        return old;
    currentCursor() = cursor;
    applyCursor();
    return old;
}

HCURSOR GetCursor() {
    return currentCursor();
}

void GetCursorPos(POINT* point) {
    if (!point)
        return;
    point->x = int16_t(cursorPos().x());
    point->y = int16_t(cursorPos().y());
}

void SetCursorPos(int16_t x, int16_t y) {
    // Recorded at once, so GetCursorPos agrees before any move event arrives, and also when there
    // is no application.
    cursorPos() = QPoint(x, y);
    if (QGuiApplication::instance())
        QCursor::setPos(x, y);
}

int16_t ShowCursor(BOOL show) {
    // A counter and not a switch: from 0 one hide gives -1 and blanks the pointer, and two hides
    // need two shows before it returns.
    cursorShowCount() += show ? 1 : -1;
    applyCursor();
    return int16_t(cursorShowCount());
}

POINT cursorHotSpot(HCURSOR cursor) {
    auto it = cursors().find(cursor);
    return it == cursors().end() ? POINT() : it->second.hotSpot;
}
