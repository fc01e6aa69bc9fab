// Bitmaps, block transfers and device-independent bitmaps of the GDI.
#include "platform/win/GdiInternal.h"

#include "platform/base/ByteOrder.h"
#include "platform/base/Resources.h"

#include <algorithm>
#include <cstdlib>

namespace gdi {

// Converts between packed DIBs and 32-bit images, builds bitmaps from raw bits, DIBs or resources,
// and copies pixel blocks between contexts. Every bitmap is held as RGB32, with monochrome kept as
// a separate flag. BitBlt works out a source extent and hands over to StretchBlt, which records a
// DIB when the destination is a metafile and otherwise calls stretchImage to combine the pixels.
// Raster codes that ignore the source go to PatBlt before the source context is looked at.
// unpackDib reads back what packDib writes.
std::vector<uint8_t> packDib(const QImage& image, bool mono, COLORREF zero, COLORREF one) {
    int w = image.width(), h = image.height();
    int bpp = mono ? 1 : 24;
    size_t rowBytes = size_t(((w * bpp + 31) / 32) * 4);
    size_t colors = mono ? 2 : 0;
    std::vector<uint8_t> out(40 + 4 * colors + rowBytes * size_t(h), 0);
    uint8_t* p = out.data();
    le::put32(p, 40);
    le::put32(p + 4, uint32_t(w));
    le::put32(p + 8, uint32_t(h));
    le::put16(p + 12, 1);
    le::put16(p + 14, uint16_t(bpp));
    le::put32(p + 16, 0); // BI_RGB
    le::put32(p + 20, uint32_t(rowBytes * size_t(h)));
    le::put32(p + 32, uint32_t(colors));
    uint8_t* q = p + 40;
    if (mono) {
        // Table entries are stored blue, green, red; the fourth byte stays zero from the vector's
        // fill. Bit 0 selects the first entry, bit 1 the second.
        for (COLORREF c : {zero, one}) {
            q[0] = GetBValue(c);
            q[1] = GetGValue(c);
            q[2] = GetRValue(c);
            q += 4;
        }
    }
    for (int y = 0; y < h; ++y) {
        // Rows go bottom-up.
        uint8_t* row = q + rowBytes * size_t(h - 1 - y);
        auto line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            uint32_t v = line[x];
            // Any colour other than pure black becomes a 1 bit, the leftmost pixel in the top bit:
            // x = 10 sets 0x20 in byte 1.
            if (mono) {
                if (v & 0xFFFFFF)
                    row[x / 8] |= uint8_t(0x80 >> (x % 8));
            } else {
                row[3 * x] = uint8_t(v);
                row[3 * x + 1] = uint8_t(v >> 8);
                row[3 * x + 2] = uint8_t(v >> 16);
            }
        }
    }
    return out;
}

