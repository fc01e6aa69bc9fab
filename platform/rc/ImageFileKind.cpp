/*
 * Loads the .cur or .ico file that a CURSOR or ICON statement names, checks its type and that each
 * image in the directory lies inside the file, and stores the bytes unchanged. One class serves
 * both, set apart by the constructor's three values.
 */
#include "platform/rc/ImageFileKind.h"

#include "platform/base/ByteOrder.h"

namespace {

constexpr size_t DIRECTORY = 6;
constexpr size_t ENTRY = 16;

} // namespace

bool ImageFileKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    std::string file;
    if (!script.text(file))
        return false;
    std::vector<uint8_t> bytes;
    if (!script.readFile(file, bytes, line))
        return false;
    const char* what = fileType == 2 ? "a .cur file" : "an .ico file";
    const uint8_t* b = bytes.data();
    if (bytes.size() < DIRECTORY || le::get16(b) != 0 || le::get16(b + 2) != fileType)
        return script.error(line, file + " is not " + std::string(what));
    size_t count = le::get16(b + 4);
    if (count == 0 || DIRECTORY + count * ENTRY > bytes.size())
        return script.error(line, file + " has a damaged image directory");
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = b + DIRECTORY + i * ENTRY;
        // 64 bits, so that offset + size cannot wrap: 0xFFFFFFF0 + 0x20 is 0x100000010 here, but
        // 0x10 in 32 bits, which would pass the check.
        uint64_t size = le::get32(e + 8), offset = le::get32(e + 12);
        if (size == 0 || offset < DIRECTORY + count * ENTRY || offset + size > bytes.size())
            return script.error(line, file + ": image " + std::to_string(i + 1) +
                                          " lies outside the file");
    }
    RcResource r;
    r.type.number = type;
    r.name = name;
    r.line = line;
    r.data = std::move(bytes);
    return script.add(std::move(r));
}
