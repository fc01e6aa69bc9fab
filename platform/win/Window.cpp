// Window classes, the window table, creation and destruction, geometry, visibility, enabling,
// focus, activation and DefWindowProc.
#include "platform/win/Window.h"

#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowImpl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace win::detail {

namespace {

// Counts the Qt event handlers running, so that retired widgets die only when none is.
class Application : public QApplication {
public:
    // QApplication keeps the reference to argc and the argv pointer for its whole life, so the
    // caller must pass storage that lasts as long.
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    // A modal loop runs inside a handler, so calls nest and depth rises to 2 or more. Retired
    // widgets wait until the outermost call has returned, when no handler of theirs can still be
    // on the stack.
    bool notify(QObject* receiver, QEvent* event) override {
        ++depth;
        bool result = QApplication::notify(receiver, event);
        // The count is back at 0 before the flush. Deleting widgets may send events and so enter
        // notify again, and flushRetired copes with that by taking its list away first.
        if (--depth == 0)
            flushRetired();
        return result;
    }
    // Static, because retireWidget asks for it without knowing which application object is
    // running.
    static int depth;
};
int Application::depth = 0;

// The tables shared by the functions below. The windows map owns the Window records. The rest of
// the code keeps handles and looks them up again, because a sent message can destroy a record at
// any time.
struct State {
    // Each Window points at its class record. Held by unique_ptr, the records keep their address
    // when the vector grows, and UnregisterClass refuses to remove one that is still in use.
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    // Also stands in for the z-order of top-level windows: walked from the back, the youngest
    // counts as the topmost.
    std::vector<HWND> topLevels; // in creation order
    // Maps frame, client and control widgets back to their window. Entries go in freeTree, before
    // the widgets themselves are deleted.
    QHash<const QWidget*, HWND> widgets;
    // QPointer turns null when Qt deletes a widget along with its parent, so a retired child is
    // not deleted twice.
    std::vector<QPointer<QWidget>> retired;
    // The next handle to try. Handles run from 0x20 to 0xFFFE, so 0 stays free to mean no window.
    HWND nextHandle{0x20};
    // The focus as the program sees it, 0 for none. It is kept apart from Qt's own focus, and
    // syncQtFocus carries it over.
    HWND focus{0};
    HWND active{0};
};

State& state() {
    static State* s = new State; // lives as long as the process, as the window table did
    return *s;
}

// Ignores case for the letters a to z only: 'u' (117) becomes 'U' (85), while bytes above 0x7F
// must match exactly. A null name matches nothing.
bool sameName(const std::string& a, const char* b) {
    if (!b || a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// The built-in classes are put in place before each search, so their names resolve, and count as
// taken, even if the program has registered nothing yet.
WindowClass* findClass(const char* name) {
    if (!name)
        return nullptr;
    registerBuiltinClasses();
    for (auto& c : state().classes)
        if (sameName(c->name, name))
            return c.get();
    return nullptr;
}

// Hands out handles in turn, so a freed one comes back only after the counter has wrapped: after
// 0xFFFE follows 0x20. Handles still in use are skipped. The 65536 tries cover all 65503 possible
// values, so 0 means that none is free.
HWND allocHandle() {
    State& s = state();
    for (int tries = 0; tries < 0x10000; ++tries) {
        HWND h = s.nextHandle;
        s.nextHandle = HWND(s.nextHandle >= 0xFFFE ? 0x20 : s.nextHandle + 1);
        if (!s.windows.count(h))
            return h;
    }
    return 0;
}

// Background of the frame area that is neither client nor a bar (the corner between the
// scroll bars, a child's border).
class FrameWidget : public QWidget {
public:
    // Qt does not clear the background, because paintEvent fills the whole widget. NoFocus keeps
    // clicks and Tab from moving Qt's focus here by themselves; the focus comes through
    // syncQtFocus.
    FrameWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd(hwnd) {
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The widget stores the handle, not a Window pointer, since a retired widget can outlive
        // its window. The same lookup opens the other handlers.
        Window* w = win::detail::find(hwnd);
        if (!w)
            return;
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        QMargins inner = innerMargins(*w);
        // Only a child window draws its border here. The edge of a top-level window or MDI child
        // lies outside this widget.
        if (!win::detail::isTopLevel(*w) && !w->subWindow && inner.left() > 0) {
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size. For a
            // widget of 100 by 50 the adjusted rectangle touches columns 0 to 99 and rows 0 to 49.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void resizeEvent(QResizeEvent*) override { reported(); }
    void moveEvent(QMoveEvent*) override { reported(); }
    void closeEvent(QCloseEvent* event) override {
        // The window manager's close button is the system menu's Close.
        event->ignore();
        // Posted, so that Qt's close handling has returned before DefWindowProc turns SC_CLOSE
        // into WM_CLOSE and perhaps destroys the window. The program can still refuse, as the
        // event itself was ignored.
        if (win::detail::find(hwnd))
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

private:
    // Passes on only moves and resizes that came from outside. While layoutWindow sets geometry,
    // settingGeometry is above 0 and its echoes are dropped. Before WM_CREATE has succeeded
    // nothing is reported, and ordinary child windows are skipped, as they are placed through
    // their record.
    void reported() {
        Window* w = win::detail::find(hwnd);
        if (w && w->settingGeometry == 0 && w->created &&
            (w->subWindow || win::detail::isTopLevel(*w)))
            frameGeometryChanged(*w);
    }
    HWND hwnd;
};

// Shows the retained image of a window that paints itself.
class ClientWidget : public QWidget {
public:
    ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd(hwnd) {
        // Promises Qt that paintEvent covers every exposed pixel, so Qt does not erase first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

protected:
    // Painting by the program goes into the retained image; this only copies the exposed part.
    // Image and widget share their origin, so one rectangle serves as source and target. Without a
    // window or an image the area is white.
    void paintEvent(QPaintEvent* event) override {
        Window* w = win::detail::find(hwnd);
        QPainter p(this);
        if (!w || w->image.isNull()) {
            p.fillRect(event->rect(), Qt::white);
            return;
        }
        p.drawImage(event->rect().topLeft(), w->image, event->rect());
    }

private:
    HWND hwnd;
};

// The order decides when several bits are set: a sizing frame beats a dialog frame, which beats a
// thin border. WS_CAPTION contains the dialog frame bit, so a captioned window without
// WS_THICKFRAME gets the dialog frame.
int frameThickness(const Window& w) {
    if (w.style & WS_THICKFRAME)
        return metrics::thickFrame;
    if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME))
        return metrics::dlgFrame;
    if (w.style & WS_BORDER)
        return metrics::border;
    return 0;
}

int captionHeight(const Window& w) {
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask keeps a
    // window that merely has a border from being given a caption.
    return (w.style & WS_CAPTION) == WS_CAPTION ? metrics::caption - 1 : 0;
}

QRect screenRect() {
    ensureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 800 by 600 is assumed, so that default sizes and maximising still have
    // something to work from.
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

// Reports the client area, not the window: 640 by 480 gives an lParam of 0x01E00280. It takes a
// handle and looks the window up itself, because callers have often just sent a message that could
// have destroyed it.
void sendSize(HWND h) {
    Window* w = find(h);
    if (!w)
        return;
    QRect c = clientInWindow(*w);
    WPARAM kind = w->maximized ? SIZE_MAXIMIZED : w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    send(h, WM_SIZE, kind, LPARAM(MAKELONG(WORD(c.width()), WORD(c.height()))));
}

// Reports the client area's corner, on the screen for a top-level window and within the parent's
// client area for a child. The cast through int16_t keeps negative positions: -5 travels as
// 0xFFFB.
void sendMove(HWND h) {
    Window* w = find(h);
    if (!w)
        return;
    QPoint p = clientOrigin(*w);
    if (w->parent) {
        if (Window* parent = find(w->parent))
            p -= clientOrigin(*parent);
    }
    send(h, WM_MOVE, 0, LPARAM(MAKELONG(WORD(int16_t(p.x())), WORD(int16_t(p.y())))));
}

// A window counts as its own descendant, which is what the focus and capture checks need. The walk
// follows parents, not owners.
bool isDescendant(HWND hwnd, HWND ancestor) {
    for (Window* w = find(hwnd); w; w = w->parent ? find(w->parent) : nullptr)
        if (w->hwnd == ancestor)
            return true;
    return false;
}

// Prefers the owner, so that closing a dialog returns to the window it belongs to. Otherwise it
// takes the youngest top-level window that is visible, enabled and not being destroyed, or 0. The
// owner can be read only while the leaving window is in the table, as it is when ShowWindow hides
// it.
HWND pickNewActive(HWND leaving) {
    State& s = state();
    Window* w = find(leaving);
    if (w && w->owner) {
        Window* o = find(w->owner);
        if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
            return o->hwnd;
    }
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
        Window* t = find(*it);
        if (t && *it != leaving && !t->destroying && (t->style & WS_VISIBLE) &&
            !(t->style & WS_DISABLED))
            return *it;
    }
    return 0;
}

// WM_DESTROY goes to the parent first and then down the tree, while all the records still exist.
// The child list is copied, because handlers may change it.
void sendDestroy(HWND h) {
    if (!find(h))
        return;
    send(h, WM_DESTROY, 0, 0);
    Window* w = find(h);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        // Makes a DestroyWindow call from the child's own handler return at once instead of
        // starting a second teardown.
        if (Window* cw = find(c))
            cw->destroying = true;
        sendDestroy(c);
    }
}

// Handles this one window; freeTree's recursion covers its descendants. For a control the three
// pointers name one widget, and removing an absent key does nothing.
void unregisterTree(Window& w) {
    if (w.frame)
        unregisterWidget(w.frame);
    if (w.client)
        unregisterWidget(w.client);
    if (w.control)
        unregisterWidget(w.control->widget());
}

// WM_NCDESTROY runs from the leaves upwards, and each window is still in the table when it
// receives the message. The erase ends the life of the record. The widgets stay alive until
// DestroyWindow retires the topmost one.
void freeTree(HWND h) {
    Window* w = find(h);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        freeTree(c);
    send(h, WM_NCDESTROY, 0, 0);
    // The handler may have changed the table, so the earlier pointer is not trusted.
    w = find(h);
    if (!w)
        return;
    windowGone(h);
    unregisterTree(*w);
    w->control.reset();
    state().windows.erase(h);
}

} // namespace

// Above 0 while the code here moves Qt's focus, visibility, enabling or activation itself, so that
// these can be told apart from the user's doing. As a counter it survives nested sections.
int qtFocusGuard = 0;

void ensureApplication() {
    // An application object made elsewhere is left as it is. Application::notify then does not
    // run, a case retireWidget allows for.
    if (QCoreApplication::instance())
        return;
    // Static, since the application object refers to them until the process ends.
    static int argc = 1;
    static char name[] = "tessaly";
    static char* argv[] = {name, nullptr};
    // Never deleted: it lives until the process ends, as the Windows session did.
    new Application(argc, argv);
    QApplication::setDoubleClickInterval(500);
    installEventRouter();
}

// Gives null for 0 and for handles no longer in use. The pointer is good only until the window is
// destroyed, and any sent message can lead to that. Hence the rule throughout: after a send, look
// the handle up again before touching the record.
Window* find(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    auto& ws = state().windows;
    auto it = ws.find(hwnd);
    return it == ws.end() ? nullptr : it->second.get();
}

// Only for a handle known to be live at this moment, since a missing one would dereference null.
Window& get(HWND hwnd) {
    return *find(hwnd);
}

HWND hwndOf(const QWidget* widget) {
    return state().widgets.value(widget, 0);
}

// Starts with the widget itself and climbs, so an inner widget of a control is traced to the
// control's window.
HWND owningWindow(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        HWND h = hwndOf(w);
        if (h)
            return h;
    }
    return 0;
}

void registerWidget(QWidget* widget, HWND hwnd) {
    if (widget)
        state().widgets.insert(widget, hwnd);
}

void unregisterWidget(QWidget* widget) {
    if (widget)
        state().widgets.remove(widget);
}

// Hides the widget now and deletes it later, because the caller may be running inside one of that
// widget's own event handlers. Signals are blocked so that it cannot call back in the meantime.
void retireWidget(QWidget* widget) {
    if (!widget)
        return;
    widget->hide();
    widget->blockSignals(true);
    state().retired.push_back(widget);
    if (Application::depth == 0 && !dynamic_cast<Application*>(QCoreApplication::instance()))
        return; // another application object: flushed by the message loop
    // No handler is running, so there is nothing to wait for.
    if (Application::depth == 0)
        flushRetired();
}

void flushRetired() {
    // The list is swapped out first: deleting a widget can retire further ones, and these must not
    // be appended to the vector being walked.
    std::vector<QPointer<QWidget>> dead;
    dead.swap(state().retired);
    for (auto& w : dead)
        delete w.data();
}

// Returns a copy, so a caller can send messages while looping even if windows come and go. It
// should check each handle before use, as announce does with IsWindow.
std::vector<HWND> topLevelWindows() {
    return state().topLevels;
}

// Climbs as long as the window is a child. A top-level window gives itself; an unknown handle, or
// a chain whose parent is gone, gives 0.
HWND topLevelOf(HWND hwnd) {
    Window* w = find(hwnd);
    while (w && w->parent && (w->style & WS_CHILD))
        w = find(w->parent);
    return w ? w->hwnd : 0;
}

// A window held in a QMdiSubWindow is not top-level, whatever its style says.
bool isTopLevel(const Window& w) {
    return !(w.style & WS_CHILD) && !w.subWindow;
}

// The part of w.rect that lies outside the frame widget. Together with innerMargins it turns a
// window rectangle into a client rectangle.
QMargins outerMargins(const Window& w) {
    if (w.subWindow) {
        QWidget* inner = w.subWindow->widget();
        QRect g = inner ? inner->geometry() : QRect();
        QSize s = w.subWindow->size();
        // An MDI child has no usable geometry before it is shown and laid out, so fixed margins
        // stand in until then.
        if (!inner || g.isEmpty() || !w.subWindow->isVisible())
            return QMargins(4, 23, 4, 4);
        // QRect::right is the last column inside. A 200 by 150 subwindow whose inner widget is 192
        // by 123 at (4, 23) has right 195 and bottom 145, which gives margins of 4, 23, 4 and 4.
        return QMargins(g.left(), g.top(), s.width() - g.right() - 1, s.height() - g.bottom() - 1);
    }
    // A child's border and caption lie within its own widget, so innerMargins counts them instead.
    if (!isTopLevel(w))
        return QMargins();
    // The window manager draws the real decoration. These are the sizes the program is told, used
    // alike for layout, hit testing and AdjustWindowRect.
    int f = frameThickness(w);
    return QMargins(f, f + captionHeight(w), f, f);
}

// The part inside the frame widget that is not client area: a child's border and caption, the menu
// bar of a top-level window, and those scroll bars that are marked as shown.
QMargins innerMargins(const Window& w) {
    QMargins m;
    if (!isTopLevel(w) && !w.subWindow) {
        int f = frameThickness(w);
        m = QMargins(f, f + captionHeight(w), f, f);
    }
    if (isTopLevel(w) && w.menu)
        m.setTop(m.top() + metrics::menu);
    if (w.vscroll.shown)
        m.setRight(m.right() + metrics::vscroll);
    if (w.hscroll.shown)
        m.setBottom(m.bottom() + metrics::hscroll);
    return m;
}

QRect clientInWindow(const Window& w) {
    QRect r(QPoint(0, 0), w.rect.size());
    r = r.marginsRemoved(outerMargins(w)).marginsRemoved(innerMargins(w));
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

// Gives screen coordinates. A child's rectangle is relative to its parent's client area, so the
// origins are added up the chain; a top-level rectangle is already on the screen.
QPoint clientOrigin(const Window& w) {
    QPoint p = w.rect.topLeft() + clientInWindow(w).topLeft();
    if (!isTopLevel(w) && w.parent) {
        if (Window* parent = find(w.parent))
            p += clientOrigin(*parent);
    }
    return p;
}

// Carries w.rect over to the widgets; frameGeometryChanged goes the other way. No message is sent
// and the image is not resized, so callers do that afterwards.
void layoutWindow(Window& w) {
    // Setting geometry triggers resize and move events at once. The raised counter makes
    // FrameWidget::reported ignore them.
    ++w.settingGeometry;
    QMargins outer = outerMargins(w);
    if (w.subWindow) {
        w.subWindow->setGeometry(w.rect);
    } else if (w.control) {
        w.frame->setGeometry(w.rect);
    } else if (isTopLevel(w)) {
        // Qt's geometry of a top-level widget excludes the decoration, so the frame and caption
        // margins come off first.
        w.frame->setGeometry(w.rect.marginsRemoved(outer));
    } else {
        w.frame->setGeometry(w.rect);
    }
    if (!w.control) {
        // Moving the subwindow may have shifted its inner widget, so the margins are measured
        // afresh.
        if (w.subWindow)
            outer = outerMargins(w);
        // From window coordinates to those of the frame widget, in which the bars and the client
        // widget are placed.
        QRect client = clientInWindow(w).translated(-outer.left(), -outer.top());
        if (w.menuBar) {
            int f = frameThickness(w);
            w.menuBar->setGeometry(isTopLevel(w) ? 0 : f, 0, client.width(), metrics::menu);
        }
        if (w.vscroll.bar) {
            w.vscroll.bar->setVisible(w.vscroll.shown);
            // right() is the last client column, so the bar begins one further on. The horizontal
            // bar does the same with bottom().
            w.vscroll.bar->setGeometry(client.right() + 1, client.top(), metrics::vscroll,
                                       client.height());
        }
        if (w.hscroll.bar) {
            w.hscroll.bar->setVisible(w.hscroll.shown);
            w.hscroll.bar->setGeometry(client.left(), client.bottom() + 1, client.width(),
                                       metrics::hscroll);
        }
        if (w.client)
            w.client->setGeometry(client);
    }
    --w.settingGeometry;
}

// Keeps the old picture at the top left and fills the rest with white. The program is not asked to
// repaint here; the callers invalidate what they need. Windows that do not paint themselves have
// no image.
void resizeImage(Window& w) {
    if (!w.selfPaint)
        return;
    QSize size = clientInWindow(w).size();
    if (w.image.size() == size)
        return;
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!w.image.isNull()) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, w.image);
    }
    w.image = image;
}

