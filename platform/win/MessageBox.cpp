// The windowed message box: a dialog made from a template in memory, laid out for its text,
// run by the dialog manager's modal loop (so the MSGF_DIALOGBOX filter sees its keys).
#include "platform/win/MessageBox.h"

#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/DialogTemplateWriter.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include <QFontMetrics>

#include <vector>

namespace win::detail {
QFont qtFontOf(HFONT font);
}

namespace {

constexpr WORD TEXT_ID = 0xFFFF;

// Both vectors run in parallel: index i names the same button in each, counted from the left, and
// show() uses that index for the default button too.
struct Buttons {
    std::vector<WORD> ids;
    std::vector<const char*> labels;
};

// The low four bits of the flags choose the set. A value without a case gets OK alone, so the
// result is never empty, which show() needs when it computes size() - 1.
Buttons buttonsOf(UINT flags) {
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        return {{IDOK, IDCANCEL}, {"OK", "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, IDRETRY, IDIGNORE}, {"&Abort", "&Retry", "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, IDNO, IDCANCEL}, {"&Yes", "&No", "Cancel"}};
    case MB_YESNO:
        return {{IDYES, IDNO}, {"&Yes", "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, IDCANCEL}, {"&Retry", "Cancel"}};
    default:
        return {{IDOK}, {"OK"}};
    }
}

using Writer = DialogTemplateWriter;

struct BoxState {
    bool hasCancel{false};
    bool okOnly{false};
};

// Ends the modal loop by passing the pressed button's id to EndDialog; show() gets it back from
// runModalDialog.
LRESULT boxProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND: {
        WORD id = WORD(wParam);
        if (id == IDCANCEL && !GetDlgItem(dlg, IDCANCEL)) {
            // Escape closes a box with OK alone; one without Cancel ignores it.
            if (GetDlgItem(dlg, IDOK) && !GetDlgItem(dlg, IDNO))
                EndDialog(dlg, IDOK);
            return TRUE;
        }
        // Ids outside IDOK to IDNO, such as the text's TEXT_ID, and ids of buttons this box lacks
        // are swallowed without closing it.
        if (id >= IDOK && id <= IDNO && GetDlgItem(dlg, int16_t(id)))
            EndDialog(dlg, int16_t(id));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

class WindowedBoxes : public MessageBoxService {
public:
    int show(HANDLE owner, const char* text, const char* caption, UINT flags) override {
        win::detail::ensureApplication();
        Buttons b = buttonsOf(flags);
        // Bits 8 to 11 hold the default button counted from 0, capped at the last one: a value of
        // 2 with only Yes and No gives index 1, No.
        size_t defaultIndex = std::min<size_t>((flags >> 8) & 0x0F, b.ids.size() - 1);
        // Lay the text out in dialog units of the system font (4 x 8 to a character cell).
        LONG base = GetDialogBaseUnits();
        int bx = LOWORD(DWORD(base)), by = HIWORD(DWORD(base));
        QFontMetrics fm(win::detail::qtFontOf(0));
        QRect textRect = fm.boundingRect(QRect(0, 0, 320, 2000), Qt::TextWordWrap | Qt::AlignLeft,
                                         win::detail::toQt(text));
        // Pixels become dialog units rounded up, so the last column is not cut off: 101 pixels at
        // bx = 8 give (404 + 7) / 8 = 51, plus 2 spare units = 53.
        int textCx = std::max(40, (textRect.width() * 4 + bx - 1) / bx + 2);
        int textCy = std::max(8, (textRect.height() * 8 + by - 1) / by);
        // Each button is 44 units wide with a gap of 6 after it, except the last: three take 3 *
        // 50 - 6 = 144.
        int buttonsCx = int(b.ids.size()) * 50 - 6;
        int cx = std::max(textCx, buttonsCx) + 20;
        // With textCy = 8 the box is 46 high: the text covers 8 to 16 and the buttons 26 to 40,
        // leaving 6 below them.
        int cy = textCy + 14 + 24;

        Writer w;
        w.dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        // The item count must match what is written below: the text and then one item for each
        // button.
        w.bytes.push_back(BYTE(1 + b.ids.size()));
        w.word(0), w.word(0), w.word(cx), w.word(cy);
        w.text(""), w.text(""), w.text(caption ? caption : "Error");
        w.word(10), w.word(8), w.word(cx - 20), w.word(textCy), w.word(TEXT_ID);
        w.dword(WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
        w.bytes.push_back(0x82);
        w.text(text ? text : "");
        w.bytes.push_back(0);
        int x = (cx - buttonsCx) / 2;
        for (size_t i = 0; i < b.ids.size(); ++i, x += 50) {
            w.word(x), w.word(cy - 20), w.word(44), w.word(14), w.word(b.ids[i]);
            // WS_GROUP on the first button alone puts the whole row in one group, within which the
            // arrow keys move.
            DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                          (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                          (i == 0 ? WS_GROUP : 0);
            w.dword(style);
            w.bytes.push_back(0x80);
            w.text(b.labels[i]);
            w.bytes.push_back(0);
        }
        HWND ownerWindow = IsWindow(HWND(owner)) ? HWND(owner) : 0;
        // A system- or task-modal box holds every window of the program back.
        std::vector<HWND> held;
        // Windows that are already disabled stay out of the list, so the box does not enable them
        // when it closes.
        if (!ownerWindow || (flags & (MB_SYSTEMMODAL | MB_TASKMODAL)))
            for (HWND t : win::detail::topLevelWindows())
                if (IsWindowVisible(t) && IsWindowEnabled(t) && t != ownerWindow) {
                    EnableWindow(t, FALSE);
                    held.push_back(t);
                }
        HWND box =
            createDialogFromTemplate(0, w.bytes.data(), w.bytes.size(), ownerWindow, boxProc, 0);
        if (!box) {
            // The windows held back must be released here as well, or the program would stay
            // disabled with no box to answer.
            for (HWND t : held)
                EnableWindow(t, TRUE);
            return defaultAnswer(flags);
        }
        // Centred on the screen, the focus on the default button.
        RECT r;
        GetWindowRect(box, &r);
        int16_t sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
        int16_t bw = int16_t(r.right - r.left), bh = int16_t(r.bottom - r.top);
        MoveWindow(box, int16_t(std::max(0, (sx - bw) / 2)), int16_t(std::max(0, (sy - bh) / 2)),
                   bw, bh, FALSE);
        SetFocus(GetDlgItem(box, int16_t(b.ids[defaultIndex])));
        SendMessage(box, DM_SETDEFID, b.ids[defaultIndex], 0);
        int16_t result = runModalDialog(box);
        // A held window may have been destroyed while the loop ran, hence the check. Enabling
        // comes before the box is destroyed, so other windows can take over from it.
        for (HWND t : held)
            if (IsWindow(t))
                EnableWindow(t, TRUE);
        DestroyWindow(box);
        return result < 0 ? defaultAnswer(flags) : result;
    }
};

} // namespace

MessageBoxService& win::windowedMessageBoxes() {
    static WindowedBoxes boxes;
    return boxes;
}

void win::installWindowedMessageBoxes() {
    // Setting null and then putting the first service back yields both the installed service and
    // the fallback; when they are the same, nobody has chosen a service yet.
    MessageBoxService* installed = setMessageBoxService(nullptr);
    MessageBoxService* standardError = setMessageBoxService(installed);
    if (installed == standardError)
        setMessageBoxService(&windowedMessageBoxes());
}

int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return int16_t(showMessageBox(owner, text, caption, flags));
}
