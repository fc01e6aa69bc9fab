// LISTBOX over QListWidget, with owner-drawn rows of fixed or variable height drawn by the
// parent through WM_MEASUREITEM and WM_DRAWITEM into an image the list keeps. Selections the
// program makes send nothing; the user's arrive as LBN_SELCHANGE and LBN_DBLCLK.
#include "platform/win/ControlsImpl.h"

#include "platform/win/GdiInternal.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"

#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <map>

namespace win::detail {

namespace {

// The program's value for a row, stored as a qlonglong because a QVariant takes that type
// directly; dataOf casts it back to LPARAM.
constexpr int dataRole = Qt::UserRole;
// The row's text is kept apart from Qt's display text, so an owner-drawn row can still be
// searched, sorted and read back although Qt has nothing to display for it.
constexpr int textRole = Qt::UserRole + 1;
// Used by variable-height lists: insert stores the parent's measured answer here and
// LB_SETITEMHEIGHT replaces it. Until then it reads as 0, which heightOf raises to 1.
constexpr int heightRole = Qt::UserRole + 2;

class ListControl;
ListControl* listOf(HWND hwnd);

// What an owner-drawn row looked like when last drawn.
struct Drawn {
    bool selected{false};
    bool focused{false};
};

class ListWidget : public QListWidget {
public:
    explicit ListWidget(HWND hwnd) : hwnd(hwnd) {}
    HWND hwnd;

protected:
    void paintEvent(QPaintEvent* e) override;
    // Gaining or losing focus changes no selection, so the whole viewport is repainted to make
    // RowDelegate::paint run again and let drawRow notice the changed focus state.
    void focusInEvent(QFocusEvent* e) override {
        QListWidget::focusInEvent(e);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QListWidget::focusOutEvent(e);
        viewport()->update();
    }
};

class ListControl : public ControlBase {
public:
    using ControlBase::ControlBase;
    ListWidget* list{nullptr};
    bool ownerDraw{false};
    bool variable{false};
    bool hasStrings{true};
    bool sorted{false};
    // From LBS_NOTIFY. It gates LBN_SELCHANGE and LBN_DBLCLK; the focus notices sent by
    // answerTextControl do not depend on it.
    bool notify{false};
    // Above zero while the program itself changes the list, which keeps itemSelectionChanged from
    // sending LBN_SELCHANGE. It is a depth, not a flag, so nested changes stay silent until the
    // outermost ends; every increment needs its decrement on each way out.
    int programmatic{0};
    // Fixed row height, asked for when the list is first laid out or painted.
    int rowHeight{-1};
    // As large as the viewport and in viewport coordinates, so a row's rectangle is the same in
    // the image and on screen. The parent draws into it and painting copies from it.
    QImage image;
    bool imageValid{false};
    // Keyed by row number, not by item. Inserting or deleting shifts the numbers, so those paths
    // drop the whole map through invalidateImage.
    std::map<int, Drawn> drawn;
    // The focus state last drawn for an empty list, which has no row to record it in.
    bool emptyFocusDrawn{false};

