// A rectangle of signed 16-bit edges. Left and top are inside, right and bottom outside, as
// every rectangle test of the class library and of GDI counts them.
#pragma once

#include "platform/base/VLocation.h"
#include "platform/base/VObject.h"

#include <cstdint>

// How the four numbers of set and get are read.
enum RectForm : int16_t {
    CornerDim = 0, // left, top, width, height
    Corners = 1,   // left, top, right, bottom
    CenterDim = 2, // centre x, centre y, width, height; half a size is size >> 1
};

class VRectangle : public VObject {
    V_DECLARE_CLASS(VRectangle)
public:
    VRectangle() = default;
    VRectangle(RectForm form, int a, int b, int c, int d) { set(form, a, b, c, d); }

    void set(RectForm form, int a, int b, int c, int d);
    void get(RectForm form, int16_t* a, int16_t* b, int16_t* c, int16_t* d) const;

    int16_t left() const { return l; }
    int16_t top() const { return t; }
    int16_t right() const { return r; }
    int16_t bottom() const { return b; }
    int32_t width() const { return int32_t(r) - l; }
    int32_t height() const { return int32_t(b) - t; }
    int16_t centerX() const { return int16_t((int32_t(l) + r) / 2); }
    int16_t centerY() const { return int16_t((int32_t(t) + b) / 2); }
    void setLeft(int v) { l = int16_t(v); }
    void setTop(int v) { t = int16_t(v); }
    void setRight(int v) { r = int16_t(v); }
    void setBottom(int v) { b = int16_t(v); }

    // No area: right <= left or bottom <= top.
    bool isEmpty() const { return r <= l || b <= t; }
    bool contains(int x, int y) const { return x >= l && x < r && y >= t && y < b; }
    bool contains(const VLocation& p) const { return contains(p.x(), p.y()); }
    // The two rectangles share an area.
    bool meets(const VRectangle& other) const;
    // The common part; an empty rectangle (all zero) when they do not meet.
    VRectangle intersect(const VRectangle& other) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    VRectangle unite(const VRectangle& other) const;
    // Shrinks by dx on the left and right and by dy on the top and bottom (grows when negative).
    void inset(int dx, int dy);
    void offset(int dx, int dy);
    // Swaps edges so that left <= right and top <= bottom.
    void normalize();

    bool isEqual(const VObject* other) const override;
    bool copyTo(VObject* other) const override;

private:
    int16_t l{0};
    int16_t t{0};
    int16_t r{0};
    int16_t b{0};
};
