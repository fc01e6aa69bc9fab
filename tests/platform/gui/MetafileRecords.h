// Reads the records of a metafile for tests: each record's function and parameter words.
#pragma once

#include "platform/base/ByteOrder.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/WinGdi.h"

#include <cstdint>
#include <vector>

// Turns a metafile handle into records that tests can compare. The bytes are copied out while the
// block is locked, then walked from behind the 18-byte header, and recordsOf filters the result by
// function, keeping file order. A parameter is read as signed, and one past the end of its record
// comes back as 0.
struct MetaRecord {
    uint16_t function;
    std::vector<uint16_t> words;
    int16_t at(size_t i) const { return i < words.size() ? int16_t(words[i]) : int16_t(0); }
};

inline std::vector<uint8_t> metafileBytes(HMETAFILE mf) {
    auto p = static_cast<const uint8_t*>(GlobalLock(mf));
    std::vector<uint8_t> out;
    if (p)
        out.assign(p, p + GlobalSize(mf));
    GlobalUnlock(mf);
    return out;
}

// The records after the header, up to and without the end record.
inline std::vector<MetaRecord> metafileRecords(const std::vector<uint8_t>& b) {
    std::vector<MetaRecord> out;
    size_t at = 18;
    while (at + 6 <= b.size()) {
        uint32_t words = le::get32(&b[at]);
        uint16_t f = le::get16(&b[at + 4]);
        // The size counts 16-bit words, including the three that hold size and function, so fewer
        // than 3 is malformed, and 0 would never advance the loop.
        if (words < 3 || at + words * 2 > b.size() || f == 0)
            break;
        MetaRecord r{f, {}};
        for (size_t i = 3; i < words; ++i)
            r.words.push_back(le::get16(&b[at + 2 * i]));
        out.push_back(r);
        at += words * 2;
    }
    return out;
}

inline std::vector<MetaRecord> metafileRecords(HMETAFILE mf) {
    return metafileRecords(metafileBytes(mf));
}

inline std::vector<MetaRecord> recordsOf(const std::vector<MetaRecord>& all, uint16_t function) {
    std::vector<MetaRecord> out;
    for (auto& r : all)
        if (r.function == function)
            out.push_back(r);
    return out;
}