// Decodes a packed DIB, header first with no file header before it, into an opaque RGB32 image.
// Unsupported or truncated input gives a null image, so callers test isNull().
QImage unpackDib(const uint8_t* data, size_t size, bool* mono) {
    if (mono)
        *mono = false;
    // Twelve bytes is the smallest header, so the core branch can read its fields without another
    // size test.
    if (!data || size < 12)
        return QImage();
    uint32_t headerSize = le::get32(data);
    int64_t w, h;
    int bpp, planes;
    uint32_t compression = 0, used = 0;
    size_t quad;
    if (headerSize == 12) { // BITMAPCOREHEADER
        w = le::get16(data + 4);
        h = int16_t(le::get16(data + 6));
        planes = le::get16(data + 8);
        bpp = le::get16(data + 10);
        quad = 3;
    } else if (headerSize >= 40 && headerSize <= size) {
        w = int32_t(le::get32(data + 4));
        h = int32_t(le::get32(data + 8));
        planes = le::get16(data + 12);
        bpp = le::get16(data + 14);
        compression = le::get32(data + 16);
        used = le::get32(data + 32);
        quad = 4;
    } else {
        return QImage();
    }
    // A negative height means the rows are stored top first. The sign must be taken before abs()
    // drops it; the 64-bit type lets even the lowest 32-bit value be negated.
    bool topDown = h < 0;
    h = std::abs(h);
    // The limits also keep the size arithmetic small: 16384 pixels of 32 bits by 16384 rows is
    // 2^30 bytes.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || planes != 1 || compression != 0)
        return QImage();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return QImage();
    size_t colors = 0;
    if (bpp <= 8) {
        colors = size_t(1) << bpp;
        // A header may declare a shorter colour table, and the pixel data then starts earlier.
        // Zero or too large a count means the full table, such as 16 entries for 4 bits.
        if (used && used < colors)
            colors = used;
    }
    size_t paletteAt = headerSize;
    size_t bitsAt = paletteAt + colors * quad;
    size_t rowBytes = size_t(((w * bpp + 31) / 32) * 4);
    // The first test must come first, because size - bitsAt is unsigned and would wrap round.
    if (bitsAt > size || rowBytes * size_t(h) > size - bitsAt)
        return QImage();
    std::vector<uint32_t> palette(colors);
    for (size_t i = 0; i < colors; ++i) {
        const uint8_t* c = data + paletteAt + i * quad;
        palette[i] = 0xFF000000u | (uint32_t(c[2]) << 16) | (uint32_t(c[1]) << 8) | c[0];
    }
    QImage img(int(w), int(h), QImage::Format_RGB32);
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* row = data + bitsAt + rowBytes * size_t(topDown ? y : h - 1 - y);
        auto line = reinterpret_cast<uint32_t*>(img.scanLine(int(y)));
        for (int64_t x = 0; x < w; ++x) {
            uint32_t v = 0xFF000000u;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                size_t bit = size_t(x) * size_t(bpp);
                // Pixels are packed from the high bits down. With 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 0 and its low half is the index.
                unsigned idx = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // A shortened table can leave indices without an entry; those pixels turn black.
                v = idx < colors ? palette[idx] : 0xFF000000u;
                break;
            }
            case 24:
                v = 0xFF000000u | (uint32_t(row[3 * x + 2]) << 16) |
                    (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
                break;
            default:
                v = 0xFF000000u | (uint32_t(row[4 * x + 2]) << 16) |
                    (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
                break;
            }
            line[x] = v;
        }
    }
    // Only a table of black then white counts as monochrome, since the flag lets later transfers
    // replace black and white with the text and background colours. Any other pair stays a colour
    // image.
    if (mono && bpp == 1 && colors == 2 && (palette[0] & 0xFFFFFF) == 0 &&
        (palette[1] & 0xFFFFFF) == 0xFFFFFF)
        *mono = true;
    return img;
}

} // namespace gdi

using namespace gdi;

namespace {

MetaRecorder* recorderOf(DC* d) {
    return d && d->kind == DcKind::Metafile ? d->recorder.get() : nullptr;
}

bool isMonoSurface(DC* d) {
    if (!d || d->kind != DcKind::Memory)
        return false;
    BitmapData* b = bitmap(d->bitmap);
    return b && b->mono;
}

// Compares the half of the truth table where the source bit is 1 with the half where it is 0; if
// equal, the source cannot matter. SRCCOPY (0xCC) gives 0x33 against 0, PATCOPY (0xF0) gives 0x30
// twice.
bool ropUsesSource(DWORD rop) {
    uint32_t t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}

struct Span1 {
    int32_t start;  // first device or source coordinate
    int32_t length; // always positive
    bool reversed;
};

// Turns two edges into a start, a length and a direction: (10, 4) becomes start 4, length 6,
// reversed. Equal edges give length 0, which stretchImage rejects before dividing by it.
Span1 span(int32_t a, int32_t b) {
    return a <= b ? Span1{a, b - a, false} : Span1{b, a - b, true};
}

} // namespace

