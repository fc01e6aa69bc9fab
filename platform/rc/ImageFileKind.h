// name CURSOR "file.cur" and name ICON "file.ico": the file's bytes as they are (resource
// type 1 for a cursor, 3 for an icon), after a check that its directory fits the file. The
// window layer reads the directory itself: this program keeps no separate group resources.
//
// The file: reserved (16 bits, 0), type (16: 1 icon, 2 cursor), image count (16), then per
// image 16 bytes (width, height, colour count, reserved; two 16-bit fields, for a cursor its
// hot spot x and y; the image's size and offset in the file, 32 bits each).
#pragma once

#include "platform/rc/RcKind.h"

class ImageFileKind : public RcKind {
public:
    // keyword CURSOR or ICON, the resource type it is stored as, the file type it needs.
    ImageFileKind(const char* keyword, uint16_t resourceType, uint16_t fileType)
        : word(keyword), type(resourceType), fileType(fileType) {}

    const char* keyword() const override { return word; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;

private:
    const char* word;
    uint16_t type;
    uint16_t fileType;
};
