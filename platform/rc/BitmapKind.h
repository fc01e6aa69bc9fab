// name BITMAP "file.bmp": the bitmap of a .bmp file, stored as Windows keeps BITMAP
// resources: the device-independent bitmap without the file header (information header,
// colour table, bits).
#pragma once

#include "platform/rc/RcKind.h"

class BitmapKind : public RcKind {
public:
    const char* keyword() const override { return "BITMAP"; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;
};
