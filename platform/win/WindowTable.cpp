// The window table: the application object, the handle table, the class lookup, widget
// registration and retirement, sending, and text at the Qt boundary.
#include "platform/win/WindowTable.h"

#include "platform/win/Input.h"

#include <QApplication>

namespace win::detail {

namespace {

// Counts the Qt event handlers running, so that retired widgets die only when none is.
class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override {
        // A handler that sends another event or runs a nested loop comes back in here, so depth
        // can go 1, 2, 1, 0. Just the return to 0 flushes; at 1 an outer handler may still be
        // using its widget.
        ++depth;
        bool result = QApplication::notify(receiver, event);
        if (--depth == 0)
            flushRetired();
        return result;
    }
    static int depth;
};
int Application::depth = 0;

} // namespace

WindowTable& windowTable() {
    static WindowTable* s =
        new WindowTable; // lives as long as the process, as the window table did
    return *s;
}

bool sameName(const std::string& a, const char* b) {
    // The equal lengths also bound the index into b in the loop below. A null b matches nothing,
    // not even an empty name.
    if (!b || a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folding by hand covers a to z whatever the locale is; bytes above 0x7F, such as accented
        // Latin-1 letters, must match exactly.
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

WindowClass* findClass(const char* name) {
    if (!name)
        return nullptr;
    registerBuiltinClasses();
    // The first match wins, so of two classes with one name the earlier is found. The pointer
    // survives growth of the vector, because each class is held by its own unique_ptr.
    for (auto& c : windowTable().classes)
        if (sameName(c->name, name))
            return c.get();
    return nullptr;
}

HWND allocHandle() {
    WindowTable& s = windowTable();
    for (int tries = 0; tries < 0x10000; ++tries) {
        HWND h = s.nextHandle;
        // The counter moves on even past a handle in use, and after 0xFFFE it goes back to 0x20,
        // so 0 stays free to mean "no window". A freed handle comes back after a full round at the
        // earliest. The 0x10000 tries exceed the 65503 values of the range, so returning 0 means
        // that all are taken.
        s.nextHandle = HWND(s.nextHandle >= 0xFFFE ? 0x20 : s.nextHandle + 1);
        if (!s.windows.count(h))
            return h;
    }
    return 0;
}

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    // QApplication keeps a reference to argc and uses argv for its whole life, so these must be
    // static rather than locals.
    static int argc = 1;
    static char name[] = "tessaly";
    static char* argv[] = {name, nullptr};
    // Never deleted: it lives until the process ends, as the Windows session did.
    new Application(argc, argv);
    QApplication::setDoubleClickInterval(500);
    installEventRouter();
}

// The table owns the window. The pointer survives insertions but not the removal of its entry, so
// look the handle up again after a call that may destroy the window.
Window* find(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    auto& ws = windowTable().windows;
    auto it = ws.find(hwnd);
    return it == ws.end() ? nullptr : it->second.get();
}

Window& get(HWND hwnd) {
    return *find(hwnd);
}

HWND hwndOf(const QWidget* widget) {
    return windowTable().widgets.value(widget, 0);
}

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
        windowTable().widgets.insert(widget, hwnd);
}

void unregisterWidget(QWidget* widget) {
    if (widget)
        windowTable().widgets.remove(widget);
}

void retireWidget(QWidget* widget) {
    if (!widget)
        return;
    // Deletion may come much later, so the widget is hidden and silenced at once: until then the
    // user cannot reach it and its signals run no slots.
    widget->hide();
    widget->blockSignals(true);
    windowTable().retired.push_back(widget);
    // Under a foreign application object notify is not ours and depth stays 0 even inside a
    // handler, so 0 does not prove that deleting is possible now.
    if (Application::depth == 0 && !dynamic_cast<Application*>(QCoreApplication::instance()))
        return; // another application object: flushed by the message loop
    if (Application::depth == 0)
        flushRetired();
}

void flushRetired() {
    std::vector<QPointer<QWidget>> dead;
    // Deleting a widget can retire others. The swap sends those to a fresh list instead of the one
    // being walked. The QPointer turns null when a parent has already deleted its child, and
    // deleting null does nothing.
    dead.swap(windowTable().retired);
    for (auto& w : dead)
        delete w.data();
}

std::vector<HWND> topLevelWindows() {
    return windowTable().topLevels;
}

HWND topLevelOf(HWND hwnd) {
    // The climb ends at the first window without WS_CHILD or without a parent, so a control in a
    // popup yields the popup, not its owner. An unknown handle on the way yields 0.
    Window* w = find(hwnd);
    while (w && w->parent && (w->style & WS_CHILD))
        w = find(w->parent);
    return w ? w->hwnd : 0;
}

bool isTopLevel(const Window& w) {
    return !(w.style & WS_CHILD) && !w.subWindow;
}

LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w || !w->proc)
        return 0;
    // The procedure runs before send returns and may destroy the window, so w must not be used
    // after this call.
    return w->proc(hwnd, message, wParam, lParam);
}

void notifyParent(HWND control, WORD code) {
    Window* w = find(control);
    if (!w || !w->parent)
        return;
    // The control's handle goes in the low word and the code in the high word: control 0x20 with
    // code 0x0300 gives 0x03000020.
    send(w->parent, WM_COMMAND, w->id, LPARAM(MAKELONG(control, code)));
}

QString toQt(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString toQt(const char* text) {
    return text ? QString::fromLatin1(text) : QString();
}

std::string fromQt(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text) {
        // One byte comes out for each UTF-16 unit: U+00E9 stays 0xE9, while U+20AC has no Latin-1
        // byte and becomes "?".
        int b = ansiOf(c);
        out += char(b < 0 ? '?' : b);
    }
    return out;
}

int ansiOf(QChar c) {
    return c.unicode() <= 0xFF ? int(c.unicode()) : -1;
}

QString mnemonicText(const std::string& text) {
    // Qt marks a mnemonic with "&" and a literal ampersand with "&&", just as Windows does, so the
    // text needs no rewriting.
    return toQt(text);
}

} // namespace win::detail
