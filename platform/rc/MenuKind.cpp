/*
 * Compiles a MENU statement into template bytes while it parses, with no tree in between.
 * statement() writes the header and level() the items, calling itself for each POPUP so that a
 * popup's items land right behind it. Which item is the last of its level is not known when its
 * flags are written, so level() patches them in the bytes at the end.
 */
#include "platform/rc/MenuKind.h"

#include "platform/base/WinStyles.h"
#include "platform/rc/RcBytes.h"

namespace {

constexpr uint16_t MENU_TYPE = 4;
// As deep as the window layer reads menu templates.
constexpr int MAX_DEPTH = 16;

const struct {
    const char* keyword;
    uint16_t flag;
} itemOptions[] = {{"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},
                   {"CHECKED", MF_CHECKED},     {"MENUBARBREAK", MF_MENUBARBREAK},
                   {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP}};

// Options after an item's text or id, each after a comma or a blank.
bool options(RcScript& script, uint16_t& flags) {
    flags = 0;
    RcLexer& lx = script.lexer();
    for (;;) {
        // Whether a comma was read decides what an unknown token means: after one it is an error,
        // without one it just ends the options and stays unread for the caller.
        bool comma = lx.peek().isPunct(',');
        if (comma)
            lx.next();
        const RcToken& t = lx.peek();
        bool found = false;
        for (const auto& o : itemOptions)
            if (t.kind == RcToken::Identifier && t.isWord(o.keyword)) {
                flags |= o.flag;
                found = true;
            }
        if (!found)
            return !comma ||
                   script.error(t.line, "expected a menu item option, found '" + t.text + "'");
        lx.next();
    }
}

} // namespace

bool MenuKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    RcBytes out;
    out.word(0); // version
    out.word(0); // header size
    if (!script.expect("BEGIN", '{') || !level(script, out, 0, line))
        return false;
    RcResource r;
    r.type.number = MENU_TYPE;
    r.name = name;
    r.line = line;
    r.data = std::move(out.data);
    return script.add(std::move(r));
}

// The items up to END; BEGIN has been read. The flags of the level's last item get MF_END.
bool MenuKind::level(RcScript& script, RcBytes& out, int depth, int line) {
    size_t lastFlags = 0;
    bool any = false;
    for (;;) {
        RcToken t = script.lexer().next();
        if ((t.kind == RcToken::Identifier && t.isWord("END")) || t.isPunct('}'))
            break;
        if (t.kind == RcToken::End)
            return script.error(t.line, "MENU without END");
        bool popup = t.kind == RcToken::Identifier && t.isWord("POPUP");
        if (!popup && !(t.kind == RcToken::Identifier && t.isWord("MENUITEM")))
            return script.error(t.line, "expected MENUITEM or POPUP, found '" + t.text + "'");
        // An offset, not a pointer, as the vector may move its bytes while more items are written.
        // A nested level() has its own lastFlags, so after a popup this one still marks the
        // popup's flags.
        lastFlags = out.size();
        any = true;
        if (!popup && script.accept("SEPARATOR")) {
            out.word(0);
            out.word(0);
            out.text("");
            continue;
        }
        std::string text;
        if (!script.zeroEndedText(text))
            return false;
        uint16_t id = 0;
        if (!popup && !(script.comma() && script.number16(id)))
            return false;
        uint16_t flags;
        if (!options(script, flags))
            return false;
        if (popup) {
            // The menu bar is depth 0, so a POPUP inside the sixteenth nested popup (16 + 1 > 16)
            // is refused. This also bounds the recursion.
            if (depth + 1 > MAX_DEPTH)
                return script.error(t.line, "menus nest more than 16 levels deep");
            out.word(flags | MF_POPUP);
            out.text(text);
            if (!script.expect("BEGIN", '{') || !level(script, out, depth + 1, t.line))
                return false;
        } else {
            out.word(flags);
            out.word(id);
            out.text(text);
        }
    }
    // Without an item lastFlags would still be 0, and MF_END would land in the header's version.
    if (!any)
        return script.error(line, depth ? "a POPUP needs at least one item"
                                        : "a MENU needs at least one item");
    uint8_t* flags = out.data.data() + lastFlags;
    le::put16(flags, uint16_t(le::get16(flags) | MF_END));
    return true;
}
