// The About box: modal from the Help menu, or modeless as the banner the main window shows
// while it is being built. A click on it or on its picture closes it, except while Ctrl and
// Alt are held (the picture's double click then starts its animation).
#pragma once

#include "platform/views/VDialog.h"

#include <cstdint>

class CreditBox;
class VFont;
class VTextBox;

class AboutBox : public VDialog {
    V_DECLARE_CLASS(AboutBox)
public:
    AboutBox() = default;
    // Modal: runs until closed. Otherwise shows the banner and returns.
    AboutBox(VWindow* parent, int16_t modalForm);
    // The fonts go with the window that draws with them.
    ~AboutBox() override;

    // Brings the banner in front of the window being built.
    void bringToTop();

    int closeClicked(VObject* button);
    int16_t mouseDn(int16_t x, int16_t y, int16_t keys) override;

    // Moves the window to the middle of the screen plus the offsets; to 0 where it is larger
    // than the screen.
    static void centerWindowOffset(VWindow* window, int16_t dx, int16_t dy);

    VFont* titleFont{nullptr};
    VFont* textFont{nullptr};
    VTextBox* title{nullptr};
    VTextBox* notices[5]{};
    CreditBox* picture{nullptr};

private:
    // Ctrl and Alt held keep the box open.
    static bool animationKeysHeld();
    void close(int16_t status);
};
