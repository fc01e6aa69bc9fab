// COMBOBOX over QComboBox: drop-down (an edit field) and drop-down list. Windows order:
// CBN_DROPDOWN before the list shows, CBN_SELCHANGE while the edit field still shows the old
// text, CBN_EDITCHANGE only when the user types. Changes the program makes send nothing.
#include "platform/win/ControlsImpl.h"

#include "platform/win/Message.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstring>

namespace win::detail {

namespace {

// Each item carries two values beside its display text: the program's item data under dataRole,
// and under textRole the string the program passed in, which searches and CB_GETLBTEXT read.
constexpr int dataRole = Qt::UserRole;
constexpr int textRole = Qt::UserRole + 1;

class ComboControl;
// Declared early because userSelected() looks its own control up again.
ComboControl* comboOf(HWND hwnd);

// A QComboBox that tells the parent when its list opens and closes. Since the popup methods are
// overridden, opening by mouse, key or CB_SHOWDROPDOWN takes the same path.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(HWND hwnd) : hwnd(hwnd) {}
    void showPopup() override {
        notifyParent(hwnd, CBN_DROPDOWN);
        // The parent may destroy the window while it handles CBN_DROPDOWN; the list must not open
        // then.
        if (!win::detail::find(hwnd))
            return;
        fromList = true;
        QComboBox::showPopup();
    }
    // A choice made in the dropped list (not with the keys on the closed box).
    bool fromList{false};
    void hidePopup() override {
        // Read before the base call hides the list. Qt may call hidePopup() on a list that is
        // already closed, and then no CBN_CLOSEUP goes out.
        bool shown = view() && view()->isVisible();
        QComboBox::hidePopup();
        if (shown && win::detail::find(hwnd))
            notifyParent(hwnd, CBN_CLOSEUP);
        // The choice, if any, is reported before the queue runs again.
        QMetaObject::invokeMethod(
            this, [this] { fromList = false; }, Qt::QueuedConnection);
    }

private:
    HWND hwnd;
};

// State behind one combo box window. Changes made by the program raise programmatic and block Qt's
// signals, so that only the user's actions reach the parent.
class ComboControl : public ControlBase {
public:
    using ControlBase::ControlBase;
    ComboWidget* combo{nullptr};
    bool sorted{false};
    // A counter, not a flag, so that nested changes end correctly: the handlers stay quiet until
    // the outermost one is done.
    int programmatic{0};
    // What the edit field showed before Qt changed it for a selection.
    QString shownText;
    int dropHeight{0};

    // With an edit field, that field takes the keys; a drop-down list takes them itself.
    QWidget* keyTarget() override {
        if (combo->lineEdit())
            return combo->lineEdit();
        return combo;
    }
    int count() const { return combo->count(); }
    std::string textOf(int i) const {
        // An index out of range gives an empty string, so a current index of -1 may be passed
        // straight in.
        if (i < 0 || i >= count())
            return std::string();
        return combo->itemData(i, textRole).toString().toStdString();
    }
    // The single way to set the edit text from code. It keeps shownText in step, which
    // userSelected() relies on to put the old text back. A drop-down list has no edit field and is
    // left alone.
    void setEdit(const QString& text) {
        if (!combo->lineEdit())
            return;
        QSignalBlocker block(combo);
        QSignalBlocker blockEdit(combo->lineEdit());
        combo->lineEdit()->setText(text);
        shownText = text;
    }
    // Adds an item and returns its position. A negative position or one past the end means append.
    int insert(int at, const std::string& text, LPARAM data) {
        if (at < 0 || at > count())
            at = count();
        // A sorted list finds the place itself, after items that compare equal: adding "b" to "a",
        // "b", "c" gives 2.
        if (sorted) {
            at = 0;
            while (at < count() && compareTexts(textOf(at), text) <= 0)
                ++at;
        }
        ++programmatic;
        // Saved first, because adding items and moving the index can make Qt rewrite the edit
        // text.
        QString edit = combo->lineEdit() ? combo->lineEdit()->text() : QString();
        int current = combo->currentIndex();
        {
            QSignalBlocker block(combo);
            combo->insertItem(at, toQt(text));
            combo->setItemData(at, QString::fromStdString(text), textRole);
            combo->setItemData(at, qlonglong(data), dataRole);
            // Windows adds to the list only; selection and edit text stay as they were.
            combo->setCurrentIndex(current >= at && current >= 0 ? current + 1 : current);
            // Qt selects the first item added to an empty box by itself; if nothing was selected
            // before, nothing may be after.
            if (current < 0)
                combo->setCurrentIndex(-1);
        }
        // Comes after the index changes, which would otherwise overwrite the restored text.
        setEdit(edit);
        --programmatic;
        return at;
    }
    // Searches from the item after start, wraps round and looks at start last. With 4 items and
    // start 2 the order is 3, 0, 1, 2; a start of -1 begins at 0. exact compares whole texts,
    // otherwise the beginning is enough.
    int findText(int start, const std::string& text, bool exact) const {
        int n = count();
        if (n == 0)
            return int(CB_ERR);
        int from = (start < 0 || start >= n) ? 0 : start + 1;
        for (int k = 0; k < n; ++k) {
            int i = (from + k) % n;
            if (exact ? textEquals(textOf(i), text) : textStartsWith(textOf(i), text))
                return i;
        }
        return int(CB_ERR);
    }
    // Selection by the program: nothing is sent to the parent. An index of -1 clears both the
    // selection and the edit text.
    void select(int index) {
        ++programmatic;
        {
            QSignalBlocker block(combo);
            combo->setCurrentIndex(index);
        }
        setEdit(index >= 0 ? toQt(textOf(index)) : QString());
        --programmatic;
    }
    // The user picked another item: the notification comes while the edit field still
    // shows the old text, and the item's text replaces it after.
    void userSelected(int index) {
        if (programmatic)
            return;
        // Qt has already put the new item's text in the field. If the field showed "red" and the
        // user picks "blue", "red" goes back for the notification and "blue" follows after it.
        QString now = combo->lineEdit() ? combo->lineEdit()->text() : QString();
        if (combo->lineEdit()) {
            QSignalBlocker blockEdit(combo->lineEdit());
            combo->lineEdit()->setText(shownText);
        }
        notifyParent(hwnd, CBN_SELCHANGE);
        // The parent's handler may have destroyed the window, so from here on only the control
        // found again is used.
        ComboControl* c = comboOf(hwnd);
        if (!c)
            return;
        if (c->combo->lineEdit())
            c->setEdit(index >= 0 ? toQt(c->textOf(index)) : now);
    }
};

ComboControl* comboOf(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->cls->kind != Kind::ComboBox)
        return nullptr;
    return static_cast<ComboControl*>(w->control.get());
}

} // namespace

