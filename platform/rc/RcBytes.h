// The bytes of a compiled resource, written field by field, little-endian.
#pragma once

#include "platform/base/ByteOrder.h"

#include <cstdint>
#include <string>
#include <vector>

class RcBytes {
public:
    void byte(uint8_t v) { data.push_back(v); }
    void word(uint16_t v) {
        uint8_t b[2];
        le::put16(b, v);
        data.insert(data.end(), b, b + 2);
    }
    void dword(uint32_t v) {
        uint8_t b[4];
        le::put32(b, v);
        data.insert(data.end(), b, b + 4);
    }
    // The text and its terminating zero.
    void text(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        data.push_back(0);
    }
    size_t size() const { return data.size(); }

    std::vector<uint8_t> data;
};
