/*
 * Turns a wsprintf format and a typed argument list into bounded text. One pass over the format
 * copies plain characters and parses each conversion into a small record; integers become digits
 * first, and numbers, characters and texts then share one padding step. All of it goes through a
 * single output object that counts what it stores and drops what does not fit, so the parsing code
 * needs no length checks and the terminator has its place at the end.
 */
#include "platform/base/WsPrintf.h"

#include "platform/base/VString.h"

#include <cstring>

// Only the pointer from gets() is kept, so the text must stay in place until formatArgs has
// returned.
FormatArg::FormatArg(const VString& s) : text(s.gets()), isText(true) {}

namespace {

class Output {
public:
    // One byte is held back for the terminator, so used never passes the last index; a size of 0
    // gives no room instead of wrapping around.
    Output(char* b, size_t size) : buffer(b), room(size ? size - 1 : 0) {}
    void put(char c) {
        if (used < room)
            buffer[used++] = c;
    }
    void put(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            put(s[i]);
    }
    void pad(char c, size_t n) {
        for (size_t i = 0; i < n; ++i)
            put(c);
    }
    size_t used{0};

private:
    char* buffer;
    size_t room;
};

struct Conversion {
    bool left{false};
    bool zero{false};
    bool alternate{false};
    size_t width{0};
    long precision{-1};
    bool wide{false};
    char type{0};
};

// A field of body characters behind an optional prefix, padded to the width.
void field(Output& out, const Conversion& conv, const char* prefix, const char* body,
           size_t length) {
    size_t prefixLength = std::strlen(prefix);
    size_t total = prefixLength + length;
    size_t fill = conv.width > total ? conv.width - total : 0;
    if (conv.left) {
        out.put(prefix, prefixLength);
        out.put(body, length);
        out.pad(' ', fill);
    } else if (conv.zero) {
        // The sign or 0x goes before the zeros: -5 with %05d has total 2 and fill 3 and gives
        // -0005.
        out.put(prefix, prefixLength);
        out.pad('0', fill);
        out.put(body, length);
    } else {
        out.pad(' ', fill);
        out.put(prefix, prefixLength);
        out.put(body, length);
    }
}

void number(Output& out, Conversion conv, int64_t value) {
    bool isSigned = conv.type == 'd' || conv.type == 'i';
    bool hex = conv.type == 'x' || conv.type == 'X';
    bool negative = false;
    uint64_t magnitude;
    if (isSigned) {
        // Without 'l' the low 16 bits count: 40000 prints as -25536 with %d and as 40000 with %ld.
        // Negating in 64 bits below also works for the lowest 32-bit value.
        int64_t v = conv.wide ? int64_t(int32_t(value)) : int64_t(int16_t(value));
        negative = v < 0;
        magnitude = negative ? uint64_t(-v) : uint64_t(v);
    } else {
        magnitude = conv.wide ? uint64_t(uint32_t(value)) : uint64_t(uint16_t(value));
    }
    char digits[24];
    size_t n = 0;
    const char* set = conv.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    unsigned base = hex ? 16 : 10;
    do {
        digits[n++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    if (conv.precision == 0 && n == 1 && digits[0] == '0')
        n = 0;
    char body[48];
    size_t length = 0;
    // The digits stand reversed in digits. 42 with %.4d starts at k = 2 and puts two zeros before
    // them; the cap of 24 zeros and at most ten digits keep body within its 48.
    for (long k = long(n); k < conv.precision && length < 24; ++k)
        body[length++] = '0';
    while (n)
        body[length++] = digits[--n];
    const char* prefix = negative                ? "-"
                         : hex && conv.alternate ? (conv.type == 'X' ? "0X" : "0x")
                                                 : "";
    if (conv.precision >= 0)
        conv.zero = false;
    field(out, conv, prefix, body, length);
}

} // namespace

int formatArgs(char* buffer, size_t size, const char* format, const FormatArg* args, size_t count) {
    if (!buffer || size == 0)
        return 0;
    Output out(buffer, size < WSPRINTF_LIMIT ? size : WSPRINTF_LIMIT);
    size_t next = 0;
    const char* p = format ? format : "";
    while (*p) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        ++p;
        Conversion conv;
        for (;; ++p) {
            if (*p == '-')
                conv.left = true;
            else if (*p == '0')
                conv.zero = true;
            else if (*p == '#')
                conv.alternate = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9') {
            // Stops growing past the limit, so a long run of digits cannot overflow the width; the
            // digits are still skipped.
            if (conv.width < WSPRINTF_LIMIT)
                conv.width = conv.width * 10 + size_t(*p - '0');
            ++p;
        }
        if (*p == '.') {
            conv.precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p)
                if (conv.precision < long(WSPRINTF_LIMIT))
                    conv.precision = conv.precision * 10 + (*p - '0');
        }
        if (*p == 'l' || *p == 'L') {
            conv.wide = true;
            ++p;
        } else if (*p == 'h') {
            ++p;
        }
        conv.type = *p;
        // The format ended inside a conversion; stepping on would pass its terminator.
        if (!conv.type)
            break;
        ++p;
        const FormatArg* arg = next < count ? &args[next] : nullptr;
        switch (conv.type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            ++next;
            number(out, conv, arg && !arg->isText ? arg->number : 0);
            break;
        case 'c': {
            ++next;
            char c = arg && !arg->isText ? char(arg->number) : '\0';
            conv.zero = false;
            // A zero character prints as padding only, since stored it would end the text early.
            field(out, conv, "", &c, c ? 1 : 0);
            break;
        }
        case 's': {
            ++next;
            const char* s = arg && arg->isText ? arg->text : "";
            size_t length =
                conv.precision >= 0 ? strnlen(s, size_t(conv.precision)) : std::strlen(s);
            conv.zero = false;
            field(out, conv, "", s, length);
            break;
        }
        default:
            out.put(conv.type);
            break;
        }
    }
    buffer[out.used] = '\0';
    return int(out.used);
}
