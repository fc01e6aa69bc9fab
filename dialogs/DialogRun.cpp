/*
 * Brackets a dialog's modal run: the caller must keep the context runDialog returns and hand it to
 * closeDialog when the dialog goes.
 */
#include "dialogs/DialogRun.h"

#include "frame/HelpSystem.h"
#include "platform/views/VDialog.h"
#include "platform/win/Window.h"

int16_t runDialog(VDialog& dialog, int16_t helpContext) {
    const int16_t previous = setHelpContext(helpContext);
    dialog.setStatus(0);
    dialog.modal();
    return previous;
}

void closeDialog(VDialog& dialog, int16_t previousContext) {
    setHelpContext(previousContext);
    if (dialog.hwnd())
        DestroyWindow(dialog.hwnd());
}
