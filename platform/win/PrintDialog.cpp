// The common print dialog and print setup dialog: our own dialogs from templates (the
// standard ones built here, or the program's own named in the record), with the record's
// flags, page range, copies, collation, the Setup button, and the hooks that see every
// message first. Also the question for the file a FILE: port prints into.
#include "platform/win/Printing.h"
#include "platform/win/PrintingInternal.h"

#include "platform/base/ByteOrder.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/base/VPathString.h"
#include "platform/base/WinStyles.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/DialogTemplateWriter.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Set when PrintDlg fails and reset at its start. Cancel itself sets nothing, which lets a caller
// tell a cancelled dialog from a failed one through CommDlgExtendedError.
DWORD lastError = 0;

using TemplateWriter = DialogTemplateWriter;

// The one-byte codes a dialog template uses for the predefined control classes in place of a class
// name.
constexpr BYTE BUTTON = 0x80, EDIT = 0x81, STATIC = 0x82, COMBOBOX = 0x85;
constexpr DWORD TAB = WS_TABSTOP;

// The order of the items is the Tab order, and a label stands directly before its field so that
// its underlined letter leads there. WS_GROUP on "All" opens the radio group and the next
// WS_GROUP, on the From field, ends it. The caller frees the block with GlobalFree.
HGLOBAL printTemplate() {
    TemplateWriter t(264, 128, "Print");
    t.item(STATIC, IDC_PRINTER_LABEL, SS_LEFT, 6, 6, 30, 8, "Printer:")
        .item(STATIC, IDC_PRINTER_NAME, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 38, 6, 164, 8, "")
        .item(BUTTON, IDC_RANGE_GROUP, BS_GROUPBOX, 6, 18, 196, 62, "Print Range")
        .item(BUTTON, IDC_RANGE_ALL, BS_AUTORADIOBUTTON | WS_GROUP | TAB, 12, 30, 60, 12, "&All")
        .item(BUTTON, IDC_RANGE_SELECTION, BS_AUTORADIOBUTTON, 12, 44, 60, 12, "S&election")
        .item(BUTTON, IDC_RANGE_PAGES, BS_AUTORADIOBUTTON, 12, 58, 40, 12, "&Pages")
        .item(STATIC, 1089, SS_RIGHT, 54, 60, 22, 8, "&From:")
        .item(EDIT, IDC_FROM_PAGE, WS_BORDER | ES_AUTOHSCROLL | WS_GROUP | TAB, 78, 58, 26, 12, "")
        .item(STATIC, 1090, SS_RIGHT, 108, 60, 14, 8, "&To:")
        .item(EDIT, IDC_TO_PAGE, WS_BORDER | ES_AUTOHSCROLL | TAB, 124, 58, 26, 12, "")
        .item(STATIC, 1091, SS_LEFT, 6, 90, 54, 8, "Print &Quality:")
        .item(COMBOBOX, IDC_QUALITY, CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | TAB, 62, 88, 80, 40,
              "")
        .item(STATIC, 1092, SS_RIGHT, 146, 90, 30, 8, "&Copies:")
        .item(EDIT, IDC_COPIES, WS_BORDER | ES_AUTOHSCROLL | TAB, 178, 88, 24, 12, "")
        .item(BUTTON, IDC_PRINT_TO_FILE, BS_AUTOCHECKBOX | WS_GROUP | TAB, 6, 108, 80, 12,
              "Print to Fi&le")
        .item(BUTTON, IDC_COLLATE, BS_AUTOCHECKBOX | TAB, 122, 108, 80, 12, "C&ollate Copies")
        .item(BUTTON, IDOK, BS_DEFPUSHBUTTON | WS_GROUP | TAB, 208, 6, 50, 14, "OK")
        .item(BUTTON, IDCANCEL, BS_PUSHBUTTON | TAB, 208, 24, 50, 14, "Cancel")
        .item(BUTTON, IDC_PRINT_SETUP, BS_PUSHBUTTON | TAB, 208, 46, 50, 14, "&Setup...")
        .item(BUTTON, IDC_PRINT_HELP, BS_PUSHBUTTON | TAB, 208, 64, 50, 14, "&Help");
    return t.block();
}

