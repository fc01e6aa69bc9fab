// A bitmap, from the program's BITMAP resources or blank. As a display it hands out a
// memory device context with the bitmap selected: a port can draw into it, and a block
// transfer can take it as its source.
#pragma once

#include "platform/views/VDisplay.h"

class VBitMap : public VDisplay {
    V_DECLARE_CLASS(VBitMap)
public:
    VBitMap() = default;
    // The program's BITMAP resource of that name; no bitmap when there is none.
    explicit VBitMap(const char* resourceName);
    // A blank colour bitmap.
    VBitMap(int16_t width, int16_t height);
    ~VBitMap() override;

    bool isValid() const { return hbitmap != 0; }
    HBITMAP bitmapHandle() const { return hbitmap; }
    HDC getHndl() override;
    BOOL ungetHndl() override;
    void sizeOfImage(int16_t* width, int16_t* height) override;

private:
    HBITMAP hbitmap{0};
    HGDIOBJ previous{0};
};