// The user or the window manager has moved or resized the window. The record is rebuilt by adding
// back the margins layoutWindow took off, then bars and client are laid out again, and at last the
// program is told.
void frameGeometryChanged(Window& w) {
    HWND h = w.hwnd;
    QRect old = w.rect;
    QSize oldClient = clientInWindow(w).size();
    if (w.subWindow) {
        w.rect = w.subWindow->geometry();
    } else {
        w.rect = w.frame->geometry().marginsAdded(outerMargins(w));
    }
    layoutWindow(w);
    QSize newClient = clientInWindow(w).size();
    if (newClient != oldClient) {
        resizeImage(w);
        invalidate(w, QRegion(QRect(QPoint(0, 0), newClient)), true, false);
        sendSize(h);
    }
    // The WM_SIZE handler may have destroyed the window, so w is no longer used and the handle is
    // looked up again.
    if (find(h) && old.topLeft() != get(h).rect.topLeft())
        sendMove(h);
}

void focusLost(HWND) {}

// Makes Qt's focus follow the window that has the focus here. A control names the inner widget
// that takes its keys. The guard marks the change as our own.
void syncQtFocus(HWND hwnd) {
    ++qtFocusGuard;
    Window* w = find(hwnd);
    if (w) {
        QWidget* target = w->control ? w->control->keyTarget() : w->client;
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    } else if (Window* top = find(state().active)) {
        // Park Qt's focus on the window itself, so that no control shows a caret.
        if (top->client)
            top->client->setFocus(Qt::OtherFocusReason);
        else if (top->frame)
            top->frame->setFocus(Qt::OtherFocusReason);
    }
    --qtFocusGuard;
}