    int count() const { return list->count(); }
    QListWidgetItem* item(int i) const { return list->item(i); }
    std::string textOf(int i) const {
        QListWidgetItem* it = item(i);
        return it ? it->data(textRole).toString().toStdString() : std::string();
    }
    LPARAM dataOf(int i) const {
        QListWidgetItem* it = item(i);
        return it ? LPARAM(it->data(dataRole).toLongLong()) : 0;
    }
    // Measured once and then kept, since a negative rowHeight means not yet known. The font height
    // is the proposal: with 16 proposed and 20 answered by the parent, rows are 20 high; an answer
    // of 0 becomes 1. A variable list sends no request here and falls back on the font height.
    int fixedHeight() {
        if (rowHeight < 0) {
            QFontMetrics fm(list->font());
            int height = fm.height();
            int width = list->viewport()->width();
            if (ownerDraw && !variable)
                sendMeasureItem(hwnd, ODT_LISTBOX, 0, 0, width, height);
            rowHeight = std::max(1, height);
        }
        return rowHeight;
    }
    // Returns -1 for a list Qt draws itself. A variable row uses its stored height, at least 1,
    // and a row that does not exist gets the fixed height.
    int heightOf(int i) {
        if (!ownerDraw)
            return -1;
        if (!variable)
            return fixedHeight();
        QListWidgetItem* it = item(i);
        return it ? std::max(1, it->data(heightRole).toInt()) : fixedHeight();
    }
    // The pixels and the records of what was drawn must go together: a record left behind would
    // make drawRow skip a row whose pixels are about to be erased.
    void invalidateImage() {
        imageValid = false;
        drawn.clear();
        emptyFocusDrawn = false;
        list->viewport()->update();
    }
    int insert(int at, const std::string& text, LPARAM data) {
        // LB_ADDSTRING passes -1 to append; an index past the end appends too.
        if (at < 0 || at > count())
            at = count();
        // Sorting overrides the index asked for. Because equal texts are stepped over, a new one
        // lands after them: adding "APPLE" to "Apple", "Pear" passes row 0, stops at "Pear" and
        // returns 1.
        if (sorted && hasStrings) {
            at = 0;
            while (at < count() && compareTexts(textOf(at), text) <= 0)
                ++at;
        }
        auto* it = new QListWidgetItem;
        it->setData(textRole, QString::fromStdString(text));
        it->setData(dataRole, qlonglong(data));
        if (!ownerDraw)
            it->setText(toQt(text));
        // Qt may adjust the current row or selection while it inserts, and that must not reach the
        // parent as a choice by the user.
        ++programmatic;
        list->insertItem(at, it);
        --programmatic;
        // The row is already in the list when the parent is asked, so a message the parent sends
        // back about this index finds it. The font height and viewport width are the proposals it
        // may change.
        if (ownerDraw && variable) {
            QFontMetrics fm(list->font());
            int width = list->viewport()->width(), height = fm.height();
            sendMeasureItem(hwnd, ODT_LISTBOX, UINT(at), data, width, height);
            if (listOf(hwnd) == this)
                it->setData(heightRole, height);
        }
        if (ownerDraw)
            invalidateImage();
        return at;
    }
    // Searches circularly from the row after start, so start itself is tried last. Matching
    // ignores ASCII case, and exact chooses between the whole text and a prefix.
    int findText(int start, const std::string& text, bool exact) const {
        int n = count();
        if (n == 0)
            return int(LB_ERR);
        // With 4 rows and start 2 the order is 3, 0, 1, 2. Start 3 gives from 4, which the
        // remainder turns into 0; a start outside the list, such as -1, begins at row 0.
        int from = (start < 0 || start >= n) ? 0 : start + 1;
        for (int k = 0; k < n; ++k) {
            int i = (from + k) % n;
            std::string t = textOf(i);
            if (exact ? textEquals(t, text) : textStartsWith(t, text))
                return i;
        }
        return int(LB_ERR);
    }
    // Must run before drawn is consulted or the image is copied, because a resized viewport gets a
    // new image and loses every record.
    void ensureImage() {
        QSize size = list->viewport()->size();
        if (image.size() != size) {
            image = QImage(size, QImage::Format_RGB32);
            imageValid = false;
            drawn.clear();
            emptyFocusDrawn = false;
        }
        // White is what remains if the WM_ERASEBKGND handler paints nothing. The flag is set
        // before the message goes out, so an invalidateImage during the handler leaves it false
        // and the next paint starts afresh.
        if (!imageValid) {
            image.fill(Qt::white);
            imageValid = true;
            // The list's own background first, as WM_ERASEBKGND would paint it.
            HDC hdc = imageDC(image);
            SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0);
            DeleteDC(hdc);
        }
    }
    HDC imageDC(QImage& target);
    // Draws the row when its state changed since it was last drawn, as Windows would ask.
    void drawRow(int row, const QRect& rect, bool selected, bool focused) {
        // This comes before the lookup because it may clear the map.
        ensureImage();
        auto it = drawn.find(row);
        UINT action;
        // A row without a record is drawn entire. When selection and focus both changed,
        // ODA_SELECT wins and one request covers both: going from neither to both sends ODA_SELECT
        // with ODS_SELECTED and ODS_FOCUS set.
        if (it == drawn.end())
            action = ODA_DRAWENTIRE;
        else if (it->second.selected != selected)
            action = ODA_SELECT;
        else if (it->second.focused != focused)
            action = ODA_FOCUS;
        else
            return;
        // Recorded before the parent is called: if its handler invalidates the list, the record is
        // cleared and stays cleared, so the row is drawn again.
        drawn[row] = Drawn{selected, focused};
        UINT state = 0;
        if (selected)
            state |= ODS_SELECTED;
        if (focused)
            state |= ODS_FOCUS;
        if (!list->isEnabled())
            state |= ODS_DISABLED;
        sendDrawItem(hwnd, ODT_LISTBOX, UINT(row), action, state, rect, image, dataOf(row));
    }
};

HDC ListControl::imageDC(QImage& target) {
    return gdi::createImageDC(&target);
}

// The kind check is what makes the cast valid. Handlers run by a message to the parent may destroy
// the window, so painting code looks the control up again by handle instead of keeping its
// pointer.
ListControl* listOf(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->cls->kind != Kind::ListBox)
        return nullptr;
    return static_cast<ListControl*>(w->control.get());
}

