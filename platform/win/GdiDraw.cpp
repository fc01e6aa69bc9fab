// The figures of the GDI, rasterised by our own rules: every figure first becomes a set of
// device pixels, and each pixel of the set is then combined once with the surface under the
// raster rule. So a figure drawn twice under R2_NOTXORPEN or R2_XORPEN restores every pixel,
// lines leave out their last pixel, and the joints of a polyline are touched once.
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gdi {

// ---- Spans --------------------------------------------------------------------------------

void SpanSet::add(int32_t y, int32_t x0, int32_t x1) {
    if (x1 <= x0)
        return;
    if (!spans.empty()) {
        // Most spans come in order (a line drawn left to right or downwards, a figure's rows)
        // or overlap the last one: they extend or follow it, and the set stays in order.
        Span& last = spans.back();
        if (y == last.y && x0 >= last.x0 && x0 <= last.x1) {
            last.x1 = std::max(last.x1, x1);
            return;
        }
        if (y < last.y || (y == last.y && x0 < last.x0))
            ordered = false;
    } else if (spans.capacity() == 0) {
        spans.reserve(16); // the spans of a small figure, without growing on the way
    }
    spans.push_back({y, x0, x1});
}

void SpanSet::normalize() const {
    if (ordered)
        return;
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    size_t out = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (out > 0 && spans[out - 1].y == spans[i].y && spans[i].x0 <= spans[out - 1].x1)
            spans[out - 1].x1 = std::max(spans[out - 1].x1, spans[i].x1);
        else
            spans[out++] = spans[i];
    }
    spans.resize(out);
    ordered = true;
}

void SpanSet::addSet(const SpanSet& other) {
    if (spans.empty()) {
        other.normalize();
        spans = other.spans;
        ordered = true;
        return;
    }
    other.forEach([this](int32_t y, int32_t a, int32_t b) { add(y, a, b); });
}

void SpanSet::subtract(const SpanSet& other) {
    normalize();
    other.normalize();
    if (spans.empty() || other.spans.empty())
        return;
    const std::vector<Span>& cut = other.spans;
    std::vector<Span> out;
    out.reserve(spans.size());
    size_t row = 0; // the first span of the cut on the current row or below
    for (const Span& s : spans) {
        while (row < cut.size() && cut[row].y < s.y)
            ++row;
        int32_t a = s.x0;
        for (size_t k = row; k < cut.size() && cut[k].y == s.y && cut[k].x0 < s.x1; ++k) {
            if (cut[k].x1 <= a)
                continue;
            if (cut[k].x0 > a)
                out.push_back({s.y, a, cut[k].x0});
            a = std::max(a, cut[k].x1);
        }
        if (a < s.x1)
            out.push_back({s.y, a, s.x1});
    }
    spans.swap(out);
}

bool SpanSet::contains(int32_t x, int32_t y) const {
    normalize();
    // The last span that starts at or before the pixel.
    auto after = std::upper_bound(
        spans.begin(), spans.end(), Span{y, x, x},
        [](const Span& p, const Span& s) { return p.y != s.y ? p.y < s.y : p.x0 < s.x0; });
    if (after == spans.begin())
        return false;
    const Span& s = *std::prev(after);
    return s.y == y && x >= s.x0 && x < s.x1;
}

SpanSet SpanSet::translated(int32_t dx, int32_t dy) const {
    normalize();
    SpanSet out;
    out.spans.reserve(spans.size());
    for (const Span& s : spans)
        out.spans.push_back({s.y + dy, s.x0 + dx, s.x1 + dx});
    return out;
}

QRegion SpanSet::toRegion() const {
    QRegion out;
    std::vector<QRect> rects;
    forEach([&](int32_t y, int32_t a, int32_t b) { rects.push_back(QRect(a, y, b - a, 1)); });
    out.setRects(rects.data(), int(rects.size()));
    return out;
}

// ---- Raster operations ----------------------------------------------------------------------

uint32_t applyRop2(int16_t rule, uint32_t p, uint32_t d) {
    // The rule minus one is the truth table over (pen bit, destination bit).
    uint32_t t = uint32_t(rule - 1) & 0xF;
    uint32_t r = 0;
    if (t & 1)
        r |= ~p & ~d;
    if (t & 2)
        r |= ~p & d;
    if (t & 4)
        r |= p & ~d;
    if (t & 8)
        r |= p & d;
    return 0xFF000000u | (r & 0xFFFFFF);
}

uint32_t applyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
    // Bits 16-23 are the truth table indexed by pattern (4), source (2), destination (1).
    uint32_t t = (rop >> 16) & 0xFF;
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(t & (1u << i)))
            continue;
        uint32_t pp = (i & 4) ? p : ~p;
        uint32_t ss = (i & 2) ? s : ~s;
        uint32_t dd = (i & 1) ? d : ~d;
        r |= pp & ss & dd;
    }
    return 0xFF000000u | (r & 0xFFFFFF);
}

uint32_t monoPixel(uint32_t p) {
    int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    return sum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
}

