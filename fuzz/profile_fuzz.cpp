// The profile (INI) engine on any file: its sections, keys and values are read with buffers
// of every size, one key is written (rewritten, added, or deleted with its section), and the
// file is read again. What a write did not touch must read as before, and what it wrote must
// read back.
#include "foundation/IniFile.h"
#include "fuzz/Scratch.h"
#include "platform/base/Profile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The first bytes of an input steer the calls; the rest is the file.
constexpr size_t CONTROL_BYTES = 2;
// Enough entries to cover a file's shapes without making one input slow.
constexpr size_t MAX_ENTRIES = 16;
// Room for any value or list of an input that libFuzzer makes.
constexpr int16_t READ_ALL = 8192;

volatile size_t sink;

const std::string& scratch() {
    return scratchPath(".ini");
}

[[noreturn]] void fault(const char* what, const std::string& section, const std::string& key) {
    std::fprintf(stderr, "profile engine: %s [%s] %s\n", what, section.c_str(), key.c_str());
    std::abort();
}

// A read into a buffer of exactly size bytes, so that the sanitizer sees any overrun.
std::string read(const char* section, const char* key, int16_t size) {
    std::vector<char> buffer(static_cast<size_t>(size));
    int16_t n = GetPrivateProfileString(section, key, "-", buffer.data(), size, scratch().c_str());
    if (n < 0 || n >= size)
        fault("count outside the buffer", section ? section : "", key ? key : "");
    return std::string(buffer.data(), size_t(n));
}

// The names of a list read, as the terminators separate them.
std::vector<std::string> names(const char* section) {
    std::string list = read(section, nullptr, READ_ALL);
    std::vector<std::string> out;
    for (size_t at = 0; at < list.size() && out.size() < MAX_ENTRIES;) {
        size_t end = list.find('\0', at);
        if (end == std::string::npos)
            end = list.size();
        out.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

struct Entry {
    std::string section;
    std::string key;
    std::string value;
};

// Names match as the engine matches them: up to a zero, without regard to case or to the
// blanks around them.
std::string bare(const std::string& name) {
    std::string s = name.c_str();
    size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool same(const std::string& a, const std::string& b) {
    return strcasecmp(bare(a).c_str(), bare(b).c_str()) == 0;
}

std::vector<Entry> entries() {
    std::vector<Entry> out;
    for (const std::string& section : names(nullptr))
        for (const std::string& key : names(section.c_str())) {
            if (out.size() >= MAX_ENTRIES)
                return out;
            out.push_back({section, key, read(section.c_str(), key.c_str(), READ_ALL)});
        }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < CONTROL_BYTES ||
        !writeScratch(scratch(), data + CONTROL_BYTES, size - CONTROL_BYTES))
        return 0;
    const uint8_t operation = data[0];
    const auto bufferSize = int16_t(1 + data[1]);
    const char* path = scratch().c_str();
    IniFile ini(path, nullptr);

    const std::vector<Entry> before = entries();
    size_t sum = 0;
    for (const Entry& e : before) {
        const char* s = e.section.c_str();
        const char* k = e.key.c_str();
        sum += read(s, k, bufferSize).size() + read(s, nullptr, bufferSize).size();
        sum += GetPrivateProfileInt(s, k, 7, path);
        VString value;
        sum += size_t(ini.getString(s, k, value)) + value.size() + ini.getInt(s, k);
    }
    sum += read(nullptr, nullptr, bufferSize).size();

    // The write: on an entry of the file when it has one, else on names of our own.
    const Entry target = before.empty() ? Entry{"Fuzz Section", "Key", ""}
                                        : before[size_t(operation >> 3) % before.size()];
    const std::string value = "v" + std::to_string(operation);
    std::string section = target.section;
    std::string key = target.key;
    BOOL wrote = FALSE;
    bool keyGone = false;
    bool sectionGone = false;
    switch (operation % 5) {
    case 0: // rewrite the entry
        wrote = WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), path);
        break;
    case 1: // a new key in the entry's section
        key = "Fuzz Key";
        wrote = ini.putString(section.c_str(), key.c_str(), value.c_str());
        break;
    case 2: // a new section
        section = "Fuzz Section";
        wrote = ini.putInt(section.c_str(), key.c_str(), operation);
        break;
    case 3:
        wrote = ini.deleteKey(section.c_str(), key.c_str());
        keyGone = true;
        break;
    default:
        wrote = WritePrivateProfileString(section.c_str(), nullptr, nullptr, path);
        sectionGone = true;
        break;
    }
    if (!wrote) {
        sink = sum;
        return 0;
    }

    if (!keyGone && !sectionGone) {
        std::string expected = operation % 5 == 2 ? std::to_string(operation) : value;
        if (read(section.c_str(), key.c_str(), READ_ALL) != expected)
            fault("a written value reads back otherwise", section, key);
    }
    for (const Entry& e : before) {
        if (same(e.section, section) && (sectionGone || same(e.key, key)))
            continue;
        if (read(e.section.c_str(), e.key.c_str(), READ_ALL) != e.value)
            fault("a value the write did not touch changed", e.section, e.key);
    }
    sink = sum;
    return 0;
}