// Builds the QComboBox, connects the user's actions to notifications and cuts the window down to
// the closed box. w.rect is changed here, so the caller must read it afterwards.
std::unique_ptr<Control> makeComboBox(Window& w, const CREATESTRUCT& cs) {
    auto c = std::make_unique<ComboControl>(w.hwnd);
    HWND hwnd = w.hwnd;
    auto* combo = new ComboWidget(hwnd);
    c->combo = combo;
    c->sorted = w.style & CBS_SORT;
    // The low two bits give the kind: 1 simple, 2 drop-down, 3 drop-down list. Only the last has
    // no edit field.
    DWORD kind = w.style & 0x03;
    combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    // Otherwise pressing Enter in the edit field would add the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFont(qtFontOf(0));
    if (QLineEdit* edit = combo->lineEdit()) {
        edit->setMaxLength(30000);
        // textEdited comes only from the user's editing, not from setText(). shownText is updated
        // before the parent is told, so a later selection brings back what was typed.
        QObject::connect(edit, &QLineEdit::textEdited, combo, [hwnd](const QString& text) {
            ComboControl* cc = comboOf(hwnd);
            if (!cc || cc->programmatic)
                return;
            cc->shownText = text;
            notifyParent(hwnd, CBN_EDITUPDATE);
            notifyParent(hwnd, CBN_EDITCHANGE);
        });
    }
    // Also comes when the arrow keys change the item on the closed box, so those choices send
    // CBN_SELCHANGE too.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [hwnd](int index) {
        if (ComboControl* cc = comboOf(hwnd))
            cc->userSelected(index);
    });
    QObject::connect(combo, &QComboBox::activated, combo, [hwnd](int) {
        ComboControl* cc = comboOf(hwnd);
        // CBN_SELENDOK goes out only for a choice from the dropped list, which fromList marks.
        if (cc && !cc->programmatic && cc->combo->fromList)
            notifyParent(hwnd, CBN_SELENDOK);
    });
    {
        QSignalBlocker block(combo);
        combo->setCurrentIndex(-1);
    }
    // The window's height in the template includes the dropped list; the closed box is the
    // height of its edit field.
    c->dropHeight = cs.cy;
    // Takes the larger of Qt's size hint and the font height plus 8. With a hint of 22 and a font
    // height of 16 the box becomes 24 high, so a template height of 120 shrinks to 24; a smaller
    // one is kept.
    int closed = std::max(combo->sizeHint().height(), QFontMetrics(combo->font()).height() + 8);
    if (w.rect.height() > closed)
        w.rect.setHeight(closed);
    c->qtWidget = combo;
    return c;
}