class RowDelegate : public QStyledItemDelegate {
public:
    // Owned by its list, as a view does not own the delegate it is given.
    RowDelegate(HWND hwnd, QObject* list) : QStyledItemDelegate(list), hwnd(hwnd) {}
    // For owner-drawn rows this may send WM_MEASUREITEM to the parent in the middle of Qt's
    // layout, through heightOf and fixedHeight.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ListControl* c = listOf(hwnd);
        if (!c || !c->ownerDraw)
            return QStyledItemDelegate::sizeHint(option, index);
        return QSize(c->list->viewport()->width(), c->heightOf(index.row()));
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ListControl* c = listOf(hwnd);
        if (!c || !c->ownerDraw) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Selection comes from Qt's state for the row, while focus belongs to the current row and
        // counts when the list itself has it. In a multiple selection the two can be on different
        // rows.
        bool selected = option.state & QStyle::State_Selected;
        bool focused = c->list->hasFocus() && c->list->currentRow() == index.row();
        c->drawRow(index.row(), option.rect, selected, focused);
        // Drawing the row called the parent, so the control is looked up again. The copy is made
        // even if drawRow had nothing to ask for, since the image still holds the row's earlier
        // pixels.
        if ((c = listOf(hwnd)))
            painter->drawImage(option.rect, c->image, option.rect);
    }

private:
    HWND hwnd;
};

// The image is laid down first as background, including the area below the last row; the base
// class then paints each row through RowDelegate.
void ListWidget::paintEvent(QPaintEvent* e) {
    ListControl* c = listOf(hwnd);
    if (!c || !c->ownerDraw) {
        QListWidget::paintEvent(e);
        return;
    }
    c->ensureImage();
    {
        // This painter has its own scope because it must end before the base class opens another
        // on the same viewport.
        QPainter p(viewport());
        p.drawImage(e->rect(), c->image, e->rect());
    }
    QListWidget::paintEvent(e);
    if (!(c = listOf(hwnd)) || c->count() != 0)
        return;
    // An empty list still shows where the focus is: a request for row -1.
    bool focused = hasFocus();
    // The parent is asked when the focus state changes, not at each repaint. One that marks focus
    // with DrawFocusRect, which inverts pixels, would erase its mark if asked twice.
    if (focused == c->emptyFocusDrawn)
        return;
    c->emptyFocusDrawn = focused;
    QRect row(0, 0, viewport()->width(), c->fixedHeight());
    // 0xFFFF is -1 as a 16-bit number. A state of 0 asks the parent to take the focus mark away.
    sendDrawItem(hwnd, ODT_LISTBOX, 0xFFFF, ODA_FOCUS, focused ? ODS_FOCUS : 0, row, c->image, 0);
    if ((c = listOf(hwnd))) {
        QPainter p(viewport());
        p.drawImage(row, c->image, row);
    }
}

} // namespace