namespace {

// Hatch patterns of 8 by 8 pixels, one byte a row, bit 7 leftmost; a set bit is hatch.
const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

int32_t floorMod(int32_t a, int32_t m) {
    int32_t r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

uint32_t brushPixel(const DcState& s, const BrushData& b, int32_t x, int32_t y) {
    switch (b.style) {
    case BS_HATCHED: {
        int32_t px = floorMod(x - s.brushOrgX, 8), py = floorMod(y - s.brushOrgY, 8);
        bool on = (kHatches[b.hatch][py] >> (7 - px)) & 1;
        return toPixel(on ? b.color : s.bkColor);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN: {
        if (!b.pattern || b.pattern->isNull())
            return toPixel(b.color);
        int32_t w = b.pattern->width(), h = b.pattern->height();
        int32_t px = floorMod(x - s.brushOrgX, w), py = floorMod(y - s.brushOrgY, h);
        uint32_t v = b.pattern->pixel(px, py);
        if (b.monoPattern) // 0 bits paint in the text colour, 1 bits in the background colour
            return toPixel((v & 0xFFFFFF) ? s.bkColor : s.textColor);
        return 0xFF000000u | v;
    }
    default:
        return toPixel(b.color);
    }
}

QRegion drawableRegion(DC* d) {
    if (!d || !d->target || d->kind == DcKind::Metafile || d->kind == DcKind::Info)
        return QRegion();
    DrawableArea& a = d->drawable;
    const QSize size = d->target->size();
    if (a.valid && a.target == d->target && a.size == size && a.clipped == d->state.clipped &&
        (!a.clipped || a.clip == d->state.clip) && a.systemClipped == d->systemClipped &&
        (!a.systemClipped || a.systemClip == d->systemClip))
        return a.region;
    QRegion r(d->target->rect());
    if (d->state.clipped)
        r &= d->state.clip;
    if (d->systemClipped)
        r &= d->systemClip;
    a = DrawableArea{true,          d->target,        size,          d->state.clipped,
                     d->state.clip, d->systemClipped, d->systemClip, r};
    return r;
}

namespace {

bool targetIsMono(DC* d) {
    if (d->kind != DcKind::Memory)
        return false;
    BitmapData* b = bitmap(d->bitmap);
    return b && b->mono;
}

// Calls f(line, y, a, b) for the part [a, b) of every span, moved by (dx, dy), on row y
// within the area, which lies within the surface.
template <class F>
void forEachIn(DC* d, const QRegion& area, const SpanSet& spans, F&& f, int32_t dx = 0,
               int32_t dy = 0) {
    if (area.isEmpty())
        return;
    uchar* bits = d->target->bits();
    const qsizetype stride = d->target->bytesPerLine();
    QRect box = area.boundingRect();
    bool simple = area.rectCount() == 1;
    spans.forEach([&](int32_t y, int32_t x0, int32_t x1) {
        y += dy;
        x0 += dx;
        x1 += dx;
        if (y < box.top() || y > box.bottom())
            return;
        auto line = reinterpret_cast<uint32_t*>(bits + stride * y);
        if (simple) {
            f(line, y, std::max(x0, box.left()), std::min(x1, box.right() + 1));
            return;
        }
        for (const QRect& r : area) {
            if (y < r.top() || y > r.bottom())
                continue;
            f(line, y, std::max(x0, r.left()), std::min(x1, r.right() + 1));
        }
    });
}

// The same for the parts that drawing may reach.
template <class F> void forEachDrawable(DC* d, const SpanSet& spans, F&& f) {
    forEachIn(d, drawableRegion(d), spans, f);
}

template <class ColorAt> void paint(DC* d, const SpanSet& spans, ColorAt colorAt, bool rop) {
    bool mono = targetIsMono(d);
    int16_t rule = d->state.rop2;
    forEachDrawable(d, spans, [&](uint32_t* line, int32_t y, int32_t a, int32_t b) {
        for (int32_t x = a; x < b; ++x) {
            uint32_t c = colorAt(x, y);
            uint32_t v = rop ? applyRop2(rule, c, line[x]) : (0xFF000000u | c);
            line[x] = mono ? monoPixel(v) : v;
        }
    });
}

// Whether a colour under the raster rule (or copied, without it) leaves every pixel the
// same value, which it gives.
bool copiesOneColor(DC* d, uint32_t color, bool rop, uint32_t* value) {
    if (targetIsMono(d) || (rop && d->state.rop2 != R2_COPYPEN))
        return false;
    *value = 0xFF000000u | color;
    return true;
}

} // namespace

void copySpans(DC* d, const SpanSet& spans, const QRegion& area, uint32_t value, int32_t dx,
               int32_t dy) {
    forEachIn(
        d, area, spans,
        [value](uint32_t* line, int32_t, int32_t a, int32_t b) {
            if (b > a)
                fillPixels(line + a, b - a, value);
        },
        dx, dy);
}

void paintSpans(DC* d, const SpanSet& spans, uint32_t color) {
    if (uint32_t v; copiesOneColor(d, color, true, &v)) {
        copySpans(d, spans, drawableRegion(d), v);
        return;
    }
    paint(
        d, spans, [color](int32_t, int32_t) { return color; }, true);
}

void paintSpansWithBrush(DC* d, const SpanSet& spans, const BrushData& b, bool useRop2) {
    if (b.style == BS_NULL)
        return;
    const DcState& s = d->state;
    if (uint32_t v; b.style == BS_SOLID && copiesOneColor(d, toPixel(b.color), useRop2, &v)) {
        copySpans(d, spans, drawableRegion(d), v);
        return;
    }
    paint(
        d, spans, [&](int32_t x, int32_t y) { return brushPixel(s, b, x, y); }, useRop2);
}

namespace {
bool reuseFigures = true;
} // namespace

void setFigureReuse(bool on) {
    reuseFigures = on;
}

bool figureReuse() {
    return reuseFigures;
}

} // namespace gdi

using namespace gdi;

namespace {

struct DPoint {
    int32_t x;
    int32_t y;
};

// The pixels of recent figures, by what makes them relative to a corner of theirs: a
// figure's pixels come out the same wherever that corner lies, since every distance they
// are made from is measured between its own points. A map draws many loops of one size and
// arrowheads of one shape: theirs are kept and moved into place.
template <class Key, class Pixels> class KeptFigures {
public:
    const Pixels* find(const Key& key) const {
        if (!reuseFigures)
            return nullptr;
        for (const auto& [k, pixels] : kept)
            if (k == key)
                return &pixels;
        return nullptr;
    }
    void keep(Key key, Pixels pixels) {
        if (!reuseFigures)
            return;
        constexpr size_t Capacity = 64;
        if (kept.size() < Capacity) {
            kept.emplace_back(std::move(key), std::move(pixels));
            return;
        }
        kept[replace] = {std::move(key), std::move(pixels)};
        replace = (replace + 1) % Capacity;
    }

private:
    std::vector<std::pair<Key, Pixels>> kept;
    size_t replace{0};
};

DPoint toDevice(const DcState& s, int32_t x, int32_t y) {
    return {toDeviceX(s, x), toDeviceY(s, y)};
}

MetaRecorder* recorderOf(DC* d) {
    return d && d->kind == DcKind::Metafile ? d->recorder.get() : nullptr;
}

bool canDraw(DC* d) {
    return d && d->kind != DcKind::Info && d->target;
}

// The device width of the current pen: cosmetic pens (width 0) are one pixel.
int32_t penWidth(const DcState& s) {
    if (s.pen.width <= 1 && s.mapMode == MM_TEXT)
        return 1;
    if (s.pen.width == 0)
        return 1;
    return std::max<int32_t>(1, std::abs(lengthToDeviceX(s, s.pen.width)));
}

// On and off runs of the styled pens, in pixels.
const std::vector<int>& dashPattern(int16_t style) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3}, solid{};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return solid;
    }
}

