// The one Windows-1252 table of the program: every text inside the program is 1252, and only
// the boundaries (the resource compiler, the Qt layer) convert.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp1252 {

// The Unicode code point of a 1252 byte. The five bytes 1252 leaves undefined map to the C1
// control of the same value, as Windows converts them.
char32_t toUnicode(uint8_t byte);
// The 1252 byte of a code point, or -1 when 1252 has none.
int fromUnicode(char32_t code);

// UTF-8 to 1252. False (and *badOffset set, when given) at the first byte that is not valid
// UTF-8 or starts a character 1252 cannot hold; out then holds what converted before it.
bool fromUtf8(std::string_view utf8, std::string& out, size_t* badOffset = nullptr);
std::string toUtf8(std::string_view text);

} // namespace cp1252
