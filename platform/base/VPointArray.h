// The points of a polygon or polyline, in order.
#pragma once

#include "platform/base/VLocation.h"
#include "platform/base/VObject.h"

#include <cstdint>
#include <vector>

// Holds the points by value in one vector, so data() gives count() of them in one unbroken run.
// That pointer and the iterators may be void after the next add, since the vector can move when it
// grows.
class VPointArray : public VObject {
    V_DECLARE_CLASS(VPointArray)
public:
    struct Point {
        int16_t x;
        int16_t y;
        bool operator==(const Point&) const = default;
    };

    VPointArray() = default;

    int32_t count() const { return int32_t(points.size()); }
    bool empty() const { return points.empty(); }
    // Coordinates keep only their low 16 bits, so 40000 is stored as -25536; callers must scale or
    // clip larger values first.
    void add(int x, int y) { points.push_back({int16_t(x), int16_t(y)}); }
    void add(const VLocation& p) { add(p.x(), p.y()); }
    // The point at index; (0, 0) outside the array.
    Point at(int32_t index) const;
    void setAt(int32_t index, int x, int y);
    void clear() { points.clear(); }
    void reset() override { points.clear(); }
    const Point* data() const { return points.data(); }
    auto begin() const { return points.begin(); }
    auto end() const { return points.end(); }

    bool isEqual(const VObject* other) const override;
    bool copyTo(VObject* other) const override;

private:
    std::vector<Point> points;
};
