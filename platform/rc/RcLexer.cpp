/*
 * Splits script text into tokens on demand. peek() scans one token ahead and keeps it, next()
 * hands that same token out, and scan() does the work from pos onward, past blanks and comments.
 * Nothing is reported here: a malformed number or string comes out as a Bad token, and at the end
 * of the text each further call gives End. line counts newlines as they are passed, so it must be
 * advanced wherever one is skipped.
 */
#include "platform/rc/RcLexer.h"

#include <cctype>
#include <strings.h>

bool RcToken::isWord(const char* word) const {
    return kind == Identifier && strcasecmp(text.c_str(), word) == 0;
}

RcLexer::RcLexer(std::string source, int firstLine) : src(std::move(source)), line(firstLine) {}

const RcToken& RcLexer::peek() {
    if (!haveAhead) {
        ahead = scan();
        haveAhead = true;
    }
    // The reference stays tied to the one lookahead token, so the next scan overwrites what it
    // shows. Callers copy what they still need before reading on.
    return ahead;
}

RcToken RcLexer::next() {
    peek();
    haveAhead = false;
    return ahead;
}

// Looks back from pos over blanks only, so a '#' after a comment on the same line is not a
// directive.
bool RcLexer::atLineStart() const {
    for (size_t i = pos; i > 0; --i) {
        char c = src[i - 1];
        if (c == '\n')
            return true;
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

void RcLexer::skipBlanksAndComments() {
    while (pos < src.size()) {
        char c = src[pos];
        if (c == '\n') {
            ++line;
            ++pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos;
        } else if (src.compare(pos, 2, "//") == 0) {
            while (pos < src.size() && src[pos] != '\n')
                ++pos;
        } else if (src.compare(pos, 2, "/*") == 0) {
            size_t end = src.find("*/", pos + 2);
            size_t stop = end == std::string::npos ? src.size() : end + 2;
            for (; pos < stop; ++pos)
                if (src[pos] == '\n')
                    ++line;
        } else {
            return;
        }
    }
}

RcToken RcLexer::scan() {
    skipBlanksAndComments();
    RcToken t;
    t.line = line;
    if (pos >= src.size())
        return t;
    char c = src[pos];
    if (c == '#' && atLineStart()) {
        // The directive runs to the end of the line; a backslash before the end joins the next.
        t.kind = RcToken::Directive;
        ++pos;
        while (pos < src.size() && src[pos] != '\n') {
            if (src[pos] == '\\' && pos + 1 < src.size() &&
                (src[pos + 1] == '\n' || src.compare(pos + 1, 2, "\r\n") == 0)) {
                // Skips the backslash and the line end, 2 characters for \n and 3 for \r\n. The
                // token keeps the line it began on while line moves on for the next one.
                pos += src[pos + 1] == '\n' ? 2 : 3;
                ++line;
                t.text += ' ';
                continue;
            }
            if (src[pos] != '\r')
                t.text += src[pos];
            ++pos;
        }
        return t;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        t.kind = RcToken::Identifier;
        while (pos < src.size() &&
               (std::isalnum(static_cast<unsigned char>(src[pos])) || src[pos] == '_'))
            t.text += src[pos++];
        return t;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
        t.kind = RcToken::Number;
        size_t start = pos;
        int base = 10;
        if (c == '0' && pos + 1 < src.size() && (src[pos + 1] == 'x' || src[pos + 1] == 'X')) {
            base = 16;
            pos += 2;
        }
        int64_t v = 0;
        size_t digits = 0;
        while (pos < src.size() && std::isxdigit(static_cast<unsigned char>(src[pos]))) {
            char d = src[pos];
            int digit = std::isdigit(static_cast<unsigned char>(d))
                            ? d - '0'
                            : std::tolower(static_cast<unsigned char>(d)) - 'a' + 10;
            if (digit >= base)
                break;
            // Digits past the limit are read but no longer counted in, so v stays below 2^44
            // however long the number is. 0x1F gives 1, then 1 * 16 + 15 = 31.
            if (v < (int64_t(1) << 40))
                v = v * base + digit;
            ++pos;
            ++digits;
        }
        if (pos < src.size() &&
            (src[pos] == 'L' || src[pos] == 'l' || src[pos] == 'U' || src[pos] == 'u'))
            ++pos;
        t.text = src.substr(start, pos - start);
        t.value = v;
        // 0x without digits is Bad, and so is a number with letters stuck to it: 12AB stops at A,
        // whose digit value 10 is not below base 10.
        if (digits == 0 ||
            (pos < src.size() &&
             (std::isalnum(static_cast<unsigned char>(src[pos])) || src[pos] == '_')))
            t.kind = RcToken::Bad;
        return t;
    }
    if (c == '"') {
        // Raw content: "" stands for one quote; escapes are left for the caller.
        t.kind = RcToken::String;
        ++pos;
        for (;;) {
            if (pos >= src.size() || src[pos] == '\n') {
                t.kind = RcToken::Bad;
                t.text = "unterminated string";
                return t;
            }
            if (src[pos] == '"') {
                if (pos + 1 < src.size() && src[pos + 1] == '"') {
                    t.text += "\"\"";
                    pos += 2;
                    continue;
                }
                ++pos;
                return t;
            }
            // A backslash takes the next character with it, so that \" does not end the string.
            if (src[pos] == '\\' && pos + 1 < src.size() && src[pos + 1] != '\n') {
                t.text += src[pos++];
            }
            t.text += src[pos++];
        }
    }
    t.kind = RcToken::Punct;
    t.text = std::string(1, c);
    ++pos;
    return t;
}