namespace gdi {

// Stretches part of a source image (source pixels) onto the destination rectangle
// (logical units), mirrored where the two extents disagree in sign.
void stretchImage(DC* d, int32_t x, int32_t y, int32_t w, int32_t h, const QImage& src,
                  bool srcMono, COLORREF monoZero, COLORREF monoOne, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh, DWORD rop) {
    if (!d || !d->target || d->kind == DcKind::Info || d->kind == DcKind::Metafile)
        return;
    const DcState& s = d->state;
    // Both edges are mapped rather than the length, so rectangles sharing a logical edge also
    // share the device edge.
    Span1 dxs = span(toDeviceX(s, x), toDeviceX(s, x + w));
    Span1 dys = span(toDeviceY(s, y), toDeviceY(s, y + h));
    Span1 sxs = span(sx, sx + sw), sys = span(sy, sy + sh);
    if (!dxs.length || !dys.length || !sxs.length || !sys.length)
        return;
    // Two reversals cancel out; the image is mirrored only when exactly one side runs backwards.
    bool flipX = dxs.reversed != sxs.reversed, flipY = dys.reversed != sys.reversed;
    QRegion area = drawableRegion(d) & QRegion(dxs.start, dys.start, dxs.length, dys.length);
    bool destMono = isMonoSurface(d);
    bool useSource = ropUsesSource(rop);
    for (const QRect& q : area) {
        for (int py = q.top(); py <= q.bottom(); ++py) {
            int32_t iy = py - dys.start;
            // Measured from the unclipped start, so clipping never shifts the image. Three rows
            // taken from six read rows 0, 2 and 4; four from two read 0, 0, 1, 1, or 1, 1, 0, 0
            // when flipped.
            int32_t ry = int32_t(int64_t(iy) * sys.length / dys.length);
            if (flipY)
                ry = sys.length - 1 - ry;
            int32_t srcY = sys.start + ry;
            auto line = reinterpret_cast<uint32_t*>(d->target->scanLine(py));
            for (int px = q.left(); px <= q.right(); ++px) {
                uint32_t sp = 0xFF000000u;
                if (useSource) {
                    int32_t ix = px - dxs.start;
                    int32_t rx = int32_t(int64_t(ix) * sxs.length / dxs.length);
                    if (flipX)
                        rx = sxs.length - 1 - rx;
                    int32_t srcX = sxs.start + rx;
                    // Where the source has no pixel the destination keeps its own.
                    if (srcX < 0 || srcY < 0 || srcX >= src.width() || srcY >= src.height())
                        continue;
                    sp = reinterpret_cast<const uint32_t*>(src.constScanLine(srcY))[srcX];
                    if (srcMono && !destMono) // black bits take one colour, white the other
                        sp = toPixel((sp & 0xFFFFFF) ? monoOne : monoZero);
                }
                uint32_t pp =
                    s.brush.style == BS_NULL ? 0xFF000000u : brushPixel(s, s.brush, px, py);
                uint32_t v = applyRop3(rop, pp, sp, line[px]);
                line[px] = destMono ? monoPixel(v) : v;
            }
        }
    }
}

} // namespace gdi