// Collects the pixels of lines drawn with one pen: the pen's pixels and, for styled pens,
// the gaps (painted in the background colour when the background mode is opaque).
class LineBuilder {
public:
    explicit LineBuilder(const DcState& s)
        : width(penWidth(s)),
          pattern(width > 1 ? dashPattern(PS_SOLID) : dashPattern(s.pen.style)) {
        for (int p : pattern)
            patternLength += p;
    }
    // Lines that are only painted, never kept: their pixels are collected only where drawing
    // may reach (with the pen's width around it), though the pattern runs on along them all.
    LineBuilder(const DcState& s, const QRect& reach) : LineBuilder(s) {
        within = reach.adjusted(-width, -width, width, width);
        trimmed = true;
    }

    // From a to b, without b (wide pens cover both ends).
    void segment(DPoint a, DPoint b) {
        int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int32_t err = dx + dy;
        int32_t x = a.x, y = a.y;
        for (;;) {
            bool last = x == b.x && y == b.y;
            if (last && width == 1)
                break;
            plot(x, y);
            if (last)
                break;
            int32_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

    SpanSet on;
    SpanSet gaps;

private:
    void plot(int32_t x, int32_t y) {
        bool draw = true;
        if (!pattern.empty()) {
            int pos = int(step % patternLength), i = 0;
            while (pos >= pattern[size_t(i)]) {
                pos -= pattern[size_t(i)];
                ++i;
            }
            draw = (i % 2) == 0;
        }
        ++step;
        if (trimmed && !within.contains(x, y))
            return;
        if (!draw) {
            gaps.addPixel(x, y);
            return;
        }
        if (width == 1) {
            on.addPixel(x, y);
            return;
        }
        // A round dot of the pen's width centred on the pixel.
        int32_t lo = -((width - 1) / 2), hi = width / 2;
        double r = width / 2.0 + 0.25;
        for (int32_t oy = lo; oy <= hi; ++oy) {
            for (int32_t ox = lo; ox <= hi; ++ox) {
                double cx = ox - (width % 2 ? 0 : 0.5), cy = oy - (width % 2 ? 0 : 0.5);
                if (cx * cx + cy * cy <= r * r)
                    on.addPixel(x + ox, y + oy);
            }
        }
    }

    int32_t width;
    const std::vector<int>& pattern;
    int patternLength{0};
    long step{0};
    bool trimmed{false};
    QRect within;
};

void paintLines(DC* d, LineBuilder& lines) {
    const DcState& s = d->state;
    if (s.pen.style == PS_NULL)
        return;
    if (s.bkMode == OPAQUE && !lines.gaps.empty()) {
        lines.gaps.subtract(lines.on);
        paintSpans(d, lines.gaps, toPixel(s.bkColor));
    }
    paintSpans(d, lines.on, toPixel(s.pen.color));
}

// Pen pixels of a closed or open path (device points).
SpanSet outlineOf(DC* d, const std::vector<DPoint>& pts, bool closed, SpanSet* gaps = nullptr) {
    LineBuilder lines(d->state);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        lines.segment(pts[i], pts[i + 1]);
    if (closed && pts.size() > 1)
        lines.segment(pts.back(), pts.front());
    if (gaps)
        *gaps = lines.gaps;
    return lines.on;
}

// Interior pixels of a polygon. As in the GDI, a pixel's centre is its integer position, the
// same point a line through it passes; right and bottom edges stay out.
SpanSet polygonFill(const std::vector<DPoint>& pts, int16_t fillMode) {
    SpanSet out;
    if (pts.size() < 3)
        return out;
    int32_t minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    struct Cross {
        double x;
        int dir;
    };
    std::vector<Cross> xs;
    for (int32_t y = minY; y < maxY; ++y) {
        double yc = y;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            DPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.y == b.y)
                continue;
            int dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y)
                std::swap(a, b);
            if (yc < a.y || yc >= b.y)
                continue;
            double x = a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y);
            xs.push_back({x, dir});
        }
        std::sort(xs.begin(), xs.end(), [](const Cross& p, const Cross& q) { return p.x < q.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            if (!inside)
                continue;
            int32_t x0 = int32_t(std::ceil(xs[i].x));
            int32_t x1 = int32_t(std::ceil(xs[i + 1].x));
            out.add(y, x0, x1);
        }
    }
    return out;
}

std::vector<DPoint> devicePoints(const DcState& s, const POINT* pts, int count) {
    std::vector<DPoint> out;
    out.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out.push_back(toDevice(s, pts[i].x, pts[i].y));
    return out;
}

struct DRect {
    int32_t l, t, r, b;
};

DRect deviceRect(const DcState& s, int32_t l, int32_t t, int32_t r, int32_t b) {
    DRect d{toDeviceX(s, l), toDeviceY(s, t), toDeviceX(s, r), toDeviceY(s, b)};
    if (d.l > d.r)
        std::swap(d.l, d.r);
    if (d.t > d.b)
        std::swap(d.t, d.b);
    return d;
}

SpanSet rectSpans(int32_t l, int32_t t, int32_t r, int32_t b) {
    SpanSet out;
    for (int32_t y = t; y < b; ++y)
        out.add(y, l, r);
    return out;
}

// The ellipse inscribed in the device box, sampled at pixel centres.
struct EllipseGeom {
    double cx, cy, a, b;
    bool inside(int32_t x, int32_t y) const {
        if (a <= 0 || b <= 0)
            return false;
        double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / b;
        return dx * dx + dy * dy <= 1.0;
    }
    // Angle of a point seen from the centre, counter-clockwise on the screen, 0 to 2π.
    double angle(double x, double y) const {
        double t = std::atan2(-(y - cy), x - cx);
        return t < 0 ? t + 2 * std::numbers::pi : t;
    }
};

EllipseGeom ellipseOf(const DRect& r) {
    return {(r.l + r.r) / 2.0, (r.t + r.b) / 2.0, (r.r - r.l) / 2.0, (r.b - r.t) / 2.0};
}

