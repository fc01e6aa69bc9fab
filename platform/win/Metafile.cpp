// Windows metafiles: a device context that records the standard records, and a player that
// draws a recording onto any device context. A memory metafile is a global memory block of
// the metafile's bytes, as on Win16.
#include "platform/win/GdiInternal.h"

#include "platform/base/ByteOrder.h"
#include "platform/base/Files.h"
#include "platform/base/GlobalMemory.h"

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

// Nine words, the length that finish() writes and validHeader() demands.
constexpr size_t kHeaderBytes = 18;
// Upper bound on the player's object table, whatever count the header declares.
constexpr size_t kMaxSlots = 4096;

// Low byte first, the byte order of the whole format: 0x0300 is stored as 00 03.
void putWord(std::vector<uint8_t>& out, uint16_t w) {
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(w >> 8));
}

// A region as the metafile's region object: bands of equal top and bottom, each with its
// left and right pairs.
std::vector<uint16_t> regionWords(const QRegion& region) {
    struct Scan {
        int top, bottom;
        std::vector<std::pair<int, int>> pairs;
    };
    std::vector<Scan> scans;
    // Merging only with the last scan works because QRegion yields its rectangles band by band,
    // from top to bottom and left to right. Two 10 x 5 rectangles at x = 0 and x = 20 on the same
    // row become one scan, 0 to 5, with the pairs 0,10 and 20,30.
    for (const QRect& r : region) {
        // Bottom and right edges are exclusive here, so they are computed from height and width;
        // QRect's own bottom() and right() are one less.
        int top = r.top(), bottom = r.top() + r.height();
        if (scans.empty() || scans.back().top != top || scans.back().bottom != bottom)
            scans.push_back({top, bottom, {}});
        scans.back().pairs.push_back({r.left(), r.left() + r.width()});
    }
    size_t maxScan = 0, scanWords = 0;
    for (auto& s : scans) {
        maxScan = std::max(maxScan, s.pairs.size());
        // Four words surround the pairs: the count, top, bottom and the count again. Two pairs
        // make 4 + 2 * 2 = 8 words, and a region of that one scan is 2 * (11 + 8) = 38 bytes.
        scanWords += 4 + 2 * s.pairs.size();
    }
    QRect b = region.boundingRect();
    std::vector<uint16_t> w;
    w.push_back(0);                              // next in chain
    w.push_back(6);                              // object type: region
    w.push_back(0);                              // object count, low
    w.push_back(0);                              // object count, high
    w.push_back(uint16_t(2 * (11 + scanWords))); // size of the object in bytes
    w.push_back(uint16_t(scans.size()));         // scan count
    w.push_back(uint16_t(2 * maxScan));          // largest scan, in coordinates
    w.push_back(uint16_t(int16_t(b.left())));    // bounding box
    w.push_back(uint16_t(int16_t(b.top())));
    w.push_back(uint16_t(int16_t(b.left() + b.width())));
    w.push_back(uint16_t(int16_t(b.top() + b.height())));
    for (auto& s : scans) {
        w.push_back(uint16_t(2 * s.pairs.size()));
        w.push_back(uint16_t(int16_t(s.top)));
        w.push_back(uint16_t(int16_t(s.bottom)));
        for (auto& p : s.pairs) {
            w.push_back(uint16_t(int16_t(p.first)));
            w.push_back(uint16_t(int16_t(p.second)));
        }
        // The count is repeated after the pairs; readRegion() steps over this word to reach the
        // next scan.
        w.push_back(uint16_t(2 * s.pairs.size()));
    }
    return w;
}

} // namespace

// Appends one record: its size as 32 bits, the function number, the parameters and a byte tail.
// The size counts words and includes the three words of size and function, so two parameters
// without a tail give 5. A tail of 5 bytes counts as 3 words.
void MetaRecorder::recordBytes(uint16_t function, const std::vector<uint16_t>& params,
                               const std::vector<uint8_t>& tail) {
    size_t tailWords = (tail.size() + 1) / 2;
    uint32_t size = uint32_t(3 + params.size() + tailWords);
    // The header states the longest record, so the maximum is kept as records are added.
    largestRecord = std::max(largestRecord, size);
    for (int i = 0; i < 4; ++i)
        body.push_back(uint8_t(size >> (8 * i)));
    putWord(body, function);
    for (uint16_t p : params)
        putWord(body, p);
    body.insert(body.end(), tail.begin(), tail.end());
    // The padding byte makes the record as long as its size says; without it the player would look
    // for the next record one byte off.
    if (tail.size() % 2)
        body.push_back(0);
}