HBITMAP CreateBitmap(int16_t w, int16_t h, BYTE planes, BYTE bpp, const void* bits) {
    ensureApplication();
    if (w <= 0 || h <= 0 || planes != 1)
        return 0;
    // The storage is 32-bit whatever bpp says; only the mono flag remembers a one-bit bitmap.
    QImage img(w, h, QImage::Format_RGB32);
    // Black is the content when no bits are given, and also for depths the loop below does not
    // decode.
    img.fill(0xFF000000u);
    bool mono = bpp == 1;
    if (bits) {
        auto p = static_cast<const uint8_t*>(bits);
        // Device bitmaps pad their rows to whole 16-bit words.
        size_t rowBytes = size_t(((w * bpp + 15) / 16) * 2);
        // Rows are read top first, unlike those of a DIB, and are padded less: ten one-bit pixels
        // take 2 bytes here but 4 in a DIB.
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = p + rowBytes * size_t(y);
            auto line = reinterpret_cast<uint32_t*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                if (bpp == 1)
                    line[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
                else if (bpp == 24)
                    line[x] = 0xFF000000u | (uint32_t(row[3 * x + 2]) << 16) |
                              (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
                else if (bpp == 32)
                    line[x] = 0xFF000000u | (uint32_t(row[4 * x + 2]) << 16) |
                              (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
            }
        }
    }
    return newBitmap(img, mono);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int16_t w, int16_t h) {
    DC* d = dc(hdc);
    if (!d || w <= 0 || h <= 0)
        return 0;
    // A memory context makes bitmaps of the kind it holds: a new one holds a monochrome one.
    return CreateBitmap(w, h, 1, isMonoSurface(d) ? 1 : 24, nullptr);
}

HBITMAP CreateBitmapFromDib(const BYTE* dib, DWORD size) {
    ensureApplication();
    bool mono = false;
    QImage img = unpackDib(dib, size, &mono);
    if (img.isNull())
        return 0;
    return newBitmap(img, mono);
}

BOOL StretchBlt(HDC hdest, int16_t x, int16_t y, int16_t w, int16_t h, HDC hsrc, int16_t xs,
                int16_t ys, int16_t ws, int16_t hs, DWORD rop) {
    DC* d = dc(hdest);
    if (!d)
        return FALSE;
    DC* sdc = dc(hsrc);
    bool useSource = ropUsesSource(rop);
    // A source is demanded only when the raster code reads it, so hsrc may be 0 for pattern codes.
    // Past this test and the next, sdc can be used freely.
    if (useSource && (!sdc || !sdc->target || sdc->kind == DcKind::Metafile))
        return FALSE;
    if (!useSource) {
        return PatBlt(hdest, x, y, w, h, rop);
    }
    // Source rectangle in the source's device pixels.
    const DcState& ss = sdc->state;
    // The sum is made in 32 bits, so xs + ws cannot wrap at the 16-bit limit.
    int32_t sx0 = toDeviceX(ss, xs), sx1 = toDeviceX(ss, int32_t(xs) + ws);
    int32_t sy0 = toDeviceY(ss, ys), sy1 = toDeviceY(ss, int32_t(ys) + hs);
    bool srcMono = isMonoSurface(sdc);
    if (MetaRecorder* r = recorderOf(d)) {
        // The source part goes into the record as a DIB of its own, with the extents' signs
        // kept so that the mirroring plays back.
        Span1 sxs = span(sx0, sx1), sys = span(sy0, sy1);
        QImage part = sdc->target->copy(sxs.start, sys.start, sxs.length, sys.length);
        // A monochrome source takes the destination's present text and background colours as its
        // table, which fixes them at recording time.
        std::vector<uint8_t> dib = packDib(part, srcMono, d->state.textColor, d->state.bkColor);
        // A reversed extent starts at the far edge of the cut-out part. Source edges 20 and 12
        // give a part 8 wide, recorded with origin 8 and extent -8.
        int16_t rsw = int16_t(sxs.reversed ? -sxs.length : sxs.length);
        int16_t rsh = int16_t(sys.reversed ? -sys.length : sys.length);
        int16_t rxs = int16_t(sxs.reversed ? sxs.length : 0);
        int16_t rys = int16_t(sys.reversed ? sys.length : 0);
        // The raster code goes first, low word then high, and the call's arguments follow in
        // reverse. The destination stays in logical units.
        r->recordBytes(meta::DIBSTRETCHBLT,
                       {uint16_t(rop & 0xFFFF), uint16_t(rop >> 16), uint16_t(rsh), uint16_t(rsw),
                        uint16_t(rys), uint16_t(rxs), uint16_t(h), uint16_t(w), uint16_t(y),
                        uint16_t(x)},
                       dib);
        return TRUE;
    }
    stretchImage(d, x, y, w, h, *sdc->target, srcMono, d->state.textColor, d->state.bkColor, sx0,
                 sy0, sx1 - sx0, sy1 - sy0, rop);
    return TRUE;
}

BOOL BitBlt(HDC hdest, int16_t x, int16_t y, int16_t w, int16_t h, HDC hsrc, int16_t xs, int16_t ys,
            DWORD rop) {
    DC* sdc = dc(hsrc);
    // Comes before the check of sdc, so a pattern code works without a source context.
    if (!ropUsesSource(rop))
        return PatBlt(hdest, x, y, w, h, rop);
    if (!sdc)
        return FALSE;
    // The source block has the destination's size in device pixels.
    DC* d = dc(hdest);
    if (!d)
        return FALSE;
    // The size goes from destination units to pixels and then to source units, because StretchBlt
    // maps the source extent through the source's own state. Passing w and h unchanged would scale
    // the picture whenever the two mappings differ.
    int32_t dw = lengthToDeviceX(d->state, w), dh = lengthToDeviceY(d->state, h);
    int32_t sw = lengthToLogicalX(sdc->state, dw), sh = lengthToLogicalY(sdc->state, dh);
    return StretchBlt(hdest, x, y, w, h, hsrc, xs, ys, int16_t(sw), int16_t(sh), rop);
}

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
    HRSRC found = FindResource(instance, name, RT_BITMAP);
    if (!found)
        return 0;
    HGLOBAL loaded = LoadResource(instance, found);
    auto bytes = static_cast<const BYTE*>(LockResource(loaded));
    // The resource's size bounds what the decoder may read. The pixels are decoded into an image
    // of their own, so the resource can be released straight after.
    HBITMAP h = bytes ? CreateBitmapFromDib(bytes, SizeofResource(instance, found)) : 0;
    FreeResource(loaded);
    return h;
}