// Several ids of the print dialog return here with another meaning: IDC_RANGE_PAGES is the default
// printer, IDC_RANGE_ALL portrait, IDC_RANGE_SELECTION landscape and IDC_QUALITY the list of
// printers. initSetup, readSetup and dialogProc depend on these meanings, as does a program's own
// setup template. The caller frees the block.
HGLOBAL setupTemplate() {
    TemplateWriter t(264, 122, "Print Setup");
    t.item(BUTTON, IDC_RANGE_GROUP, BS_GROUPBOX, 6, 4, 196, 64, "Printer")
        .item(BUTTON, IDC_RANGE_PAGES, BS_AUTORADIOBUTTON | WS_GROUP | TAB, 12, 14, 150, 12,
              "&Default Printer")
        .item(STATIC, IDC_PRINTER_LABEL, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 24, 26, 174, 8, "")
        .item(BUTTON, IDC_SPECIFIC_PRINTER, BS_AUTORADIOBUTTON, 12, 36, 150, 12,
              "Specific &Printer:")
        .item(COMBOBOX, IDC_QUALITY, CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | TAB, 24, 50, 174,
              60, "")
        .item(BUTTON, 1073, BS_GROUPBOX, 6, 72, 78, 44, "Orientation")
        .item(BUTTON, IDC_RANGE_ALL, BS_AUTORADIOBUTTON | WS_GROUP | TAB, 12, 84, 66, 12,
              "Po&rtrait")
        .item(BUTTON, IDC_RANGE_SELECTION, BS_AUTORADIOBUTTON, 12, 98, 66, 12, "&Landscape")
        .item(BUTTON, 1074, BS_GROUPBOX, 90, 72, 112, 44, "Paper")
        .item(STATIC, 1089, SS_LEFT, 96, 83, 40, 8, "Si&ze:")
        .item(COMBOBOX, IDC_PAPER, CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | TAB, 96, 94, 100, 50,
              "")
        .item(BUTTON, IDOK, BS_DEFPUSHBUTTON | WS_GROUP | TAB, 208, 6, 50, 14, "OK")
        .item(BUTTON, IDCANCEL, BS_PUSHBUTTON | TAB, 208, 24, 50, 14, "Cancel")
        .item(BUTTON, IDC_PRINT_HELP, BS_PUSHBUTTON | TAB, 208, 42, 50, 14, "&Help");
    return t.block();
}

