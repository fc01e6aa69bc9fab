// A point of the map in map units, as the class library's location value.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>

class VLocation : public VObject {
    V_DECLARE_CLASS(VLocation)
public:
    VLocation() = default;
    VLocation(int16_t x, int16_t y) : x(x), y(y) {}

    bool isEqual(const VObject* other) const override;
    bool operator==(const VLocation& o) const { return x == o.x && y == o.y; }

    int16_t x{0};
    int16_t y{0};
};
