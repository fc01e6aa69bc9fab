// EDIT: single-line over QLineEdit, multi-line over QPlainTextEdit. Lines end CR LF in the
// texts the program reads and writes; changes the user makes arrive as EN_UPDATE, EN_CHANGE.
#include "platform/win/ControlsImpl.h"

#include "platform/win/Message.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include <cstring>

namespace win::detail {

namespace {

// Windows' default limit for an edit control's text.
constexpr int defaultLimit = 30000;

// State behind one edit window. Exactly one of line and multi is set by makeEdit(), and the
// methods hide which. Qt counts a line break as one character and the program as two, so
// multi-line positions are converted on the way in and out.
class EditControl : public ControlBase {
public:
    using ControlBase::ControlBase;
    QLineEdit* line{nullptr};
    QPlainTextEdit* multi{nullptr};
    int limit{defaultLimit};
    // Above zero while the program changes the text; changed() then sends nothing.
    int programmatic{0};

    QString qtText() const { return line ? line->text() : multi->toPlainText(); }
    // Puts a CR before each line feed of a multi-line text: "a\nb" becomes "a\r\nb". Lengths given
    // to the program are taken from this form.
    std::string text() const {
        std::string s = fromQt(qtText());
        if (!multi)
            return s;
        std::string out;
        out.reserve(s.size() + 16);
        for (char c : s) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    }
    void setText(const std::string& s) {
        std::string plain;
        plain.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'))
                plain += s[i];
        // setPlainText() raises textChanged, which would otherwise be reported as the user's
        // change.
        ++programmatic;
        if (line) {
            line->setText(toQt(plain));
            // A text set by the program counts as unmodified, so EM_GETMODIFY starts again from
            // FALSE.
            line->setModified(false);
        } else {
            multi->setPlainText(toQt(plain));
            multi->document()->setModified(false);
        }
        --programmatic;
    }
    // Positions are of the CR LF text the program sees.
    int toProgram(int qtPos) const {
        if (!multi)
            return qtPos;
        // Adds one for each line break before the position. In "ab\ncd" Qt position 3, the "c", is
        // 4 for the program.
        QString t = multi->toPlainText().left(qtPos);
        return qtPos + int(t.count('\n'));
    }
    int toQtPos(int pos) const {
        if (!multi)
            return pos;
        QString t = multi->toPlainText();
        int p = 0, q = 0;
        // The reverse of toProgram(): 4 gives 3 in "ab\ncd". A position between CR and LF moves to
        // just after the break, and one past the end stops at the end.
        while (q < t.size() && p < pos) {
            p += t[q] == '\n' ? 2 : 1;
            ++q;
        }
        return q;
    }
    // Gives the selection in the program's positions; with nothing selected both ends are the
    // caret.
    void selection(int& start, int& end) const {
        if (line) {
            start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            end = line->hasSelectedText() ? start + int(line->selectedText().size()) : start;
        } else {
            QTextCursor c = multi->textCursor();
            start = toProgram(c.selectionStart());
            end = toProgram(c.selectionEnd());
        }
    }
    // Takes the program's positions. A negative end means the end of the text, and larger values
    // are cut to its length.
    void select(int start, int end) {
        int length = int(qtText().size());
        if (start < 0) {
            // -1 removes the selection and keeps the caret
            if (line)
                line->deselect();
            else {
                QTextCursor c = multi->textCursor();
                c.clearSelection();
                multi->setTextCursor(c);
            }
            return;
        }
        int s = std::min(toQtPos(start), length);
        int e = end < 0 ? length : std::min(toQtPos(end), length);
        if (line) {
            line->setSelection(s, e - s);
        } else {
            QTextCursor c = multi->textCursor();
            // The first call sets the anchor and the second moves the caret away from it, so the
            // caret ends up at e.
            c.setPosition(s);
            c.setPosition(e, QTextCursor::KeepAnchor);
            multi->setTextCursor(c);
        }
    }
    bool modified() const { return line ? line->isModified() : multi->document()->isModified(); }
    void setModified(bool on) {
        if (line)
            line->setModified(on);
        else
            multi->document()->setModified(on);
    }
    // A line that does not exist gives an empty string, so EM_GETLINE then copies nothing.
    QString lineText(int index) const {
        if (line)
            return index == 0 ? line->text() : QString();
        QTextBlock b = multi->document()->findBlockByNumber(index);
        return b.isValid() ? b.text() : QString();
    }
    // Lines are Qt's text blocks, parted by line breaks; a long line wrapped on screen counts
    // once.
    int lineCount() const { return line ? 1 : multi->document()->blockCount(); }
    int lineStart(int index) const {
        if (line)
            return index == 0 ? 0 : -1;
        QTextBlock b = multi->document()->findBlockByNumber(index);
        return b.isValid() ? toProgram(b.position()) : -1;
    }
    int lineOfChar(int pos) const {
        if (line)
            return 0;
        // A position past the end is first brought back to the end, so it gives the last line.
        return multi->document()->findBlock(toQtPos(pos)).blockNumber();
    }
    // Reports a change of the user's: EN_MAXTEXT first if the text was cut, then EN_UPDATE and
    // EN_CHANGE.
    void changed() {
        if (programmatic)
            return;
        // QPlainTextEdit has no length limit of its own, so the text beyond limit is removed after
        // the fact. With a limit of 10 and a text of 12, the last 2 characters go. A line break
        // counts as one here.
        if (multi && int(multi->toPlainText().size()) > limit) {
            // Removing the text raises textChanged again; the counter stops that inner call from
            // reporting.
            ++programmatic;
            QTextCursor c = multi->textCursor();
            c.setPosition(limit);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            --programmatic;
            notifyParent(hwnd, EN_MAXTEXT);
        }
        notifyParent(hwnd, EN_UPDATE);
        notifyParent(hwnd, EN_CHANGE);
    }
};

// Gives null for an unknown window or one of another class. The signal handlers rely on this when
// the window is already gone.
EditControl* editOf(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->cls->kind != Kind::Edit)
        return nullptr;
    return static_cast<EditControl*>(w->control.get());
}

} // namespace