void activate(HWND hwnd, WPARAM how) {
    State& s = state();
    if (hwnd == s.active)
        return;
    HWND old = s.active;
    // Set before any message, so that handlers asking GetActiveWindow see the new window, and a
    // nested call for the same one returns at once.
    s.active = hwnd;
    // The old window hears first. The low word of lParam says whether the receiver is minimised,
    // the high word names the other window.
    if (Window* o = find(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        if ((o = find(old)))
            send(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(MAKELONG(WORD(o->minimized ? 1 : 0), hwnd)));
    }
    Window* w = find(hwnd);
    // Activating 0 is allowed and only deactivates the old window.
    if (!w)
        return;
    if (w->frame && w->frame->isVisible()) {
        ++qtFocusGuard;
        noteOwnActivation(w->frame);
        if (QGuiApplication::platformName() != "offscreen")
            w->frame->raise(); // offscreen windows have no stacking to change
        w->frame->activateWindow();
        --qtFocusGuard;
    }
    send(hwnd, WM_NCACTIVATE, TRUE, 0);
    // This is also how the focus arrives: DefWindowProc answers WM_ACTIVATE by calling SetFocus,
    // unless the window is minimised.
    if ((w = find(hwnd)))
        send(hwnd, WM_ACTIVATE, how, LPARAM(MAKELONG(WORD(w->minimized ? 1 : 0), old)));
}

// Calls the procedure directly, so the message has been handled on return and the window may be
// gone. The procedure is read for every message, which lets subclassing take effect from the next
// one.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

void notifyParent(HWND control, WORD code) {
    Window* w = find(control);
    if (!w || !w->parent)
        return;
    // The id goes in wParam; lParam has the control's handle in its low word and the notification
    // code in its high word.
    send(w->parent, WM_COMMAND, w->id, LPARAM(MAKELONG(control, code)));
}

QString toQt(const std::string& text) {
    // Latin-1 maps each byte to one character, so lengths and positions stay the same, and zero
    // bytes inside the text survive.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString toQt(const char* text) {
    return text ? QString::fromLatin1(text) : QString();
}

// The reverse of toQt. U+00E9 becomes the byte 0xE9, while anything above U+00FF becomes '?'. The
// loop counts UTF-16 units, so a character beyond U+FFFF yields two question marks.
std::string fromQt(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text) {
        int b = ansiOf(c);
        out += char(b < 0 ? '?' : b);
    }
    return out;
}

