/*
 * Owns a GDI bitmap and lends it out through one shared memory device context. Calls of getHndl
 * and ungetHndl must be paired: the context lives from the first get to the last unget.
 */
#include "platform/views/VBitMap.h"

#include "platform/base/Resources.h"

V_DEFINE_CLASS(VBitMap, VDisplay)

VBitMap::VBitMap(const char* name) : hbitmap(LoadBitmap(PROGRAM_INSTANCE, name)) {}

VBitMap::VBitMap(int16_t width, int16_t height) {
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    hbitmap = CreateCompatibleBitmap(screen, width, height);
    DeleteDC(screen);
}

VBitMap::~VBitMap() {
    if (hDC) {
        // GDI does not delete a bitmap that is still selected, so the previous object goes back
        // first.
        SelectObject(hDC, previous);
        DeleteDC(hDC);
    }
    if (hbitmap)
        DeleteObject(hbitmap);
}

HDC VBitMap::getHndl() {
    if (!hbitmap)
        return 0;
    if (useCount++ == 0) {
        hDC = CreateCompatibleDC(0);
        previous = SelectObject(hDC, hbitmap);
    }
    return hDC;
}

BOOL VBitMap::ungetHndl() {
    if (useCount == 0)
        return FALSE;
    if (--useCount == 0) {
        SelectObject(hDC, previous);
        DeleteDC(hDC);
        hDC = 0;
    }
    return TRUE;
}

// The record starts zeroed, so without a bitmap the size is 0 x 0.
void VBitMap::sizeOfImage(int16_t* width, int16_t* height) {
    BITMAP bm{};
    if (hbitmap)
        GetObject(hbitmap, sizeof bm, &bm);
    if (width)
        *width = bm.bmWidth;
    if (height)
        *height = bm.bmHeight;
}
