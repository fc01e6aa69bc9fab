/*
 * Turns a BITMAP statement into a resource by loading the named file, checking that its headers
 * fit inside it and dropping the file header, so that the data begins at the information header.
 */
#include "platform/rc/BitmapKind.h"

namespace {

constexpr uint16_t BITMAP_TYPE = 2;
constexpr size_t FILE_HEADER = 14;

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

} // namespace

bool BitmapKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    std::string file;
    if (!script.text(file))
        return false;
    std::vector<uint8_t> bytes;
    if (!script.readFile(file, bytes, line))
        return false;
    // A .bmp file: "BM", its size, two reserved words, the offset of the bits; then the
    // information header, whose own size comes first.
    if (bytes.size() < FILE_HEADER + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return script.error(line, file + " is not a .bmp file");
    uint32_t header = get32(bytes, FILE_HEADER);
    uint32_t bitsAt = get32(bytes, 10);
    // An old 12-byte header or one of 40 bytes or more passes. With 40 the bits may start at 14 +
    // 40 = 54 at the earliest, and no later than the file's end.
    if ((header != 12 && header < 40) || FILE_HEADER + header > bytes.size() ||
        bitsAt < FILE_HEADER + header || bitsAt > bytes.size())
        return script.error(line, file + " has a damaged bitmap header");
    RcResource r;
    r.type.number = BITMAP_TYPE;
    r.name = name;
    r.line = line;
    r.data.assign(bytes.begin() + long(FILE_HEADER), bytes.end());
    return script.add(std::move(r));
}
