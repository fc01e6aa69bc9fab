// The pixel sets figures are made of, checked against a plain set of pixels under random
// additions, cuts and moves; and figures and texts drawn again from the pixels kept of an
// earlier one against the same drawn afresh, pixel for pixel.
#include "platform/win/GdiInternal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>; // (y, x)

// The set's pixels, checking on the way that it reads in rows from top to bottom, each with
// disjoint, non-touching spans from left to right.
Pixels pixelsOf(const gdi::SpanSet& s) {
    Pixels out;
    bool first = true;
    int32_t lastY = 0, lastEnd = 0;
    s.forEach([&](int32_t y, int32_t x0, int32_t x1) {
        EXPECT_LT(x0, x1);
        if (!first) {
            EXPECT_GE(y, lastY);
            if (y == lastY) {
                EXPECT_GT(x0, lastEnd);
            }
        }
        first = false;
        lastY = y;
        lastEnd = x1;
        for (int32_t x = x0; x < x1; ++x)
            out.insert({y, x});
    });
    return out;
}

// Random spans, mostly short and close together so that they overlap and touch, in rows
// taken in any order.
void addRandom(std::mt19937& rng, gdi::SpanSet& s, Pixels& ref, int count) {
    std::uniform_int_distribution<int32_t> row(-6, 6), start(-10, 10), length(0, 6);
    for (int i = 0; i < count; ++i) {
        const int32_t y = row(rng), x0 = start(rng), x1 = x0 + length(rng);
        s.add(y, x0, x1);
        for (int32_t x = x0; x < x1; ++x)
            ref.insert({y, x});
    }
}

TEST(GdiSpans, RandomSetsHoldTheirPixelsInOrder) {
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        gdi::SpanSet a, b;
        Pixels ra, rb;
        addRandom(rng, a, ra, round % 40);
        addRandom(rng, b, rb, (round * 7) % 30);
        EXPECT_EQ(pixelsOf(a), ra) << round;
        EXPECT_EQ(a.empty(), ra.empty()) << round;
        for (int32_t y = -7; y <= 7; ++y)
            for (int32_t x = -11; x <= 17; ++x)
                ASSERT_EQ(a.contains(x, y), ra.count({y, x}) == 1) << round << " " << x << "," << y;

        // The set keeps taking spans after it has been read.
        addRandom(rng, a, ra, 5);
        EXPECT_EQ(pixelsOf(a), ra) << round;

        gdi::SpanSet both = a;
        both.addSet(b);
        Pixels rBoth = ra;
        rBoth.insert(rb.begin(), rb.end());
        EXPECT_EQ(pixelsOf(both), rBoth) << round;

        gdi::SpanSet less = a;
        less.subtract(b);
        Pixels rLess;
        for (auto& p : ra)
            if (!rb.count(p))
                rLess.insert(p);
        EXPECT_EQ(pixelsOf(less), rLess) << round;
        EXPECT_EQ(less.empty(), rLess.empty()) << round;

        Pixels rMoved;
        for (auto& [y, x] : ra)
            rMoved.insert({y - 3, x + 5});
        EXPECT_EQ(pixelsOf(a.translated(5, -3)), rMoved) << round;
    }
}

TEST(GdiSpans, LinesDrawnUpwardsAndBackwardsCoverTheirPixels) {
    struct Case {
        int32_t x0, y0, x1, y1;
    };
    const Case cases[] = {{0, 100, 0, 0}, {50, 0, 0, 0}, {40, 30, 0, 0}, {0, 30, 40, 0}};
    for (const Case& c : cases) {
        gdi::SpanSet s;
        Pixels ref;
        // Bresenham's steps, one pixel a step, as a line adds them.
        int32_t dx = std::abs(c.x1 - c.x0), dy = -std::abs(c.y1 - c.y0);
        int32_t sx = c.x0 < c.x1 ? 1 : -1, sy = c.y0 < c.y1 ? 1 : -1, err = dx + dy;
        for (int32_t x = c.x0, y = c.y0;;) {
            s.addPixel(x, y);
            ref.insert({y, x});
            if (x == c.x1 && y == c.y1)
                break;
            const int32_t e2 = 2 * err;
            if (e2 >= dy)
                err += dy, x += sx;
            if (e2 <= dx)
                err += dx, y += sy;
        }
        EXPECT_EQ(pixelsOf(s), ref) << c.x0 << "," << c.y0;
    }
}

