/*
 * Records drawing calls into a Windows metafile and hands the finished recording to the clipboard
 * or to a disk file. The outermost getHndl opens the recording, nested calls share its context
 * through useCount, and the matching ungetHndl closes it into finished. Both exports read
 * finished, so they return 0 until a recording has been closed. Each export copies the bytes out,
 * which leaves the recording owned by this object and ready for another export.
 */
#include "editor/MapMetafile.h"

#include "platform/base/ByteOrder.h"
#include "platform/base/Files.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/VRectangle.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

V_DEFINE_CLASS(MapMetafile, VDisplay)

namespace {

constexpr size_t kPlaceableHeader = 22;
// A recording of 150000 bytes is written as pieces of 64000, 64000 and 22000 bytes.
constexpr uint32_t kPieceLimit = 64000;
constexpr int32_t kHimetricPerUnit = 25;

// The picture's extents: width and height × 25, computed in 32 bits and scaled down
// together when either would not fit 16 bits, so the picture keeps its proportions.
void pictureExtents(const VRectangle* bounds, int16_t* xExt, int16_t* yExt) {
    int32_t x = bounds ? bounds->width() * kHimetricPerUnit : 0;
    int32_t y = bounds ? bounds->height() * kHimetricPerUnit : 0;
    // One divisor for both axes keeps the proportions: 2000 by 1000 units give 50000 by 25000,
    // which become 32767 by 16383. The product needs 64 bits, since 100000 times 32767 already
    // exceeds 32.
    int32_t largest = std::max(std::abs(x), std::abs(y));
    if (largest > 32767) {
        x = int32_t(int64_t(x) * 32767 / largest);
        y = int32_t(int64_t(y) * 32767 / largest);
    }
    *xExt = int16_t(x);
    *yExt = int16_t(y);
}

} // namespace

MapMetafile::MapMetafile(const char* name) : fileName(name) {}

MapMetafile::~MapMetafile() {
    if (finished)
        DeleteMetaFile(finished);
    // A recording still open here has to be closed first, because only closing yields the handle
    // that can be deleted.
    if (hDC) {
        HMETAFILE unfinished = CloseMetaFile(hDC);
        if (unfinished)
            DeleteMetaFile(unfinished);
    }
}

HDC MapMetafile::getHndl() {
    if (useCount++ != 0)
        return hDC;
    hDC = CreateMetaFile(fileName.empty() ? nullptr : fileName.gets());
    if (!hDC) {
        // The count goes back to zero so that the next call tries to open again instead of
        // returning a null context as a nested use.
        useCount = 0;
        return 0;
    }
    SaveDC(hDC);
    return hDC;
}

BOOL MapMetafile::ungetHndl() {
    // An unmatched call is refused: the count never goes below zero.
    if (useCount == 0)
        return FALSE;
    if (--useCount > 0 || !hDC)
        return TRUE;
    // The previous recording stays available while a new one is being made and is dropped only
    // now, when its successor is about to be closed.
    if (finished)
        DeleteMetaFile(finished);
    RestoreDC(hDC, -1);
    finished = CloseMetaFile(hDC);
    hDC = 0;
    return TRUE;
}

int16_t MapMetafile::checksum(const int16_t* words, int16_t count) {
    uint16_t sum = 0;
    for (int i = 0; words && i < count; ++i)
        sum ^= uint16_t(words[i]);
    return int16_t(sum);
}

HGLOBAL MapMetafile::pictureHandle(const VRectangle* bounds) {
    if (!finished)
        return 0;
    DWORD size = GlobalSize(finished);
    HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, METAFILEPICT_SIZE);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto from = static_cast<const uint8_t*>(GlobalLock(finished));
    if (!record || !copy || !from) {
        // Without memory for both blocks the picture is not placed at all.
        if (from)
            GlobalUnlock(finished);
        if (record)
            GlobalFree(record);
        if (copy)
            GlobalFree(copy);
        return 0;
    }
    std::memcpy(GlobalLock(copy), from, size);
    GlobalUnlock(copy);
    GlobalUnlock(finished);
    int16_t xExt, yExt;
    pictureExtents(bounds, &xExt, &yExt);
    auto p = static_cast<uint8_t*>(GlobalLock(record));
    le::put16(p, MM_ISOTROPIC);
    le::put16(p + 2, uint16_t(xExt));
    le::put16(p + 4, uint16_t(yExt));
    // The record refers to the copy by handle, so the two blocks belong together: freeing the
    // record alone would leave the copy allocated.
    le::put16(p + 6, copy);
    GlobalUnlock(record);
    return record;
}

int16_t MapMetafile::copyToClipboard(HWND owner, const VRectangle* bounds, int16_t empty) {
    if (!finished || !OpenClipboard(owner))
        return 0;
    // The picture is built before the clipboard is emptied, so running out of memory leaves the
    // old contents in place. After SetClipboardData the system owns the handle, which is why it is
    // not freed here.
    if (HGLOBAL picture = pictureHandle(bounds)) {
        if (empty)
            EmptyClipboard();
        SetClipboardData(CF_METAFILEPICT, picture);
    }
    CloseClipboard();
    return 1;
}

int16_t MapMetafile::writeFile(const char* path, const VRectangle* bounds) {
    if (!finished || !path || !bounds)
        return 0;
    // Units per inch: the screen's pixels per inch, vertically, from the desktop window's
    // context, taken and given back at once (or from a screen information context).
    HWND desktop = GetDesktopWindow();
    HDC screen = GetDC(desktop);
    int16_t unitsPerInch = 96;
    if (screen) {
        unitsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(desktop, screen);
    } else if ((screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) != 0) {
        unitsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        DeleteDC(screen);
    }
    int16_t words[11] = {int16_t(0xCDD7),
                         int16_t(0x9AC6),
                         0,
                         bounds->left(),
                         bounds->top(),
                         bounds->right(),
                         bounds->bottom(),
                         unitsPerInch,
                         0,
                         0,
                         0};
    // The last slot is still 0, so including it does not change the exclusive-or of the other ten
    // words.
    words[10] = checksum(words, 11);
    uint8_t header[kPlaceableHeader];
    for (int i = 0; i < 11; ++i)
        le::put16(header + 2 * i, uint16_t(words[i]));

    HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR)
        return 0;
    bool ok = _lwrite(file, header, kPlaceableHeader) == int32_t(kPlaceableHeader);
    DWORD size = GlobalSize(finished);
    auto bytes = static_cast<const uint8_t*>(GlobalLock(finished));
    ok = ok && bytes;
    for (DWORD at = 0; ok && at < size;) {
        uint32_t piece = std::min<uint32_t>(kPieceLimit, size - at);
        ok = _lwrite(file, bytes + at, piece) == int32_t(piece);
        at += piece;
    }
    if (bytes)
        GlobalUnlock(finished);
    // The close stands first in the condition so that it runs even after a failed write; a failing
    // close also fails the export.
    ok = _lclose(file) == 0 && ok;
    if (!ok) {
        // A failed export leaves no partial file behind.
        dosFile::remove(path);
        return 0;
    }
    return 1;
}