// Chooses the Qt widget by ES_MULTILINE and sets it up from the style. Ownership of the control
// passes to the caller.
std::unique_ptr<Control> makeEdit(Window& w) {
    auto c = std::make_unique<EditControl>(w.hwnd);
    HWND hwnd = w.hwnd;
    Qt::Alignment align = (w.style & ES_RIGHT)    ? Qt::AlignRight
                          : (w.style & ES_CENTER) ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
    if (w.style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit;
        // Tab should move to the next control and not be typed into the text.
        e->setTabChangesFocus(true);
        e->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((w.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
        // Lines wrap at the widget's width unless the style asks for horizontal scrolling.
        e->setLineWrapMode((w.style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                     : QPlainTextEdit::WidgetWidth);
        e->setReadOnly(w.style & ES_READONLY);
        if (!(w.style & WS_BORDER))
            e->setFrameShape(QFrame::NoFrame);
        // textChanged comes for the program's changes as well, so this path depends on the
        // programmatic counter.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [hwnd] {
            if (EditControl* ec = editOf(hwnd))
                ec->changed();
        });
        c->multi = e;
        c->qtWidget = e;
    } else {
        auto* e = new QLineEdit;
        e->setAlignment(align);
        e->setFrame(w.style & WS_BORDER);
        e->setReadOnly(w.style & ES_READONLY);
        e->setMaxLength(defaultLimit);
        if (w.style & ES_PASSWORD)
            e->setEchoMode(QLineEdit::Password);
        // textEdited, unlike textChanged, is not raised by setText(), so WM_SETTEXT sends its own
        // notifications in editProc.
        QObject::connect(e, &QLineEdit::textEdited, e, [hwnd](const QString&) {
            if (EditControl* ec = editOf(hwnd))
                ec->changed();
        });
        QObject::connect(e, &QLineEdit::inputRejected, e, [hwnd] {
            // Qt may refuse input for other reasons too; only a text that is already full means
            // EN_MAXTEXT.
            if (EditControl* ec = editOf(hwnd);
                ec && !ec->programmatic && int(ec->line->text().size()) >= ec->limit)
                notifyParent(hwnd, EN_MAXTEXT);
        });
        c->line = e;
        c->qtWidget = e;
    }
    c->qtWidget->setFont(qtFontOf(0));
    return c;
}

// Window procedure of the edit class. Each text or position that leaves here is in the program's
// CR LF form, whichever widget holds it.
LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    EditControl* e = editOf(hwnd);
    Window* w = find(hwnd);
    if (!e || !w)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Messages shared with the combo box are answered first; an empty result leaves the message to
    // the switch below.
    if (auto r = answerTextControl(*e, EN_SETFOCUS, EN_KILLFOCUS, message, wParam, lParam))
        return *r;
    switch (message) {
    case WM_SETTEXT: {
        e->setText(textArg(lParam));
        DefWindowProc(hwnd, message, wParam, lParam);
        // A single-line edit reports a text set by the program as a change too.
        if (!e->multi) {
            notifyParent(hwnd, EN_UPDATE);
            notifyParent(hwnd, EN_CHANGE);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        std::string t = e->text();
        // wParam includes the closing zero, so at most wParam - 1 bytes are copied, and the answer
        // leaves the zero out. A wParam of 0 was turned away above, as the subtraction would wrap.
        size_t n = std::min(t.size(), size_t(wParam - 1));
        std::memcpy(buffer, t.data(), n);
        buffer[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(e->text().size());
    case EM_LIMITTEXT:
        // Zero means the default limit. The line edit enforces the limit itself; for a multi-line
        // edit changed() reads it at the next change, so a text already there is not cut now.
        e->limit = wParam ? int(wParam) : defaultLimit;
        if (e->line)
            e->line->setMaxLength(e->limit);
        return 0;
    case EM_GETSEL: {
        int s, t;
        e->selection(s, t);
        return LRESULT(MAKELONG(WORD(s), WORD(t)));
    }
    case EM_SETSEL:
        // Both ends are signed 16-bit halves of lParam, so 0xFFFF arrives as -1, which select()
        // treats as no selection or as the end of the text.
        e->select(int16_t(LOWORD(DWORD(lParam))), int16_t(HIWORD(DWORD(lParam))));
        return TRUE;
    case EM_REPLACESEL: {
        // Qt must see one line break, not two. The text goes in at the caret and replaces the
        // selection, and the counter keeps the parent from being told.
        QString text = toQt(textArg(lParam)).replace("\r\n", "\n");
        ++e->programmatic;
        if (e->line)
            e->line->insert(text);
        else
            e->multi->insertPlainText(text);
        --e->programmatic;
        return 0;
    }
    case EM_GETMODIFY:
        return e->modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        e->setModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return e->lineCount();
    case EM_LINEINDEX: {
        int index = int16_t(wParam);
        if (index < 0)
            index = e->lineOfChar(0);
        return e->lineStart(index);
    }
    case EM_LINELENGTH:
        return LRESULT(
            fromQt(e->lineText(e->lineOfChar(int16_t(wParam) < 0 ? 0 : int(wParam)))).size());
    case EM_LINEFROMCHAR:
        return e->lineOfChar(int16_t(wParam) < 0 ? 0 : int(wParam));
    case EM_GETLINE: {
        // The buffer's first word holds its size; the line is not terminated.
        uint8_t* buffer = reinterpret_cast<uint8_t*>(lParam);
        if (!buffer)
            return 0;
        // The size is read, low byte first, before the copy overwrites it: bytes 0x50 and 0x00
        // allow 80 characters.
        size_t size = size_t(buffer[0] | (buffer[1] << 8));
        std::string t = fromQt(e->lineText(int(wParam)));
        size_t n = std::min(size, t.size());
        std::memcpy(buffer, t.data(), n);
        return LRESULT(n);
    }
    case EM_GETFIRSTVISIBLELINE:
        if (e->multi)
            return e->multi->verticalScrollBar()->value();
        return 0;
    case EM_SETREADONLY:
        if (e->line)
            e->line->setReadOnly(wParam != 0);
        else
            e->multi->setReadOnly(wParam != 0);
        // The style bit follows the widget, so code that reads w->style sees the present state.
        w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
        return TRUE;
    case EM_CANUNDO:
        return e->line ? e->line->isUndoAvailable() : e->multi->document()->isUndoAvailable();
    case EM_UNDO:
    case WM_UNDO:
        // Undo, cut and paste do not raise programmatic, so the changes they make are reported to
        // the parent as the user's own.
        if (e->line)
            e->line->undo();
        else
            e->multi->undo();
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        if (e->multi)
            e->multi->document()->clearUndoRedoStacks();
        return 0;
    case EM_SETPASSWORDCHAR:
        if (e->line)
            e->line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case WM_CUT:
        if (e->line)
            e->line->cut();
        else
            e->multi->cut();
        return 0;
    case WM_COPY:
        if (e->line)
            e->line->copy();
        else
            e->multi->copy();
        return 0;
    case WM_PASTE:
        if (e->line)
            e->line->paste();
        else
            e->multi->paste();
        return 0;
    case WM_CLEAR:
        if (e->line)
            e->line->del();
        else
            e->multi->textCursor().removeSelectedText();
        return 0;
    // Tells the dialog code which keys the control wants. Enter is claimed only by a multi-line
    // edit with ES_WANTRETURN and only for a key-down; otherwise the dialog may use it for its
    // default button. lParam may be null when no message is being asked about.
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if (e->multi && (w->style & ES_WANTRETURN) && m && m->message == WM_KEYDOWN &&
            m->wParam == 0x0D)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, since the Qt widget paints its own.
        return 1;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::detail
