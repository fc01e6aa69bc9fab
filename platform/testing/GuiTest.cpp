/*
 * Drives windows from test code by building Qt key and mouse events and sending them straight to
 * the widget that should get them. Functions that need the application call start() first, which
 * prepares the environment once and installs the hook for modal loops. Key and mouse helpers
 * return once the event is handled, without running the message queue, so a test calls pump() for
 * whatever was posted; repaint, list, expose and clipboard-setting helpers pump themselves. Two
 * pieces of state outlive a call: the queue of modal scripts and the modifiers set by holdKeys().
 */
#include "platform/testing/GuiTest.h"

#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>
#include <deque>

using namespace win::detail;

namespace guitest {

namespace {

// First in, first out: onNextModalLoop() appends, runScript() takes from the front and
// dropModalScripts() empties it.
std::deque<std::function<void(HWND)>>& scripts() {
    static std::deque<std::function<void(HWND)>> s;
    return s;
}

void runScript(HWND window) {
    if (scripts().empty())
        return;
    // Taken off the queue before it runs, so a script that opens a further modal loop hands that
    // loop the next script and not itself again.
    auto script = std::move(scripts().front());
    scripts().pop_front();
    script(window);
}

// Tries an open popup, then the focus window, then the active window, then the first top-level
// window that find() knows. Returns null when there is none, and callers then send nothing.
QWidget* keyReceiver() {
    // An open menu takes the keys, as the keyboard's grab gives them to it.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (Window* w = find(GetFocus()))
        return w->control ? w->control->keyTarget() : w->client;
    if (Window* w = find(GetActiveWindow()))
        return w->client ? w->client : w->frame;
    for (HWND t : topLevelWindows())
        if (Window* w = find(t))
            return w->frame;
    return nullptr;
}

// What a Qt key event needs for one virtual key: the key code, the text a press produces (empty
// for keys that type nothing) and whether it sits on the numeric keypad.
struct QtKey {
    int key;
    QString text;
    bool keypad;
};

// For letters, `text` follows the modifiers: 0x43 gives "c", with shift "C", and with ctrl the
// control character 0x43 - 0x40 = 3. Ctrl wins when both are set.
QtKey qtKeyOf(int16_t vk, bool shift, bool ctrl) {
    if (vk >= 0x41 && vk <= 0x5A) {
        QChar c(ushort(shift ? vk : vk + 32));
        return {Qt::Key_A + (vk - 0x41), ctrl ? QString(QChar(ushort(vk - 0x40))) : QString(c),
                false};
    }
    if (vk >= 0x30 && vk <= 0x39)
        return {Qt::Key_0 + (vk - 0x30), QString(QChar(ushort(vk))), false};
    // These share Qt key codes with the top-row digits; only the keypad flag tells them apart, and
    // sendKey() passes it on as a modifier.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return {Qt::Key_0 + (vk - VK_NUMPAD0), QString(QChar(ushort('0' + vk - VK_NUMPAD0))), true};
    if (vk >= VK_F1 && vk <= VK_F12)
        return {Qt::Key_F1 + (vk - VK_F1), QString(), false};
    switch (vk) {
    case VK_RETURN:
        return {Qt::Key_Return, "\r", false};
    case VK_ESCAPE:
        return {Qt::Key_Escape, QString(QChar(0x1B)), false};
    case VK_BACK:
        return {Qt::Key_Backspace, "\b", false};
    case VK_TAB:
        // Qt reports Tab with shift as a key of its own, so the shift modifier alone would not do.
        return {shift ? Qt::Key_Backtab : Qt::Key_Tab, "\t", false};
    case VK_SPACE:
        return {Qt::Key_Space, " ", false};
    case VK_PRIOR:
        return {Qt::Key_PageUp, QString(), false};
    case VK_NEXT:
        return {Qt::Key_PageDown, QString(), false};
    case VK_END:
        return {Qt::Key_End, QString(), false};
    case VK_HOME:
        return {Qt::Key_Home, QString(), false};
    case VK_LEFT:
        return {Qt::Key_Left, QString(), false};
    case VK_UP:
        return {Qt::Key_Up, QString(), false};
    case VK_RIGHT:
        return {Qt::Key_Right, QString(), false};
    case VK_DOWN:
        return {Qt::Key_Down, QString(), false};
    case VK_INSERT:
        return {Qt::Key_Insert, QString(), false};
    case VK_DELETE:
        return {Qt::Key_Delete, QString(), false};
    case VK_ADD:
        return {Qt::Key_Plus, "+", true};
    case VK_SUBTRACT:
        return {Qt::Key_Minus, "-", true};
    case VK_MULTIPLY:
        return {Qt::Key_Asterisk, "*", true};
    case VK_OEM_PLUS:
        return shift ? QtKey{Qt::Key_Plus, "+", false} : QtKey{Qt::Key_Equal, "=", false};
    case VK_OEM_MINUS:
        return shift ? QtKey{Qt::Key_Underscore, "_", false} : QtKey{Qt::Key_Minus, "-", false};
    case VK_SHIFT:
        return {Qt::Key_Shift, QString(), false};
    case VK_CONTROL:
        return {Qt::Key_Control, QString(), false};
    case VK_MENU:
        return {Qt::Key_Alt, QString(), false};
    // A key not listed is still sent, with code 0 and no text.
    default:
        return {0, QString(), false};
    }
}

// Modifiers come from the arguments alone; those set by holdKeys() apply to mouse events.
void sendKey(QEvent::Type type, int16_t vk, bool shift, bool ctrl, bool alt) {
    start();
    QWidget* target = keyReceiver();
    if (!target)
        return;
    QtKey k = qtKeyOf(vk, shift, ctrl);
    Qt::KeyboardModifiers mods;
    if (shift)
        mods |= Qt::ShiftModifier;
    if (ctrl)
        mods |= Qt::ControlModifier;
    if (alt)
        mods |= Qt::AltModifier;
    if (k.keypad)
        mods |= Qt::KeypadModifier;
    // Only a press carries text; a release has none, so nothing is typed twice.
    QKeyEvent e(type, k.key, mods, type == QEvent::KeyPress ? k.text : QString());
    QCoreApplication::sendEvent(target, &e);
}

// x and y are client coordinates of `hwnd`. An unknown window, or one without a client widget, is
// ignored.
void sendMouse(QEvent::Type type, HWND hwnd, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    start();
    Window* w = find(hwnd);
    if (!w || !w->client)
        return;
    QPoint local(x, y);
    // Qt's own dispatch is bypassed, so the child under the point is looked up here, anew for each
    // event. Where no child lies, the client area itself gets the event.
    QWidget* target = w->client->childAt(local);
    if (!target)
        target = w->client;
    QPoint global = w->client->mapToGlobal(local);
    // The event needs the position in the target's own coordinates: for a direct child at (10,
    // 20), the point (15, 30) becomes (5, 10).
    QPoint at = target->mapFromGlobal(global);
    QMouseEvent e(type, QPointF(at), QPointF(global), button, buttons, mods);
    QCoreApplication::sendEvent(target, &e);
}

Qt::MouseButtons buttonsOf(WPARAM keys) {
    Qt::MouseButtons b;
    if (keys & MK_LBUTTON)
        b |= Qt::LeftButton;
    if (keys & MK_RBUTTON)
        b |= Qt::RightButton;
    return b;
}

Qt::KeyboardModifiers& heldKeys() {
    static Qt::KeyboardModifiers held;
    return held;
}

// Adds the flags in `keys` to the held modifiers; it cannot take a held one away. Only shift and
// control are read from `keys`, so Alt reaches a mouse event through holdKeys() alone.
Qt::KeyboardModifiers modsOf(WPARAM keys) {
    Qt::KeyboardModifiers m = heldKeys();
    if (keys & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        m |= Qt::ControlModifier;
    return m;
}

} // namespace

// Replaces the whole set, and it stays in force until the next call; all false releases
// everything. No key event is sent.
void holdKeys(bool shift, bool ctrl, bool alt) {
    Qt::KeyboardModifiers m;
    if (shift)
        m |= Qt::ShiftModifier;
    if (ctrl)
        m |= Qt::ControlModifier;
    if (alt)
        m |= Qt::AltModifier;
    heldKeys() = m;
}

// Does its work once, as long as no application object exists. Qt reads the platform settings when
// that object is created, so the environment must be complete before ensureApplication(), and
// start() must come before anything else that creates one.
void start() {
    if (QCoreApplication::instance())
        return;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Any other platform named in the environment is left as it is, so a run can use a real
    // display.
    if (!platform || std::string(platform) == "offscreen") {
        // The process id keeps test programs running side by side from overwriting each other's
        // file.
        QString path = QDir::temp().filePath(
            QString("tessaly-offscreen-%1.json").arg(QCoreApplication::applicationPid()));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // TESSALY_TEST_SCREEN ("1024x768") gives a run of its own another screen.
            int width = 800, height = 600;
            if (const char* size = std::getenv("TESSALY_TEST_SCREEN")) {
                int w = 0, h = 0;
                // Both numbers must parse and lie within 320x200 to 4096x4096; otherwise neither
                // is used. "1024x100" therefore leaves 800x600.
                if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200 && w <= 4096 &&
                    h <= 4096) {
                    width = w;
                    height = h;
                }
            }
            // A fixed 96 dpi and a pixel ratio of 1 make sizes and pixel positions independent of
            // the machine.
            file.write(
                QString(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,
"logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
            file.close();
            std::string value = "offscreen:configfile=" + path.toStdString();
            setenv("QT_QPA_PLATFORM", value.c_str(), 1);
        }
    }
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        QString runtime = QDir::temp().filePath(
            QString("tessaly-runtime-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(runtime);
        // A runtime directory must be accessible to its owner only.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("XDG_RUNTIME_DIR", runtime.toStdString().c_str(), 1);
    }
    ensureApplication();
    // From here on, each call of the hook runs one queued script, or does nothing when the queue
    // is empty.
    win::setModalLoopHook(runScript);
}

void pump() {
    start();
    MSG m;
    // The limit ends the loop even if handling a message keeps posting another.
    for (int guard = 0; guard < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// Alternates between the message queue and Qt's own events, so timers can fire while time passes.
// With zero or less, only the final pump() runs.
void pumpFor(int milliseconds) {
    start();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        pump();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    // Handles what the last round of Qt events posted.
    pump();
}

void keyDown(int16_t vk, bool shift, bool ctrl, bool alt) {
    sendKey(QEvent::KeyPress, vk, shift, ctrl, alt);
}

void keyUp(int16_t vk, bool shift, bool ctrl, bool alt) {
    sendKey(QEvent::KeyRelease, vk, shift, ctrl, alt);
}

void key(int16_t vk, bool shift, bool ctrl, bool alt) {
    keyDown(vk, shift, ctrl, alt);
    keyUp(vk, shift, ctrl, alt);
}

// Types each byte as one Latin-1 character, with a press and a release. Null or empty text does
// nothing.
void type(const char* text) {
    start();
    for (const char* p = text; p && *p; ++p) {
        // Looked up for each character, since the one before may have moved the focus or opened a
        // popup.
        QWidget* target = keyReceiver();
        if (!target)
            return;
        QChar c{ushort(uint8_t(*p))};
        // Qt codes letters by their upper case: 'b' becomes 'B', one past 'A', hence Key_A + 1.
        // Digits and ASCII punctuation have their character code as key code.
        int qtKey = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent down(QEvent::KeyPress, qtKey, mods, QString(c));
        QCoreApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, mods, QString());
        QCoreApplication::sendEvent(target, &up);
    }
}

void mouseMove(HWND hwnd, int x, int y, WPARAM keys) {
    sendMouse(QEvent::MouseMove, hwnd, x, y, Qt::NoButton, buttonsOf(keys), modsOf(keys));
}

// Following Qt's convention, the buttons of a press include the one going down, and those of a
// release, in mouseUp(), leave out the one coming up.
void mouseDown(HWND hwnd, int x, int y, WPARAM keys) {
    sendMouse(QEvent::MouseButtonPress, hwnd, x, y, Qt::LeftButton, buttonsOf(keys | MK_LBUTTON),
              modsOf(keys));
}

void mouseUp(HWND hwnd, int x, int y, WPARAM keys) {
    sendMouse(QEvent::MouseButtonRelease, hwnd, x, y, Qt::LeftButton, buttonsOf(keys & ~MK_LBUTTON),
              modsOf(keys));
}

void rightDown(HWND hwnd, int x, int y) {
    sendMouse(QEvent::MouseButtonPress, hwnd, x, y, Qt::RightButton, Qt::RightButton, {});
}

void rightUp(HWND hwnd, int x, int y) {
    sendMouse(QEvent::MouseButtonRelease, hwnd, x, y, Qt::RightButton, Qt::NoButton, {});
}

void click(HWND hwnd, int x, int y) {
    mouseDown(hwnd, x, y);
    mouseUp(hwnd, x, y);
}

// Follows Qt's sequence of press, release, double click, release: the double-click event stands in
// for the second press.
void doubleClick(HWND hwnd, int x, int y) {
    click(hwnd, x, y);
    sendMouse(QEvent::MouseButtonDblClick, hwnd, x, y, Qt::LeftButton, Qt::LeftButton, heldKeys());
    mouseUp(hwnd, x, y);
}

// Paints the frame and its visible descendants at once, parents before children, rather than
// leaving it to a later paint event.
void repaint(HWND hwnd) {
    start();
    Window* w = find(hwnd);
    if (!w || !w->frame)
        return;
    std::function<void(QWidget*)> all = [&](QWidget* widget) {
        widget->repaint();
        for (QObject* child : widget->children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && cw->isVisible())
                all(cw);
    };
    all(w->frame);
    // A window that paints itself draws its retained image anew, as on an expose.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    pump();
}

// Chooses an entry the way a user does, through the open list, so the combo box's own handling of
// a choice runs. Does nothing unless the window's frame is a QComboBox.
void pickFromList(HWND combo, int index) {
    start();
    Window* w = find(combo);
    auto* box = w ? qobject_cast<QComboBox*>(w->frame) : nullptr;
    if (!box)
        return;
    // The list must be open first, so that the view is laid out when the row's rectangle is asked
    // for.
    box->showPopup();
    QAbstractItemView* view = box->view();
    QModelIndex at = box->model()->index(index, 0);
    QRect r = view->visualRect(at);
    QPoint p = r.center();
    // An item view takes its mouse events through its viewport, and visualRect() is in viewport
    // coordinates too.
    QPoint global = view->viewport()->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(global), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(global), Qt::LeftButton,
                        Qt::NoButton, {});
    QCoreApplication::sendEvent(view->viewport(), &release);
    // The release may already have closed the list.
    if (view->isVisible())
        box->hidePopup();
    pump();
}

// Any active Qt popup counts, a combo box's open list included.
bool menuOpen() {
    return QApplication::activePopupWidget() != nullptr;
}

void expose(HWND hwnd) {
    start();
    HWND top = topLevelOf(hwnd);
    Window* w = find(top);
    if (!w)
        return;
    w->frame->show();
    w->frame->activateWindow();
    pump();
}

// An absent format and an empty one both give an empty result.
std::vector<BYTE> systemClipboard(const char* mimeType) {
    start();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(mimeType))
        return {};
    QByteArray b = mime->data(mimeType);
    return std::vector<BYTE>(b.begin(), b.end());
}

bool systemClipboardHasImage() {
    start();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Data may claim an image that does not convert, so the image itself is checked as well.
    return mime && mime->hasImage() && !qvariant_cast<QImage>(mime->imageData()).isNull();
}

// Replaces the whole clipboard content, so other formats are gone afterwards. The bytes are
// copied.
void setSystemClipboard(const char* mimeType, const std::vector<BYTE>& bytes) {
    start();
    auto* mime = new QMimeData;
    mime->setData(mimeType,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // The clipboard takes ownership of `mime`, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    pump();
}

void setSystemClipboardText(const char* utf8) {
    start();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
    pump();
}

// Reads the window's retained image, not the screen, so pending painting has to be done first. The
// value for a missing window or a point outside cannot be mistaken for a colour, as RGB() leaves
// the top byte zero.
COLORREF pixel(HWND hwnd, int x, int y) {
    Window* w = find(hwnd);
    if (!w || !w->image.valid(x, y))
        return 0xFFFFFFFF;
    QRgb c = w->image.pixel(x, y);
    return RGB(BYTE(qRed(c)), BYTE(qGreen(c)), BYTE(qBlue(c)));
}

// Row by row from the top: (x, y) is at y * width + x, so in an image 100 wide (5, 2) is entry
// 205. An unknown window gives an empty list.
std::vector<COLORREF> pixels(HWND hwnd) {
    std::vector<COLORREF> out;
    Window* w = find(hwnd);
    if (!w)
        return out;
    for (int y = 0; y < w->image.height(); ++y)
        for (int x = 0; x < w->image.width(); ++x)
            out.push_back(pixel(hwnd, x, y));
    return out;
}

// Queue the script before the call that opens the modal loop, since that call does not return
// until the loop ends. Several scripts serve successive loops in the order given.
void onNextModalLoop(std::function<void(HWND)> script) {
    start();
    scripts().push_back(std::move(script));
}

// Returns how many scripts had not run, so a test can notice a modal loop that did not come, and
// keeps them from running in a later one.
int dropModalScripts() {
    const int n = int(scripts().size());
    scripts().clear();
    return n;
}

} // namespace guitest
