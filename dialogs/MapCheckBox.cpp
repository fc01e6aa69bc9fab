/*
 * Reports focus changes to the bound clients once the base class has handled them, and swaps the
 * window text between keptCaption and an empty string as the box is shown or hidden.
 */
#include "dialogs/MapCheckBox.h"

#include "platform/win/Window.h"

V_DEFINE_CLASS(MapCheckBox, VCheckBox)

MapCheckBox::MapCheckBox(int16_t id, VWindow* parent) : VCheckBox(id, parent) {
    getText(&keptCaption);
}

int16_t MapCheckBox::givenFocus() {
    int16_t r = VControl::givenFocus();
    perform(focusClient, focusMethod, this);
    return r;
}

int16_t MapCheckBox::clearFocus() {
    int16_t r = VWindow::clearFocus();
    perform(blurClient, blurMethod, this);
    return r;
}

void MapCheckBox::showBool(bool show, bool update) {
    if (show)
        putText(keptCaption.gets());
    else if (hwnd() && (GetWindowLong(hwnd(), GWL_STYLE) & WS_VISIBLE))
        getText(&keptCaption); // a box hidden already has only its empty caption left
    VCheckBox::showBool(show, update);
    // Emptied only after the visible caption was read above, or keptCaption would be lost.
    if (!show)
        putText("");
}
