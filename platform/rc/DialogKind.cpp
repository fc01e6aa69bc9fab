#include "platform/rc/DialogKind.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr uint16_t DIALOG_TYPE = 5;
constexpr size_t MAX_ITEMS = 255; // the item count is one byte

constexpr uint32_t WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_POPUP = 0x80000000;
constexpr uint32_t WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000, WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_TABSTOP = 0x00010000, WS_GROUP = 0x00020000, WS_VSCROLL = 0x00200000;
constexpr uint32_t DS_SETFONT = 0x40;

struct Keyword {
    const char* word;
    uint8_t classCode; // 0x80 button ... 0x85 combo box
    uint32_t style;    // beside WS_CHILD | WS_VISIBLE
    bool hasText;
};

const Keyword keywords[] = {
    {"LTEXT", 0x82, 0x00 | WS_GROUP, true},
    {"CTEXT", 0x82, 0x01 | WS_GROUP, true},
    {"RTEXT", 0x82, 0x02 | WS_GROUP, true},
    {"ICON", 0x82, 0x03, true},
    {"PUSHBUTTON", 0x80, 0x00 | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", 0x80, 0x01 | WS_TABSTOP, true},
    {"CHECKBOX", 0x80, 0x02 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", 0x80, 0x03 | WS_TABSTOP, true},
    {"RADIOBUTTON", 0x80, 0x04, true},
    {"STATE3", 0x80, 0x05 | WS_TABSTOP, true},
    {"AUTO3STATE", 0x80, 0x06 | WS_TABSTOP, true},
    {"GROUPBOX", 0x80, 0x07, true},
    {"AUTORADIOBUTTON", 0x80, 0x09, true},
    {"EDITTEXT", 0x81, WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", 0x83, 0x01 | WS_BORDER | WS_VSCROLL, false},
    {"SCROLLBAR", 0x84, 0x00, false},
    {"COMBOBOX", 0x85, 0x01 | WS_TABSTOP, false},
};

uint8_t classCodeOf(const std::string& name) {
    static const char* names[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    for (size_t i = 0; i < 6; ++i)
        if (strcasecmp(name.c_str(), names[i]) == 0)
            return uint8_t(0x80 + i);
    return 0;
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void putText(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

bool comma(RcScript& script) {
    if (script.lexer().peek().isPunct(',')) {
        script.lexer().next();
        return true;
    }
    return false;
}

bool need(RcScript& script, bool ok, int line, const char* what) {
    return ok || script.error(line, std::string("expected ") + what);
}

bool rectangle(RcScript& script, uint16_t (&r)[4]) {
    for (int i = 0; i < 4; ++i) {
        if (i && !comma(script))
            return script.error(script.lexer().peek().line, "expected ',' between coordinates");
        if (!script.number16(r[i]))
            return false;
    }
    return true;
}

// A class name of CONTROL: a text or a word.
bool className(RcScript& script, std::string& out) {
    const RcToken& t = script.lexer().peek();
    if (t.kind == RcToken::String)
        return script.text(out);
    if (t.kind == RcToken::Identifier) {
        out = script.lexer().next().text;
        return true;
    }
    return script.error(t.line, "expected a window class name");
}

} // namespace

bool readStyle(RcScript& script, uint32_t& style) {
    do {
        bool remove = script.accept("NOT");
        int64_t v;
        if (!script.term(v))
            return false;
        style = remove ? style & ~uint32_t(v) : style | uint32_t(v);
    } while (script.lexer().peek().isPunct('|') && (script.lexer().next(), true));
    return true;
}

bool DialogKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    uint16_t box[4];
    if (!rectangle(script, box))
        return false;
    uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    std::string caption, cls, menu, face;
    uint16_t points = 0;
    bool hasFont = false;
    for (;;) {
        const RcToken& t = script.lexer().peek();
        if (t.isWord("STYLE")) {
            script.lexer().next();
            style = 0;
            if (!readStyle(script, style))
                return false;
        } else if (t.isWord("CAPTION")) {
            script.lexer().next();
            if (!script.text(caption))
                return false;
            style |= WS_CAPTION;
        } else if (t.isWord("FONT")) {
            script.lexer().next();
            if (!script.number16(points) ||
                !need(script, comma(script), t.line, "',' after the size") || !script.text(face))
                return false;
            hasFont = true;
        } else if (t.isWord("CLASS")) {
            script.lexer().next();
            if (!className(script, cls))
                return false;
        } else if (t.isWord("MENU")) {
            script.lexer().next();
            RcName m;
            if (!script.nameOf(script.lexer().next(), m))
                return false;
            menu = m.describe();
        } else {
            break;
        }
    }
    if (hasFont)
        style |= DS_SETFONT;
    if (!script.expect("BEGIN", '{'))
        return false;

    std::vector<uint8_t> items;
    size_t count = 0;
    for (;;) {
        if (script.accept("END", '}'))
            break;
        RcToken word = script.lexer().next();
        if (word.kind == RcToken::End)
            return script.error(line, "DIALOG without END");
        if (word.kind != RcToken::Identifier)
            return script.error(word.line, "expected a control, found '" + word.text + "'");
        std::string text, controlClass;
        uint8_t code = 0;
        uint16_t id = 0, r[4];
        uint32_t itemStyle = WS_CHILD | WS_VISIBLE;
        if (word.isWord("CONTROL")) {
            if (!script.text(text) || !need(script, comma(script), word.line, "','") ||
                !script.number16(id) || !need(script, comma(script), word.line, "','") ||
                !className(script, controlClass) ||
                !need(script, comma(script), word.line, "','") || !readStyle(script, itemStyle) ||
                !need(script, comma(script), word.line, "','") || !rectangle(script, r))
                return false;
            code = classCodeOf(controlClass);
        } else {
            const Keyword* k = nullptr;
            for (const Keyword& candidate : keywords)
                if (word.isWord(candidate.word))
                    k = &candidate;
            if (!k)
                return script.error(word.line, "unknown control '" + word.text + "'");
            code = k->classCode;
            itemStyle |= k->style;
            if (k->hasText &&
                (!script.text(text) || !need(script, comma(script), word.line, "','")))
                return false;
            if (!script.number16(id) || !need(script, comma(script), word.line, "','") ||
                !rectangle(script, r))
                return false;
            if (comma(script) && !readStyle(script, itemStyle))
                return false;
        }
        if (++count > MAX_ITEMS)
            return script.error(word.line, "a dialog holds at most 255 controls");
        for (uint16_t v : r)
            put16(items, v);
        put16(items, id);
        put32(items, itemStyle);
        if (code)
            items.push_back(code);
        else
            putText(items, controlClass);
        putText(items, text);
        items.push_back(0); // no extra bytes
    }

    RcResource out;
    out.type.number = DIALOG_TYPE;
    out.name = name;
    out.line = line;
    put32(out.data, style);
    out.data.push_back(uint8_t(count));
    for (uint16_t v : box)
        put16(out.data, v);
    putText(out.data, menu);
    putText(out.data, cls);
    putText(out.data, caption);
    if (hasFont) {
        put16(out.data, points);
        putText(out.data, face);
    }
    out.data.insert(out.data.end(), items.begin(), items.end());
    return script.add(std::move(out));
}
