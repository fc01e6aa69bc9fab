/*
 * Turns three ways of giving a rectangle into four stored edges and back, and computes with those
 * edges. Sums are cut to 16 bits when stored, so an edge past 32767 wraps to a negative one.
 * Crossed edges are kept as they come and count as empty until normalize swaps them.
 */
#include "platform/base/VRectangle.h"

#include <algorithm>

V_DEFINE_CLASS(VRectangle, VObject)

void VRectangle::set(RectForm form, int a, int bb, int c, int d) {
    switch (form) {
    case Corners:
        l = int16_t(a);
        t = int16_t(bb);
        r = int16_t(c);
        b = int16_t(d);
        break;
    // Centre 10 with width 5 gives edges 8 and 12, so get then reports width 4.
    case CenterDim:
        // An odd size comes out one smaller: both halves are the size shifted right once.
        l = int16_t(a - (c >> 1));
        r = int16_t(a + (c >> 1));
        t = int16_t(bb - (d >> 1));
        b = int16_t(bb + (d >> 1));
        break;
    case CornerDim:
    default:
        l = int16_t(a);
        t = int16_t(bb);
        r = int16_t(a + c);
        b = int16_t(bb + d);
        break;
    }
}

void VRectangle::get(RectForm form, int16_t* a, int16_t* bb, int16_t* c, int16_t* d) const {
    int16_t v[4];
    switch (form) {
    case Corners:
        v[0] = l, v[1] = t, v[2] = r, v[3] = b;
        break;
    case CenterDim:
        // The centre is rounded toward zero: edges 0 and 5 give centre 2 and width 5, and setting
        // those again gives 0 and 4.
        v[0] = centerX(), v[1] = centerY(), v[2] = int16_t(width()), v[3] = int16_t(height());
        break;
    case CornerDim:
    default:
        v[0] = l, v[1] = t, v[2] = int16_t(width()), v[3] = int16_t(height());
        break;
    }
    // A null pointer skips its number, so a caller can ask for some of the four.
    if (a)
        *a = v[0];
    if (bb)
        *bb = v[1];
    if (c)
        *c = v[2];
    if (d)
        *d = v[3];
}

bool VRectangle::meets(const VRectangle& o) const {
    // The comparisons are strict because right and bottom lie outside: rectangles 0 to 10 and 10
    // to 20 touch but do not meet.
    return !isEmpty() && !o.isEmpty() && l < o.r && o.l < r && t < o.b && o.t < b;
}

VRectangle VRectangle::intersect(const VRectangle& o) const {
    if (!meets(o))
        return VRectangle();
    return VRectangle(Corners, std::max(l, o.l), std::max(t, o.t), std::min(r, o.r),
                      std::min(b, o.b));
}

VRectangle VRectangle::unite(const VRectangle& o) const {
    // Without the two empty tests an all-zero rectangle would stretch the result to the origin.
    if (o.isEmpty())
        return *this;
    if (isEmpty())
        return o;
    return VRectangle(Corners, std::min(l, o.l), std::min(t, o.t), std::max(r, o.r),
                      std::max(b, o.b));
}

// Too large an inset crosses the edges: 0 to 10 by 6 becomes 6 to 4, which isEmpty reports as
// empty.
void VRectangle::inset(int dx, int dy) {
    l = int16_t(l + dx);
    r = int16_t(r - dx);
    t = int16_t(t + dy);
    b = int16_t(b - dy);
}

void VRectangle::offset(int dx, int dy) {
    l = int16_t(l + dx);
    r = int16_t(r + dx);
    t = int16_t(t + dy);
    b = int16_t(b + dy);
}

void VRectangle::normalize() {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
}

bool VRectangle::isEqual(const VObject* other) const {
    auto* o = dynamic_cast<const VRectangle*>(other);
    // Edges must match one by one, so two empty rectangles can differ.
    return o && o->l == l && o->t == t && o->r == r && o->b == b;
}

bool VRectangle::copyTo(VObject* other) const {
    auto* o = dynamic_cast<VRectangle*>(other);
    if (!o)
        return false;
    *o = *this;
    return true;
}