void MetaRecorder::record(uint16_t function, const std::vector<uint16_t>& params) {
    recordBytes(function, params, {});
}

// Writes the record from which the player rebuilds the object. The word order of each case has to
// agree with the matching CREATE case in Player::dispatch.
void MetaRecorder::writeCreate(HGDIOBJ h) {
    switch (kindOf(h)) {
    case Kind::Pen: {
        const PenData* p = pen(h);
        // The width is stored as a point whose second word is 0, which puts the colour at word 3,
        // where the player reads it.
        std::vector<uint16_t> w{uint16_t(p->style), uint16_t(p->width), 0};
        pushColor(w, p->color);
        record(meta::CREATEPENINDIRECT, w);
        break;
    }
    case Kind::Brush: {
        const BrushData* b = brush(h);
        if (b->style == BS_PATTERN && b->pattern) {
            // A monochrome pattern plays back in the text and background colours.
            int16_t style = b->monoPattern ? BS_PATTERN : BS_DIBPATTERN;
            recordBytes(meta::DIBCREATEPATTERNBRUSH, {uint16_t(style), 0},
                        packDib(*b->pattern, b->monoPattern, 0, 0xFFFFFF));
            break;
        }
        std::vector<uint16_t> w{uint16_t(b->style)};
        pushColor(w, b->color);
        w.push_back(uint16_t(b->hatch));
        record(meta::CREATEBRUSHINDIRECT, w);
        break;
    }
    case Kind::Font: {
        const LOGFONT* f = font(h);
        // Byte fields share a word, the first in the low half: italic 1 and underline 1 give
        // 0x0101. The player splits them the same way.
        std::vector<uint16_t> w{uint16_t(f->lfHeight),
                                uint16_t(f->lfWidth),
                                uint16_t(f->lfEscapement),
                                uint16_t(f->lfOrientation),
                                uint16_t(f->lfWeight),
                                uint16_t(f->lfItalic | (f->lfUnderline << 8)),
                                uint16_t(f->lfStrikeOut | (f->lfCharSet << 8)),
                                uint16_t(f->lfOutPrecision | (f->lfClipPrecision << 8)),
                                uint16_t(f->lfQuality | (f->lfPitchAndFamily << 8))};
        // The uint8_t casts matter for characters above 0x7F: a negative char would be
        // sign-extended and overwrite the other half of the word. The step of two needs
        // LF_FACESIZE to be even.
        for (int i = 0; i < LF_FACESIZE; i += 2)
            w.push_back(uint16_t(uint8_t(f->lfFaceName[i]) | (uint8_t(f->lfFaceName[i + 1]) << 8)));
        record(meta::CREATEFONTINDIRECT, w);
        break;
    }
    case Kind::Region:
        record(meta::CREATEREGION, regionWords(region(h)->region));
        break;
    default:
        break;
    }
}

// Returns the slot of an object, writing its creation record on first use only, so an object used
// many times is recorded once. The handle must not be 0, since 0 marks a free slot.
int16_t MetaRecorder::slotFor(HGDIOBJ h) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == h)
            return int16_t(i);
    // A new object takes the lowest free slot, where the player will put it too.
    size_t i = 0;
    // With a table of A, 0, C a new object goes into slot 1. Player::put() searches the same way,
    // and this agreement is what makes the recorded slot numbers valid.
    while (i < table.size() && table[i])
        ++i;
    if (i == table.size())
        table.push_back(0);
    table[i] = h;
    // The table never shrinks, so its size is the most slots needed at one time; finish() puts it
    // in the header.
    peakObjects = std::max(peakObjects, table.size());
    writeCreate(h);
    return int16_t(i);
}

void MetaRecorder::select(HGDIOBJ h) {
    // The slot comes first because slotFor() may add the creation record, which must precede the
    // selection in the recording.
    int16_t slot = slotFor(h);
    record(meta::SELECTOBJECT, {uint16_t(slot)});
}