struct Paper {
    int16_t code;
    const char* name;
};
// The position in this table is also the position in the paper list box: initSetup adds the names
// in this order and readSetup turns the selected index back into a code. The combo box must
// therefore stay unsorted.
constexpr Paper kPapers[] = {{DMPAPER_LETTER, "Letter 8 1/2 x 11 in"},
                             {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in"},
                             {DMPAPER_A4, "A4 210 x 297 mm"}};

// What one dialog works on: the record and the printer and device mode chosen so far.
struct DialogState {
    // The caller's own record, not a copy: readPrint writes the accepted values straight into it.
    PRINTDLG* pd{nullptr};
    // Chooses between the two dialogs: the controls filled at the start, the hook called, and what
    // OK reads.
    bool setup{false};
    std::vector<printing::Printer> list;
    // An index into list. The indexes from defaultPrinter and findPrinter are used on list as
    // well, so its order must stay that of printing::printers().
    int printer{0};
    DEVMODE mode{};
};

// The state arrives with WM_INITDIALOG alone, so later messages find it here by dialog handle. Two
// entries exist while the setup dialog is open over the print dialog. The pointers lead to locals
// of PrintDlg and runSetup, which outlive their modal dialogs.
std::map<HWND, DialogState*>& states() {
    static std::map<HWND, DialogState*> table;
    return table;
}

std::string describe(const printing::Printer& p) {
    return p.device + " on " + p.port;
}

void show(HWND dialog, int16_t id, bool visible) {
    // A program's own template may leave a control out; its id is then skipped.
    if (HWND h = GetDlgItem(dialog, id))
        ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
}

void enable(HWND dialog, int16_t id, bool on) {
    if (HWND h = GetDlgItem(dialog, id))
        EnableWindow(h, on);
}

// Gives 0, meaning the message goes on to our own handling, when the flag is not set or the hook
// is null.
LRESULT callHook(DialogState* st, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PRINTDLG* pd = st->pd;
    if (st->setup)
        return (pd->Flags & PD_ENABLESETUPHOOK) && pd->lpfnSetupHook
                   ? pd->lpfnSetupHook(dialog, message, wParam, lParam)
                   : 0;
    return (pd->Flags & PD_ENABLEPRINTHOOK) && pd->lpfnPrintHook
               ? pd->lpfnPrintHook(dialog, message, wParam, lParam)
               : 0;
}

void showPrinter(HWND dialog, DialogState* st) {
    SetDlgItemText(dialog, IDC_PRINTER_NAME, describe(st->list[size_t(st->printer)]).c_str());
}

void initPrint(HWND dialog, DialogState* st) {
    PRINTDLG* pd = st->pd;
    showPrinter(dialog, st);
    // Page numbers need a usable range: with a minimum of 1 and a maximum of 0 the Pages button,
    // both fields and their labels are disabled.
    bool pages = !(pd->Flags & PD_NOPAGENUMS) && pd->nMaxPage >= pd->nMinPage;
    int16_t range = IDC_RANGE_ALL;
    // A selection goes before page numbers when the flags ask for both. A choice that the record
    // also forbids falls back: PD_SELECTION with PD_NOSELECTION ends at Pages if that is asked for
    // and possible, else at All.
    if ((pd->Flags & PD_SELECTION) && !(pd->Flags & PD_NOSELECTION))
        range = IDC_RANGE_SELECTION;
    else if ((pd->Flags & PD_PAGENUMS) && pages)
        range = IDC_RANGE_PAGES;
    CheckRadioButton(dialog, IDC_RANGE_ALL, IDC_RANGE_PAGES, range);
    enable(dialog, IDC_RANGE_SELECTION, !(pd->Flags & PD_NOSELECTION));
    for (int16_t id : {IDC_RANGE_PAGES, IDC_FROM_PAGE, IDC_TO_PAGE, int16_t(1089), int16_t(1090)})
        enable(dialog, id, pages);
    if (pages) {
        SetDlgItemInt(dialog, IDC_FROM_PAGE, pd->nFromPage, FALSE);
        SetDlgItemInt(dialog, IDC_TO_PAGE, pd->nToPage, FALSE);
    }
    // The one entry is for show; readPrint does not read the quality back.
    SendDlgItemMessage(dialog, IDC_QUALITY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("300 dpi"));
    SendDlgItemMessage(dialog, IDC_QUALITY, CB_SETCURSEL, 0, 0);
    // A count of 0 in the record is shown as 1, since readPrint would refuse 0 on OK.
    SetDlgItemInt(dialog, IDC_COPIES, std::max<UINT>(pd->nCopies, 1), FALSE);
    CheckDlgButton(dialog, IDC_COLLATE, (pd->Flags & PD_COLLATE) ? 1 : 0);
    CheckDlgButton(dialog, IDC_PRINT_TO_FILE, (pd->Flags & PD_PRINTTOFILE) ? 1 : 0);
    show(dialog, IDC_PRINT_TO_FILE, !(pd->Flags & PD_HIDEPRINTTOFILE));
    enable(dialog, IDC_PRINT_TO_FILE, !(pd->Flags & PD_DISABLEPRINTTOFILE));
    show(dialog, IDC_PRINT_HELP, pd->Flags & PD_SHOWHELP);
}

void initSetup(HWND dialog, DialogState* st) {
    int def = printing::defaultPrinter();
    SetDlgItemText(dialog, IDC_PRINTER_LABEL,
                   def >= 0 ? ("(" + describe(st->list[size_t(def)]) + ")").c_str() : "");
    // Added in list order, so the combo box index is the printer's index in st->list.
    for (const printing::Printer& p : st->list)
        SendDlgItemMessage(dialog, IDC_QUALITY, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(describe(p).c_str()));
    SendDlgItemMessage(dialog, IDC_QUALITY, CB_SETCURSEL, WPARAM(st->printer), 0);
    CheckRadioButton(dialog, IDC_RANGE_PAGES, IDC_SPECIFIC_PRINTER,
                     st->printer == def ? IDC_RANGE_PAGES : IDC_SPECIFIC_PRINTER);
    CheckRadioButton(dialog, IDC_RANGE_ALL, IDC_RANGE_SELECTION,
                     st->mode.dmOrientation == DMORIENT_LANDSCAPE ? IDC_RANGE_SELECTION
                                                                  : IDC_RANGE_ALL);
    // A paper size missing from kPapers leaves the first entry selected, and OK then stores that
    // entry's code.
    int paper = 0;
    for (size_t i = 0; i < std::size(kPapers); ++i) {
        SendDlgItemMessage(dialog, IDC_PAPER, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(kPapers[i].name));
        if (kPapers[i].code == st->mode.dmPaperSize)
            paper = int(i);
    }
    SendDlgItemMessage(dialog, IDC_PAPER, CB_SETCURSEL, WPARAM(paper), 0);
    show(dialog, IDC_PRINT_HELP, st->pd->Flags & PD_SHOWHELP);
}

// The setup dialog's choices into the state; a change of printer takes that printer's
// device mode, keeping the orientation chosen.
void readSetup(HWND dialog, DialogState* st) {
    // While the default printer button is checked, the list's selection does not count. Without a
    // selection the list answers a negative index, which the range check below turns away.
    int chosen = IsDlgButtonChecked(dialog, IDC_RANGE_PAGES)
                     ? printing::defaultPrinter()
                     : int(SendDlgItemMessage(dialog, IDC_QUALITY, CB_GETCURSEL, 0, 0));
    int16_t orientation =
        IsDlgButtonChecked(dialog, IDC_RANGE_SELECTION) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    int paper = int(SendDlgItemMessage(dialog, IDC_PAPER, CB_GETCURSEL, 0, 0));
    // Choosing the same printer again keeps the present mode, including settings this dialog does
    // not show.
    if (chosen >= 0 && chosen < int(st->list.size()) && chosen != st->printer) {
        st->printer = chosen;
        st->mode = printing::defaultDevMode(st->list[size_t(chosen)]);
    }
    // Written after the possible change of printer, because defaultDevMode replaces the whole mode
    // and would undo the choice.
    st->mode.dmOrientation = orientation;
    if (paper >= 0 && paper < int(std::size(kPapers)))
        st->mode.dmPaperSize = kPapers[paper].code;
}

// The false result lets readPrint return this call directly; dialogProc then leaves the dialog
// open for another try.
bool askAgain(HWND dialog, const char* text) {
    showMessageBox(dialog, text, "Print", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// OK of the print dialog: the range and copies are checked and taken into the record.
bool readPrint(HWND dialog, DialogState* st) {
    PRINTDLG* pd = st->pd;
    // The four flags that report the user's choice are cleared and set anew from the controls; the
    // others, such as those for hooks and templates, pass through. They are gathered in a local,
    // so a refused entry leaves the record's flags as they were.
    DWORD flags = pd->Flags & ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE);
    BOOL ok = FALSE;
    UINT copies = GetDlgItemInt(dialog, IDC_COPIES, &ok, FALSE);
    if (!ok || copies < 1 || copies > 9999)
        return askAgain(dialog, "Enter a number of copies from 1 to 9999.");
    if (IsDlgButtonChecked(dialog, IDC_RANGE_PAGES)) {
        BOOL okFrom = FALSE, okTo = FALSE;
        UINT from = GetDlgItemInt(dialog, IDC_FROM_PAGE, &okFrom, FALSE);
        UINT to = GetDlgItemInt(dialog, IDC_TO_PAGE, &okTo, FALSE);
        // Both ends of the record's range are allowed: with limits 1 and 20, pages 1 and 20 pass
        // while 0 and 21 are refused.
        auto inRange = [&](UINT p) { return p >= pd->nMinPage && p <= pd->nMaxPage; };
        if (!okFrom || !okTo || !inRange(from) || !inRange(to)) {
            char text[80];
            std::snprintf(text, sizeof text, "Enter page numbers from %u to %u.", pd->nMinPage,
                          pd->nMaxPage);
            return askAgain(dialog, text);
        }
        // Nothing can be refused after this point, so the record is changed only by an accepted
        // entry.
        pd->nFromPage = from;
        pd->nToPage = to;
        flags |= PD_PAGENUMS;
    } else if (IsDlgButtonChecked(dialog, IDC_RANGE_SELECTION)) {
        flags |= PD_SELECTION;
    }
    if (IsDlgButtonChecked(dialog, IDC_COLLATE))
        flags |= PD_COLLATE;
    if (IsDlgButtonChecked(dialog, IDC_PRINT_TO_FILE))
        flags |= PD_PRINTTOFILE;
    pd->nCopies = copies;
    pd->Flags = flags;
    return true;
}

// Declared ahead because the two call each other in a circle: dialogProc opens the setup dialog,
// which runs on dialogProc again.
bool runSetup(HWND owner, DialogState* print);

// Serves both dialogs. Once the state is registered, the hook sees a message before our own
// handling and ends it with a nonzero answer. A hook that takes IDOK therefore also keeps
// readPrint or readSetup from running, and must close the dialog itself.
LRESULT dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* st = reinterpret_cast<DialogState*>(lParam);
        states()[dialog] = st;
        if (st->setup)
            initSetup(dialog, st);
        else
            initPrint(dialog, st);
        // Called after the controls are filled, so the hook can change what they show. It receives
        // the record in lParam, not our state, and its answer is not used.
        callHook(st, dialog, message, wParam, reinterpret_cast<LPARAM>(st->pd));
        return 1;
    }
    auto it = states().find(dialog);
    // Messages sent before WM_INITDIALOG or after WM_DESTROY have no state and no hook.
    if (it == states().end())
        return 0;
    DialogState* st = it->second;
    if (message == WM_DESTROY) {
        callHook(st, dialog, message, wParam, lParam);
        // Removed after the hook's last message, so that a later dialog with the same handle
        // cannot find an old pointer.
        states().erase(dialog);
        return 0;
    }
    if (callHook(st, dialog, message, wParam, lParam))
        return 1;
    if (message != WM_COMMAND)
        return 0;
    switch (int16_t(wParam)) {
    case IDOK:
        if (st->setup)
            readSetup(dialog, st);
        else if (!readPrint(dialog, st))
            return 1;
        EndDialog(dialog, 1);
        return 1;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return 1;
    case IDC_PRINT_SETUP:
        // The setup dialog runs modally inside this message. After its OK the print dialog shows
        // the printer chosen there.
        if (!st->setup && runSetup(dialog, st))
            showPrinter(dialog, st);
        return 1;
    case IDC_QUALITY:
        // The notification code is in the high word of lParam. Picking from the list also checks
        // "Specific Printer", as readSetup would otherwise take the default printer and ignore the
        // pick.
        if (st->setup && HIWORD(DWORD(lParam)) == CBN_SELCHANGE)
            CheckRadioButton(dialog, IDC_RANGE_PAGES, IDC_SPECIFIC_PRINTER, IDC_SPECIFIC_PRINTER);
        return 1;
    default:
        return 0;
    }
}

