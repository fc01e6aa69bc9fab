// The About box: modal from the Help menu, and the modeless banner the main window shows
// while it is being built.
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class AboutBox : public VDialog {
    V_DECLARE_CLASS(AboutBox)
public:
    AboutBox();
    // Modal: runs until closed. Modeless: the banner, shown until the object goes.
    AboutBox(VWindow* parent, int16_t modal);
    ~AboutBox() override;

    // Brings the banner in front of the window being built.
    void bringToTop();
};
