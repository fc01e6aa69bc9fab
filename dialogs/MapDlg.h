// The dialog base of the program: a class library dialog whose window may be made from
// several dialog templates joined in memory, with the steps every dialog of the program
// takes on its way (centred, its status word 0, the modal run, its Help button).
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class MapDlg : public VDialog {
    V_DECLARE_CLASS(MapDlg)
public:
    MapDlg();
    // A plain dialog from one named template.
    MapDlg(const char* templateName, VWindow* parent);
    // The window from templateName and the count - 1 templates after it in its series (a
    // numeric resource id may stand in the name's place). Without a window when the first
    // is missing; the library's output then names it (9503 or 9504).
    MapDlg(const char* templateName, VWindow* parent, uint8_t templateCount);
    ~MapDlg() override;

    HGLOBAL joinedTemplate() const { return mergedTemplate; }

protected:
    // Centres the dialog on the screen, sets the status word to 0 and runs it until it ends;
    // the status word.
    int16_t runModal();
    // Opens the help file at the context; a failure is reported (4001) as the module's.
    void openHelp(int16_t context, const char* module, int16_t line);

    HGLOBAL mergedTemplate{0};
};