std::unique_ptr<Control> makeListBox(Window& w, const CREATESTRUCT&) {
    auto c = std::make_unique<ListControl>(w.hwnd);
    HWND hwnd = w.hwnd;
    auto* list = new ListWidget(hwnd);
    c->list = list;
    c->ownerDraw = w.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
    c->variable = w.style & LBS_OWNERDRAWVARIABLE;
    // An owner-drawn list without LBS_HASSTRINGS has no texts: the lParam of LB_ADDSTRING becomes
    // the row's data instead.
    c->hasStrings = !c->ownerDraw || (w.style & LBS_HASSTRINGS);
    c->sorted = w.style & LBS_SORT;
    c->notify = w.style & LBS_NOTIFY;
    list->setSelectionMode((w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
                               ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!(w.style & WS_BORDER))
        list->setFrameShape(QFrame::NoFrame);
    list->setItemDelegate(new RowDelegate(hwnd, list));
    if (c->ownerDraw) {
        // The background comes from the image, erased through WM_ERASEBKGND, so Qt must not fill
        // the viewport with its own.
        list->viewport()->setAutoFillBackground(false);
        // Uniform sizes let Qt measure one row and reuse the answer, which would be wrong where
        // each row has its own height.
        list->setUniformItemSizes(!c->variable);
        // The image is in viewport coordinates, so after scrolling every row belongs at another
        // place and none of the drawn pixels can be kept.
        QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list, [hwnd] {
            if (ListControl* lc = listOf(hwnd))
                lc->invalidateImage();
        });
    }
    // Qt moves the current row before it selects it: the notice waits for the selection,
    // so that LB_GETCURSEL inside it already answers the new row.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [hwnd] {
        ListControl* lc = listOf(hwnd);
        if (lc && !lc->programmatic && lc->notify)
            notifyParent(hwnd, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [hwnd](QListWidgetItem*) {
        ListControl* lc = listOf(hwnd);
        if (lc && lc->notify)
            notifyParent(hwnd, LBN_DBLCLK);
    });
    list->setFont(qtFontOf(0));
    c->qtWidget = list;
    return c;
}

LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListControl* c = listOf(hwnd);
    Window* w = find(hwnd);
    if (!c || !w)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (auto r = answerTextControl(*c, LBN_SETFOCUS, LBN_KILLFOCUS, message, wParam, lParam))
        return *r;
    // Sign extension makes a wParam of 0xFFFF into -1, which LB_SETCURSEL takes as no selection
    // and the searches as start from the top.
    int index = int16_t(wParam);
    switch (message) {
    case LB_ADDSTRING:
        return c->insert(-1, c->hasStrings ? textArg(lParam) : std::string(),
                         c->hasStrings ? 0 : lParam);
    case LB_INSERTSTRING:
        return c->insert(index, c->hasStrings ? textArg(lParam) : std::string(),
                         c->hasStrings ? 0 : lParam);
    case LB_DELETESTRING:
        if (index < 0 || index >= c->count())
            return LB_ERR;
        ++c->programmatic;
        // takeItem hands ownership of the item to the caller, so it is deleted here. Qt may move
        // the selection to a neighbour meanwhile, which the counter keeps quiet.
        delete c->list->takeItem(index);
        --c->programmatic;
        if (c->ownerDraw)
            c->invalidateImage();
        return c->count();
    case LB_RESETCONTENT:
        ++c->programmatic;
        c->list->clear();
        --c->programmatic;
        if (c->ownerDraw)
            c->invalidateImage();
        return 0;
    case LB_SETCURSEL: {
        ++c->programmatic;
        // An index of -1 is the way to clear the selection, and it too returns LB_ERR. The counter
        // is lowered on this path as well, before the early return.
        if (index < 0 || index >= c->count()) {
            c->list->setCurrentRow(-1);
            c->list->clearSelection();
            --c->programmatic;
            return LB_ERR;
        }
        c->list->setCurrentRow(index);
        --c->programmatic;
        return index;
    }
    case LB_GETCURSEL:
        // Qt can have a current row that is not selected, so the selection is checked before the
        // current row is reported.
        return c->list->selectedItems().isEmpty() ? LB_ERR : c->list->currentRow();
    case LB_SETSEL: {
        ++c->programmatic;
        int n = c->count();
        // Here the row is in the low word of lParam and wParam says whether to select. A low word
        // of 0xFFFF becomes -1 and addresses all rows.
        int16_t which = int16_t(LOWORD(DWORD(lParam)));
        for (int i = 0; i < n; ++i)
            if (which == -1 || which == i)
                c->item(i)->setSelected(wParam != 0);
        --c->programmatic;
        return 0;
    }
    case LB_GETSEL: {
        QListWidgetItem* it = c->item(index);
        return it ? (it->isSelected() ? 1 : 0) : LB_ERR;
    }
    case LB_GETSELCOUNT:
        return c->list->selectedItems().size();
    case LB_GETTEXT:
        if (index < 0 || index >= c->count())
            return LB_ERR;
        // Without strings the buffer receives the row's LPARAM, and the length returned is the
        // size of that value.
        if (!c->hasStrings) {
            LPARAM* out = reinterpret_cast<LPARAM*>(lParam);
            if (out)
                *out = c->dataOf(index);
            return sizeof(LPARAM);
        }
        return copyText(c->textOf(index), lParam);
    case LB_GETTEXTLEN:
        if (index < 0 || index >= c->count())
            return LB_ERR;
        return c->hasStrings ? LRESULT(c->textOf(index).size()) : LRESULT(sizeof(LPARAM));
    case LB_GETCOUNT:
        return c->count();
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return c->findText(index, textArg(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        int found = c->findText(index, textArg(lParam), false);
        // The first row with the prefix is selected by way of LB_SETCURSEL, so the change counts
        // as the program's and sends no notice.
        if (found >= 0)
            SendMessage(hwnd, LB_SETCURSEL, WPARAM(found), 0);
        return found;
    }
    case LB_GETTOPINDEX: {
        // A point just inside the corner finds the first visible row; an empty list answers 0.
        QListWidgetItem* top = c->list->itemAt(QPoint(2, 2));
        return top ? c->list->row(top) : 0;
    }
    case LB_SETTOPINDEX:
        if (QListWidgetItem* it = c->item(index))
            c->list->scrollToItem(it, QAbstractItemView::PositionAtTop);
        return 0;
    case LB_GETITEMDATA:
        if (index < 0 || index >= c->count())
            return LB_ERR;
        return c->dataOf(index);
    case LB_SETITEMDATA:
        if (QListWidgetItem* it = c->item(index)) {
            it->setData(dataRole, qlonglong(lParam));
            return 0;
        }
        return LB_ERR;
    case LB_GETITEMRECT: {
        RECT* out = reinterpret_cast<RECT*>(lParam);
        QListWidgetItem* it = c->item(index);
        if (!out || !it)
            return LB_ERR;
        // QRect's right and bottom are the last pixels inside, while RECT's are one past them: a
        // row from 0 with width 100 has right() 99 and reports 100.
        QRect r = c->list->visualItemRect(it);
        *out = RECT{int16_t(r.left()), int16_t(r.top()), int16_t(r.right() + 1),
                    int16_t(r.bottom() + 1)};
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if (c->ownerDraw)
            return c->heightOf(c->variable ? index : 0);
        return QFontMetrics(c->list->font()).height();
    case LB_SETITEMHEIGHT:
        // A variable list changes the one row given by index, other lists the height common to
        // all. Once rowHeight is set, the parent is no longer asked for it.
        if (c->variable) {
            if (QListWidgetItem* it = c->item(index))
                it->setData(heightRole, int(LOWORD(DWORD(lParam))));
        } else {
            c->rowHeight = std::max(1, int(LOWORD(DWORD(lParam))));
        }
        // The layout has to read the heights anew first; the image goes next because the rows
        // below have moved.
        c->list->doItemsLayout();
        c->invalidateImage();
        return 0;
    case LB_SETTABSTOPS:
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETREDRAW:
        c->list->setUpdatesEnabled(wParam != 0);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND: {
        // The class background: the window colour.
        HDC hdc = HDC(wParam);
        if (hdc) {
            RECT r{0, 0, 32000, 32000}; // the DC's own image bounds it
            FillRect(hdc, &r, sysColorBrush(COLOR_WINDOW));
        }
        return 1;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::detail