int ansiOf(QChar c) {
    return c.unicode() <= 0xFF ? int(c.unicode()) : -1;
}

QString mnemonicText(const std::string& text) {
    // Windows and Qt both mark the mnemonic with an ampersand, so the text needs no change.
    return toQt(text);
}

} // namespace win::detail

using namespace win::detail;

// ---- Classes ----------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
    // Fails with 0 if the name or the procedure is missing or the name is taken. Names are
    // compared without regard to case, so "editor" collides with "Editor", and built-in names
    // count too.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    registerBuiltinClasses();
    if (findClass(wc->lpszClassName))
        return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    // A negative byte count is treated as none.
    c->wndExtra = std::max<int16_t>(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // A value up to 0xFFFF is a resource number packed into the pointer, not the address of a
    // string, and must not be read as text.
    if (wc->lpszMenuName && reinterpret_cast<uintptr_t>(wc->lpszMenuName) > 0xFFFF)
        c->menuName = wc->lpszMenuName;
    c->extra.assign(size_t(std::max<int16_t>(0, wc->cbClsExtra)), 0);
    auto& classes = state().classes;
    classes.push_back(std::move(c));
    return ATOM(0xC000 + classes.size());
}

namespace win::detail {
// Adds the class without the checks RegisterClass makes. The name must be new, because findClass
// returns the first match.
void addBuiltinClass(const char* name, UINT style, WNDPROC proc, Kind kind, HBRUSH background) {
    auto c = std::make_unique<WindowClass>();
    c->name = name;
    c->style = style;
    c->proc = proc;
    c->kind = kind;
    c->background = background;
    state().classes.push_back(std::move(c));
}
} // namespace win::detail

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WindowClass* c = findClass(className);
    // Only classes the program registered can go; the built-in kinds stay.
    if (!c || c->kind != Kind::Custom)
        return FALSE;
    // Windows hold a bare pointer to their class, so it must outlive the last of them.
    for (auto& [h, w] : state().windows)
        if (w->cls == c)
            return FALSE;
    auto& classes = state().classes;
    classes.erase(
        std::remove_if(classes.begin(), classes.end(), [c](const auto& p) { return p.get() == c; }),
        classes.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    WindowClass* c = findClass(className);
    if (!c || !out)
        return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbWndExtra = c->wndExtra;
    out->cbClsExtra = int16_t(c->extra.size());
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = nullptr;
    // Points into the class record, so it is valid only until the class is unregistered.
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int16_t GetClassName(HWND hwnd, char* buffer, int16_t size) {
    Window* w = find(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    // Cuts the name to fit and always ends it with a zero. With a size of 4, "Editor" comes back
    // as "Edi" and the result is 3.
    size_t n = std::min(w->cls->name.size(), size_t(size - 1));
    std::memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = 0;
    return int16_t(n);
}

WORD GetClassWord(HWND hwnd, int16_t index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GCW_HBRBACKGROUND:
        return w->cls->background;
    case GCW_HCURSOR:
        return w->cls->cursor;
    case GCW_HICON:
        return w->cls->icon;
    case GCW_STYLE:
        return w->cls->style;
    default:
        // Other indexes are byte offsets into the class's extra bytes, low byte first: 0x34, 0x12
        // reads as 0x1234. With 4 extra bytes the last valid index is 2; beyond that the result is
        // 0.
        if (index >= 0 && size_t(index) + 2 <= w->cls->extra.size())
            return WORD(w->cls->extra[size_t(index)] | (w->cls->extra[size_t(index) + 1] << 8));
        return 0;
    }
}

// Changes the class record, so every window of the class sees the new value. An index out of range
// changes nothing.
WORD SetClassWord(HWND hwnd, int16_t index, WORD value) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND:
        w->cls->background = value;
        break;
    case GCW_HCURSOR:
        w->cls->cursor = value;
        break;
    case GCW_HICON:
        w->cls->icon = value;
        break;
    case GCW_STYLE:
        w->cls->style = value;
        break;
    default:
        if (index >= 0 && size_t(index) + 2 <= w->cls->extra.size()) {
            w->cls->extra[size_t(index)] = uint8_t(value);
            w->cls->extra[size_t(index) + 1] = uint8_t(value >> 8);
        }
        break;
    }
    return old;
}

// ---- Creation and destruction -----------------------------------------------------------

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
    // Widgets cannot exist before the application object does.
    ensureApplication();
    WindowClass* cls = findClass(className);
    if (!cls)
        return 0;
    Window* parentWindow = find(parent);
    if ((style & WS_CHILD) && !parentWindow)
        return 0;
    HWND h = allocHandle();
    if (!h)
        return 0;

    auto owned = std::make_unique<Window>();
    // The record lives on the heap, so this reference stays good after ownership moves into the
    // table.
    Window& w = *owned;
    w.hwnd = h;
    w.cls = cls;
    w.proc = cls->proc;
    // The window starts hidden whatever was asked. ShowWindow sets the bit at the end, and only a
    // change from hidden to shown makes it show the widget.
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.instance = instance;
    w.extra.assign(size_t(cls->wndExtra), 0);
    // The menu argument has two meanings: the control id for a child, a menu handle for any other
    // window.
    if (style & WS_CHILD) {
        w.parent = parent;
        w.id = menu;
    } else {
        // An owner is raised to its top-level window: given a button in a dialog, the dialog
        // becomes the owner.
        w.owner = parent ? topLevelOf(parent) : 0;
        w.menu = menu;
        // The class menu serves only when the caller passed none, and it comes from the module
        // that registered the class if there is one.
        if (!w.menu && !cls->menuName.empty())
            w.menu = LoadMenu(cls->instance ? cls->instance : instance, cls->menuName.c_str());
    }
    if (style & WS_CHILD) {
        if (x == CW_USEDEFAULT)
            x = 0, y = 0;
        if (width == CW_USEDEFAULT)
            width = 0, height = 0;
    } else {
        QRect screen = screenRect();
        if (x == CW_USEDEFAULT) {
            // Default positions step down in a cascade of eight: with two windows open the next
            // goes to (48, 48), with eight open it is back at (0, 0).
            int n = int(state().topLevels.size() % 8);
            x = int16_t(n * 24);
            y = int16_t(n * 24);
        }
        if (width == CW_USEDEFAULT) {
            // Three quarters of the screen, 600 by 450 on one of 800 by 600. As with x and y, a
            // default width makes the height default too.
            width = int16_t(screen.width() * 3 / 4);
            height = int16_t(screen.height() * 3 / 4);
        }
    }
    w.rect = QRect(x, y, std::max<int>(0, width), std::max<int>(0, height));
    // In the table before the first message, because handlers use the handle at once.
    state().windows.emplace(h, std::move(owned));
    if (w.parent)
        parentWindow->children.push_back(h);
    else
        state().topLevels.push_back(h);

    // Holds the resolved position and size but the style as the caller gave it, WS_VISIBLE
    // included. It lives on the stack, so handlers may use the pointer only during the call.
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = int16_t(w.rect.width());
    cs.cy = int16_t(w.rect.height());
    cs.x = x;
    cs.y = y;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // Widgets: a control is its Qt widget; any other window has a frame and a client area
    // that shows its retained image.
    QWidget* qtParent = nullptr;
    if (w.parent)
        qtParent = parentWindow->client ? parentWindow->client : parentWindow->frame;
    w.control = makeControl(w, cs);
    if (w.control) {
        // For a control, frame and client are one widget. Code that needs to tell the cases apart
        // tests w.control.
        w.frame = w.client = w.control->widget();
        if (qtParent)
            w.frame->setParent(qtParent);
        registerWidget(w.frame, h);
    } else {
        w.frame = new FrameWidget(h, qtParent);
        if (!w.parent) {
            // Owned and popup windows become Qt dialogs, and those without a full caption lose the
            // decoration.
            Qt::WindowFlags flags = Qt::Window;
            if (w.owner || (style & WS_POPUP))
                flags = Qt::Dialog;
            if ((style & WS_CAPTION) != WS_CAPTION)
                flags |= Qt::FramelessWindowHint;
            w.frame->setWindowFlags(flags);
            if (w.owner) {
                if (Window* o = find(w.owner))
                    w.frame->setParent(o->frame, flags);
            }
        }
        w.client = new ClientWidget(h, w.frame);
        w.selfPaint = true;
        registerWidget(w.frame, h);
        registerWidget(w.client, h);
        if (parentWindow && parentWindow->cls->kind == Kind::MdiClient)
            mdiAdopt(w);
    }
    w.frame->hide();
    // Only children are greyed at creation, in line with EnableWindow, which leaves the Qt state
    // of top-level windows alone.
    if (w.style & WS_DISABLED && w.parent)
        w.frame->setEnabled(false);
    createScrollBars(w);
    // Bars come before the layout, which gives them their places.
    if (w.menu && !w.parent)
        attachMenuBar(h);
    layoutWindow(get(h));
    resizeImage(get(h));

    // The procedure can refuse creation by returning 0, or destroy the window itself. In the
    // second case the DestroyWindow call finds nothing and does no harm.
    if (!send(h, WM_NCCREATE, 0, LPARAM(&cs)) || !find(h)) {
        DestroyWindow(h);
        return 0;
    }
    if (send(h, WM_CREATE, 0, LPARAM(&cs)) == -1 || !find(h)) {
        DestroyWindow(h);
        return 0;
    }
    get(h).created = true;
    // The first WM_SIZE and WM_MOVE are sent though nothing has changed since layout, so that
    // programs can place their children in them. From here on FrameWidget also reports outside
    // changes.
    sendSize(h);
    sendMove(h);
    if (!find(h))
        return 0;
    // WS_MAXIMIZE shows the window even without WS_VISIBLE.
    if (style & WS_MAXIMIZE)
        ShowWindow(h, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(h, SW_SHOW);
    return find(h) ? h : 0;
}

