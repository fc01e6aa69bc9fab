/*
 * Compiles a DIALOG statement into template bytes in two phases. statement() first parses
 * everything: the rectangle, the clauses, then one Item per control, which control() fills by way
 * of genericControl() or keywordControl(). Only then does it write, because the header holds the
 * final style and the item count, which are known only after parsing. The helpers return false
 * once the script has reported an error, and callers pass that straight up, so a failed statement
 * adds no resource.
 */
#include "platform/rc/DialogKind.h"

#include "platform/base/WinStyles.h"
#include "platform/rc/RcBytes.h"

#include <cctype>

namespace {

constexpr uint16_t DIALOG_TYPE = 5;
constexpr size_t MAX_ITEMS = 255; // the item count is one byte

constexpr uint8_t BUTTON = 0x80, EDIT = 0x81, STATIC = 0x82, LISTBOX = 0x83, SCROLLBAR = 0x84,
                  COMBOBOX = 0x85;

// Names must be in capitals here, since className() compares them with the upper-cased name.
const struct {
    const char* name;
    uint8_t code;
} predefinedClasses[] = {{"BUTTON", BUTTON},   {"EDIT", EDIT},           {"STATIC", STATIC},
                         {"LISTBOX", LISTBOX}, {"SCROLLBAR", SCROLLBAR}, {"COMBOBOX", COMBOBOX}};

// How a control keyword reads: with a text first or not, the icon's short form, its class
// and the styles it always has.
enum class Form { Text, NoText, Icon };

const struct ControlKeyword {
    const char* keyword;
    Form form;
    uint8_t classCode;
    DWORD style;
} controlKeywords[] = {
    {"LTEXT", Form::Text, STATIC, SS_LEFT | WS_GROUP},
    {"RTEXT", Form::Text, STATIC, SS_RIGHT | WS_GROUP},
    {"CTEXT", Form::Text, STATIC, SS_CENTER | WS_GROUP},
    {"PUSHBUTTON", Form::Text, BUTTON, BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", Form::Text, BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"CHECKBOX", Form::Text, BUTTON, BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX", Form::Text, BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"RADIOBUTTON", Form::Text, BUTTON, BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON", Form::Text, BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"STATE3", Form::Text, BUTTON, BS_3STATE | WS_TABSTOP},
    {"AUTO3STATE", Form::Text, BUTTON, BS_AUTO3STATE | WS_TABSTOP},
    {"GROUPBOX", Form::Text, BUTTON, BS_GROUPBOX},
    {"EDITTEXT", Form::NoText, EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", Form::NoText, LISTBOX, LBS_NOTIFY | WS_BORDER},
    {"COMBOBOX", Form::NoText, COMBOBOX, CBS_SIMPLE | WS_TABSTOP},
    {"SCROLLBAR", Form::NoText, SCROLLBAR, SBS_HORZ},
    {"ICON", Form::Icon, STATIC, SS_ICON},
};

// One control as parsed, before it is written; the dialog's own rectangle borrows it too.
// Coordinates left out in the script stay 0, as an ICON's cx and cy may.
struct Item {
    uint16_t x{0}, y{0}, cx{0}, cy{0};
    uint16_t id{0};
    uint32_t style{0};
    uint8_t classCode{0}; // 0: className
    std::string className;
    std::string text;
};

std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// x, y, cx, cy
bool rectangle(RcScript& script, Item& item) {
    return script.number16(item.x) && script.comma() && script.number16(item.y) && script.comma() &&
           script.number16(item.cx) && script.comma() && script.number16(item.cy);
}

// A class by keyword or text: a predefined one becomes its byte code.
bool className(RcScript& script, Item& item) {
    const RcToken& t = script.lexer().peek();
    int line = t.line;
    std::string name;
    if (t.kind == RcToken::Identifier)
        name = script.lexer().next().text;
    else if (!script.zeroEndedText(name))
        return false;
    for (const auto& c : predefinedClasses)
        if (upper(name) == c.name) {
            item.classCode = c.code;
            return true;
        }
    if (name.empty())
        return script.error(line, "a control needs a class name");
    // In the template the first byte decides: with the high bit set it is a class code such as
    // 0x81, otherwise the start of a name. A name beginning with such a byte would be taken for a
    // code.
    if (static_cast<unsigned char>(name[0]) & 0x80)
        return script.error(line, "a class name cannot begin with a character above 127: " + name);
    item.className = name;
    return true;
}

// The icon's name in an ICON control: a text or a bare name, stored as a text.
bool iconName(RcScript& script, std::string& out) {
    const RcToken& t = script.lexer().peek();
    if (t.kind == RcToken::Identifier) {
        out = script.lexer().next().text;
        return true;
    }
    if (t.kind == RcToken::Number)
        return script.error(t.line, "an ICON control names its icon by a text, not a number");
    return script.zeroEndedText(out);
}

// CONTROL "text", id, class, style, x, y, cx, cy
bool genericControl(RcScript& script, Item& item) {
    item.style = WS_CHILD | WS_VISIBLE;
    return script.zeroEndedText(item.text) && script.comma() && script.number16(item.id) &&
           script.comma() && className(script, item) && script.comma() &&
           script.style(item.style) && script.comma() && rectangle(script, item);
}

// A control keyword: [text,] id, x, y, cx, cy [, style]; ICON text, id, x, y [, cx, cy
// [, style]].
bool keywordControl(RcScript& script, const ControlKeyword& k, Item& item) {
    item.classCode = k.classCode;
    // The keyword's styles go in before the optional style is read, so that NOT can take them
    // away: LTEXT with NOT WS_GROUP ends without WS_GROUP.
    item.style = WS_CHILD | WS_VISIBLE | k.style;
    if (k.form == Form::Text && !(script.zeroEndedText(item.text) && script.comma()))
        return false;
    if (k.form == Form::Icon && !(iconName(script, item.text) && script.comma()))
        return false;
    if (!script.number16(item.id))
        return false;
    if (k.form == Form::Icon) {
        if (!(script.comma() && script.number16(item.x) && script.comma() &&
              script.number16(item.y)))
            return false;
        // The size is optional for an ICON: without a comma here cx and cy stay 0 and no style can
        // follow. ICON "app", 5, 10, 20 gives id 5 at x 10, y 20.
        if (!script.lexer().peek().isPunct(','))
            return true;
        script.lexer().next();
        if (!(script.number16(item.cx) && script.comma() && script.number16(item.cy)))
            return false;
    } else if (!(script.comma() && rectangle(script, item))) {
        return false;
    }
    if (!script.lexer().peek().isPunct(','))
        return true;
    script.lexer().next();
    return script.style(item.style);
}

bool control(RcScript& script, Item& item) {
    RcToken t = script.lexer().next();
    if (t.kind == RcToken::Identifier && t.isWord("CONTROL"))
        return genericControl(script, item);
    if (t.kind == RcToken::Identifier)
        for (const ControlKeyword& k : controlKeywords)
            if (t.isWord(k.keyword))
                return keywordControl(script, k, item);
    if (t.kind == RcToken::End)
        return script.error(t.line, "DIALOG without END");
    return script.error(t.line, "expected a control, found '" + t.text + "'");
}

// Nothing in the template marks where a field begins, so order and widths here are part of the
// format; one field too many shifts all that follow.
void write(RcBytes& out, const Item& item) {
    out.word(item.x);
    out.word(item.y);
    out.word(item.cx);
    out.word(item.cy);
    out.word(item.id);
    out.dword(item.style);
    if (item.classCode)
        out.byte(item.classCode);
    else
        out.text(item.className);
    out.text(item.text);
    out.byte(0);
}

} // namespace

bool DialogKind::statement(RcScript& script, const RcName& name, int line) {
    script.skipOptions();
    Item frame; // the dialog's own rectangle
    if (!rectangle(script, frame))
        return false;

    uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    std::string caption, menu, windowClass, face;
    uint16_t pointSize = 0;
    bool font = false, titled = false;
    // The clauses may come in any order and repeat, the last one winning; the first token that
    // starts none of them ends the loop and is left for expect().
    for (;;) {
        const RcToken& t = script.lexer().peek();
        int at = t.line;
        if (script.accept("STYLE")) {
            // STYLE starts again from 0, so the default bits above are lost unless it names them,
            // and a second STYLE replaces the first.
            style = 0;
            if (!script.style(style))
                return false;
        } else if (script.accept("CAPTION")) {
            if (!script.zeroEndedText(caption))
                return false;
            titled = true;
        } else if (script.accept("FONT")) {
            if (!(script.number16(pointSize) && script.comma() && script.zeroEndedText(face)))
                return false;
            font = true;
        } else if (script.accept("CLASS")) {
            const RcToken& c = script.lexer().peek();
            if (c.kind == RcToken::Identifier)
                windowClass = script.lexer().next().text;
            else if (!script.zeroEndedText(windowClass))
                return false;
        } else if (script.accept("MENU")) {
            // nameOf() turns a bare word that is defined as a number into that number, so such a
            // word is refused here as well as a literal number.
            RcToken m = script.lexer().next();
            RcName menuName;
            if (!script.nameOf(m, menuName))
                return script.error(at, "MENU needs a menu name");
            if (menuName.isNumber())
                return script.error(at, "a dialog's MENU is named by a text, not a number");
            menu = menuName.text;
        } else {
            break;
        }
    }
    // These bits wait until all clauses are read, since a STYLE after CAPTION or FONT would wipe
    // them out.
    if (titled)
        style |= WS_CAPTION;
    // The flag and the font fields must agree: the header has a point size and face name exactly
    // when DS_SETFONT is set, so the bit without a FONT is an error.
    if (font)
        style |= DS_SETFONT;
    else if (style & DS_SETFONT)
        return script.error(line, "DS_SETFONT needs a FONT statement");

    if (!script.expect("BEGIN", '{'))
        return false;
    std::vector<Item> items;
    while (!script.accept("END", '}')) {
        int at = script.lexer().peek().line;
        Item item;
        if (!control(script, item))
            return false;
        // Checked before the push, so the 256th control is refused and the count below fits its
        // byte; 256 would be written as 0.
        if (items.size() == MAX_ITEMS)
            return script.error(at, "a dialog holds at most 255 controls");
        items.push_back(std::move(item));
    }

    RcBytes out;
    out.dword(style);
    out.byte(uint8_t(items.size()));
    out.word(frame.x);
    out.word(frame.y);
    out.word(frame.cx);
    out.word(frame.cy);
    out.text(menu);
    out.text(windowClass);
    out.text(caption);
    // Left out entirely without the flag: a reader then expects the first item directly after the
    // caption.
    if (style & DS_SETFONT) {
        out.word(pointSize);
        out.text(face);
    }
    for (const Item& item : items)
        write(out, item);

    RcResource r;
    r.type.number = DIALOG_TYPE;
    r.name = name;
    r.line = line;
    r.data = std::move(out.data);
    return script.add(std::move(r));
}
