// A region of a polygon (alternate filling) or of a rectangle, for hit tests, fills and
// clipping.
#pragma once

#include "platform/base/VLocation.h"
#include "platform/base/VObject.h"
#include "platform/win/WinGdi.h"

class VPointArray;
class VRectangle;

class VRegion : public VObject {
    V_DECLARE_CLASS(VRegion)
public:
    VRegion() = default; // empty
    explicit VRegion(const VPointArray* polygon, int16_t fillMode = ALTERNATE);
    explicit VRegion(const VRectangle* rect);
    ~VRegion() override;
    VRegion(const VRegion&) = delete;
    VRegion& operator=(const VRegion&) = delete;

    bool contains(int16_t x, int16_t y) const { return hrgn && PtInRegion(hrgn, x, y); }
    bool contains(const VLocation& p) const { return contains(p.x(), p.y()); }
    HRGN handle() const { return hrgn; }

private:
    HRGN hrgn{0};
};
