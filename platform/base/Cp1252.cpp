/*
 * Converts single characters and whole texts between Windows-1252 and Unicode. One table of 32
 * entries serves both directions: toUnicode indexes it and fromUnicode searches it, while the rest
 * of the page maps to itself. The UTF-8 functions work one character at a time on top of these
 * two, and fromUtf8 stops at the first character it cannot convert.
 */
#include "platform/base/Cp1252.h"

namespace {

// 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The code point starting at text[pos] and its length in bytes; length 0 for bad UTF-8.
char32_t decode(std::string_view text, size_t pos, size_t& length) {
    // Stays 0 on every early return. Callers must test the length, not the code, because a valid
    // zero byte also decodes to 0, with length 1.
    length = 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    size_t n;
    char32_t code;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        n = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + n > text.size())
        return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // The smallest code that needs n bytes, indexed by n. It rejects overlong forms: C0 80 decodes
    // to 0, which is below 0x80.
    static constexpr char32_t shortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    length = n;
    return code;
}

} // namespace

char32_t cp1252::toUnicode(uint8_t b) {
    if (b >= 0x80 && b < 0xA0)
        return high[b - 0x80];
    return b;
}

// The C1 controls 0x81, 0x8D, 0x8F, 0x90 and 0x9D are found in the table too, so they convert back
// to their own byte.
int cp1252::fromUnicode(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return int(code);
    for (int i = 0; i < 32; ++i)
        if (high[i] == code)
            return 0x80 + i;
    return -1;
}

// Clears out before reading, so utf8 must not be a view of out.
bool cp1252::fromUtf8(std::string_view utf8, std::string& out, size_t* badOffset) {
    out.clear();
    for (size_t pos = 0; pos < utf8.size();) {
        size_t length;
        char32_t code = decode(utf8, pos, length);
        int b = length ? fromUnicode(code) : -1;
        if (b < 0) {
            if (badOffset)
                *badOffset = pos;
            return false;
        }
        out += char(b);
        pos += length;
    }
    return true;
}

// Three bytes are enough, as the largest code in the table is 0x2122. Byte 0x80 becomes 0x20AC and
// is written as E2 82 AC.
std::string cp1252::toUtf8(std::string_view text) {
    std::string out;
    for (char c : text) {
        char32_t code = toUnicode(static_cast<uint8_t>(c));
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}
