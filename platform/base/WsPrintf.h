// Bounded wsprintf-style formatting. Arguments travel as a typed list, so a format never
// reads past them: a conversion without an argument prints nothing (%s) or 0 (numbers).
// Conversions: %c %d %i %u %x %X %s and the l-prefixed %ld %li %lu %lx %lX, with the flags
// '-' (left-justify), '0' (zero padding), '#' (0x before hexadecimal), a width and a
// precision (least digits, or most characters of a text). Without 'l' a number is taken
// as 16 bits, as Windows 3.1 reads its int arguments. "%%" is a percent sign; any other
// character after '%' stands for itself. There is no floating point, as in Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

class VString;

// Output is at most this many bytes, terminator included.
constexpr size_t WSPRINTF_LIMIT = 1024;

class FormatArg {
public:
    template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    FormatArg(T v) : number(int64_t(v)) {}
    FormatArg(const char* s) : text(s ? s : ""), isText(true) {}
    FormatArg(const std::string& s) : text(s.c_str()), isText(true) {}
    FormatArg(const VString& s);

    int64_t number{0};
    const char* text{nullptr};
    bool isText{false};
};

// Formats into size bytes (at most WSPRINTF_LIMIT), always terminated when size > 0;
// returns the characters stored.
int formatArgs(char* buffer, size_t size, const char* format, const FormatArg* args, size_t count);

template <class... A>
int wsprintfn(char* buffer, size_t size, const char* format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return formatArgs(buffer, size, format, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return formatArgs(buffer, size, format, list, sizeof...(A));
    }
}

// The Windows form on an array: bounded by the array itself.
template <size_t N, class... A>
int wsprintf(char (&buffer)[N], const char* format, const A&... args) {
    return wsprintfn(buffer, N, format, args...);
}

// The formatted text, at most WSPRINTF_LIMIT - 1 characters.
template <class... A> std::string formatText(const char* format, const A&... args) {
    char buffer[WSPRINTF_LIMIT];
    int n = wsprintfn(buffer, sizeof buffer, format, args...);
    return std::string(buffer, size_t(n));
}
