// The built-in window classes and what their controls share.
#include "platform/win/ControlsImpl.h"

#include "platform/win/GdiInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/WinGdi.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cstring>

namespace win::detail {

LRESULT dialogClassProc(HWND, UINT, WPARAM, LPARAM);

// Later calls return at once, so each class is added a single time however often this is called.
void registerBuiltinClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    addBuiltinClass("BUTTON", 0, buttonProc, Kind::Button, 0);
    addBuiltinClass("EDIT", 0, editProc, Kind::Edit, 0);
    addBuiltinClass("STATIC", 0, staticProc, Kind::Static, 0);
    addBuiltinClass("LISTBOX", CS_DBLCLKS, listBoxProc, Kind::ListBox, 0);
    addBuiltinClass("COMBOBOX", CS_DBLCLKS, comboBoxProc, Kind::ComboBox, 0);
    addBuiltinClass("SCROLLBAR", 0, scrollBarProc, Kind::ScrollBar, 0);
    // A class background is given as a colour index plus one, the Windows convention that keeps
    // colour 0 distinct from 0, no brush.
    addBuiltinClass("MDICLIENT", 0, mdiClientProc, Kind::MdiClient, COLOR_APPWORKSPACE + 1);
    addBuiltinClass("#32770", CS_SAVEBITS, dialogClassProc, Kind::Dialog, COLOR_WINDOW + 1);
}

// Returns null for kinds without a control of their own, such as dialogs, so a window's control
// may be null.
std::unique_ptr<Control> makeControl(Window& w, const CREATESTRUCT& cs) {
    switch (w.cls->kind) {
    case Kind::Button:
        return makeButton(w);
    case Kind::Edit:
        return makeEdit(w);
    case Kind::Static:
        return makeStatic(w);
    case Kind::ListBox:
        return makeListBox(w, cs);
    case Kind::ComboBox:
        return makeComboBox(w, cs);
    case Kind::ScrollBar:
        return makeScrollBar(w);
    case Kind::MdiClient:
        return makeMdiClient(w, cs);
    default:
        return nullptr;
    }
}

// ownFont was created by setFont and is deleted here; givenFont belongs to the program and is left
// alone.
ControlBase::~ControlBase() {
    if (ownFont)
        DeleteObject(ownFont);
}

// Keeps the program's handle to answer WM_GETFONT but draws with a copy made from its LOGFONT. A
// handle of 0, or one with no LOGFONT, leaves ownFont at 0 and gives the widget the default font.
void ControlBase::setFont(HFONT font) {
    givenFont = font;
    if (ownFont)
        DeleteObject(ownFont);
    ownFont = 0;
    if (const LOGFONT* lf = font ? gdi::font(font) : nullptr)
        ownFont = CreateFontIndirect(lf);
    if (qtWidget)
        qtWidget->setFont(qtFontOf(ownFont));
}

ControlBase* controlOf(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? static_cast<ControlBase*>(w->control.get()) : nullptr;
}

// An empty result means the message was not handled and the caller goes on with it; a result
// holding 0 is a finished answer. Callers must therefore test the optional, not the number.
std::optional<LRESULT> answerTextControl(ControlBase& c, WORD setFocusNotice, WORD killFocusNotice,
                                         UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        notifyParent(c.hwnd, setFocusNotice);
        return 0;
    case WM_KILLFOCUS:
        notifyParent(c.hwnd, killFocusNotice);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        injectKey(c.keyTarget(), message, wParam, lParam);
        return 0;
    case WM_SETFONT:
        c.setFont(HFONT(wParam));
        return 0;
    case WM_GETFONT:
        return c.givenFont;
    default:
        return std::nullopt;
    }
}

QFont qtFontOf(HFONT font) {
    // Qt needs its application object before fonts are used, so this comes first.
    gdi::ensureApplication();
    if (const LOGFONT* lf = font ? gdi::font(font) : nullptr)
        return gdi::realizeFont(gdi::DcState{}, *lf)->qfont;
    return gdi::defaultFont()->qfont;
}

// GetKeyState sets the high bit for a key held down, making the result negative. A plain 1 means
// toggled but not held, and does not count.
Qt::KeyboardModifiers heldModifiers() {
    Qt::KeyboardModifiers m;
    if (GetKeyState(VK_SHIFT) < 0)
        m |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0)
        m |= Qt::ControlModifier;
    if (GetKeyState(VK_MENU) < 0)
        m |= Qt::AltModifier;
    return m;
}

