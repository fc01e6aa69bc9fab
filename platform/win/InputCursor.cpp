// CURSOR resources: the cursor file's image with its AND and XOR masks made into a Qt cursor.
#include "platform/win/Input.h"
#include "platform/win/WindowImpl.h"

#include "platform/base/ByteOrder.h"
#include "platform/base/Resources.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

namespace win::detail {

// Turns a CURSOR resource into a Qt cursor with a handle. loadResourceCursor locks the resource
// and passes its bytes to decode, which checks them and builds an ARGB image and a hot spot. The
// resource is released before the image goes on to addCursor with the instance and a text key. A
// failure at any stage before that gives a zero handle.
HCURSOR addCursor(const QCursor& cursor, POINT hotSpot, HINSTANCE instance, const char* name);

namespace {

// The first image of a .cur file: 1-bit (or 4/8-bit with a palette) XOR mask and 1-bit AND
// mask, bottom-up, every field checked against the file's end.
bool decode(const uint8_t* p, size_t n, QImage& out, POINT& hot) {
    // The 22 bytes are the 6-byte file header and the first 16-byte directory entry; type 2 marks
    // a cursor.
    if (n < 22 || le::get16(p) != 0 || le::get16(p + 2) != 2 || le::get16(p + 4) == 0)
        return false;
    hot.x = int16_t(le::get16(p + 10));
    hot.y = int16_t(le::get16(p + 12));
    uint32_t size = le::get32(p + 14), at = le::get32(p + 18);
    // Comparing at with n first keeps n - at from wrapping below zero.
    if (at > n || size > n - at || size < 40)
        return false;
    const uint8_t* b = p + at;
    uint32_t header = le::get32(b);
    // The stored height counts both masks, so 64 means a cursor 32 rows high.
    int32_t width = int32_t(le::get32(b + 4)), height = int32_t(le::get32(b + 8)) / 2;
    uint16_t bits = le::get16(b + 14);
    if (header < 40 || header > size || width <= 0 || height <= 0 || width > 256 || height > 256 ||
        (bits != 1 && bits != 4 && bits != 8))
        return false;
    uint32_t colours = le::get32(b + 32);
    // Zero means a full palette, 16 entries at 4 bits.
    if (colours == 0)
        colours = 1u << bits;
    size_t paletteAt = header, xorAt = paletteAt + size_t(colours) * 4;
    // Rows are padded to 4 bytes: 32 pixels at 4 bits take 16 bytes.
    size_t xorStride = ((size_t(width) * bits + 31) / 32) * 4;
    size_t andStride = ((size_t(width) + 31) / 32) * 4;
    size_t andAt = xorAt + xorStride * size_t(height);
    if (colours > 256 || andAt + andStride * size_t(height) > size)
        return false;
    out = QImage(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* xr = b + xorAt + xorStride * size_t(height - 1 - y);
        const uint8_t* ar = b + andAt + andStride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            bool transparent = (ar[x / 8] >> (7 - x % 8)) & 1;
            unsigned index;
            if (bits == 1)
                index = (xr[x / 8] >> (7 - x % 8)) & 1;
            else if (bits == 4)
                index = (xr[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
            else
                index = xr[x];
            // A short palette may lack this index; entry 0 keeps the read inside it.
            if (index >= colours)
                index = 0;
            const uint8_t* c = b + paletteAt + index * 4;
            bool lit = c[0] | c[1] | c[2];
            if (transparent && !lit)
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
            else if (transparent)
                out.setPixel(x, y, qRgba(0, 0, 0, 255)); // an inverting pixel shows dark
            else
                out.setPixel(x, y, qRgba(c[2], c[1], c[0], 255));
        }
    }
    return true;
}

} // namespace

HCURSOR loadResourceCursor(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResource(instance, name, RT_CURSOR);
    if (!res)
        return 0;
    HGLOBAL loaded = LoadResource(instance, res);
    const uint8_t* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    QImage image;
    POINT hot{};
    bool ok = bytes && decode(bytes, SizeofResource(instance, res), image, hot);
    if (loaded) {
        UnlockResource(loaded);
        FreeResource(loaded);
    }
    if (!ok)
        return 0;
    // A numeric id is no readable string, so 5 becomes the key "#5".
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : name;
    return addCursor(QCursor(QPixmap::fromImage(image), hot.x, hot.y), hot, instance, key.c_str());
}

} // namespace win::detail