// The program's own template of that name when the flags ask for one, else ours.
int16_t runDialog(HWND owner, DialogState* st, bool useProgramTemplate, LPCSTR name) {
    // The result is 1 for OK, 0 for Cancel and -1 when the program's template cannot be loaded.
    if (useProgramTemplate) {
        HRSRC res = FindResource(st->pd->hInstance, name, RT_DIALOG);
        HGLOBAL loaded = res ? LoadResource(st->pd->hInstance, res) : 0;
        // There is no falling back to our template: the program's hook may count on controls that
        // only its own one has.
        if (!loaded) {
            lastError = CDERR_INITIALIZATION;
            return -1;
        }
        int16_t result = DialogBoxIndirectParam(st->pd->hInstance, loaded, owner, dialogProc,
                                                reinterpret_cast<LPARAM>(st));
        // A loaded resource goes back through FreeResource, while our template is a global block
        // of our own and is freed with GlobalFree.
        FreeResource(loaded);
        return result;
    }
    HGLOBAL t = st->setup ? setupTemplate() : printTemplate();
    int16_t result = DialogBoxIndirectParam(PROGRAM_INSTANCE, t, owner, dialogProc,
                                            reinterpret_cast<LPARAM>(st));
    GlobalFree(t);
    return result;
}

// The Setup button: the setup dialog over the print dialog, with the setup hook.
bool runSetup(HWND owner, DialogState* print) {
    // Works on a copy, so Cancel leaves the print dialog's printer and mode as they were. The
    // record behind pd is shared by both.
    DialogState st = *print;
    st.setup = true;
    bool own = print->pd->Flags & PD_ENABLESETUPTEMPLATE;
    if (runDialog(owner, &st, own, print->pd->lpSetupTemplateName) != 1)
        return false;
    print->printer = st.printer;
    print->mode = st.mode;
    return true;
}

