/*
 * Makes a dialog window from one template or from several merged in global memory, reports a
 * window that could not be made, and runs the dialog modally. The merged block belongs to the
 * object from construction to destruction.
 */
#include "dialogs/MapDlg.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/TemplateMerger.h"
#include "frame/HelpSystem.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/VString.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Message.h"

#include <string>

V_DEFINE_CLASS(MapDlg, VDialog)

MapDlg::MapDlg() = default;

MapDlg::MapDlg(const char* templateName, VWindow* parent) : VDialog(templateName, parent) {}

MapDlg::MapDlg(const char* templateName, VWindow* parent, uint8_t templateCount) {
    setOwner(parent);
    VNotifier& n = notifier();
    mergedTemplate = mergeDialogTemplates(n.instance(), templateName, templateCount);
    if (mergedTemplate) {
        if (const void* bytes = GlobalLock(mergedTemplate)) {
            n.createDialogIndirect(this, bytes);
            GlobalUnlock(mergedTemplate);
        }
    }
    // Reached without a window when merging, locking or creating failed; all three give the same
    // message. A null templateName passes IS_INTRESOURCE and is reported as number 0.
    if (!hwnd()) {
        VString text;
        if (IS_INTRESOURCE(templateName))
            text.prints(dialogText(TEXT_DIALOG_NUMBER_MISSING).c_str(),
                        int(reinterpret_cast<uintptr_t>(templateName)));
        else
            text.prints(dialogText(TEXT_DIALOG_NAME_MISSING).c_str(),
                        templateName ? templateName : "");
        n.print(text.gets());
        return;
    }
    // The caption read back as the dialog's title.
    LRESULT length = SendMessage(hwnd(), WM_GETTEXTLENGTH, 0, 0);
    // Left at -1, the length would make the buffer size below wrap to 0.
    if (length == -1)
        length = 256;
    std::string caption(size_t(length) + 1, '\0');
    SendMessage(hwnd(), WM_GETTEXT, WPARAM(length + 1), LPARAM(caption.data()));
    setTitle(caption.c_str());
    setSysMenu(true);
}

MapDlg::~MapDlg() {
    if (mergedTemplate)
        GlobalFree(mergedTemplate);
}

int16_t MapDlg::runModal() {
    // Without a window there is nothing to run, so the status word is returned as it stands.
    if (!hwnd())
        return status();
    centerWindow(this);
    setStatus(0);
    return modal();
}

void MapDlg::openHelp(int16_t context, const char* module, int16_t line) {
    showHelpContext(hwnd(), context, module, line);
}
