/*
 * Reads an ACCELERATORS body, checks that the key and options of each entry agree, and builds the
 * table resource from it. key() reads the key and notes how it was written; statement() then reads
 * the id and options and uses those notes to refuse combinations that do not fit. An entry's bytes
 * are written after its checks pass, and the resource is handed to the script once the last entry
 * is marked.
 */
#include "platform/rc/AcceleratorsKind.h"

#include "platform/base/WinStyles.h"
#include "platform/rc/RcBytes.h"

#include <cctype>

namespace {

constexpr uint16_t ACCELERATOR_TYPE = 9;
// Needs a bit that no other option uses, so that ASCII can be told apart from no type given. It is
// masked out before the flags are written.
constexpr uint8_t ASCII_TYPE = 0x40; // ours, while reading: ASCII was written

const struct {
    const char* keyword;
    uint8_t flag;
} entryOptions[] = {{"VIRTKEY", FVIRTKEY}, {"ASCII", ASCII_TYPE}, {"NOINVERT", FNOINVERT},
                    {"SHIFT", FSHIFT},     {"CONTROL", FCONTROL}, {"ALT", FALT}};

// quoted and control record how the key was written, since code alone cannot tell "^C" from the
// number 3.
struct Key {
    uint16_t code{0};
    bool quoted{false};
    bool control{false}; // "^C"
};

bool key(RcScript& script, Key& k) {
    const RcToken& t = script.lexer().peek();
    int line = t.line;
    if (t.kind != RcToken::String)
        return script.number16(k.code);
    std::string text;
    if (!script.text(text))
        return false;
    k.quoted = true;
    if (text.size() == 2 && text[0] == '^') {
        // The cast is needed because toupper is undefined for negative char values other than EOF.
        char c = char(std::toupper(static_cast<unsigned char>(text[1])));
        if (c < 'A' || c > 'Z')
            return script.error(line, "\"^\" must be followed by a letter");
        k.control = true;
        // The letter's place in the alphabet: 'C' is 0x43, so "^C" and "^c" both give 3.
        k.code = uint16_t(c - 0x40);
        return true;
    }
    if (text.size() != 1)
        return script.error(line, "an accelerator key is one character, or ^ and a letter: \"" +
                                      text + "\"");
    k.code = static_cast<unsigned char>(text[0]);
    return true;
}

} // namespace

bool AcceleratorsKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    if (!script.expect("BEGIN", '{'))
        return false;
    RcBytes out;
    size_t lastFlags = 0;
    bool any = false;
    while (!script.accept("END", '}')) {
        const RcToken& first = script.lexer().peek();
        int at = first.line;
        if (first.kind == RcToken::End)
            return script.error(at, "ACCELERATORS without END");
        Key k;
        uint16_t id;
        if (!(key(script, k) && script.comma() && script.number16(id)))
            return false;
        uint8_t flags = 0;
        while (script.lexer().peek().isPunct(',')) {
            script.lexer().next();
            const RcToken& t = script.lexer().peek();
            bool found = false;
            for (const auto& o : entryOptions)
                if (t.isWord(o.keyword)) {
                    // Options add up in any order and may be repeated. ASCII and VIRTKEY each
                    // leave their own bit, which lets the check below see that both were given.
                    flags |= o.flag;
                    found = true;
                }
            if (!found)
                return script.error(t.line,
                                    "expected an accelerator option, found '" + t.text + "'");
            script.lexer().next();
        }
        bool virtualKey = flags & FVIRTKEY;
        if (virtualKey && (flags & ASCII_TYPE))
            return script.error(at, "an accelerator is either ASCII or VIRTKEY");
        // ALT is left out of this test, so it may go with an ASCII key.
        if (!virtualKey && (flags & (FSHIFT | FCONTROL)))
            return script.error(at, "SHIFT and CONTROL need VIRTKEY");
        if (virtualKey && k.control)
            return script.error(at, "a \"^\" key cannot be VIRTKEY");
        // A quoted virtual key is stored in upper case, so "a" becomes 65. A key given as a number
        // skips this check, which leaves room for keys that have no character.
        if (virtualKey && k.quoted) {
            k.code = uint16_t(std::toupper(k.code));
            if (!std::isupper(k.code) && !std::isdigit(k.code))
                return script.error(at, "a quoted VIRTKEY must be a letter or a digit");
        }
        // Taken before the bytes are appended, so it is the offset of this entry's flags; after
        // the loop it points at the last entry.
        lastFlags = out.size();
        any = true;
        out.byte(uint8_t(flags & ~ASCII_TYPE));
        out.word(k.code);
        out.word(id);
    }
    // Without an entry lastFlags would still be 0 and the marking below would write into empty
    // data.
    if (!any)
        return script.error(line, "an ACCELERATORS table needs at least one entry");
    out.data[lastFlags] |= ACCEL_LAST;

    RcResource r;
    r.type.number = ACCELERATOR_TYPE;
    r.name = name;
    r.line = line;
    r.data = std::move(out.data);
    return script.add(std::move(r));
}
