// Little-endian field access for the byte layouts of files, images and records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace le {

// Writing byte by byte needs no alignment of p and gives the same layout on every host: 0x1234 is
// stored as 34 12.
inline void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by 24
// would run into the sign bit.
inline uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t get64(const uint8_t* p) {
    return uint64_t(get32(p)) | (uint64_t(get32(p + 4)) << 32);
}
// The bits are copied, not converted: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
inline void putFloat(uint8_t* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put32(p, bits);
}
inline float getFloat(const uint8_t* p) {
    uint32_t bits = get32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
inline void putDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put64(p, bits);
}
inline double getDouble(const uint8_t* p) {
    uint64_t bits = get64(p);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

} // namespace le
