/*
 * Shows a modal message box with an OK button, ownerless when no window is given.
 */
#include "platform/views/VReport.h"

#include "platform/base/MessageBoxService.h"
#include "platform/views/VWindow.h"

V_DEFINE_CLASS(VReport, VObject)

int VReport::dialog(const char* text, VWindow* owner, const char* caption) {
    return showMessageBox(owner ? owner->hwnd() : 0, text, caption, MB_OK);
}