SpanSet ellipseInside(const DRect& r, const EllipseGeom& e) {
    SpanSet out;
    for (int32_t y = r.t; y < r.b; ++y) {
        int32_t x0 = r.r, x1 = r.l;
        for (int32_t x = r.l; x < r.r; ++x) {
            if (e.inside(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
            }
        }
        out.add(y, x0, x1);
    }
    return out;
}

// The pixels of a row whose centres lie inside the ellipse: one run [x0, x1), empty when
// x1 <= x0. Found from the ellipse's equation, then settled by the same test as every pixel.
std::pair<int32_t, int32_t> insideRun(const EllipseGeom& e, int32_t y) {
    if (e.a <= 0 || e.b <= 0)
        return {0, 0};
    const double dy = (y + 0.5 - e.cy) / e.b;
    const double k = 1.0 - dy * dy;
    if (k < 0)
        return {0, 0};
    const double half = e.a * std::sqrt(k);
    int32_t x0 = int32_t(std::ceil(e.cx - 0.5 - half));
    int32_t x1 = int32_t(std::floor(e.cx - 0.5 + half)) + 1;
    while (x0 < x1 && !e.inside(x0, y))
        ++x0;
    while (e.inside(x0 - 1, y))
        --x0;
    while (x1 > x0 && !e.inside(x1 - 1, y))
        --x1;
    while (x1 > x0 && e.inside(x1, y))
        ++x1;
    return {x0, x1};
}

// Pixels of the inside that touch the outside across an edge: the thin outline. A row's run
// contributes its two ends and whatever of it the rows above and below do not cover.
SpanSet ellipseRim(const DRect& r, const EllipseGeom& e) {
    SpanSet out;
    if (r.b <= r.t)
        return out;
    // The runs of the rows from the one above the box to the one below it.
    std::vector<std::pair<int32_t, int32_t>> runs;
    runs.reserve(size_t(r.b - r.t) + 2);
    for (int32_t y = r.t - 1; y <= r.b; ++y)
        runs.push_back(insideRun(e, y));
    for (int32_t y = r.t; y < r.b; ++y) {
        const auto [x0, x1] = runs[size_t(y - r.t + 1)];
        if (x1 <= x0)
            continue;
        out.add(y, x0, x0 + 1);
        for (int32_t n : {y - 1, y + 1}) {
            const auto [n0, n1] = runs[size_t(n - r.t + 1)];
            if (n1 <= n0) {
                out.add(y, x0, x1);
                continue;
            }
            out.add(y, x0, std::min(x1, n0));
            out.add(y, std::max(x0, n1), x1);
        }
        out.add(y, x1 - 1, x1);
    }
    return out;
}

// Outline pixels of the ellipse for the current pen (wide pens thicken the rim inward and
// outward alike).
SpanSet ellipseOutline(DC* d, const DRect& r, const EllipseGeom& e) {
    int32_t w = penWidth(d->state);
    if (w <= 1)
        return ellipseRim(r, e);
    SpanSet rim = ellipseRim(r, e), out;
    int32_t lo = -((w - 1) / 2), hi = w / 2;
    rim.forEach([&](int32_t y, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x < x1; ++x)
            for (int32_t oy = lo; oy <= hi; ++oy)
                out.add(y + oy, x + lo, x + hi + 1);
    });
    return out;
}

bool inSweep(double t, double start, double end) {
    // Counter-clockwise from start to end; equal radials mean the whole ellipse.
    if (start == end)
        return true;
    double span = end - start;
    if (span < 0)
        span += 2 * std::numbers::pi;
    double off = t - start;
    if (off < 0)
        off += 2 * std::numbers::pi;
    return off <= span;
}

// Whether every angle of a quadrant's closed range [lo, hi] lies in the sweep (1), none does
// (0), or the sweep starts or ends inside it (-1). Off the start the offset grows with the
// angle over the range, so its ends decide.
int quadrantInSweep(double lo, double hi, double start, double end) {
    if (start == end)
        return 1;
    if (start > lo && start <= hi)
        return -1;
    if (inSweep(hi, start, end) && inSweep(lo, start, end)) {
        double span = end - start;
        if (span < 0)
            span += 2 * std::numbers::pi;
        double off = hi - start;
        if (off < 0)
            off += 2 * std::numbers::pi;
        return off <= span ? 1 : -1;
    }
    if (!inSweep(lo, start, end) && !inSweep(hi, start, end)) {
        double span = end - start;
        if (span < 0)
            span += 2 * std::numbers::pi;
        double off = lo - start;
        if (off < 0)
            off += 2 * std::numbers::pi;
        return off > span ? 0 : -1;
    }
    return -1;
}

SpanSet sweepOf(const SpanSet& pixels, const EllipseGeom& e, double start, double end) {
    // The four quadrants' angle ranges as the angle of a point comes out in each.
    constexpr double pi = std::numbers::pi;
    const double bounds[5] = {0, pi / 2, pi, -pi / 2 + 2 * pi, 2 * pi};
    int whole[4];
    for (int q = 0; q < 4; ++q)
        whole[q] = quadrantInSweep(bounds[q], bounds[q + 1], start, end);
    SpanSet out;
    pixels.forEach([&](int32_t y, int32_t x0, int32_t x1) {
        // Pixels in the sweep go to the set in runs.
        int32_t runStart = x0;
        auto flush = [&](int32_t x) {
            if (x > runStart)
                out.add(y, runStart, x);
        };
        for (int32_t x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - e.cx, up = -(y + 0.5 - e.cy);
            int q = -1;
            if (dx > 0 && up > 0)
                q = 0;
            else if (dx < 0 && up > 0)
                q = 1;
            else if (dx < 0 && up < 0)
                q = 2;
            else if (dx > 0 && up < 0)
                q = 3;
            const int known = q < 0 ? -1 : whole[q];
            if (known == 1 || (known < 0 && inSweep(e.angle(x + 0.5, y + 0.5), start, end)))
                continue;
            flush(x);
            runStart = x + 1;
        }
        flush(x1);
    });
    return out;
}

// Where the radial towards p leaves the ellipse, in device pixels.
DPoint radialEnd(const EllipseGeom& e, DPoint p) {
    double dx = p.x - e.cx, dy = p.y - e.cy;
    if (dx == 0 && dy == 0)
        return {int32_t(std::floor(e.cx)), int32_t(std::floor(e.cy))};
    double k = 1.0 / std::sqrt((dx * dx) / (e.a * e.a) + (dy * dy) / (e.b * e.b));
    return {int32_t(std::floor(e.cx + dx * k)), int32_t(std::floor(e.cy + dy * k))};
}