// To be called when an object is deleted. It frees the slot and records the deletion, so that the
// player frees the same slot at the same point. A handle left in the table could be mistaken for a
// later object with the same value. Objects that were never recorded write nothing.
void MetaRecorder::forget(HGDIOBJ h) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == h) {
            record(meta::DELETEOBJECT, {uint16_t(i)});
            table[i] = 0;
        }
    }
}

// Builds the whole metafile: header, then records. It appends the end record to the body, so it is
// meant to be called once. The end record goes in before the sizes are taken, because they include
// it.
std::vector<uint8_t> MetaRecorder::finish() {
    record(meta::EOF_, {});
    std::vector<uint8_t> out(kHeaderBytes + body.size(), 0);
    // The size is in words and covers the header: a recording with nothing but the 6-byte end
    // record gives (18 + 6) / 2 = 12.
    uint32_t words = uint32_t((kHeaderBytes + body.size()) / 2);
    // The type is 1 for a recording kept in memory and 2 for one with a file name; validHeader()
    // accepts both.
    le::put16(&out[0], fileName.empty() ? 1 : 2);
    le::put16(&out[2], 9);
    le::put16(&out[4], 0x0300);
    le::put32(&out[6], words);
    le::put16(&out[10], uint16_t(peakObjects));
    le::put32(&out[12], largestRecord);
    le::put16(&out[16], 0);
    std::copy(body.begin(), body.end(), out.begin() + kHeaderBytes);
    return out;
}

} // namespace gdi

using namespace gdi;

HDC CreateMetaFile(const char* fileName) {
    ensureApplication();
    // An information context supplies the usual state and attributes; changing its kind below
    // turns it into a recording context.
    HDC hdc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    DC* d = dc(hdc);
    if (!d)
        return 0;
    d->kind = DcKind::Metafile;
    d->technology = DT_METAFILE;
    d->recorder = std::make_unique<MetaRecorder>(fileName ? fileName : "");
    // The list holds a plain pointer while the context owns the recorder, so the entry is valid
    // only as long as the context lives.
    openRecorders().push_back(d->recorder.get());
    return hdc;
}

