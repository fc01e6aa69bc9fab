// Dialog templates in the Windows 3.x layout, written field by field for tests.
#pragma once

#include "platform/base/ByteOrder.h"
#include "platform/base/Win16.h"

#include <string>
#include <vector>

// Appends the fields of a dialog template to one growing byte vector. The constructor writes the
// header, then each item() call adds one control and raises the count byte at countAt. Nothing is
// padded and strings end in a zero byte, so calls must follow template order. data() refers to the
// live vector, which a later item() changes.
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, int x, int y, int cx, int cy, const char* caption, int points = 0,
                    const char* face = nullptr) {
        // The 0x40 bit, DS_SETFONT, announces that a point size and face name follow the caption.
        dword(style | (face ? 0x40u : 0u));
        countAt = bytes.size();
        bytes.push_back(0);
        word(x), word(y), word(cx), word(cy);
        // The first two strings are the menu and the class.
        text(""), text(""), text(caption);
        if (face) {
            word(points);
            text(face);
        }
    }
    // A predefined class by its code (0x80 button ... 0x85 combo box), or a class name.
    TemplateBuilder& item(BYTE classCode, const char* className, WORD id, DWORD style, int x, int y,
                          int cx, int cy, const char* caption, std::vector<BYTE> extra = {}) {
        word(x), word(y), word(cx), word(cy), word(id);
        dword(style);
        if (classCode)
            bytes.push_back(classCode);
        else
            text(className);
        text(caption);
        // This size is one byte, so extra holds at most 255 bytes.
        bytes.push_back(BYTE(extra.size()));
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        ++bytes[countAt];
        return *this;
    }
    const std::vector<BYTE>& data() const { return bytes; }

private:
    void word(int v) {
        uint8_t b[2];
        le::put16(b, uint16_t(v));
        bytes.insert(bytes.end(), b, b + 2);
    }
    void dword(DWORD v) {
        uint8_t b[4];
        le::put32(b, v);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void text(const char* s) {
        bytes.insert(bytes.end(), s, s + std::string(s).size());
        bytes.push_back(0);
    }
    std::vector<BYTE> bytes;
    size_t countAt{0};
};
