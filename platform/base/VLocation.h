// A point of the map or of a device: two signed 16-bit coordinates.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>

class VLocation : public VObject {
    V_DECLARE_CLASS(VLocation)
public:
    VLocation() = default;
    VLocation(int16_t x, int16_t y) : xv(x), yv(y) {}

    int16_t x() const { return xv; }
    int16_t y() const { return yv; }
    void set(int16_t x, int16_t y) {
        xv = x;
        yv = y;
    }
    void setX(int16_t x) { xv = x; }
    void setY(int16_t y) { yv = y; }

    bool isEqual(const VObject* other) const override;
    bool copyTo(VObject* other) const override;

private:
    int16_t xv{0};
    int16_t yv{0};
};