// The record's blocks name the printer to start from; the default one otherwise.
void startFrom(const PRINTDLG* pd, DialogState& st) {
    // Three tries in order: the device in hDevNames, the device named in the mode, the default
    // printer. A name that is not found gives a negative index and moves on to the next.
    printing::Printer named;
    int index = -1;
    DEVMODE given{};
    bool hasMode = printing::readDevMode(pd->hDevMode, given);
    if (pd->hDevNames && printing::readDevNames(pd->hDevNames, named))
        index = printing::findPrinter(named.device.c_str());
    if (index < 0 && hasMode)
        index = printing::findPrinter(given.dmDeviceName);
    if (index < 0)
        index = printing::defaultPrinter();
    st.printer = index;
    st.mode = printing::defaultDevMode(st.list[size_t(index)]);
    // The caller's settings count only when its mode belongs to the printer picked: if hDevNames
    // names one printer and hDevMode another, the first is used with its own defaults. The last
    // character is left out of the comparison because that place holds the terminator.
    if (hasMode && std::strncmp(given.dmDeviceName, st.mode.dmDeviceName, CCHDEVICENAME - 1) == 0) {
        // These three settings are taken over; the rest comes from the printer's default mode.
        st.mode.dmOrientation = given.dmOrientation;
        st.mode.dmPaperSize = given.dmPaperSize;
        st.mode.dmCopies = given.dmCopies;
    }
}

