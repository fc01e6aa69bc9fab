// What the standard controls share: their Qt widget, their own copy of a font given to them,
// keys handed on to the Qt widget, and the owner-draw request.
#pragma once

#include "platform/win/Controls.h"
#include "platform/win/WindowImpl.h"

#include <QFont>
#include <QPointer>

#include <optional>

namespace win::detail {

class ControlBase : public Control {
public:
    explicit ControlBase(HWND hwnd) : hwnd(hwnd) {}
    ~ControlBase() override;
    QWidget* widget() override { return qtWidget; }

    // Keeps a copy of the font (the program may delete its own) and shows the text in it.
    void setFont(HFONT font);
    HFONT givenFont{0};
    HFONT ownFont{0};

    HWND hwnd;
    QPointer<QWidget> qtWidget;
};

ControlBase* controlOf(HWND hwnd);

// The messages an edit, list and combo box answer alike: focus notices to the parent, keys
// handed to the Qt widget, the font. Nothing for any other message.
std::optional<LRESULT> answerTextControl(ControlBase& c, WORD setFocusNotice, WORD killFocusNotice,
                                         UINT message, WPARAM wParam, LPARAM lParam);

// Hands a key message on to the Qt widget as a key event of Qt's.
void injectKey(QWidget* target, UINT message, WPARAM wParam, LPARAM lParam);
Qt::KeyboardModifiers heldModifiers();

// The font Qt draws a control's text in: the control's font, else the system font.
QFont qtFontOf(HFONT font);

// Sends WM_DRAWITEM for an item of an owner-drawn control to its parent, with a DC on the
// image clipped to the item's rectangle and the control's font selected.
void sendDrawItem(HWND control, UINT type, UINT itemId, UINT action, UINT state, const QRect& item,
                  QImage& image, LPARAM itemData);
// Asks the parent for an item's size; the proposed height stays when the parent leaves it.
void sendMeasureItem(HWND control, UINT type, UINT itemId, LPARAM itemData, int& width,
                     int& height);

// The buttons of a control's group (WS_GROUP to the next), in z-order.
std::vector<HWND> radioGroup(HWND control);
// A click as the user makes it: automatic buttons change state, BN_CLICKED follows.
void clickButton(HWND button);

// Procedures of the built-in classes.
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT listBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT mdiClientProc(HWND, UINT, WPARAM, LPARAM);

std::unique_ptr<Control> makeButton(Window& w);
std::unique_ptr<Control> makeEdit(Window& w);
std::unique_ptr<Control> makeStatic(Window& w);
std::unique_ptr<Control> makeListBox(Window& w, const CREATESTRUCT& cs);
std::unique_ptr<Control> makeComboBox(Window& w, const CREATESTRUCT& cs);
std::unique_ptr<Control> makeScrollBar(Window& w);
std::unique_ptr<Control> makeMdiClient(Window& w, const CREATESTRUCT& cs);

// Case-insensitive prefix and whole-text matches of 1252 texts, as list searches compare.
bool textStartsWith(const std::string& text, const std::string& prefix);
bool textEquals(const std::string& a, const std::string& b);
// Negative, 0 or positive as a sorts before, with or after b, ignoring ASCII case.
int compareTexts(const std::string& a, const std::string& b);

// A string argument of a list or combo message: text, or item data for owner-drawn lists
// without strings.
std::string textArg(LPARAM lParam);
LRESULT copyText(const std::string& text, LPARAM buffer);

} // namespace win::detail
