// A bounded reader of little-endian byte layouts (templates, menus, records): every field is
// read only when it lies wholly inside the buffer, so a short or damaged layout fails cleanly.
#pragma once

#include "platform/base/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : p(data), n(size) {}

    bool byte(uint8_t& v) {
        if (at + 1 > n)
            return false;
        v = p[at++];
        return true;
    }
    bool word(uint16_t& v) {
        if (at + 2 > n)
            return false;
        v = le::get16(p + at);
        at += 2;
        return true;
    }
    bool dword(uint32_t& v) {
        if (at + 4 > n)
            return false;
        v = le::get32(p + at);
        at += 4;
        return true;
    }
    // A zero-terminated text; false when the buffer ends before its zero.
    bool text(std::string& s) {
        s.clear();
        while (at < n && p[at])
            s += char(p[at++]);
        if (at >= n)
            return false;
        ++at;
        return true;
    }
    bool bytes(size_t count, std::vector<uint8_t>& out) {
        if (count > n - at)
            return false;
        out.assign(p + at, p + at + count);
        at += count;
        return true;
    }
    bool skip(size_t count) {
        if (count > n - at)
            return false;
        at += count;
        return true;
    }

private:
    const uint8_t* p;
    size_t n;
    size_t at{0};
};