// The blocks and, when asked for, the device context of the choice. The caller's blocks
// are written in place, so its handles stay valid.
bool answer(PRINTDLG* pd, const DialogState& st, bool isDefault) {
    // A copy, so that the port can be replaced without changing the list.
    printing::Printer p = st.list[size_t(st.printer)];
    // Print setup has no such check box, so the flag has no effect on the port there.
    if ((pd->Flags & PD_PRINTTOFILE) && !(pd->Flags & PD_PRINTSETUP))
        p.port = "FILE:";
    HGLOBAL mode = printing::writeDevMode(pd->hDevMode, st.mode);
    // Names are written only after the mode succeeded. If either fails, the record keeps the
    // handles it came with.
    HGLOBAL names = mode ? printing::writeDevNames(pd->hDevNames, p, isDefault) : 0;
    if (!mode || !names) {
        lastError = CDERR_INITIALIZATION;
        return false;
    }
    pd->hDevMode = mode;
    pd->hDevNames = names;
    pd->hDC = 0;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // PD_RETURNDC wins when both flags are set; PD_RETURNIC alone gives an information
        // context. The caller deletes what it receives.
        auto create = (pd->Flags & PD_RETURNDC) ? CreateDC : CreateIC;
        pd->hDC = create(p.driver.c_str(), p.device.c_str(), p.port.c_str(), &st.mode);
        if (!pd->hDC) {
            lastError = PDERR_CREATEICFAILURE;
            return false;
        }
    }
    return true;
}

} // namespace

