// Expected resource bytes for the compiler's tests, written field by field, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Layout {
    std::vector<uint8_t> bytes;

    Layout& b8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Layout& b16(uint16_t v) { return b8(uint8_t(v)).b8(uint8_t(v >> 8)); }
    Layout& b32(uint32_t v) { return b16(uint16_t(v)).b16(uint16_t(v >> 16)); }
    // A zero-terminated text.
    Layout& sz(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return b8(0);
    }
};

inline Layout operator+(Layout first, const Layout& more) {
    first.bytes.insert(first.bytes.end(), more.bytes.begin(), more.bytes.end());
    return first;
}