// Takes a window down in a fixed order: owned windows, hiding, focus and capture, WM_DESTROY
// downwards, WM_NCDESTROY upwards, and the widget last. Each step may run program code, so the
// record is looked up again between them.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    if (w->destroying)
        return TRUE; // already on its way out: a WM_DESTROY handler asking again
    State& s = state();
    w->destroying = true;

    // Owned windows go first, as their owner's destruction takes them along.
    std::vector<HWND> owned;
    // Collected first, because each nested DestroyWindow removes entries from topLevels.
    for (HWND t : s.topLevels)
        if (Window* o = find(t); o && o->owner == hwnd)
            owned.push_back(t);
    for (HWND o : owned)
        DestroyWindow(o);

    // Hidden while still whole, so that ShowWindow can send the focus messages and hand activation
    // to the owner or another window.
    if ((w = find(hwnd)) && (w->style & WS_VISIBLE))
        ShowWindow(hwnd, SW_HIDE);
    // Catches what hiding left behind, as when the window was already invisible. The focus is
    // dropped without a message.
    if (s.focus && isDescendant(s.focus, hwnd))
        s.focus = 0;
    if (captureWindow && isDescendant(captureWindow, hwnd))
        captureWindow = 0;

    if ((w = find(hwnd)) && w->subWindow)
        mdiChildGoing(hwnd);
    sendDestroy(hwnd);
    w = find(hwnd);
    if (!w)
        return TRUE;
    // Whatever is needed later is read now, since freeTree deletes the record.
    HWND parent = w->parent;
    QWidget* top = w->subWindow ? static_cast<QWidget*>(w->subWindow) : w->frame;
    bool wasActive = s.active == hwnd;
    freeTree(hwnd);
    if (Window* p = find(parent)) {
        auto& kids = p->children;
        kids.erase(std::remove(kids.begin(), kids.end(), hwnd), kids.end());
    }
    s.topLevels.erase(std::remove(s.topLevels.begin(), s.topLevels.end(), hwnd), s.topLevels.end());
    if (wasActive) {
        // Cleared first, so that activate does not treat the dead window as the one to deactivate.
        s.active = 0;
        activate(pickNewActive(hwnd), WA_ACTIVE);
    }
    // Retiring the topmost widget is enough, as Qt deletes its children with it.
    retireWidget(top);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return find(hwnd) ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// ---- Window words and properties --------------------------------------------------------

LONG GetWindowLong(HWND hwnd, int16_t index) {
    // Returns only 32 bits. Pointer-sized values, the procedure among them, need GetWindowLongPtr.
    return LONG(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int16_t index, LONG value) {
    if (index == GWL_WNDPROC)
        return 0; // a procedure address does not fit: SetWindowLongPtr or SubclassWindow
    return LONG(SetWindowLongPtr(hwnd, index, value));
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int16_t index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        return LONG(w->style);
    case GWL_EXSTYLE:
        return LONG(w->exStyle);
    case GWW_ID:
        // Mirrors creation, where the same argument became an id for a child and a menu for other
        // windows.
        return w->parent ? w->id : w->menu;
    case GWW_HWNDPARENT:
        return w->parent ? w->parent : w->owner;
    case GWW_HINSTANCE:
        return w->instance;
    default:
        break;
    }
    if (index < 0)
        return 0;
    // In a dialog, offsets from 0 up belong to the dialog manager and not to the extra bytes.
    // Setting follows the same route.
    if (isDialog(hwnd))
        return dialogWord(hwnd, index, nullptr);
    size_t at = size_t(index);
    if (at + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v = 0;
        std::memcpy(&v, &w->extra[at], sizeof v);
        return v;
    }
    if (at + 4 <= w->extra.size()) {
        uint32_t v = uint32_t(w->extra[at]) | uint32_t(w->extra[at + 1]) << 8 |
                     uint32_t(w->extra[at + 2]) << 16 | uint32_t(w->extra[at + 3]) << 24;
        return LONG(v);
    }
    return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int16_t index, LONG_PTR value) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_STYLE: {
        // These three bits mirror other state: the widget's visibility, its enabling and the place
        // in the tree. They change through ShowWindow, EnableWindow and creation, so a style
        // written here cannot put them out of step.
        DWORD keep = WS_VISIBLE | WS_DISABLED | WS_CHILD;
        w->style = (w->style & keep) | (DWORD(value) & ~keep);
        return old;
    }
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        return old;
    case GWW_ID:
        if (w->parent)
            w->id = WORD(value);
        return old;
    default:
        break;
    }
    // Negative indexes not handled above, such as GWW_HINSTANCE, can be read but not set.
    if (index < 0)
        return 0;
    if (isDialog(hwnd))
        return dialogWord(hwnd, index, &value);
    size_t at = size_t(index);
    if (at + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&w->extra[at], &value, sizeof value);
    } else if (at + 4 <= w->extra.size()) {
        for (int i = 0; i < 4; ++i)
            w->extra[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    }
    return old;
}

WORD GetWindowWord(HWND hwnd, int16_t index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    if (index < 0)
        return WORD(GetWindowLongPtr(hwnd, index));
    size_t at = size_t(index);
    // Both bytes must lie within the extra bytes: with 4 of them, index 2 is the last that works.
    if (at + 2 > w->extra.size())
        return 0;
    return WORD(w->extra[at] | (w->extra[at + 1] << 8));
}