BOOL PrintDlg(PRINTDLG* pd) {
    lastError = 0;
    // The size is checked before other fields are read, as a record of another layout would have
    // them elsewhere.
    if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    DialogState st;
    st.pd = pd;
    st.list = printing::printers();
    if (st.list.empty()) {
        lastError = PDERR_NODEFAULTPRN;
        return FALSE;
    }
    // Answers for the default printer without a dialog. Both handles must be null on entry, since
    // blocks that name a printer would contradict the request.
    if (pd->Flags & PD_RETURNDEFAULT) {
        if (pd->hDevMode || pd->hDevNames) {
            lastError = CDERR_INITIALIZATION;
            return FALSE;
        }
        st.printer = printing::defaultPrinter();
        st.mode = printing::defaultDevMode(st.list[size_t(st.printer)]);
        return answer(pd, st, true) ? TRUE : FALSE;
    }
    startFrom(pd, st);
    st.setup = pd->Flags & PD_PRINTSETUP;
    bool own =
        st.setup ? (pd->Flags & PD_ENABLESETUPTEMPLATE) : (pd->Flags & PD_ENABLEPRINTTEMPLATE);
    // startFrom comes first, as the dialog's controls are filled from the printer and mode it
    // chose.
    int16_t result = runDialog(pd->hwndOwner, &st, own,
                               st.setup ? pd->lpSetupTemplateName : pd->lpPrintTemplateName);
    // Cancel and failure both end here, before answer touches the record's handles or makes a DC.
    if (result != 1)
        return FALSE;
    return answer(pd, st, st.printer == printing::defaultPrinter()) ? TRUE : FALSE;
}

DWORD CommDlgExtendedError() {
    return lastError;
}

namespace printing {

namespace {

constexpr int16_t IDC_FILE_NAME = 100;

// Carries the name out of fileProc, because EndDialog can pass back only a number.
std::string fileAnswer;

LRESULT fileProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, IDC_FILE_NAME, reinterpret_cast<const char*>(lParam));
        return 1;
    }
    if (message != WM_COMMAND)
        return 0;
    if (int16_t(wParam) == IDOK) {
        // Holds 255 characters and the terminator; a longer name is cut.
        char name[256] = {};
        GetDlgItemText(dialog, IDC_FILE_NAME, name, sizeof name);
        fileAnswer = name;
        // OK with an empty field ends like Cancel, so the caller does not get an empty name as a
        // success.
        EndDialog(dialog, fileAnswer.empty() ? 0 : 1);
        return 1;
    }
    if (int16_t(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

} // namespace

// An empty result means there is no file to print into. A document without a name is offered as
// "output.pdf".
std::string askPrintFile(const std::string& documentName) {
    VPathString doc(documentName.c_str());
    std::string suggestion = (doc.name().empty() ? std::string("output") : doc.name()) + ".pdf";
    TemplateWriter t(200, 56, "Print To File");
    t.item(STATIC, 101, SS_LEFT, 6, 8, 120, 8, "&Output File Name:")
        .item(EDIT, IDC_FILE_NAME, WS_BORDER | ES_AUTOHSCROLL | WS_GROUP | TAB, 6, 20, 132, 12, "")
        .item(BUTTON, IDOK, BS_DEFPUSHBUTTON | WS_GROUP | TAB, 144, 6, 50, 14, "OK")
        .item(BUTTON, IDCANCEL, BS_PUSHBUTTON | TAB, 144, 24, 50, 14, "Cancel");
    HGLOBAL block = t.block();
    // Cleared so that no name from an earlier question remains.
    fileAnswer.clear();
    // The dialog reads the suggestion through this pointer in WM_INITDIALOG; the string lives
    // until the modal call returns.
    int16_t result = DialogBoxIndirectParam(PROGRAM_INSTANCE, block, GetActiveWindow(), fileProc,
                                            reinterpret_cast<LPARAM>(suggestion.c_str()));
    GlobalFree(block);
    return result == 1 ? fileAnswer : std::string();
}

} // namespace printing
