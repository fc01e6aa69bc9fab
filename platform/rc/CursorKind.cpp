/*
 * Stores a .cur file unchanged as a cursor resource, once its fixed fields and the first directory
 * entry have been checked against the file's length.
 */
#include "platform/rc/CursorKind.h"

namespace {
constexpr uint16_t CURSOR_TYPE = 1;
constexpr size_t DIRECTORY = 6, ENTRY = 16, BITMAP_HEADER = 40;

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}
} // namespace

bool CursorKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    std::string file;
    if (!script.text(file))
        return false;
    std::vector<uint8_t> bytes;
    if (!script.readFile(file, bytes, line))
        return false;
    // Reserved 0, type 2, a count, then entries whose image must lie inside the file.
    if (bytes.size() < DIRECTORY + ENTRY || bytes[0] || bytes[1] || bytes[2] != 2 || bytes[3] ||
        (bytes[4] == 0 && bytes[5] == 0))
        return script.error(line, file + " is not a .cur file");
    uint32_t size = get32(bytes, DIRECTORY + 8), offset = get32(bytes, DIRECTORY + 12);
    // The offset is compared with the file's length before the subtraction, which would wrap below
    // zero for a larger offset. The earliest offset allowed is 6 + 16 = 22, just past one entry.
    if (offset < DIRECTORY + ENTRY || size < BITMAP_HEADER || offset > bytes.size() ||
        size > bytes.size() - offset)
        return script.error(line, file + " has a damaged cursor image");
    RcResource r;
    r.type.number = CURSOR_TYPE;
    r.name = name;
    r.line = line;
    r.data = std::move(bytes);
    return script.add(std::move(r));
}