WORD SetWindowWord(HWND hwnd, int16_t index, WORD value) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    WORD old = GetWindowWord(hwnd, index);
    if (index < 0) {
        SetWindowLongPtr(hwnd, index, value);
        return old;
    }
    size_t at = size_t(index);
    if (at + 2 <= w->extra.size()) {
        w->extra[at] = uint8_t(value);
        w->extra[at + 1] = uint8_t(value >> 8);
    }
    return old;
}

// Takes a whole pointer, which SetWindowLong cannot. The new procedure should pass what it does
// not handle to the returned one through CallWindowProc.
WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc) {
    Window* w = find(hwnd);
    if (!w || !proc)
        return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value) {
    Window* w = find(hwnd);
    if (!w || !name)
        return FALSE;
    // Names ignore case, so setting "Data" after "DATA" replaces the value instead of adding a
    // second entry.
    for (auto& [k, v] : w->props)
        if (sameName(k, name)) {
            v = value;
            return TRUE;
        }
    w->props.emplace_back(name, value);
    return TRUE;
}

// 0 means either that the property is absent or that 0 was stored.
HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = find(hwnd);
    if (!w || !name)
        return 0;
    for (auto& [k, v] : w->props)
        if (sameName(k, name))
            return v;
    return 0;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = find(hwnd);
    if (!w || !name)
        return 0;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (sameName(it->first, name)) {
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    return 0;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    // Goes through the message, so that controls and subclassed windows can store the text in
    // their own way.
    SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : ""));
}

int16_t GetWindowText(HWND hwnd, char* buffer, int16_t size) {
    if (!buffer || size <= 0)
        return 0;
    // Leaves an empty string in the buffer if the window does not answer.
    buffer[0] = 0;
    return int16_t(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int16_t GetWindowTextLength(HWND hwnd) {
    return int16_t(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Tree ---------------------------------------------------------------------------------

HWND GetParent(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = find(child);
    Window* p = find(newParent);
    // Refuses a new parent that is the child itself or lies below it. Such a loop would make the
    // walks up the tree, clientOrigin among them, run forever.
    if (!w || !p || !(w->style & WS_CHILD) || isDescendant(newParent, child))
        return 0;
    HWND old = w->parent;
    if (Window* o = find(old)) {
        auto& kids = o->children;
        kids.erase(std::remove(kids.begin(), kids.end(), child), kids.end());
    }
    w->parent = newParent;
    p->children.push_back(child);
    // Qt hides a widget when its parent changes, so visibility is noted before and restored after.
    // The rectangle keeps its numbers, now relative to the new parent.
    bool visible = w->frame->isVisible();
    w->frame->setParent(p->client ? p->client : p->frame);
    layoutWindow(*w);
    w->frame->setVisible(visible || (w->style & WS_VISIBLE));
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    if (relation == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    const std::vector<HWND>* siblings = nullptr;
    std::vector<HWND> tops;
    if (w->parent && find(w->parent)) {
        siblings = &get(w->parent).children;
    } else {
        // Child lists run from top to bottom, but topLevels runs from oldest to newest, so a
        // reversed copy gives both the same direction.
        tops.assign(state().topLevels.rbegin(), state().topLevels.rend());
        siblings = &tops;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings->empty() ? 0 : siblings->front();
    case GW_HWNDLAST:
        return siblings->empty() ? 0 : siblings->back();
    case GW_HWNDNEXT:
        return (it == siblings->end() || it + 1 == siblings->end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings->end() || it == siblings->begin()) ? 0 : *(it - 1);
    default:
        return 0;
    }
}

HWND GetNextWindow(HWND hwnd, UINT relation) {
    return GetWindow(hwnd, relation);
}

HWND GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd, GW_CHILD);
}

// Unlike isDescendant, a window is not its own child here, and the walk ends at the first window
// without WS_CHILD.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = find(hwnd);
    while (w && (w->style & WS_CHILD) && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = find(w->parent);
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = find(parent);
    if (!w || !proc)
        return FALSE;
    // Visits each child and then its subtree. The list is copied because the callback may destroy
    // windows; those already gone are skipped.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        if (!find(c))
            continue;
        if (!proc(c, lParam))
            return FALSE;
        // The inner call also returns FALSE when the callback has destroyed c. Only a child that
        // still exists and has children passes the stop on.
        if (!EnumChildWindows(c, proc, lParam) && find(c) && !get(c).children.empty())
            return FALSE;
    }
    return TRUE;
}

HWND GetDesktopWindow() {
    return 0;
}

// The class is compared without regard to case, the title exactly. A null argument matches
// anything, and the oldest match wins.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (HWND t : state().topLevels) {
        Window* w = find(t);
        if (!w)
            continue;
        if (className && !sameName(w->cls->name, className))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return t;
    }
    return 0;
}

// ---- Geometry -----------------------------------------------------------------------------

BOOL MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint) {
    return SetWindowPos(hwnd, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int16_t x, int16_t y, int16_t cx, int16_t cy,
                  UINT flags) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        std::vector<HWND>* siblings =
            w->parent && find(w->parent) ? &get(w->parent).children : nullptr;
        if (siblings) {
            // Taken out first, so the new place is sought in a list without the window. With [A,
            // B, C], putting C after A goes through [A, B] to [A, C, B]. An unknown insertAfter
            // puts it at the bottom.
            siblings->erase(std::remove(siblings->begin(), siblings->end(), hwnd), siblings->end());
            if (insertAfter == HWND_TOP) {
                siblings->insert(siblings->begin(), hwnd);
            } else if (insertAfter == HWND_BOTTOM) {
                siblings->push_back(hwnd);
            } else {
                auto it = std::find(siblings->begin(), siblings->end(), insertAfter);
                siblings->insert(it == siblings->end() ? it : it + 1, hwnd);
            }
            // Qt stacks later siblings above earlier ones: the z-order's bottom is drawn first.
            for (auto it = siblings->rbegin(); it != siblings->rend(); ++it)
                if (Window* s = find(*it); s && s->frame)
                    s->frame->raise();
        } else if (insertAfter == HWND_TOP && w->frame) {
            w->frame->raise();
        }
    }
    QRect old = w->rect;
    QRect r = old;
    if (!(flags & SWP_NOMOVE))
        r.moveTo(x, y);
    if (!(flags & SWP_NOSIZE))
        r.setSize(QSize(std::max<int>(0, cx), std::max<int>(0, cy)));
    // Measured before the layout, to learn which part of the client area is new.
    QSize oldClient = clientInWindow(*w).size();
    if (r != old) {
        w->rect = r;
        layoutWindow(*w);
        QSize newClient = clientInWindow(*w).size();
        if (newClient != oldClient) {
            resizeImage(*w);
            if (!(flags & SWP_NOREDRAW)) {
                QRegion fresh(QRect(QPoint(0, 0), newClient));
                // Without the redraw class styles only the added area is repainted: growing from
                // 100 by 100 to 150 by 100 invalidates the strip 50 wide at x = 100. With either
                // style the whole area is.
                if (!(w->cls->style & (CS_HREDRAW | CS_VREDRAW)))
                    fresh -= QRegion(QRect(QPoint(0, 0), oldClient));
                invalidate(*w, fresh, true, true);
            }
        } else if (!(flags & SWP_NOREDRAW) && r.topLeft() != old.topLeft() &&
                   !(w->style & WS_CHILD)) {
            // a top-level move exposes nothing of its own
        }
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    // A handler run by ShowWindow may have destroyed the window. The rest works with the handle
    // and the saved rectangles.
    if (!find(hwnd))
        return TRUE;
    if (r.size() != old.size())
        sendSize(hwnd);
    if (find(hwnd) && r.topLeft() != old.topLeft())
        sendMove(hwnd);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = find(hwnd);
    if (!rect)
        return;
    *rect = RECT();
    if (!w)
        return;
    QPoint origin = w->rect.topLeft();
    if (!isTopLevel(*w) && w->parent)
        if (Window* p = find(w->parent))
            origin += clientOrigin(*p);
    rect->left = int16_t(origin.x());
    rect->top = int16_t(origin.y());
    // Right and bottom are exclusive: a left edge of 10 and a width of 100 give 110.
    rect->right = int16_t(origin.x() + w->rect.width());
    rect->bottom = int16_t(origin.y() + w->rect.height());
}

void GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = find(hwnd);
    if (!rect)
        return;
    *rect = RECT();
    if (!w)
        return;
    QRect c = clientInWindow(*w);
    rect->right = int16_t(c.width());
    rect->bottom = int16_t(c.height());
}

void ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = find(hwnd);
    if (!w || !point)
        return;
    QPoint o = clientOrigin(*w);
    point->x = int16_t(point->x + o.x());
    point->y = int16_t(point->y + o.y());
}

void ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = find(hwnd);
    if (!w || !point)
        return;
    QPoint o = clientOrigin(*w);
    point->x = int16_t(point->x - o.x());
    point->y = int16_t(point->y - o.y());
}

// Converts by way of the screen; a handle of 0 on either side stands for the screen itself.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if (!points)
        return;
    for (UINT i = 0; i < count; ++i) {
        if (from)
            ClientToScreen(from, &points[i]);
        if (to)
            ScreenToClient(to, &points[i]);
    }
}

namespace {
bool containsScreen(const Window& w, QPoint p) {
    RECT r{};
    GetWindowRect(w.hwnd, &r);
    // Left and top belong to the window, right and bottom do not, so windows side by side never
    // both claim a point.
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

// The child list starts with the topmost, so the first hit wins. Hidden and disabled children are
// passed over, and the point falls to what lies behind them or to the parent.
HWND deepestAt(HWND parent, QPoint screen) {
    Window* w = find(parent);
    if (!w)
        return 0;
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED))
            continue;
        if (!containsScreen(*cw, screen))
            continue;
        if (cw->cls->kind == Kind::Button && (cw->style & 0x0F) == 7)
            continue; // a group box lets the mouse through to what lies under it
        HWND inner = deepestAt(c, screen);
        return inner ? inner : c;
    }
    return 0;
}
} // namespace

HWND WindowFromPoint(POINT screen) {
    QPoint p(screen.x, screen.y);
    auto tops = state().topLevels;
    // Youngest first, as the topmost. A disabled top-level window still counts as hit, unlike a
    // disabled child.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = find(*it);
        if (!w || !(w->style & WS_VISIBLE) || !containsScreen(*w, p))
            continue;
        HWND inner = deepestAt(*it, p);
        return inner ? inner : *it;
    }
    return 0;
}

// Looks at direct children only, hidden and disabled ones included. Inside the client area but on
// no child it gives the parent, outside it 0.
HWND ChildWindowFromPoint(HWND parent, POINT client) {
    Window* w = find(parent);
    if (!w)
        return 0;
    QRect c(QPoint(0, 0), clientInWindow(*w).size());
    if (!c.contains(client.x, client.y))
        return 0;
    POINT s = client;
    ClientToScreen(parent, &s);
    for (HWND child : w->children) {
        Window* cw = find(child);
        if (cw && containsScreen(*cw, QPoint(s.x, s.y)))
            return child;
    }
    return parent;
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    if (!rect)
        return;
    // A record that never enters the table, used to run the same margin code as real windows, so
    // the client area comes out at the requested size. Any nonzero menu makes room for the bar.
    Window probe;
    probe.style = style & ~WS_CHILD;
    probe.menu = menu ? 1 : 0;
    QMargins m = outerMargins(probe) + innerMargins(probe);
    rect->left = int16_t(rect->left - m.left());
    rect->top = int16_t(rect->top - m.top());
    rect->right = int16_t(rect->right + m.right());
    rect->bottom = int16_t(rect->bottom + m.bottom());
}

int16_t GetSystemMetrics(int16_t index) {
    QRect s = screenRect();
    switch (index) {
    case SM_CXSCREEN:
        return int16_t(s.width());
    case SM_CYSCREEN:
        return int16_t(s.height());
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
        return metrics::vscroll;
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
        return metrics::hscroll;
    case SM_CYCAPTION:
        return metrics::caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return metrics::border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return metrics::dlgFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return metrics::thickFrame;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return metrics::menu - 1;
    case SM_CXFULLSCREEN:
        return int16_t(s.width());
    case SM_CYFULLSCREEN:
        return int16_t(s.height() - metrics::caption);
    // Matches the smallest tracking size that DefWindowProc reports in WM_GETMINMAXINFO.
    case SM_CXMIN:
        return 100;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

DWORD GetSysColor(int16_t index) {
    // The Windows 3.1 default scheme.
    static const COLORREF colours[] = {
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(255, 255, 255),
    };
    // The table is indexed by the COLOR_ constants, so its order matters: 13, COLOR_HIGHLIGHT,
    // gives dark blue. An index outside 0 to 20 gives 0, which is also black.
    if (index < 0 || size_t(index) >= sizeof colours / sizeof colours[0])
        return 0;
    return colours[index];
}

// ---- Visibility, enabling, focus, activation -----------------------------------------------

BOOL ShowWindow(HWND hwnd, int16_t command) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    // The result tells whether the window was visible before, not whether the call worked.
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    State& s = state();
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = find(hwnd)))
            return wasVisible;
        // A hidden window's focus goes to its parent; no sibling takes it.
        if (s.focus && isDescendant(s.focus, hwnd)) {
            HWND to = (w->style & WS_CHILD) ? w->parent : 0;
            HWND old = s.focus;
            // The focus has already moved when the messages go out, so GetFocus in a WM_KILLFOCUS
            // handler gives the parent. If that handler moves the focus on, the parent gets no
            // WM_SETFOCUS.
            s.focus = to;
            syncQtFocus(to);
            if (find(old))
                send(old, WM_KILLFOCUS, to, 0);
            if (to && find(to) && s.focus == to)
                send(to, WM_SETFOCUS, old, 0);
        }
        if (!(w = find(hwnd)))
            return wasVisible;
        w->style &= ~WS_VISIBLE;
        // Qt passes its own focus on when a widget is hidden; the guard marks that as not the
        // user's doing.
        ++qtFocusGuard;
        if (w->subWindow)
            w->subWindow->hide();
        else
            w->frame->hide();
        --qtFocusGuard;
        forgetPaint(hwnd);
        if (s.active == hwnd && isTopLevel(*w)) {
            // Cleared first, since the line below sends the deactivation itself and activate would
            // otherwise send it again.
            s.active = 0;
            send(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            activate(pickNewActive(hwnd), WA_ACTIVE);
        }
        return wasVisible;
    }

    if (!wasVisible) {
        send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = find(hwnd)))
            return wasVisible;
    }
    bool maximize = command == SW_SHOWMAXIMIZED;
    bool minimize =
        command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    if (w->subWindow && (maximize || minimize || restore)) {
        mdiShowChild(hwnd, command);
        if (!(w = find(hwnd)))
            return wasVisible;
    } else if (isTopLevel(*w) && maximize && !w->maximized) {
        w->restored = w->rect;
        w->maximized = true;
        w->minimized = false;
        QRect screen = screenRect();
        // The frame hangs over the screen's edges so that the client area fills it; the next line
        // brings the caption back into view. With a frame of 4 on 800 by 600 the window starts at
        // (-4, -4) and measures 808 by 608.
        w->rect = screen.marginsAdded(outerMargins(*w));
        w->rect.setTop(screen.top() - frameThickness(*w));
        layoutWindow(*w);
        resizeImage(*w);
        invalidate(*w, QRegion(QRect(QPoint(0, 0), clientInWindow(*w).size())), true, true);
        sendSize(hwnd);
    } else if (isTopLevel(*w) && (restore || minimize) && (w->maximized || w->minimized)) {
        if (w->maximized && !minimize) {
            w->rect = w->restored;
            w->maximized = false;
            layoutWindow(*w);
            resizeImage(*w);
            invalidate(*w, QRegion(QRect(QPoint(0, 0), clientInWindow(*w).size())), true, true);
            sendSize(hwnd);
        }
        if (!(w = find(hwnd)))
            return wasVisible;
        w->minimized = minimize;
    } else if (isTopLevel(*w) && minimize) {
        w->minimized = true;
        sendSize(hwnd);
    }
    if (!(w = find(hwnd)))
        return wasVisible;
    if (!wasVisible) {
        // Set before the widget is shown, so events arising from show already find the window
        // visible.
        w->style |= WS_VISIBLE;
        if (w->subWindow)
            w->subWindow->show();
        w->frame->show();
        invalidate(*w, QRegion(QRect(QPoint(0, 0), clientInWindow(*w).size())), true, true);
    }
    // Some commands show a window without activating it. Children and disabled windows are not
    // activated in any case.
    bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                     command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if (isTopLevel(*w) && activates && !(w->style & WS_DISABLED))
        activate(hwnd, WA_ACTIVE);
    return wasVisible;
}

