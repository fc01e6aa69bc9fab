/*
 * Builds a GDI region from a polygon or rectangle and owns its handle until destruction.
 */
#include "platform/views/VRegion.h"

#include "platform/base/VPointArray.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VPort.h"

#include <vector>

V_DEFINE_CLASS(VRegion, VObject)

VRegion::VRegion(const VPointArray* polygon, int16_t fillMode) {
    std::vector<POINT> pts;
    if (polygon)
        for (auto& p : *polygon)
            pts.push_back({p.x, p.y});
    hrgn = CreatePolygonRgn(pts.data(), int16_t(pts.size()), fillMode);
}

VRegion::VRegion(const VRectangle* r) {
    // A null rectangle still gets a real, empty region, whereas the default constructor leaves the
    // handle 0.
    hrgn =
        r ? CreateRectRgn(r->left(), r->top(), r->right(), r->bottom()) : CreateRectRgn(0, 0, 0, 0);
}

VRegion::~VRegion() {
    // Ports are told while the handle still exists; deletion comes after.
    VPort::forgetEverywhere(this);
    if (hrgn)
        DeleteObject(hrgn);
}