void fillAndFrame(DC* d, SpanSet fill, const SpanSet& outline, const SpanSet& gaps) {
    const DcState& s = d->state;
    bool pen = s.pen.style != PS_NULL;
    if (pen) {
        fill.subtract(outline);
        if (s.bkMode == OPAQUE)
            fill.subtract(gaps);
    }
    paintSpansWithBrush(d, fill, s.brush, true);
    if (pen) {
        if (s.bkMode == OPAQUE && !gaps.empty()) {
            SpanSet g = gaps;
            g.subtract(outline);
            paintSpans(d, g, toPixel(s.bkColor));
        }
        paintSpans(d, outline, toPixel(s.pen.color));
    }
}

void pushPoints(std::vector<uint16_t>& w, const POINT* pts, int16_t count) {
    w.push_back(uint16_t(count));
    for (int i = 0; i < count; ++i) {
        w.push_back(uint16_t(pts[i].x));
        w.push_back(uint16_t(pts[i].y));
    }
}

} // namespace

BOOL LineTo(HDC hdc, int16_t x, int16_t y) {
    DC* d = dc(hdc);
    if (!d)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        r->record(meta::LINETO, {uint16_t(y), uint16_t(x)});
        d->state.curX = x;
        d->state.curY = y;
        return TRUE;
    }
    DcState& s = d->state;
    if (canDraw(d) && s.pen.style != PS_NULL) {
        LineBuilder lines(s, drawableRegion(d).boundingRect());
        lines.segment(toDevice(s, s.curX, s.curY), toDevice(s, x, y));
        paintLines(d, lines);
    }
    s.curX = x;
    s.curY = y;
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int16_t count) {
    DC* d = dc(hdc);
    if (!d || !pts || count < 2)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        std::vector<uint16_t> w;
        pushPoints(w, pts, count);
        r->record(meta::POLYLINE, w);
        return TRUE;
    }
    if (canDraw(d) && d->state.pen.style != PS_NULL) {
        LineBuilder lines(d->state, drawableRegion(d).boundingRect());
        auto dp = devicePoints(d->state, pts, count);
        for (size_t i = 0; i + 1 < dp.size(); ++i)
            lines.segment(dp[i], dp[i + 1]);
        paintLines(d, lines);
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int16_t count) {
    DC* d = dc(hdc);
    if (!d || !pts || count < 2)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        std::vector<uint16_t> w;
        pushPoints(w, pts, count);
        r->record(meta::POLYGON, w);
        return TRUE;
    }
    if (!canDraw(d))
        return TRUE;
    const DcState& s = d->state;
    auto dp = devicePoints(s, pts, count);
    // What makes the pixels: the pen, the fill mode and the corners relative to the first.
    std::vector<int32_t> key{s.pen.style, penWidth(s), s.polyFillMode};
    for (const DPoint& p : dp) {
        key.push_back(p.x - dp[0].x);
        key.push_back(p.y - dp[0].y);
    }
    struct Pixels {
        SpanSet fill, outline, gaps;
    };
    static KeptFigures<std::vector<int32_t>, Pixels> kept;
    if (const Pixels* k = kept.find(key)) {
        fillAndFrame(d, k->fill.translated(dp[0].x, dp[0].y),
                     k->outline.translated(dp[0].x, dp[0].y), k->gaps.translated(dp[0].x, dp[0].y));
        return TRUE;
    }
    SpanSet gaps;
    SpanSet outline = s.pen.style == PS_NULL ? SpanSet() : outlineOf(d, dp, true, &gaps);
    SpanSet fill = polygonFill(dp, s.polyFillMode);
    kept.keep(std::move(key),
              {fill.translated(-dp[0].x, -dp[0].y), outline.translated(-dp[0].x, -dp[0].y),
               gaps.translated(-dp[0].x, -dp[0].y)});
    fillAndFrame(d, std::move(fill), outline, gaps);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    DC* d = dc(hdc);
    if (!d)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        r->record(meta::RECTANGLE,
                  {uint16_t(bottom), uint16_t(right), uint16_t(top), uint16_t(left)});
        return TRUE;
    }
    if (!canDraw(d))
        return TRUE;
    DRect r = deviceRect(d->state, left, top, right, bottom);
    if (r.r <= r.l || r.b <= r.t)
        return TRUE;
    if (d->state.pen.style == PS_NULL) {
        // Without an outline the figure is one pixel narrower and lower, as on Windows.
        paintSpansWithBrush(d, rectSpans(r.l, r.t, r.r - 1, r.b - 1), d->state.brush, true);
        return TRUE;
    }
    std::vector<DPoint> path{{r.l, r.t}, {r.r - 1, r.t}, {r.r - 1, r.b - 1}, {r.l, r.b - 1}};
    SpanSet gaps;
    SpanSet outline = outlineOf(d, path, true, &gaps);
    if (r.r - r.l == 1 || r.b - r.t == 1)
        outline.addSet(rectSpans(r.l, r.t, r.r, r.b));
    fillAndFrame(d, rectSpans(r.l, r.t, r.r, r.b), outline, gaps);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    DC* d = dc(hdc);
    if (!d)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        r->record(meta::ELLIPSE,
                  {uint16_t(bottom), uint16_t(right), uint16_t(top), uint16_t(left)});
        return TRUE;
    }
    if (!canDraw(d))
        return TRUE;
    DRect r = deviceRect(d->state, left, top, right, bottom);
    EllipseGeom e = ellipseOf(r);
    SpanSet outline = d->state.pen.style == PS_NULL ? SpanSet() : ellipseOutline(d, r, e);
    fillAndFrame(d, ellipseInside(r, e), outline, SpanSet());
    return TRUE;
}

namespace {

// A styled cosmetic pen along an arc: the pattern runs counter-clockwise from the start, as
// along a line; the pixels of its gaps leave rim for the returned set.
SpanSet styledArc(const DcState& s, const EllipseGeom& e, double start, SpanSet& rim) {
    const std::vector<int>& pattern = dashPattern(s.pen.style);
    if (pattern.empty() || penWidth(s) > 1)
        return SpanSet();
    struct Pixel {
        double offset;
        int32_t x, y;
    };
    std::vector<Pixel> pixels;
    rim.forEach([&](int32_t y, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x < x1; ++x) {
            double off = e.angle(x + 0.5, y + 0.5) - start;
            if (off < 0)
                off += 2 * std::numbers::pi;
            pixels.push_back({off, x, y});
        }
    });
    std::sort(pixels.begin(), pixels.end(),
              [](const Pixel& a, const Pixel& b) { return a.offset < b.offset; });
    int total = 0;
    for (int p : pattern)
        total += p;
    SpanSet on, gaps;
    for (size_t step = 0; step < pixels.size(); ++step) {
        int pos = int(step % size_t(total)), i = 0;
        while (pos >= pattern[size_t(i)])
            pos -= pattern[size_t(i++)];
        ((i % 2) == 0 ? on : gaps).addPixel(pixels[step].x, pixels[step].y);
    }
    rim = on;
    return gaps;
}

