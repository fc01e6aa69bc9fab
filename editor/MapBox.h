// A rectangle of 32-bit edges for the geometry of shapes: parts of a shape near the end of
// the 16-bit coordinate range are computed without wrapping and are clamped only when they
// become a VRectangle on their way to the port.
#pragma once

#include "platform/base/VRectangle.h"

#include <algorithm>
#include <cstdint>

inline int16_t clamp16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

struct MapBox {
    int32_t l{0};
    int32_t t{0};
    int32_t r{0};
    int32_t b{0};

    // The class library's centre-and-size form: both halves are the size shifted right once,
    // so an odd size comes out one smaller.
    static MapBox centered(int32_t cx, int32_t cy, int32_t w, int32_t h) {
        return {cx - (w >> 1), cy - (h >> 1), cx + (w >> 1), cy + (h >> 1)};
    }
    static MapBox cornerSize(int32_t x, int32_t y, int32_t w, int32_t h) {
        return {x, y, x + w, y + h};
    }
    static MapBox of(const VRectangle& v) { return {v.left(), v.top(), v.right(), v.bottom()}; }

    int32_t width() const { return r - l; }
    int32_t height() const { return b - t; }
    int32_t centerX() const { return (l + r) / 2; }
    int32_t centerY() const { return (t + b) / 2; }
    // Left and top inside, right and bottom outside.
    bool contains(int32_t x, int32_t y) const { return x >= l && x < r && y >= t && y < b; }
    MapBox inset(int32_t dx, int32_t dy) const { return {l + dx, t + dy, r - dx, b - dy}; }
    VRectangle rect() const {
        return VRectangle(Corners, clamp16(l), clamp16(t), clamp16(r), clamp16(b));
    }
};