HMETAFILE CloseMetaFile(HDC hdc) {
    DC* d = dc(hdc);
    if (!d || d->kind != DcKind::Metafile)
        return 0;
    // The bytes and the file name are copied out first, because DeleteDC destroys the context and
    // the recorder it owns. From then on hdc is gone, even when a later step fails and 0 is
    // returned.
    std::vector<uint8_t> bytes = d->recorder->finish();
    std::string file = d->recorder->fileName;
    DeleteDC(hdc);
    if (!file.empty()) {
        HFILE f = _lcreat(file.c_str(), 0);
        if (f == HFILE_ERROR)
            return 0;
        int32_t n = _lwrite(f, bytes.data(), uint32_t(bytes.size()));
        _lclose(f);
        // A short write counts as failure, and the partial file is removed so that no truncated
        // metafile stays behind.
        if (n != int32_t(bytes.size())) {
            dosFile::remove(file.c_str());
            return 0;
        }
    }
    // A metafile with a file name also gets a memory block, so the handle returned can be played
    // or deleted like any other.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    if (!h)
        return 0;
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

BOOL DeleteMetaFile(HMETAFILE hmf) {
    // GlobalFree returns 0 on success and the handle on failure.
    return GlobalFree(hmf) == 0 ? TRUE : FALSE;
}

namespace {

// The length test comes first, so the reads below, and those play() makes from the header, stay
// within the block.
bool validHeader(const uint8_t* p, size_t size) {
    if (size < 18)
        return false;
    uint16_t type = le::get16(p), header = le::get16(p + 2), version = le::get16(p + 4);
    return (type == 1 || type == 2) && header == 9 && (version == 0x0300 || version == 0x0100);
}

// Walks the records of a metafile and repeats each as a GDI call on hdc. It keeps only a pointer
// to the data, so the caller's bytes must outlive it. Objects it creates live in a slot table and
// are deleted when play() ends.
class Player {
public:
    Player(HDC hdc, const uint8_t* data, size_t size) : hdc(hdc), data(data), size(size) {}

    bool play() {
        DC* d = dc(hdc);
        if (!d || !validHeader(data, size))
            return false;
        size_t limit = size;
        uint32_t declared = le::get32(data + 6);
        // The block may be longer than the metafile, so a smaller declared size wins: 24 words in
        // a 64-byte block stop the play at byte 48. A declared size beyond the block, or below the
        // header's 9 words, is ignored.
        if (declared >= 9 && size_t(declared) * 2 < limit)
            limit = size_t(declared) * 2;
        size_t declaredSlots = le::get16(data + 10);
        // The header's count only sets the starting size, between 1 and kMaxSlots; put() grows the
        // table when a recording needs more.
        table.assign(std::min(std::max<size_t>(declaredSlots, 1), kMaxSlots), 0);
        // The records may select pens, brushes and fonts of their own. The caller's handles are
        // kept so they can be selected again before those objects are deleted.
        HGDIOBJ oldPen = d->state.penHandle, oldBrush = d->state.brushHandle,
                oldFont = d->state.fontHandle;
        bool ok = true;
        size_t at = 18;
        // Six bytes are needed to read the size and function. Running out of data without an end
        // record still counts as success.
        while (at + 6 <= limit) {
            uint32_t words = le::get32(data + at);
            // A record shorter than its own header, or running past the end, ends the play.
            if (words < 3 || size_t(words) * 2 > limit - at) {
                ok = false;
                break;
            }
            uint16_t function = le::get16(data + at + 4);
            if (function == meta::EOF_)
                break;
            rec = data + at + 6;
            recWords = words - 3;
            dispatch(function);
            // The step uses the record's declared size, not what dispatch() read, so unknown or
            // skipped records do not disturb the ones after them.
            at += size_t(words) * 2;
        }
        // The context gets its objects back; whatever the metafile made is deleted.
        if (gdi::pen(oldPen))
            SelectObject(hdc, oldPen);
        if (gdi::brush(oldBrush))
            SelectObject(hdc, oldBrush);
        if (gdi::font(oldFont))
            SelectObject(hdc, oldFont);
        // This must follow the reselection above, since an object still selected into the context
        // should not be deleted.
        for (HGDIOBJ h : table)
            if (h)
                DeleteObject(h);
        return ok;
    }

private:
    // These readers take a word index into the current record and do not check it. The caller
    // tests has() first; u32(i) needs has(i + 2).
    int16_t s(size_t i) const { return int16_t(le::get16(rec + 2 * i)); }
    uint16_t u(size_t i) const { return le::get16(rec + 2 * i); }
    uint32_t u32(size_t i) const { return uint32_t(u(i)) | (uint32_t(u(i + 1)) << 16); }
    bool has(size_t n) const { return recWords >= n; }

    // Puts the object in the lowest free slot, as slotFor() did when recording. Null takes no
    // slot, so the pattern-brush and region cases pass a substitute when they cannot read their
    // data. With kMaxSlots in use the object is deleted at once rather than leaked.
    void put(HGDIOBJ h) {
        if (!h)
            return;
        for (auto& slot : table) {
            if (!slot) {
                slot = h;
                return;
            }
        }
        if (table.size() < kMaxSlots)
            table.push_back(h);
        else
            DeleteObject(h);
    }

    // A slot number past the table gives 0, the same as an empty slot.
    HGDIOBJ at(size_t i) const { return i < table.size() ? table[i] : 0; }

    // Reads a count and that many x, y pairs. Three points from word 0 need 1 + 2 * 3 = 7 words; a
    // record too short for its count gives an empty list, and nothing is drawn.
    std::vector<POINT> points(size_t first) const {
        std::vector<POINT> pts;
        if (!has(first))
            return pts;
        size_t n = u(first);
        if (!has(first + 1 + 2 * n))
            return pts;
        for (size_t i = 0; i < n; ++i)
            pts.push_back({s(first + 1 + 2 * i), s(first + 2 + 2 * i)});
        return pts;
    }

    // The reverse of regionWords(): 11 fixed words, the scan count in word 5, then the scans. Data
    // that is cut short gives 0 and no partial region.
    HRGN readRegion() const {
        if (!has(11))
            return 0;
        size_t scans = u(5);
        size_t i = 11;
        QRegion r;
        for (size_t k = 0; k < scans; ++k) {
            if (!has(i + 3))
                return 0;
            size_t n = u(i);
            int top = s(i + 1), bottom = s(i + 2);
            // Coordinates come in left and right pairs, so an odd count is refused. A scan with n
            // = 4 takes 3 + 4 + 1 = 8 words, the last being the repeated count.
            if (n % 2 || !has(i + 3 + n + 1))
                return 0;
            for (size_t j = 0; j < n; j += 2) {
                int l = s(i + 3 + j), rr = s(i + 4 + j);
                if (rr > l && bottom > top)
                    r |= QRegion(l, top, rr - l, bottom - top);
            }
            i += 3 + n + 1;
        }
        return newRegion(r);
    }

    // The parameters follow the order of the words in the record, height before width and y before
    // x. dibAt is the word at which the picture starts.
    void blt(DWORD rop, int16_t sh, int16_t sw, int16_t sy, int16_t sx, int16_t dh, int16_t dw,
             int16_t dy, int16_t dx, size_t dibAt) {
        DC* d = dc(hdc);
        if (!d)
            return;
        size_t bytes = recWords * 2;
        // No words after the parameters means there is no source picture, so the operation needs
        // only the brush. A stretch record of exactly 10 words with dibAt = 10 has 20 >= 20 bytes
        // and takes this path.
        if (dibAt * 2 >= bytes) {
            PatBlt(hdc, dx, dy, dw, dh, rop);
            return;
        }
        QImage img = unpackDib(rec + dibAt * 2, bytes - dibAt * 2);
        if (img.isNull())
            return;
        if (d->kind == DcKind::Metafile)
            return; // pictures are played onto surfaces, not into other recordings
        stretchImage(d, dx, dy, dw, dh, img, false, 0, 0, sx, sy, sw, sh, rop);
    }

    // Turns one record into its GDI call. Cases with parameters test the record's length before
    // reading, and a record that is too short is passed over. Parameters are stored last argument
    // first, which is why the indexes below run downwards.
    void dispatch(uint16_t f) {
        switch (f) {
        case meta::SAVEDC:
            SaveDC(hdc);
            break;
        case meta::RESTOREDC:
            if (has(1))
                RestoreDC(hdc, s(0));
            break;
        case meta::SETBKCOLOR:
            if (has(2))
                SetBkColor(hdc, u32(0));
            break;
        case meta::SETTEXTCOLOR:
            if (has(2))
                SetTextColor(hdc, u32(0));
            break;
        case meta::SETBKMODE:
            if (has(1))
                SetBkMode(hdc, s(0));
            break;
        case meta::SETMAPMODE:
            if (has(1))
                SetMapMode(hdc, s(0));
            break;
        case meta::SETROP2:
            if (has(1))
                SetROP2(hdc, s(0));
            break;
        case meta::SETPOLYFILLMODE:
            if (has(1))
                SetPolyFillMode(hdc, s(0));
            break;
        case meta::SETSTRETCHBLTMODE:
            if (has(1))
                SetStretchBltMode(hdc, s(0));
            break;
        case meta::SETTEXTALIGN:
            if (has(1))
                SetTextAlign(hdc, u(0));
            break;
        case meta::SETWINDOWORG:
            if (has(2))
                SetWindowOrg(hdc, s(1), s(0));
            break;
        case meta::SETWINDOWEXT:
            if (has(2))
                SetWindowExt(hdc, s(1), s(0));
            break;
        case meta::SETVIEWPORTORG:
            if (has(2))
                SetViewportOrg(hdc, s(1), s(0));
            break;
        case meta::SETVIEWPORTEXT:
            if (has(2))
                SetViewportExt(hdc, s(1), s(0));
            break;
        case meta::MOVETO:
            if (has(2))
                MoveTo(hdc, s(1), s(0));
            break;
        case meta::LINETO:
            if (has(2))
                LineTo(hdc, s(1), s(0));
            break;
        case meta::RECTANGLE:
            // The words are bottom, right, top, left, so reading from 3 down to 0 restores the
            // argument order.
            if (has(4))
                Rectangle(hdc, s(3), s(2), s(1), s(0));
            break;
        case meta::ELLIPSE:
            if (has(4))
                Ellipse(hdc, s(3), s(2), s(1), s(0));
            break;
        case meta::ARC:
        case meta::PIE:
            if (has(8)) {
                auto fn = f == meta::ARC ? Arc : Pie;
                fn(hdc, s(7), s(6), s(5), s(4), s(3), s(2), s(1), s(0));
            }
            break;
        case meta::POLYGON:
        case meta::POLYLINE: {
            auto pts = points(0);
            // One test covers both a line with too few points and a record whose count did not
            // fit, for which points() returns an empty list.
            if (pts.size() >= 2) {
                auto fn = f == meta::POLYGON ? Polygon : Polyline;
                fn(hdc, pts.data(), int16_t(pts.size()));
            }
            break;
        }
        case meta::SETPIXEL:
            if (has(4))
                SetPixel(hdc, s(3), s(2), u32(0));
            break;
        case meta::TEXTOUT: {
            if (!has(1))
                break;
            size_t n = u(0);
            // The text is padded to whole words, and y and x follow it. Five characters take 3
            // words, so y is word 4, x is word 5 and the record needs 6.
            size_t words = (n + 1) / 2;
            if (!has(1 + words + 2))
                break;
            TextOut(hdc, s(2 + words), s(1 + words), reinterpret_cast<const char*>(rec + 2),
                    int16_t(n));
            break;
        }
        case 0x0A32: { // META_EXTTEXTOUT: y, x, count, options, [rectangle], text
            if (!has(4))
                break;
            size_t n = u(2);
            // Either of these option bits means that a rectangle of four words stands before the
            // text, which moves its start from word 4 to word 8.
            size_t first = (u(3) & 0x0006) ? 8 : 4;
            if (!has(first + (n + 1) / 2))
                break;
            TextOut(hdc, s(1), s(0), reinterpret_cast<const char*>(rec + 2 * first), int16_t(n));
            break;
        }
        case meta::PATBLT:
            if (has(6))
                PatBlt(hdc, s(5), s(4), s(3), s(2), u32(0));
            break;
        case meta::DIBSTRETCHBLT:
            if (has(10))
                blt(u32(0), s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), 10);
            break;
        case meta::DIBBITBLT:
            // This record holds one size only, so words 4 and 5 serve as both source and
            // destination height and width, and nothing is scaled.
            if (has(8))
                blt(u32(0), s(4), s(5), s(2), s(3), s(4), s(5), s(6), s(7), 8);
            break;
        case 0x0F43: // META_STRETCHDIB: rop, colour use, then as DIBSTRETCHBLT
            // The colour-use word in position 2 moves everything after it up by one compared with
            // DIBSTRETCHBLT, so the picture starts at word 11.
            if (has(11))
                blt(u32(0), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), 11);
            break;
        case meta::INTERSECTCLIPRECT:
            if (has(4))
                IntersectClipRect(hdc, s(3), s(2), s(1), s(0));
            break;
        case meta::SELECTCLIPREGION:
            if (has(1))
                SelectClipRgn(hdc, u(0) ? at(u(0)) : 0);
            break;
        case meta::FILLREGION:
            if (has(2))
                FillRgn(hdc, at(u(0)), at(u(1)));
            break;
        case meta::PAINTREGION:
            if (has(1))
                PaintRgn(hdc, at(u(0)));
            break;
        case meta::INVERTREGION:
            if (has(1))
                InvertRgn(hdc, at(u(0)));
            break;
        case meta::FRAMEREGION:
            if (has(4))
                FrameRgn(hdc, at(u(0)), at(u(1)), s(3), s(2));
            break;
        case meta::SELECTOBJECT:
            if (has(1) && at(u(0)))
                SelectObject(hdc, at(u(0)));
            break;
        case meta::DELETEOBJECT:
            // The slot is cleared as forget() cleared it while recording, so the next object
            // created lands where the recording expects it.
            if (has(1) && u(0) < table.size() && table[u(0)]) {
                DeleteObject(table[u(0)]);
                table[u(0)] = 0;
            }
            break;
        case meta::CREATEPENINDIRECT:
            // Word 2, the unused half of the width point, is stepped over.
            if (has(5))
                put(CreatePen(s(0), s(1), u32(3)));
            break;
        case meta::CREATEBRUSHINDIRECT:
            if (has(4)) {
                LOGBRUSH lb{u(0), u32(1), s(3)};
                put(CreateBrushIndirect(&lb));
            }
            break;
        case meta::DIBCREATEPATTERNBRUSH: {
            if (!has(2))
                break;
            bool mono = false;
            // The picture begins 4 bytes in, after the style and colour-use words; has(2) above
            // keeps the length from going below zero.
            QImage img = unpackDib(rec + 4, recWords * 2 - 4, &mono);
            if (img.isNull()) {
                put(CreateSolidBrush(0)); // keeps the slot numbering of the recording
                break;
            }
            if (u(0) == BS_PATTERN) // a monochrome pattern: colours from the context
                mono = true;
            HBITMAP hbm = newBitmap(img, mono);
            put(CreatePatternBrush(hbm));
            // Only the brush goes into the table, so the bitmap it was made from is released here.
            DeleteObject(hbm);
            break;
        }
        case meta::CREATEFONTINDIRECT: {
            if (!has(9))
                break;
            LOGFONT lf{};
            lf.lfHeight = s(0);
            lf.lfWidth = s(1);
            lf.lfEscapement = s(2);
            lf.lfOrientation = s(3);
            lf.lfWeight = s(4);
            lf.lfItalic = uint8_t(u(5));
            lf.lfUnderline = uint8_t(u(5) >> 8);
            lf.lfStrikeOut = uint8_t(u(6));
            lf.lfCharSet = uint8_t(u(6) >> 8);
            lf.lfOutPrecision = uint8_t(u(7));
            lf.lfClipPrecision = uint8_t(u(7) >> 8);
            lf.lfQuality = uint8_t(u(8));
            lf.lfPitchAndFamily = uint8_t(u(8) >> 8);
            // At most LF_FACESIZE - 1 bytes are copied, so the zeroed structure always leaves a
            // terminator. A record with a shorter name copies only what it holds.
            size_t faceBytes = std::min<size_t>((recWords - 9) * 2, LF_FACESIZE - 1);
            std::memcpy(lf.lfFaceName, rec + 18, faceBytes);
            put(CreateFontIndirect(&lf));
            break;
        }
        case meta::CREATEREGION: {
            HRGN h = readRegion();
            // An unreadable region becomes an empty one, so later slot numbers still match the
            // recording.
            put(h ? h : CreateRectRgn(0, 0, 0, 0));
            break;
        }
        case 0x00F7: // META_CREATEPALETTE: takes a slot the recording counts on
        case 0x01F9:
            put(CreateSolidBrush(0));
            break;
        default:
            break; // records this program never writes are passed over
        }
    }

    HDC hdc;
    const uint8_t* data;
    size_t size;
    // The parameters of the current record, just past its size and function. play() sets both
    // fields before each dispatch().
    const uint8_t* rec{nullptr};
    size_t recWords{0};
    // Objects by slot number, 0 for a free slot. The player owns what is in it.
    std::vector<HGDIOBJ> table;
};

} // namespace

BOOL PlayMetaFile(HDC hdc, HMETAFILE hmf) {
    DWORD size = GlobalSize(hmf);
    auto p = static_cast<const uint8_t*>(GlobalLock(hmf));
    if (!p)
        return FALSE;
    // The player works on a copy: drawing may allocate global memory and move blocks.
    std::vector<uint8_t> bytes(p, p + size);
    GlobalUnlock(hmf);
    Player player(hdc, bytes.data(), bytes.size());
    return player.play() ? TRUE : FALSE;
}

// Checks the header and returns the same handle, without a copy: the block and the metafile are
// one object, to be freed once. When the check fails, 0 is returned and the block is left as it
// was.
HMETAFILE SetMetaFileBits(HGLOBAL bits) {
    DWORD size = GlobalSize(bits);
    auto p = static_cast<const uint8_t*>(GlobalLock(bits));
    if (!p)
        return 0;
    bool ok = validHeader(p, size);
    GlobalUnlock(bits);
    return ok ? bits : 0;
}
