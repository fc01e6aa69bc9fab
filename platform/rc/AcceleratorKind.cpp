/*
 * Turns the body of an ACCELERATORS statement into the bytes of one accelerator table resource.
 * Entries are read in a loop up to END or a closing brace, each appended to the data as it is
 * completed. The mark on the last entry is set after the loop, when it is known which one that is,
 * and the resource then goes to the script. An error returns false before anything is added.
 */
#include "platform/rc/AcceleratorKind.h"

namespace {
constexpr uint16_t ACCELERATOR_TYPE = 9;
constexpr uint8_t FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10, LAST = 0x80;
} // namespace

bool AcceleratorKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    if (!script.expect("BEGIN", '{'))
        return false;
    RcResource out;
    out.type.number = ACCELERATOR_TYPE;
    out.name = name;
    out.line = line;
    for (;;) {
        if (script.accept("END", '}'))
            break;
        const RcToken& start = script.lexer().peek();
        int at = start.line;
        // Running out of input is reported at the line of the statement, not at the end of the
        // script.
        if (start.kind == RcToken::End)
            return script.error(line, "ACCELERATORS without END");
        uint16_t key = 0;
        bool fromText = start.kind == RcToken::String;
        if (fromText) {
            std::string text;
            if (!script.text(text))
                return false;
            // The two ranges give a control letter the same code in either case: "^C" and "^c" are
            // both 3. A lone "^" has size 1 and falls through to the plain character.
            if (text.size() == 2 && text[0] == '^' && text[1] >= '@' && text[1] <= '_')
                key = uint16_t(text[1] - '@');
            else if (text.size() == 2 && text[0] == '^' && text[1] >= 'a' && text[1] <= 'z')
                key = uint16_t(text[1] - 'a' + 1);
            else if (text.size() == 1)
                key = uint8_t(text[0]);
            else
                return script.error(at, "an accelerator key is one character or ^ and a letter");
        } else if (!script.number16(key)) {
            return false;
        }
        uint16_t id;
        if (!script.lexer().peek().isPunct(','))
            return script.error(at, "expected ',' after the key");
        script.lexer().next();
        if (!script.number16(id))
            return false;
        uint8_t flags = 0;
        while (script.lexer().peek().isPunct(',')) {
            script.lexer().next();
            const RcToken& t = script.lexer().peek();
            if (t.isWord("VIRTKEY"))
                flags |= FVIRTKEY;
            else if (t.isWord("ASCII"))
                flags &= uint8_t(~FVIRTKEY);
            else if (t.isWord("NOINVERT"))
                flags |= FNOINVERT;
            else if (t.isWord("SHIFT"))
                flags |= FSHIFT;
            else if (t.isWord("CONTROL"))
                flags |= FCONTROL;
            else if (t.isWord("ALT"))
                flags |= FALT;
            else
                return script.error(t.line, "unknown accelerator option '" + t.text + "'");
            script.lexer().next();
        }
        // A virtual key given as a letter is the letter's upper case.
        if ((flags & FVIRTKEY) && fromText && key >= 'a' && key <= 'z')
            key = uint16_t(key - 32);
        // Five bytes per entry: the flags, then key and id with the low byte first. "^C" with id
        // 100 and no options is 0, 3, 0, 100, 0.
        out.data.push_back(flags);
        out.data.push_back(uint8_t(key));
        out.data.push_back(uint8_t(key >> 8));
        out.data.push_back(uint8_t(id));
        out.data.push_back(uint8_t(id >> 8));
    }
    // This must come before the line that marks the last entry, as size() - 5 would wrap around on
    // empty data.
    if (out.data.empty())
        return script.error(line, "an empty accelerator table");
    // Five bytes back from the end are the flags of the last entry.
    out.data[out.data.size() - 5] |= LAST;
    return script.add(std::move(out));
}
