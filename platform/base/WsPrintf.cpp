#include "platform/base/WsPrintf.h"

#include "platform/base/VString.h"

#include <cstring>

FormatArg::FormatArg(const VString& s) : text(s.gets()), isText(true) {}

namespace {

class Output {
public:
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

struct Spec {
    bool left{false};
    bool zero{false};
    bool alternate{false};
    size_t width{0};
    long precision{-1};
    bool wide{false};
    char type{0};
};

// A field of body characters behind an optional prefix, padded to the width.
void field(Output& out, const Spec& spec, const char* prefix, const char* body, size_t length) {
    size_t prefixLength = std::strlen(prefix);
    size_t total = prefixLength + length;
    size_t fill = spec.width > total ? spec.width - total : 0;
    if (spec.left) {
        out.put(prefix, prefixLength);
        out.put(body, length);
        out.pad(' ', fill);
    } else if (spec.zero) {
        out.put(prefix, prefixLength);
        out.pad('0', fill);
        out.put(body, length);
    } else {
        out.pad(' ', fill);
        out.put(prefix, prefixLength);
        out.put(body, length);
    }
}

void number(Output& out, Spec spec, int64_t value) {
    bool isSigned = spec.type == 'd' || spec.type == 'i';
    bool hex = spec.type == 'x' || spec.type == 'X';
    bool negative = false;
    uint64_t magnitude;
    if (isSigned) {
        int64_t v = spec.wide ? int64_t(int32_t(value)) : int64_t(int16_t(value));
        negative = v < 0;
        magnitude = negative ? uint64_t(-v) : uint64_t(v);
    } else {
        magnitude = spec.wide ? uint64_t(uint32_t(value)) : uint64_t(uint16_t(value));
    }
    char digits[24];
    size_t n = 0;
    const char* set = spec.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    unsigned base = hex ? 16 : 10;
    do {
        digits[n++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    if (spec.precision == 0 && n == 1 && digits[0] == '0')
        n = 0;
    char body[48];
    size_t length = 0;
    for (long k = long(n); k < spec.precision && length < 24; ++k)
        body[length++] = '0';
    while (n)
        body[length++] = digits[--n];
    const char* prefix = negative                ? "-"
                         : hex && spec.alternate ? (spec.type == 'X' ? "0X" : "0x")
                                                 : "";
    if (spec.precision >= 0)
        spec.zero = false;
    field(out, spec, prefix, body, length);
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
        Spec spec;
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '0')
                spec.zero = true;
            else if (*p == '#')
                spec.alternate = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9') {
            if (spec.width < WSPRINTF_LIMIT)
                spec.width = spec.width * 10 + size_t(*p - '0');
            ++p;
        }
        if (*p == '.') {
            spec.precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p)
                if (spec.precision < long(WSPRINTF_LIMIT))
                    spec.precision = spec.precision * 10 + (*p - '0');
        }
        if (*p == 'l' || *p == 'L') {
            spec.wide = true;
            ++p;
        } else if (*p == 'h') {
            ++p;
        }
        spec.type = *p;
        if (!spec.type)
            break;
        ++p;
        const FormatArg* arg = next < count ? &args[next] : nullptr;
        switch (spec.type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            ++next;
            number(out, spec, arg && !arg->isText ? arg->number : 0);
            break;
        case 'c': {
            ++next;
            char c = arg && !arg->isText ? char(arg->number) : '\0';
            spec.zero = false;
            field(out, spec, "", &c, c ? 1 : 0);
            break;
        }
        case 's': {
            ++next;
            const char* s = arg && arg->isText ? arg->text : "";
            size_t length =
                spec.precision >= 0 ? strnlen(s, size_t(spec.precision)) : std::strlen(s);
            spec.zero = false;
            field(out, spec, "", s, length);
            break;
        }
        default:
            out.put(spec.type);
            break;
        }
    }
    buffer[out.used] = '\0';
    return int(out.used);
}
