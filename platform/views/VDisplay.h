// Something a port can draw on: a window, a printer, a bitmap or a metafile. It hands out
// its device context and counts the uses not yet given back.
#pragma once

#include "platform/base/VObject.h"
#include "platform/win/WinGdi.h"

#include <cstdint>

class VDisplay : public VObject {
    V_DECLARE_CLASS(VDisplay)
public:
    VDisplay() = default;
    ~VDisplay() override = default;
    VDisplay(const VDisplay&) = delete;
    VDisplay& operator=(const VDisplay&) = delete;

    // The device context, 0 when the display has none; each call counts one use.
    virtual HDC getHndl();
    // Gives one use back; 0 when there was none to give back.
    virtual BOOL ungetHndl();
    // Size of the drawing area in device units.
    virtual void sizeOfImage(int16_t* width, int16_t* height);
    // Bits per pixel of the display.
    virtual int16_t depthOfImage();
    // Character cell height of the display's standard font, in device units.
    virtual int16_t fontSize();

    uint16_t uses() const { return useCount; }

protected:
    HDC hDC{0};
    uint16_t useCount{0};
};