// The outline of the ellipse in the box for the current pen. The quarters of one ellipse
// follow one another: its outline is made once for them.
const SpanSet& ellipseOutlineOnce(DC* d, const DRect& r, const EllipseGeom& e) {
    static DRect lastBox{0, 0, 0, 0};
    static int32_t lastWidth = -1;
    static SpanSet lastOutline;
    const int32_t width = penWidth(d->state);
    if (lastBox.l != r.l || lastBox.t != r.t || lastBox.r != r.r || lastBox.b != r.b ||
        lastWidth != width) {
        lastOutline = ellipseOutline(d, r, e);
        lastBox = r;
        lastWidth = width;
    }
    return lastOutline;
}

// What makes an arc's pixels, relative to the top-left corner of its box.
struct ArcKey {
    int32_t width, height, startX, startY, endX, endY, penWidth, penStyle;
    bool operator==(const ArcKey&) const = default;
};

struct ArcPixels {
    SpanSet rim, gaps;
};

// The pen's pixels of an arc (rim) and those of its pen's gaps.
void arcPixels(DC* d, const DRect& r, const EllipseGeom& e, DPoint ps, DPoint pe, SpanSet& rim,
               SpanSet& gaps) {
    const DcState& s = d->state;
    const ArcKey key{r.r - r.l,  r.b - r.t,  ps.x - r.l,  ps.y - r.t,
                     pe.x - r.l, pe.y - r.t, penWidth(s), s.pen.style};
    static KeptFigures<ArcKey, ArcPixels> kept;
    if (const ArcPixels* k = kept.find(key)) {
        rim = k->rim.translated(r.l, r.t);
        gaps = k->gaps.translated(r.l, r.t);
        return;
    }
    const double start = e.angle(ps.x, ps.y), end = e.angle(pe.x, pe.y);
    rim = sweepOf(ellipseOutlineOnce(d, r, e), e, start, end);
    gaps = styledArc(s, e, start, rim);
    kept.keep(key, {rim.translated(-r.l, -r.t), gaps.translated(-r.l, -r.t)});
}

BOOL arcOrPie(HDC hdc, bool pie, int16_t left, int16_t top, int16_t right, int16_t bottom,
              int16_t xs, int16_t ys, int16_t xe, int16_t ye) {
    DC* d = dc(hdc);
    if (!d)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        r->record(pie ? meta::PIE : meta::ARC,
                  {uint16_t(ye), uint16_t(xe), uint16_t(ys), uint16_t(xs), uint16_t(bottom),
                   uint16_t(right), uint16_t(top), uint16_t(left)});
        return TRUE;
    }
    if (!canDraw(d))
        return TRUE;
    const DcState& s = d->state;
    DRect r = deviceRect(s, left, top, right, bottom);
    EllipseGeom e = ellipseOf(r);
    DPoint ps = toDevice(s, xs, ys), pe = toDevice(s, xe, ye);
    double start = e.angle(ps.x, ps.y), end = e.angle(pe.x, pe.y);
    bool pen = s.pen.style != PS_NULL;
    if (!pie) {
        if (!pen)
            return TRUE;
        SpanSet rim, gaps;
        arcPixels(d, r, e, ps, pe, rim, gaps);
        if (s.bkMode == OPAQUE && !gaps.empty())
            paintSpans(d, gaps, toPixel(s.bkColor));
        paintSpans(d, rim, toPixel(s.pen.color));
        return TRUE;
    }
    SpanSet rim = pen ? sweepOf(ellipseOutlineOnce(d, r, e), e, start, end) : SpanSet();
    SpanSet outline = rim;
    if (pen && start != end) {
        DPoint c{int32_t(std::floor(e.cx)), int32_t(std::floor(e.cy))};
        LineBuilder radials(s);
        radials.segment(c, radialEnd(e, ps));
        radials.segment(c, radialEnd(e, pe));
        outline.addSet(radials.on);
    }
    SpanSet fill = sweepOf(ellipseInside(r, e), e, start, end);
    fillAndFrame(d, fill, outline, SpanSet());
    return TRUE;
}

} // namespace

BOOL Arc(HDC hdc, int16_t l, int16_t t, int16_t r, int16_t b, int16_t xs, int16_t ys, int16_t xe,
         int16_t ye) {
    return arcOrPie(hdc, false, l, t, r, b, xs, ys, xe, ye);
}

BOOL Pie(HDC hdc, int16_t l, int16_t t, int16_t r, int16_t b, int16_t xs, int16_t ys, int16_t xe,
         int16_t ye) {
    return arcOrPie(hdc, true, l, t, r, b, xs, ys, xe, ye);
}

BOOL PatBlt(HDC hdc, int16_t x, int16_t y, int16_t w, int16_t h, DWORD rop) {
    DC* d = dc(hdc);
    if (!d)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        r->record(meta::PATBLT, {uint16_t(rop & 0xFFFF), uint16_t(rop >> 16), uint16_t(h),
                                 uint16_t(w), uint16_t(y), uint16_t(x)});
        return TRUE;
    }
    if (!canDraw(d))
        return TRUE;
    const DcState& s = d->state;
    DRect r = deviceRect(s, x, y, int32_t(x) + w, int32_t(y) + h);
    QRegion area = drawableRegion(d) & QRegion(r.l, r.t, r.r - r.l, r.b - r.t);
    bool mono = targetIsMono(d);
    if (rop == PATCOPY && s.brush.style == BS_SOLID && !mono) {
        // A solid brush copied: every pixel of the area takes the same value.
        const uint32_t v = applyRop3(rop, toPixel(s.brush.color), 0, 0);
        uchar* bits = d->target->bits();
        const qsizetype stride = d->target->bytesPerLine();
        for (const QRect& q : area)
            for (int yy = q.top(); yy <= q.bottom(); ++yy)
                fillPixels(reinterpret_cast<uint32_t*>(bits + stride * yy) + q.left(), q.width(),
                           v);
        return TRUE;
    }
    for (const QRect& q : area) {
        for (int yy = q.top(); yy <= q.bottom(); ++yy) {
            auto line = reinterpret_cast<uint32_t*>(d->target->scanLine(yy));
            for (int xx = q.left(); xx <= q.right(); ++xx) {
                uint32_t p =
                    s.brush.style == BS_NULL ? 0xFF000000u : brushPixel(s, s.brush, xx, yy);
                uint32_t v = applyRop3(rop, p, 0, line[xx]);
                line[xx] = mono ? monoPixel(v) : v;
            }
        }
    }
    return TRUE;
}