// A typed letter comes in two parts: WM_KEYDOWN gives a press with a key and no text, WM_CHAR one
// with text and no key. The letter is thus entered once, by the second.
void injectKey(QWidget* target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!target)
        return;
    QEvent::Type type;
    int key = 0;
    QString text;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        type = QEvent::KeyPress;
        key = qtKeyOfVk(int(wParam));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        type = QEvent::KeyRelease;
        key = qtKeyOfVk(int(wParam));
        break;
    case WM_CHAR:
        // Control characters did their work as keys.
        if (wParam < 0x20)
            return;
        type = QEvent::KeyPress;
        text = toQt(std::string(1, char(wParam)));
        break;
    default:
        return;
    }
    // A virtual key with no Qt counterpart has neither key nor text, and nothing is sent.
    if (!key && text.isEmpty())
        return;
    // Bit 30 says the key was down before: an lParam of 0x40000001 is a repeat. It is also set on
    // every release, hence the limit to presses below.
    bool repeat = (DWORD(lParam) >> 30) & 1;
    QKeyEvent e(type, key, heldModifiers(), text, repeat && type == QEvent::KeyPress);
    // Above zero for as long as the event is being delivered. sendEvent returns after delivery,
    // and a counter lets one injection happen inside another.
    ++injectingKey;
    QCoreApplication::sendEvent(target, &e);
    --injectingKey;
}

// The parent draws straight into image before this returns, with the control's font already
// selected. Without a parent, or with a null image, nothing is sent.
void sendDrawItem(HWND control, UINT type, UINT itemId, UINT action, UINT state, const QRect& item,
                  QImage& image, LPARAM itemData) {
    Window* w = find(control);
    if (!w || !w->parent || image.isNull())
        return;
    HDC hdc = gdi::createImageDC(&image);
    if (!hdc)
        return;
    // The clip keeps the parent from painting over neighbouring rows. For an empty rectangle it is
    // one pixel outside the image: the parent is still asked, but nothing it draws shows.
    gdi::setSystemClip(hdc, item.isEmpty() ? QRegion(-2, -2, 1, 1) : QRegion(item));
    ControlBase* c = controlOf(control);
    if (c && c->ownFont)
        SelectObject(hdc, c->ownFont);
    DRAWITEMSTRUCT dis;
    dis.CtlType = type;
    dis.CtlID = w->id;
    dis.itemID = itemId;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = control;
    dis.hDC = hdc;
    // RECT's far edges are exclusive: an item from 10 with width 50 has right() 59 and is passed
    // as 60.
    dis.rcItem = RECT{int16_t(item.left()), int16_t(item.top()), int16_t(item.right() + 1),
                      int16_t(item.bottom() + 1)};
    dis.itemData = itemData;
    // The structure and its DC last for this call alone; the DC is deleted as soon as the parent
    // returns.
    send(w->parent, WM_DRAWITEM, 0, LPARAM(&dis));
    DeleteDC(hdc);
}

// Width and height go in as proposals and come back as the parent's answer. A parent that ignores
// the message, or no parent at all, leaves them as they were.
void sendMeasureItem(HWND control, UINT type, UINT itemId, LPARAM itemData, int& width,
                     int& height) {
    Window* w = find(control);
    if (!w || !w->parent)
        return;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = type;
    mis.CtlID = w->id;
    mis.itemID = itemId;
    mis.itemWidth = UINT(width);
    mis.itemHeight = UINT(height);
    mis.itemData = itemData;
    send(w->parent, WM_MEASUREITEM, 0, LPARAM(&mis));
    width = mis.itemWidth;
    height = mis.itemHeight;
}

namespace {
// Folds the ASCII letters alone, so other bytes compare exactly, whatever the locale.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}
} // namespace

// An empty prefix matches every text, so a search for one stops at the first row tried.
bool textStartsWith(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (upper(text[i]) != upper(prefix[i]))
            return false;
    return true;
}

int compareTexts(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        char x = upper(a[i]), y = upper(b[i]);
        // Compared as unsigned so that bytes above 0x7F sort after ASCII; as signed chars they
        // would come first.
        if (x != y)
            return uint8_t(x) < uint8_t(y) ? -1 : 1;
    }
    // When one text begins with the other the shorter sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool textEquals(const std::string& a, const std::string& b) {
    // With equal lengths, a prefix match covers the whole text.
    return a.size() == b.size() && textStartsWith(a, b);
}

std::string textArg(LPARAM lParam) {
    const char* s = reinterpret_cast<const char*>(lParam);
    return s ? std::string(s) : std::string();
}

LRESULT copyText(const std::string& text, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out)
        return -1;
    // The buffer must have room for the text and its terminating zero, one byte more than the
    // length returned.
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
    return LRESULT(text.size());
}

} // namespace win::detail
