#include "platform/rc/MenuKind.h"

namespace {

constexpr uint16_t MENU_TYPE = 4;
constexpr uint16_t MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_CHECKED = 0x0008;
constexpr uint16_t MF_POPUP = 0x0010, MF_MENUBARBREAK = 0x0020, MF_MENUBREAK = 0x0040;
constexpr uint16_t MF_END = 0x0080, MF_SEPARATOR = 0x0800, MF_HELP = 0x4000;
constexpr int MAX_DEPTH = 8;

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putText(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

// Options after an item, each optionally behind a comma.
uint16_t options(RcScript& script) {
    uint16_t flags = 0;
    for (;;) {
        if (script.lexer().peek().isPunct(','))
            script.lexer().next();
        const RcToken& t = script.lexer().peek();
        uint16_t f = t.isWord("GRAYED")         ? MF_GRAYED
                     : t.isWord("INACTIVE")     ? MF_DISABLED
                     : t.isWord("CHECKED")      ? MF_CHECKED
                     : t.isWord("MENUBREAK")    ? MF_MENUBREAK
                     : t.isWord("MENUBARBREAK") ? MF_MENUBARBREAK
                     : t.isWord("HELP")         ? MF_HELP
                                                : 0;
        if (!f)
            return flags;
        script.lexer().next();
        flags |= f;
    }
}

bool level(RcScript& script, std::vector<uint8_t>& out, int depth, int line) {
    if (depth > MAX_DEPTH)
        return script.error(line, "menus nest too deep");
    if (!script.expect("BEGIN", '{'))
        return false;
    size_t lastFlags = 0;
    bool any = false;
    for (;;) {
        if (script.accept("END", '}'))
            break;
        RcToken word = script.lexer().next();
        if (word.kind == RcToken::End)
            return script.error(line, "MENU without END");
        std::string text;
        if (word.isWord("MENUITEM")) {
            any = true;
            lastFlags = out.size();
            if (script.accept("SEPARATOR")) {
                put16(out, MF_SEPARATOR);
                put16(out, 0);
                putText(out, "");
                continue;
            }
            uint16_t id;
            if (!script.text(text))
                return false;
            if (script.lexer().peek().isPunct(','))
                script.lexer().next();
            if (!script.number16(id))
                return false;
            put16(out, options(script));
            put16(out, id);
            putText(out, text);
        } else if (word.isWord("POPUP")) {
            any = true;
            lastFlags = out.size();
            if (!script.text(text))
                return false;
            put16(out, uint16_t(MF_POPUP | options(script)));
            putText(out, text);
            if (!level(script, out, depth + 1, word.line))
                return false;
        } else {
            return script.error(word.line, "expected MENUITEM or POPUP, found '" + word.text + "'");
        }
    }
    if (!any)
        return script.error(line, "an empty menu");
    out[lastFlags] = uint8_t(out[lastFlags] | MF_END);
    return true;
}

} // namespace

bool MenuKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    RcResource out;
    out.type.number = MENU_TYPE;
    out.name = name;
    out.line = line;
    put16(out.data, 0); // version
    put16(out.data, 0); // header size
    if (!level(script, out.data, 0, line))
        return false;
    return script.add(std::move(out));
}