namespace {
bool targetIsMonoDc(DC* d) {
    if (d->kind != DcKind::Memory)
        return false;
    BitmapData* b = bitmap(d->bitmap);
    return b && b->mono;
}
} // namespace

int16_t FillRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
    DC* d = dc(hdc);
    if (!d || !rc || !brush(hbr))
        return 0;
    // Through the context's brush, so a metafile records it as a pattern block transfer.
    HGDIOBJ old = SelectObject(hdc, hbr);
    PatBlt(hdc, rc->left, rc->top, int16_t(rc->right - rc->left), int16_t(rc->bottom - rc->top),
           PATCOPY);
    SelectObject(hdc, old);
    return 1;
}

int16_t FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
    DC* d = dc(hdc);
    if (!d || !rc || !brush(hbr))
        return 0;
    if (rc->right <= rc->left || rc->bottom <= rc->top)
        return 1;
    HGDIOBJ old = SelectObject(hdc, hbr);
    int16_t w = int16_t(rc->right - rc->left), h = int16_t(rc->bottom - rc->top);
    PatBlt(hdc, rc->left, rc->top, w, 1, PATCOPY);
    PatBlt(hdc, rc->left, int16_t(rc->bottom - 1), w, 1, PATCOPY);
    PatBlt(hdc, rc->left, int16_t(rc->top + 1), 1, int16_t(h - 2), PATCOPY);
    PatBlt(hdc, int16_t(rc->right - 1), int16_t(rc->top + 1), 1, int16_t(h - 2), PATCOPY);
    SelectObject(hdc, old);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rc) {
    if (rc)
        PatBlt(hdc, rc->left, rc->top, int16_t(rc->right - rc->left), int16_t(rc->bottom - rc->top),
               DSTINVERT);
}

void DrawFocusRect(HDC hdc, const RECT* rc) {
    DC* d = dc(hdc);
    if (!d || !rc || !canDraw(d))
        return; // a metafile has no focus frames
    const DcState& s = d->state;
    DRect r = deviceRect(s, rc->left, rc->top, rc->right, rc->bottom);
    if (r.r <= r.l || r.b <= r.t)
        return;
    // Every other pixel of the one-pixel frame is inverted, by a fixed checkerboard, so the
    // same call again puts every pixel back.
    SpanSet frame;
    for (int32_t x = r.l; x < r.r; ++x) {
        frame.addPixel(x, r.t);
        frame.addPixel(x, r.b - 1);
    }
    for (int32_t y = r.t; y < r.b; ++y) {
        frame.addPixel(r.l, y);
        frame.addPixel(r.r - 1, y);
    }
    QRegion area = drawableRegion(d);
    bool mono = targetIsMonoDc(d);
    frame.forEach([&](int32_t y, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x < x1; ++x) {
            if (((x + y) & 1) || !area.contains(QPoint(x, y)))
                continue;
            auto line = reinterpret_cast<uint32_t*>(d->target->scanLine(y));
            uint32_t v = 0xFF000000u | (~line[x] & 0xFFFFFF);
            line[x] = mono ? monoPixel(v) : v;
        }
    });
}

COLORREF GetPixel(HDC hdc, int16_t x, int16_t y) {
    DC* d = dc(hdc);
    if (!canDraw(d) || d->kind == DcKind::Metafile)
        return 0xFFFFFFFFu;
    int32_t dx = toDeviceX(d->state, x), dy = toDeviceY(d->state, y);
    if (!d->target->rect().contains(dx, dy))
        return 0xFFFFFFFFu;
    return fromPixel(d->target->pixel(dx, dy));
}

COLORREF SetPixel(HDC hdc, int16_t x, int16_t y, COLORREF c) {
    DC* d = dc(hdc);
    if (!d)
        return 0xFFFFFFFFu;
    if (MetaRecorder* r = recorderOf(d)) {
        std::vector<uint16_t> w;
        pushColor(w, c);
        w.push_back(uint16_t(y));
        w.push_back(uint16_t(x));
        r->record(meta::SETPIXEL, w);
        return c & 0xFFFFFF;
    }
    if (!canDraw(d))
        return 0xFFFFFFFFu;
    int32_t dx = toDeviceX(d->state, x), dy = toDeviceY(d->state, y);
    if (!drawableRegion(d).contains(QPoint(dx, dy)))
        return 0xFFFFFFFFu;
    uint32_t v = toPixel(c);
    if (targetIsMonoDc(d))
        v = monoPixel(v);
    d->target->setPixel(dx, dy, v);
    return fromPixel(v);
}

// ---- Regions ------------------------------------------------------------------------------

HRGN CreateRectRgn(int16_t l, int16_t t, int16_t r, int16_t b) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return newRegion(QRegion(l, t, r - l, b - t));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
    return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : 0;
}

HRGN CreatePolygonRgn(const POINT* pts, int16_t count, int16_t mode) {
    if (!pts || count < 0)
        return 0;
    if (mode != WINDING)
        mode = ALTERNATE;
    // The region comes out the same wherever the first corner lies.
    std::vector<int32_t> key{mode};
    for (int i = 0; i < count; ++i) {
        key.push_back(pts[i].x - pts[0].x);
        key.push_back(pts[i].y - pts[0].y);
    }
    static KeptFigures<std::vector<int32_t>, QRegion> kept;
    if (const QRegion* k = count > 0 ? kept.find(key) : nullptr)
        return newRegion(k->translated(pts[0].x, pts[0].y));
    std::vector<DPoint> dp;
    for (int i = 0; i < count; ++i)
        dp.push_back({pts[i].x, pts[i].y});
    QRegion region = polygonFill(dp, mode).toRegion();
    if (count > 0)
        kept.keep(std::move(key), region.translated(-pts[0].x, -pts[0].y));
    return newRegion(region);
}