// Window procedure of the combo box class. Most item messages test the index first and answer
// CB_ERR when it is out of range.
LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ComboControl* c = comboOf(hwnd);
    Window* w = find(hwnd);
    if (!c || !w)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Messages shared with the edit control are answered first; an empty result means the message
    // is still to be handled here.
    if (auto r = answerTextControl(*c, CBN_SETFOCUS, CBN_KILLFOCUS, message, wParam, lParam))
        return *r;
    // Only the low 16 bits count and they are signed, so 0xFFFF arrives as -1, the usual value for
    // no item or for a search from the top.
    int index = int16_t(wParam);
    switch (message) {
    case CB_ADDSTRING:
        return c->insert(-1, textArg(lParam), 0);
    case CB_INSERTSTRING:
        return c->insert(index, textArg(lParam), 0);
    case CB_DELETESTRING:
        if (index < 0 || index >= c->count())
            return CB_ERR;
        ++c->programmatic;
        {
            QSignalBlocker block(c->combo);
            // Removing the current item makes Qt change the edit text, so it is saved and put
            // back. The answer is the number of items left.
            QString edit = c->combo->lineEdit() ? c->combo->lineEdit()->text() : QString();
            c->combo->removeItem(index);
            c->setEdit(edit);
        }
        --c->programmatic;
        return c->count();
    case CB_RESETCONTENT:
        ++c->programmatic;
        {
            QSignalBlocker block(c->combo);
            c->combo->clear();
        }
        c->setEdit(QString());
        --c->programmatic;
        return CB_OKAY;
    case CB_SETCURSEL:
        // An index of -1 is the normal way to clear the selection; it too answers CB_ERR.
        if (index < 0 || index >= c->count()) {
            c->select(-1);
            return CB_ERR;
        }
        c->select(index);
        return index;
    case CB_GETCURSEL:
        return c->combo->currentIndex() < 0 ? CB_ERR : c->combo->currentIndex();
    case CB_GETLBTEXT:
        if (index < 0 || index >= c->count())
            return CB_ERR;
        return copyText(c->textOf(index), lParam);
    case CB_GETLBTEXTLEN:
        if (index < 0 || index >= c->count())
            return CB_ERR;
        return LRESULT(c->textOf(index).size());
    case CB_GETCOUNT:
        return c->count();
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return c->findText(index, textArg(lParam), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        // Matches the beginning of the text. When nothing matches, the selection stays as it was.
        int found = c->findText(index, textArg(lParam), false);
        if (found >= 0)
            c->select(found);
        return found;
    }
    case CB_LIMITTEXT:
        // Zero brings back the default limit of 30000. Without an edit field the message has no
        // effect.
        if (QLineEdit* edit = c->combo->lineEdit())
            edit->setMaxLength(wParam ? int(wParam) : 30000);
        return TRUE;
    case CB_GETEDITSEL: {
        QLineEdit* edit = c->combo->lineEdit();
        if (!edit)
            return CB_ERR;
        // Without a selection both ends are the caret. With characters 2 to 6 selected the low
        // word is 2 and the high word 6.
        int s = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        int e = edit->hasSelectedText() ? s + int(edit->selectedText().size()) : s;
        return LRESULT(MAKELONG(WORD(s), WORD(e)));
    }
    case CB_SETEDITSEL: {
        QLineEdit* edit = c->combo->lineEdit();
        if (!edit)
            return CB_ERR;
        int s = int16_t(LOWORD(DWORD(lParam))), e = int16_t(HIWORD(DWORD(lParam)));
        int length = int(edit->text().size());
        // A negative start drops the selection; a negative end means the end of the text. For a
        // text of 5, the pair 1, -1 selects 4 characters from position 1.
        if (s < 0) {
            edit->deselect();
            return TRUE;
        }
        e = e < 0 ? length : std::min(e, length);
        edit->setSelection(std::min(s, length), e - std::min(s, length));
        return TRUE;
    }
    case CB_GETITEMDATA:
        if (index < 0 || index >= c->count())
            return CB_ERR;
        return LRESULT(c->combo->itemData(index, dataRole).toLongLong());
    case CB_SETITEMDATA:
        if (index < 0 || index >= c->count())
            return CB_ERR;
        c->combo->setItemData(index, qlonglong(lParam), dataRole);
        return CB_OKAY;
    case CB_SHOWDROPDOWN:
        if (wParam)
            c->combo->showPopup();
        else
            c->combo->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->combo->view() && c->combo->view()->isVisible() ? TRUE : FALSE;
    case WM_SETTEXT: {
        std::string text = textArg(lParam);
        DefWindowProc(hwnd, message, wParam, lParam);
        // With an edit field the text is set freely and the selected item stays. A drop-down list
        // can show only its items, so there the text must match one exactly, or the answer is
        // CB_ERR.
        if (c->combo->lineEdit()) {
            ++c->programmatic;
            c->setEdit(toQt(text));
            --c->programmatic;
            return TRUE;
        }
        int found = c->findText(-1, text, true);
        if (found < 0)
            return CB_ERR;
        c->select(found);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        // Taken from the Qt widget, since typing and selecting change it without a WM_SETTEXT.
        std::string text = c->combo->lineEdit() ? fromQt(c->combo->lineEdit()->text())
                                                : c->textOf(c->combo->currentIndex());
        if (message == WM_GETTEXTLENGTH)
            return LRESULT(text.size());
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam counts the closing zero: "hello" with room for 4 copies "hel" and returns 3. The
        // zero test above keeps the subtraction from wrapping round.
        size_t n = std::min(text.size(), size_t(wParam - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
        return LRESULT(n);
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::detail
