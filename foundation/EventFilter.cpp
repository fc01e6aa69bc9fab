/*
 * Shows logged errors to the user in a box that must be closed before filter returns, which holds
 * up the delivery meanwhile.
 */
#include "foundation/EventFilter.h"

#include "foundation/AppEvent.h"
#include "platform/base/MessageBoxService.h"

V_DEFINE_ABSTRACT_CLASS(EventFilter, VObject)
V_DEFINE_CLASS(EventFilterDlg, EventFilter)

int16_t EventFilterDlg::filter(AppEvent* event) {
    // A null event fails the cast too and is passed over.
    auto* error = dynamic_cast<AppEventErr*>(event);
    if (!error || error->kind != EVENT_KIND_ERROR || error->type == ERROR_TYPE_TRACE)
        return 0;
    const char* caption = error->type == ERROR_TYPE_REPORT ? nullptr : "Warning";
    showMessageBox(windowHandleOf(parent), error->text().gets(), caption, MB_OK);
    return 1;
}