int16_t CombineRgn(HRGN dest, HRGN a, HRGN b, int16_t mode) {
    RegionData* d = region(dest);
    RegionData* ra = region(a);
    RegionData* rb = region(b);
    if (!d || !ra || (mode != RGN_COPY && !rb))
        return ERROR;
    switch (mode) {
    case RGN_AND:
        d->region = ra->region & rb->region;
        break;
    case RGN_OR:
        d->region = ra->region | rb->region;
        break;
    case RGN_XOR:
        d->region = ra->region ^ rb->region;
        break;
    case RGN_DIFF:
        d->region = ra->region - rb->region;
        break;
    case RGN_COPY:
        d->region = ra->region;
        break;
    default:
        return ERROR;
    }
    return d->region.isEmpty() ? NULLREGION
                               : (d->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

BOOL PtInRegion(HRGN h, int16_t x, int16_t y) {
    RegionData* r = region(h);
    return r && r->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

int16_t GetRgnBox(HRGN h, RECT* out) {
    RegionData* r = region(h);
    if (!r || !out)
        return ERROR;
    QRect b = r->region.boundingRect();
    *out = {int16_t(b.left()), int16_t(b.top()), int16_t(b.left() + b.width()),
            int16_t(b.top() + b.height())};
    return r->region.isEmpty() ? NULLREGION
                               : (r->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

namespace {

// The region's pixels on the device: each of its rectangles mapped as logical units.
SpanSet regionSpans(const DcState& s, const QRegion& rgn) {
    SpanSet out;
    for (const QRect& q : rgn) {
        DRect r = deviceRect(s, q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
        for (int32_t y = r.t; y < r.b; ++y)
            out.add(y, r.l, r.r);
    }
    return out;
}

} // namespace

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    DC* d = dc(hdc);
    RegionData* rg = region(hrgn);
    const BrushData* b = brush(hbr);
    if (!d || !rg || !b)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        int16_t rs = r->slotFor(hrgn), bs = r->slotFor(hbr);
        r->record(meta::FILLREGION, {uint16_t(rs), uint16_t(bs)});
        return TRUE;
    }
    if (canDraw(d))
        paintSpansWithBrush(d, regionSpans(d->state, rg->region), *b, true);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
    DC* d = dc(hdc);
    RegionData* rg = region(hrgn);
    if (!d || !rg)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        r->record(meta::PAINTREGION, {uint16_t(r->slotFor(hrgn))});
        return TRUE;
    }
    if (canDraw(d))
        paintSpansWithBrush(d, regionSpans(d->state, rg->region), d->state.brush, true);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int16_t w, int16_t h) {
    DC* d = dc(hdc);
    RegionData* rg = region(hrgn);
    const BrushData* b = brush(hbr);
    if (!d || !rg || !b)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        int16_t rs = r->slotFor(hrgn), bs = r->slotFor(hbr);
        r->record(meta::FRAMEREGION, {uint16_t(rs), uint16_t(bs), uint16_t(h), uint16_t(w)});
        return TRUE;
    }
    if (!canDraw(d))
        return TRUE;
    // The region less itself shrunk by the frame's width and height.
    QRegion inner = rg->region;
    for (int i = 0; i < w; ++i)
        inner &= inner.translated(1, 0) & inner.translated(-1, 0);
    for (int i = 0; i < h; ++i)
        inner &= inner.translated(0, 1) & inner.translated(0, -1);
    paintSpansWithBrush(d, regionSpans(d->state, rg->region - inner), *b, true);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
    DC* d = dc(hdc);
    RegionData* rg = region(hrgn);
    if (!d || !rg)
        return FALSE;
    if (MetaRecorder* r = recorderOf(d)) {
        r->record(meta::INVERTREGION, {uint16_t(r->slotFor(hrgn))});
        return TRUE;
    }
    if (!canDraw(d))
        return TRUE;
    int16_t saved = d->state.rop2;
    d->state.rop2 = R2_NOT;
    paintSpans(d, regionSpans(d->state, rg->region), 0xFF000000u);
    d->state.rop2 = saved;
    return TRUE;
}

int16_t SelectClipRgn(HDC hdc, HRGN hrgn) {
    DC* d = dc(hdc);
    if (!d)
        return ERROR;
    RegionData* rg = region(hrgn);
    if (hrgn && !rg)
        return ERROR;
    if (MetaRecorder* r = recorderOf(d)) {
        r->record(meta::SELECTCLIPREGION, {uint16_t(rg ? r->slotFor(hrgn) : 0)});
        return SIMPLEREGION;
    }
    d->state.clipped = rg != nullptr;
    d->state.clip = rg ? rg->region : QRegion();
    if (!rg)
        return SIMPLEREGION;
    return d->state.clip.isEmpty()
               ? NULLREGION
               : (d->state.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int16_t IntersectClipRect(HDC hdc, int16_t l, int16_t t, int16_t r, int16_t b) {
    DC* d = dc(hdc);
    if (!d)
        return ERROR;
    if (MetaRecorder* m = recorderOf(d)) {
        m->record(meta::INTERSECTCLIPRECT, {uint16_t(b), uint16_t(r), uint16_t(t), uint16_t(l)});
        return SIMPLEREGION;
    }
    DRect dr = deviceRect(d->state, l, t, r, b);
    QRegion box(dr.l, dr.t, dr.r - dr.l, dr.b - dr.t);
    if (!d->state.clipped) {
        d->state.clipped = true;
        d->state.clip = d->target ? QRegion(d->target->rect()) : box;
    }
    d->state.clip &= box;
    return d->state.clip.isEmpty()
               ? NULLREGION
               : (d->state.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int16_t GetClipBox(HDC hdc, RECT* out) {
    DC* d = dc(hdc);
    if (!d || !out)
        return ERROR;
    QRegion area = drawableRegion(d);
    QRect b = area.boundingRect();
    POINT pts[2] = {{int16_t(b.left()), int16_t(b.top())},
                    {int16_t(b.left() + b.width()), int16_t(b.top() + b.height())}};
    DPtoLP(hdc, pts, 2);
    *out = {pts[0].x, pts[0].y, pts[1].x, pts[1].y};
    return area.isEmpty() ? NULLREGION : (area.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int16_t GetClipRgn(HDC hdc, HRGN hrgn) {
    DC* d = dc(hdc);
    RegionData* rg = region(hrgn);
    if (!d || !rg)
        return -1;
    if (!d->state.clipped)
        return 0;
    rg->region = d->state.clip;
    return 1;
}