// Handles are the lowest free slots, however objects come and go.
TEST(GdiObjects, ANewObjectTakesTheLowestFreeSlot) {
    std::vector<HPEN> pens;
    for (int i = 0; i < 6; ++i)
        pens.push_back(CreatePen(PS_SOLID, 0, COLORREF(i)));
    DeleteObject(pens[4]);
    DeleteObject(pens[1]);
    DeleteObject(pens[3]);
    EXPECT_EQ(CreatePen(PS_SOLID, 0, 0), pens[1]);
    EXPECT_EQ(CreatePen(PS_SOLID, 0, 0), pens[3]);
    DeleteObject(pens[0]);
    EXPECT_EQ(CreatePen(PS_SOLID, 0, 0), pens[0]);
    EXPECT_EQ(CreatePen(PS_SOLID, 0, 0), pens[4]);
    // A brush takes a slot of its own table.
    HBRUSH brush = CreateSolidBrush(0);
    DeleteObject(pens[5]);
    EXPECT_EQ(CreatePen(PS_SOLID, 0, 0), pens[5]);
    for (HPEN p : pens)
        EXPECT_TRUE(DeleteObject(p));
    EXPECT_FALSE(DeleteObject(pens[2])); // gone already
    DeleteObject(brush);
}

// A white image with a context on it.
struct Canvas {
    explicit Canvas(int w = 160, int h = 120) : image(w, h, QImage::Format_RGB32) {
        gdi::ensureApplication();
        image.fill(0xFFFFFFFFu);
        hdc = gdi::createImageDC(&image);
    }
    ~Canvas() { DeleteDC(hdc); }
    QImage image;
    HDC hdc{0};
};

// The drawing, for each seed, gives the same pixels with kept figures as worked out afresh,
// and at least that many pixels drawn at all.
void expectKeptAsFresh(void (*draw)(Canvas&, unsigned), std::initializer_list<unsigned> seeds,
                       int w, int h, int minInk) {
    for (unsigned seed : seeds) {
        Canvas kept(w, h), afresh(w, h);
        gdi::setFigureReuse(true);
        draw(kept, seed);
        gdi::setFigureReuse(false);
        draw(afresh, seed);
        gdi::setFigureReuse(true);
        ASSERT_EQ(kept.image, afresh.image) << "seed " << seed;
        int ink = 0;
        for (int y = 0; y < kept.image.height(); ++y)
            for (int x = 0; x < kept.image.width(); ++x)
                ink += kept.image.pixel(x, y) != 0xFFFFFFFFu;
        EXPECT_GT(ink, minInk) << "seed " << seed;
    }
}

// Random arcs of every pen, some at a scale, drawn on one canvas.
void drawArcs(Canvas& c, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pos(-20, 150), size(0, 70), widthOf(0, 3), styleOf(0, 5),
        coin(0, 1), colour(0, 0xFFFFFF);
    for (int i = 0; i < 400; ++i) {
        const bool scaled = i % 5 == 4;
        if (scaled) {
            SetMapMode(c.hdc, MM_ISOTROPIC);
            SetWindowExt(c.hdc, 4, 4);
            SetViewportExt(c.hdc, 3, 3);
        }
        HPEN pen = CreatePen(int16_t(styleOf(rng)), int16_t(widthOf(rng)), COLORREF(colour(rng)));
        HGDIOBJ old = SelectObject(c.hdc, pen);
        SetBkMode(c.hdc, coin(rng) ? OPAQUE : TRANSPARENT);
        SetBkColor(c.hdc, COLORREF(colour(rng)));
        SetROP2(c.hdc, i % 7 == 6 ? R2_NOTXORPEN : R2_COPYPEN);
        const int16_t l = int16_t(pos(rng)), t = int16_t(pos(rng));
        const int16_t r = int16_t(l + size(rng)), b = int16_t(t + size(rng) / (1 + coin(rng)));
        // The loops' quarters: ends near the axes, and any ends at all.
        const int16_t cx = int16_t((l + r) / 2), cy = int16_t((t + b) / 2);
        const bool quarter = coin(rng);
        const int16_t xs = quarter ? int16_t(cx - 2) : int16_t(pos(rng));
        const int16_t ys = quarter ? t : int16_t(pos(rng));
        const int16_t xe = quarter ? l : int16_t(pos(rng));
        const int16_t ye = quarter ? int16_t(cy - 3) : int16_t(pos(rng));
        // The same arc twice in a row, and again far from where it was first drawn.
        for (int16_t shift : {int16_t(0), int16_t(0), int16_t(37)})
            Arc(c.hdc, int16_t(l + shift), int16_t(t - shift), int16_t(r + shift),
                int16_t(b - shift), int16_t(xs + shift), int16_t(ys - shift), int16_t(xe + shift),
                int16_t(ye - shift));
        SelectObject(c.hdc, old);
        DeleteObject(pen);
        if (scaled)
            SetMapMode(c.hdc, MM_TEXT);
    }
}