// Every window up to the top-level one must have the bit set: a shown child in a hidden parent is
// not visible.
BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = find(hwnd); w; w = (w->style & WS_CHILD) ? find(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!(w->style & WS_CHILD))
            return TRUE;
    }
    return FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // No change, so no message: enabling a window that is not disabled compares true with true and
    // returns.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    State& s = state();
    if (!enable) {
        // A disabled window loses the focus and nobody gets it.
        if (s.focus && isDescendant(s.focus, hwnd)) {
            HWND old = s.focus;
            s.focus = 0;
            syncQtFocus(0);
            if (find(old))
                send(old, WM_KILLFOCUS, 0, 0);
        }
        // The capture must not stay with a window that can no longer take input.
        if (captureWindow && isDescendant(captureWindow, hwnd))
            ReleaseCapture();
        if (!(w = find(hwnd)))
            return wasDisabled;
        w->style |= WS_DISABLED;
    } else {
        w->style &= ~WS_DISABLED;
    }
    // A top-level window keeps its Qt state, so that its controls do not grey out under a
    // modal dialog; the input router holds its input back instead.
    if (!isTopLevel(*w)) {
        ++qtFocusGuard;
        w->frame->setEnabled(enable);
        --qtFocusGuard;
    }
    send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
    State& s = state();
    if (hwnd && !find(hwnd))
        return 0;
    HWND old = s.focus;
    if (hwnd == old)
        return old;
    if (hwnd) {
        HWND top = topLevelOf(hwnd);
        // The top-level window comes first. Its WM_ACTIVATE may call SetFocus again from
        // DefWindowProc, which is why the old focus is read anew below. A disabled one is not
        // activated.
        if (top != s.active && !(get(top).style & WS_DISABLED))
            activate(top, WA_ACTIVE);
        if (!find(hwnd))
            return 0;
        if (s.focus != old) // activation already moved the focus
            old = s.focus;
        if (hwnd == s.focus)
            return old;
    }
    // Sent while the record still names the old window, so GetFocus in its handler gives that one.
    // The handler may destroy the window that is to gain the focus, hence the check after it.
    if (old && find(old))
        send(old, WM_KILLFOCUS, hwnd, 0);
    if (hwnd && !find(hwnd))
        return old;
    s.focus = hwnd;
    syncQtFocus(hwnd);
    if (hwnd)
        send(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() {
    return state().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = state().active;
    Window* w = find(hwnd);
    if (!w || !isTopLevel(*w))
        return old;
    activate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return state().active;
}

// ---- DefWindowProc ------------------------------------------------------------------------

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The title is set by message, so the window's own procedure sees it too. Returning TRUE
        // lets CreateWindowEx go on.
        if (cs && cs->lpszName)
            SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(cs->lpszName));
        return TRUE;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        w->text = text ? text : "";
        if (w->subWindow)
            w->subWindow->setWindowTitle(toQt(w->text));
        else if (isTopLevel(*w) && w->frame)
            w->frame->setWindowTitle(toQt(w->text));
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam counts the closing zero: a buffer of 5 receives "Hell" from "Hello" and the
        // result is 4.
        size_t n = std::min(w->text.size(), size_t(wParam - 1));
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Even without drawing, the pair is needed to validate the area; otherwise WM_PAINT would
        // keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return eraseBackground(hwnd, HDC(wParam));
    case WM_SETREDRAW:
        setRedraw(*w, wParam != 0);
        return 0;
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE && !w->minimized)
            SetFocus(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits itself, so they are masked off: 0xF061 is still SC_CLOSE,
        // 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            if (!(w->cls->style & CS_NOCLOSE))
                SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        case SC_KEYMENU:
            openMenuByMnemonic(topLevelOf(hwnd), char(lParam));
            return 0;
        default:
            return 0;
        }
    case WM_SYSKEYDOWN:
        // 0x73 is the F4 key, and 0x2000 in the high word is bit 29 of lParam, set while Alt is
        // down.
        if (wParam == 0x73 && (HIWORD(DWORD(lParam)) & 0x2000)) { // Alt+F4
            PostMessage(topLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        return 0;
    case WM_SYSCHAR:
        // The menu belongs to the top-level window, so a child passes the character up. There it
        // becomes SC_KEYMENU; space and Escape name no menu.
        if (w->style & WS_CHILD)
            return SendMessage(topLevelOf(hwnd), WM_SYSCHAR, wParam, lParam);
        if (wParam != ' ' && wParam != 0x1B)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_SETCURSOR:
        // The parent is asked first and can settle the cursor for its children. Only if it
        // declines does the class cursor apply, and only in the client area.
        if ((w->style & WS_CHILD) && w->parent &&
            SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(DWORD(lParam)) == HTCLIENT && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && w->parent) {
            // A parent's nonzero answer stands. Otherwise 1, MA_ACTIVATE, activates the window and
            // lets the click through.
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_CTLCOLOR:
        return defaultControlColour(HDC(wParam), HIWORD(DWORD(lParam)));
    case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        if (mmi) {
            QRect s = screenRect();
            mmi->ptMaxSize = POINT{int16_t(s.width()), int16_t(s.height())};
            mmi->ptMaxPosition = POINT{0, 0};
            mmi->ptMinTrackSize = POINT{100, 27};
            mmi->ptMaxTrackSize = POINT{int16_t(s.width()), int16_t(s.height())};
        }
        return 0;
    }
    case WM_SETFONT:
        // Only the handle is kept, and nothing is redrawn. The font stays the caller's.
        w->font = HFONT(wParam);
        return 0;
    case WM_GETFONT:
        return w->font;
    default:
        return 0;
    }
}
