// BUTTON: push, default push, check, three-state, radio and their automatic forms, group
// boxes and owner-drawn buttons. Windows owns the check state; Qt only shows it.
#include "platform/win/ControlsImpl.h"

#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace win::detail {

namespace {

// The button type is the low four bits of the style; the other BS_ flags and the WS_ bits lie
// above. Style 0x29, for example, gives 9, BS_AUTORADIOBUTTON, with BS_LEFTTEXT masked off.
DWORD typeOf(const Window& w) {
    return w.style & 0x0F;
}

bool isPush(DWORD t) {
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON;
}

bool isRadio(DWORD t) {
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// State behind one button window. check holds 0, 1 or 2 and is the truth; the Qt mark is set from
// it by showCheck(). button stays null for group boxes and self-painted buttons, so code that uses
// it tests it first.
class ButtonControl : public ControlBase {
public:
    using ControlBase::ControlBase;
    int check{0};
    bool pushed{false};
    bool focused{false};
    QAbstractButton* button{nullptr};

    void showCheck() {
        if (!button)
            return;
        // Setting the mark must raise no Qt signals, since the change has already been decided in
        // check.
        QSignalBlocker block(button);
        if (auto* box = qobject_cast<QCheckBox*>(button))
            box->setCheckState(check == 2 ? Qt::PartiallyChecked
                               : check    ? Qt::Checked
                                          : Qt::Unchecked);
        else if (button->isCheckable())
            button->setChecked(check != 0);
    }
    void draw(UINT action);
    void press(bool down);
    void clicked();
};

// Gives null for an unknown window or one of another class. Program code run by a notification or
// a draw message may destroy the window, so callers look the control up again after such a call.
ButtonControl* buttonOf(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->cls->kind != Kind::Button)
        return nullptr;
    return static_cast<ButtonControl*>(w->control.get());
}

// The radio buttons of a group: from the nearest WS_GROUP window back, up to the next.
std::vector<HWND> groupOf(HWND hwnd) {
    // The result is empty if the window is unknown or has no parent. It holds sibling windows of
    // whatever class, so the caller picks out the radio buttons itself.
    std::vector<HWND> out;
    Window* w = find(hwnd);
    Window* parent = w ? find(w->parent) : nullptr;
    if (!parent)
        return out;
    const auto& kids = parent->children;
    auto at = std::find(kids.begin(), kids.end(), hwnd);
    if (at == kids.end())
        return out;
    // For children A (WS_GROUP), B, C, D (WS_GROUP) and hwnd C, the walk back stops at A and the
    // loop below collects A, B, C. Without a WS_GROUP window before it, the group starts at the
    // first child.
    auto first = at;
    while (first != kids.begin() && !(get(*first).style & WS_GROUP))
        --first;
    for (auto it = first; it != kids.end(); ++it) {
        // The first window may carry WS_GROUP itself, so only a later one ends the group.
        if (it != first && (get(*it).style & WS_GROUP))
            break;
        out.push_back(*it);
    }
    return out;
}

// Asks for the image of a self-painted button through sendDrawItem and then shows it. Other
// buttons return at once, so callers may call it without testing the type.
void ButtonControl::draw(UINT action) {
    Window* w = find(hwnd);
    if (!w || !w->selfPaint || !paintable(*w))
        return;
    UINT state = 0;
    if (pushed)
        state |= ODS_SELECTED;
    if (focused)
        state |= ODS_FOCUS;
    if (w->style & WS_DISABLED)
        state |= ODS_DISABLED;
    QRect r(QPoint(0, 0), clientInWindow(*w).size());
    sendDrawItem(hwnd, ODT_BUTTON, 0, action, state, r, w->image, 0);
    // The draw message runs program code, which may have destroyed the window, so it is looked up
    // again before its image is shown.
    if ((w = find(hwnd)))
        showImage(*w, r);
}

// Sets the pushed look without clicking. An unchanged state returns early, so repeated key-down or
// mouse-move messages cause no extra drawing.
void ButtonControl::press(bool down) {
    if (pushed == down)
        return;
    pushed = down;
    if (button) {
        QSignalBlocker block(button);
        button->setDown(down);
    }
    draw(ODA_SELECT);
}

// The one path for a finished click, from Qt, the owner-drawn widget or clickButton(). The new
// check state is set and shown before the parent hears BN_CLICKED, so its handler reads the new
// value.
void ButtonControl::clicked() {
    Window* w = find(hwnd);
    if (!w)
        return;
    DWORD t = typeOf(*w);
    switch (t) {
    case BS_AUTOCHECKBOX:
        check = check ? 0 : 1;
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
        check = (check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON:
        check = 1;
        for (HWND other : groupOf(hwnd)) {
            // The button itself is skipped, and only automatic radio buttons that are checked are
            // cleared. They change silently; the parent is told only of the clicked one.
            ButtonControl* b = other == hwnd ? nullptr : buttonOf(other);
            if (b && typeOf(get(other)) == BS_AUTORADIOBUTTON && b->check) {
                b->check = 0;
                b->showCheck();
            }
        }
        break;
    default:
        break;
    }
    // Needed for the non-automatic types too: Qt has already toggled its mark on the click, and
    // this puts back the state in check until the program sends BM_SETCHECK.
    showCheck();
    notifyParent(hwnd, BN_CLICKED);
}

// An owner-drawn button shows the image its parent draws on WM_DRAWITEM.
// Check boxes and radio buttons take a click anywhere in their window, as Windows buttons
// do, not only on their mark and caption.
template <class Base> class WholeButton : public Base {
protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// Widget for buttons that Qt does not draw. It paints the window's stored image and turns mouse
// events into press() and clicked(), the work a QAbstractButton does for the other types.
class OwnerDrawWidget : public QWidget {
public:
    explicit OwnerDrawWidget(HWND hwnd) : hwnd(hwnd) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        Window* w = win::detail::find(hwnd);
        if (!w)
            return;
        QPainter p(this);
        p.drawImage(0, 0, w->image);
    }
    void mousePressEvent(QMouseEvent* e) override {
        ButtonControl* b = buttonOf(hwnd);
        if (!b || e->button() != Qt::LeftButton)
            return;
        // Changing the focus sends messages that may destroy the window, so the control is fetched
        // again before the press.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if ((b = buttonOf(hwnd)))
            b->press(true);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        ButtonControl* b = buttonOf(hwnd);
        // Dragging out of the button with the left button held lifts it, and dragging back pushes
        // it again. The release then needs only pushed to know whether to click.
        if (b && (e->buttons() & Qt::LeftButton))
            b->press(rect().contains(e->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        ButtonControl* b = buttonOf(hwnd);
        if (!b || e->button() != Qt::LeftButton)
            return;
        // Read before press(false) clears it. That call also sends a draw message, which is why
        // the control is looked up again before the click.
        bool inside = b->pushed;
        b->press(false);
        if (inside && (b = buttonOf(hwnd)))
            b->clicked();
    }
    // The button class takes double clicks: the window's procedure hears of it first (a
    // subclass may take it), then the press goes on as a press.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        QPoint p = e->position().toPoint();
        WPARAM keys = MK_LBUTTON;
        if (e->modifiers() & Qt::ShiftModifier)
            keys |= MK_SHIFT;
        if (e->modifiers() & Qt::ControlModifier)
            keys |= MK_CONTROL;
        // The position goes in as two signed 16-bit halves, x low and y high.
        SendMessage(hwnd, WM_LBUTTONDBLCLK, keys,
                    LPARAM(MAKELONG(WORD(int16_t(p.x())), WORD(int16_t(p.y())))));
        if (win::detail::find(hwnd))
            mousePressEvent(e);
    }

private:
    HWND hwnd;
};

} // namespace

// Builds the Qt widget for the type in w.style and ties its signals to the window. Ownership of
// the control passes to the caller.
std::unique_ptr<Control> makeButton(Window& w) {
    auto c = std::make_unique<ButtonControl>(w.hwnd);
    HWND hwnd = w.hwnd;
    DWORD t = typeOf(w);
    QWidget* widget = nullptr;
    if (isPush(t)) {
        auto* b = new QPushButton;
        // Otherwise Qt could make a focused button the default one by itself; here only the style
        // and BM_SETSTYLE decide.
        b->setAutoDefault(false);
        b->setDefault(t == BS_DEFPUSHBUTTON);
        c->button = b;
        widget = b;
    } else if (t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE) {
        auto* b = new WholeButton<QCheckBox>;
        b->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
        if (w.style & BS_LEFTTEXT)
            b->setLayoutDirection(Qt::RightToLeft);
        c->button = b;
        widget = b;
    } else if (isRadio(t)) {
        auto* b = new WholeButton<QRadioButton>;
        // Qt's own exclusion works on all siblings under one parent. Here clicked() clears the
        // others by WS_GROUP, and Qt must not interfere.
        b->setAutoExclusive(false);
        if (w.style & BS_LEFTTEXT)
            b->setLayoutDirection(Qt::RightToLeft);
        c->button = b;
        widget = b;
    } else if (t == BS_GROUPBOX) {
        auto* g = new QGroupBox;
        // A group box only frames other controls, so mouse events must pass through it to what
        // lies beneath.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        g->setFocusPolicy(Qt::NoFocus);
        widget = g;
    } else {
        widget = new OwnerDrawWidget(hwnd);
        // selfPaint switches on draw(), the WM_PAINT branch and the space key handling in
        // buttonProc.
        w.selfPaint = true;
    }
    if (c->button) {
        // The handlers capture the window handle, not the control, so a signal that arrives after
        // the window is gone finds nothing and is ignored.
        QObject::connect(c->button, &QAbstractButton::clicked, c->button, [hwnd] {
            if (ButtonControl* b = buttonOf(hwnd))
                b->clicked();
        });
        // Qt already shows the button down here, so only the flag follows; press() is for changes
        // that come from the program or from self-painted buttons.
        QObject::connect(c->button, &QAbstractButton::pressed, c->button, [hwnd] {
            if (ButtonControl* b = buttonOf(hwnd))
                b->pushed = true;
        });
        QObject::connect(c->button, &QAbstractButton::released, c->button, [hwnd] {
            if (ButtonControl* b = buttonOf(hwnd))
                b->pushed = false;
        });
    }
    widget->setFont(qtFontOf(0));
    c->qtWidget = widget;
    return c;
}

// Window procedure of the button class. Messages it does not answer, and those for a window
// without a control, go to DefWindowProc.
LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonControl* b = buttonOf(hwnd);
    Window* w = find(hwnd);
    if (!b || !w)
        return DefWindowProc(hwnd, message, wParam, lParam);
    DWORD t = typeOf(*w);
    switch (message) {
    case WM_SETTEXT: {
        // The default handling comes first because the caption below is read from w->text.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        if ((w = find(hwnd)) && b->qtWidget) {
            if (b->button)
                b->button->setText(mnemonicText(w->text));
            else if (auto* g = qobject_cast<QGroupBox*>(b->qtWidget.data()))
                g->setTitle(mnemonicText(w->text));
            else
                b->draw(ODA_DRAWENTIRE);
        }
        return r;
    }
    case WM_PAINT:
        if (w->selfPaint) {
            PAINTSTRUCT ps;
            // Nothing is drawn between the two calls; the image comes from draw() afterwards.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            b->draw(ODA_DRAWENTIRE);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case BM_GETCHECK:
        return b->check;
    case BM_SETCHECK:
        if (isRadio(t) || t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE ||
            t == BS_AUTO3STATE) {
            // Two-state types stop at 1 and three-state types at 2, so a wParam of 2 on a plain
            // check box gives 1. Push buttons and group boxes ignore the message.
            int most = (t == BS_3STATE || t == BS_AUTO3STATE) ? 2 : 1;
            b->check = std::min<int>(int(wParam), most);
            b->showCheck();
        }
        return 0;
    case BM_GETSTATE:
        // The check state sits in the low two bits, pushed is 4 and focus is 8: a checked button
        // with the focus gives 9.
        return LRESULT(b->check | (b->pushed ? 4 : 0) | (b->focused ? 8 : 0));
    case BM_SETSTATE:
        b->press(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Only the low word, which holds the button's own flags, is replaced; the WS_ bits above
        // stay. The widget is kept, and just its default mark follows.
        w->style = (w->style & ~0xFFFFu) | (wParam & 0xFFFF);
        if (auto* push = qobject_cast<QPushButton*>(b->button))
            push->setDefault((wParam & 0x0F) == BS_DEFPUSHBUTTON);
        if (LOWORD(DWORD(lParam)) && w->selfPaint)
            b->draw(ODA_DRAWENTIRE);
        return 0;
    case WM_GETDLGCODE:
        if (t == BS_GROUPBOX)
            return DLGC_STATIC;
        if (isRadio(t))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        // Tested before isPush(), which is also true for a default push button and would give the
        // wrong code.
        if (t == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (isPush(t) || t == BS_OWNERDRAW)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case WM_SETFOCUS:
        b->focused = true;
        b->draw(ODA_FOCUS);
        return 0;
    case WM_KILLFOCUS:
        b->focused = false;
        // Losing the focus cancels a press under way. A later release of the space key then finds
        // pushed false and does not click.
        if (b->pushed)
            b->press(false);
        b->draw(ODA_FOCUS);
        return 0;
    case WM_ENABLE:
        b->draw(ODA_DRAWENTIRE);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // A self-painted button has no Qt key handling, so space is handled here: down pushes, up
        // clicks. For the other types the key goes to the Qt widget, whose signals lead back to
        // clicked().
        if (w->selfPaint) {
            if (wParam == WPARAM(VK_SPACE) && message == WM_KEYDOWN)
                b->press(true);
            else if (wParam == WPARAM(VK_SPACE) && message == WM_KEYUP && b->pushed) {
                b->press(false);
                if ((b = buttonOf(hwnd)))
                    b->clicked();
            }
            return 0;
        }
        injectKey(b->qtWidget, message, wParam, lParam);
        return 0;
    case WM_SETFONT:
        b->setFont(HFONT(wParam));
        // The low word of lParam asks for a redraw; Qt widgets repaint themselves on a font
        // change.
        if (w->selfPaint && LOWORD(DWORD(lParam)))
            b->draw(ODA_DRAWENTIRE);
        return 0;
    case WM_GETFONT:
        return b->givenFont;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::vector<HWND> radioGroup(HWND hwnd) {
    return groupOf(hwnd);
}

// Clicks from code as the user would: the check state changes and the parent gets BN_CLICKED. The
// pushed look is not shown.
void clickButton(HWND hwnd) {
    if (ButtonControl* b = buttonOf(hwnd))
        b->clicked();
}

} // namespace win::detail