TEST(GdiFigures, ArcsFromKeptPixelsAreThoseWorkedOutAfresh) {
    expectKeptAsFresh(drawArcs, {1u, 2u, 3u}, 160, 120, 1000);
}

// Random polygons of three to five corners, some crossing themselves, with every pen and
// both fill modes, each drawn twice in one place and once elsewhere; and regions of the same
// corners filled and framed.
void drawPolygons(Canvas& c, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pos(-20, 150), offset(-12, 12), corners(3, 5), widthOf(0, 3),
        styleOf(0, 5), coin(0, 1), colour(0, 0xFFFFFF);
    for (int i = 0; i < 300; ++i) {
        HPEN pen = CreatePen(int16_t(styleOf(rng)), int16_t(widthOf(rng)), COLORREF(colour(rng)));
        HBRUSH brush = i % 6 == 5 ? HBRUSH(GetStockObject(NULL_BRUSH))
                                  : CreateSolidBrush(COLORREF(colour(rng)));
        HGDIOBJ oldPen = SelectObject(c.hdc, pen);
        HGDIOBJ oldBrush = SelectObject(c.hdc, brush);
        SetBkMode(c.hdc, coin(rng) ? OPAQUE : TRANSPARENT);
        SetPolyFillMode(c.hdc, coin(rng) ? WINDING : ALTERNATE);
        const int n = corners(rng);
        POINT pts[5];
        const int16_t x = int16_t(pos(rng)), y = int16_t(pos(rng));
        for (int k = 0; k < n; ++k)
            pts[k] = {int16_t(x + offset(rng)), int16_t(y + offset(rng))};
        for (int16_t shift : {int16_t(0), int16_t(0), int16_t(29)}) {
            POINT moved[5];
            for (int k = 0; k < n; ++k)
                moved[k] = {int16_t(pts[k].x + shift), int16_t(pts[k].y - shift)};
            if (i % 3 == 2) {
                HRGN region = CreatePolygonRgn(moved, int16_t(n), coin(rng) ? WINDING : ALTERNATE);
                FillRgn(c.hdc, region, brush);
                FrameRgn(c.hdc, region, HBRUSH(GetStockObject(BLACK_BRUSH)), 1, 1);
                DeleteObject(region);
            } else {
                Polygon(c.hdc, moved, int16_t(n));
            }
        }
        SelectObject(c.hdc, oldPen);
        SelectObject(c.hdc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(GdiFigures, PolygonsAndRegionsFromKeptPixelsAreThoseWorkedOutAfresh) {
    expectKeptAsFresh(drawPolygons, {4u, 5u, 6u}, 200, 160, 2000);
}

// Styled and wide lines and polylines, long and short, starting anywhere, drawn with and
// without a clip: under the clip they paint the pixels the unclipped ones paint within it,
// their patterns running on from outside it.
TEST(GdiFigures, ClippedLinesPaintTheUnclippedOnesWithinTheClip) {
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> pos(-200, 400), widthOf(0, 3), styleOf(0, 4), coin(0, 1),
        colour(0, 0xFFFFFF);
    const QRect clip(60, 40, 50, 30);
    for (int i = 0; i < 200; ++i) {
        Canvas whole(200, 150), clipped(200, 150);
        const int16_t style = int16_t(styleOf(rng)), width = int16_t(widthOf(rng));
        const COLORREF c = COLORREF(colour(rng)), bk = COLORREF(colour(rng));
        POINT pts[4];
        for (POINT& p : pts)
            p = {int16_t(pos(rng)), int16_t(pos(rng))};
        const bool poly = coin(rng);
        for (Canvas* canvas : {&whole, &clipped}) {
            HPEN pen = CreatePen(style, width, c);
            HGDIOBJ old = SelectObject(canvas->hdc, pen);
            SetBkMode(canvas->hdc, OPAQUE);
            SetBkColor(canvas->hdc, bk);
            if (canvas == &clipped)
                IntersectClipRect(canvas->hdc, int16_t(clip.left()), int16_t(clip.top()),
                                  int16_t(clip.right() + 1), int16_t(clip.bottom() + 1));
            if (poly) {
                Polyline(canvas->hdc, pts, 4);
            } else {
                MoveTo(canvas->hdc, pts[0].x, pts[0].y);
                LineTo(canvas->hdc, pts[1].x, pts[1].y);
            }
            SelectObject(canvas->hdc, old);
            DeleteObject(pen);
        }
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(clipped.image.pixel(x, y),
                          clip.contains(x, y) ? whole.image.pixel(x, y) : 0xFFFFFFFFu)
                    << i << ": " << x << "," << y;
    }
}

// Texts in many fonts, colours, places and clips, each drawn three times: the first time
// afresh, then from the pixels kept of it.
void drawTexts(Canvas& c, unsigned seed) {
    struct Face {
        const char* name;
        int16_t height, weight;
        BYTE italic, underline, strikeOut;
    };
    const Face faces[] = {{"Arial", 16, FW_NORMAL, 0, 0, 0},
                          {"Arial", 13, FW_BOLD, 0, 1, 0},
                          {"Times New Roman", 20, FW_NORMAL, 1, 0, 0},
                          {"Times New Roman", -12, FW_BOLD, 1, 1, 1},
                          {"Courier", 11, FW_NORMAL, 0, 0, 1},
                          {"Arial", 8, FW_NORMAL, 1, 0, 0},
                          {"Arial", 34, FW_BOLD, 1, 1, 0}};
    const char* texts[] = {"Workflow 12",
                           "Customer",
                           "jgQ|_y",
                           "\xC4rger \xBB"
                           "12\xAB \xE9t\xE9",
                           "W",
                           "The quick brown fox jumps over the lazy dog",
                           "Goods delivered",
                           "(no text)",
                           "$1,234.50"};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pos(-60, 320), coin(0, 1), colour(0, 0xFFFFFF), clip(0, 3);
    HRGN diamond = 0;
    {
        POINT pts[4] = {{150, 10}, {290, 100}, {150, 190}, {10, 100}};
        diamond = CreatePolygonRgn(pts, 4, ALTERNATE);
    }
    for (const Face& face : faces) {
        HFONT font = CreateFont(face.height, 0, 0, 0, face.weight, face.italic, face.underline,
                                face.strikeOut, ANSI_CHARSET, 0, 0, 0, 0, face.name);
        HGDIOBJ old = SelectObject(c.hdc, font);
        for (const char* text : texts) {
            const int16_t n = int16_t(std::strlen(text));
            for (int time = 0; time < 3; ++time) {
                SetTextColor(c.hdc, COLORREF(colour(rng)));
                SetBkColor(c.hdc, COLORREF(colour(rng)));
                SetBkMode(c.hdc, coin(rng) ? OPAQUE : TRANSPARENT);
                SetROP2(c.hdc, coin(rng) ? R2_COPYPEN : R2_XORPEN); // text ignores the rule
                switch (clip(rng)) {
                case 0:
                    SelectClipRgn(c.hdc, 0);
                    break;
                case 1:
                    SelectClipRgn(c.hdc, diamond);
                    break;
                default:
                    SelectClipRgn(c.hdc, 0);
                    IntersectClipRect(c.hdc, int16_t(pos(rng)), int16_t(pos(rng)), 300, 200);
                    break;
                }
                const int16_t x = int16_t(pos(rng)), y = int16_t(pos(rng) * 2 / 3);
                if (coin(rng)) {
                    TextOut(c.hdc, x, y, text, n);
                } else {
                    RECT box{x, y, int16_t(x + 120), int16_t(y + 60)};
                    DrawText(c.hdc, text, n, &box,
                             coin(rng) ? DT_CENTER | DT_WORDBREAK : DT_RIGHT | DT_EXPANDTABS);
                }
            }
        }
        SelectObject(c.hdc, old);
        DeleteObject(font);
    }
    SelectClipRgn(c.hdc, 0);
    DeleteObject(diamond);
}

TEST(GdiFigures, TextsFromKeptPixelsAreThoseDrawnAfresh) {
    expectKeptAsFresh(drawTexts, {11u, 12u, 13u}, 300, 200, 5000);
}

} // namespace
