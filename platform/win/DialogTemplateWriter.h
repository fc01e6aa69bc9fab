// Dialog templates written in memory in the Windows 3.x layout, field by field: for the
// dialogs the window layer builds itself (message boxes, the print dialogs).
#pragma once

#include "platform/base/ByteOrder.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinStyles.h"

#include <cstring>
#include <string>
#include <vector>

class DialogTemplateWriter {
public:
    DialogTemplateWriter() = default;
    // The head of a dialog at (20, 20) in 8-point Helv, without items yet.
    DialogTemplateWriter(int cx, int cy, const char* caption) {
        dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        countAt = bytes.size();
        bytes.push_back(0);
        word(20), word(20), word(cx), word(cy);
        text(""), text(""), text(caption);
        word(8);
        text("Helv");
    }
    // An item of a predefined class (0x80 button ... 0x85 combo box), visible, a child.
    DialogTemplateWriter& item(BYTE kind, WORD id, DWORD style, int x, int y, int cx, int cy,
                               const char* caption) {
        word(x), word(y), word(cx), word(cy), word(id);
        dword(WS_CHILD | WS_VISIBLE | style);
        bytes.push_back(kind);
        text(caption);
        bytes.push_back(0);
        ++bytes[countAt];
        return *this;
    }
    // A global block holding the template, for the dialog box calls; 0 without memory.
    HGLOBAL block() const {
        HGLOBAL h = GlobalAlloc(GHND, DWORD(bytes.size()));
        if (void* p = GlobalLock(h)) {
            std::memcpy(p, bytes.data(), bytes.size());
            GlobalUnlock(h);
        }
        return h;
    }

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
    void text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }

    std::vector<BYTE> bytes;

private:
    size_t countAt{4};
};
