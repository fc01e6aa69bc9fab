/*
 * Answers questions about size, depth and font height from the context in hDC, borrowing it with
 * getHndl and giving it back with ungetHndl, so that a query leaves useCount as it found it.
 * Without a context the answers are 0.
 */
#include "platform/views/VDisplay.h"

V_DEFINE_CLASS(VDisplay, VObject)

HDC VDisplay::getHndl() {
    if (hDC)
        ++useCount;
    return hDC;
}

BOOL VDisplay::ungetHndl() {
    // The count is unsigned: taking one from 0 would wrap it to 65535.
    if (useCount == 0)
        return FALSE;
    --useCount;
    return TRUE;
}

void VDisplay::sizeOfImage(int16_t* width, int16_t* height) {
    HDC hdc = getHndl();
    if (width)
        *width = hdc ? GetDeviceCaps(hdc, HORZRES) : 0;
    if (height)
        *height = hdc ? GetDeviceCaps(hdc, VERTRES) : 0;
    if (hdc)
        ungetHndl();
}

int16_t VDisplay::depthOfImage() {
    HDC hdc = getHndl();
    int16_t bits = hdc ? GetDeviceCaps(hdc, BITSPIXEL) : 0;
    if (hdc)
        ungetHndl();
    return bits;
}

int16_t VDisplay::fontSize() {
    HDC hdc = getHndl();
    TEXTMETRIC tm{};
    bool ok = hdc && GetTextMetrics(hdc, &tm);
    if (hdc)
        ungetHndl();
    return ok ? tm.tmHeight : 0;
}
