/*
 * Runs a whole script: compileText() reads the statements with compileSource(), which is entered
 * again for each include, then lets each kind finish(). Directives change the shared defines;
 * other tokens go to statement(), which picks a kind, and that kind reads the rest through the
 * services here, such as text(), number16(), style() and accept(). lexers and files are stacks
 * with the source being read on top, so error positions and relative paths follow the innermost
 * include. A failure stops the script: error() records the message and returns false, which is
 * passed up.
 */
#include "platform/rc/RcScript.h"

#include "platform/base/Cp1252.h"
#include "platform/rc/RcKind.h"
#include "platform/rc/RcPredefined.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr int MAX_DEFINE_DEPTH = 32;
constexpr int MAX_INCLUDE_DEPTH = 16;

const char* const memoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                     "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

RcScript::RcScript() : kinds(allResourceKinds()) {
    // Stored as text, like a #define in the script, so that both are evaluated the same way and a
    // script may redefine or #undef them.
    for (const RcPredefined& p : predefinedNames())
        defines[p.name] = std::to_string(p.value);
}

RcScript::~RcScript() = default;

bool RcScript::compileFile(const std::string& path) {
    std::string source;
    if (!readWhole(path, source)) {
        messages.push_back(path + ": cannot be read");
        return false;
    }
    return compileText(source, path);
}

bool RcScript::compileText(const std::string& source, const std::string& path) {
    if (!compileSource(source, path))
        return false;
    for (auto& kind : kinds)
        if (!kind->finish(*this))
            return false;
    return true;
}

bool RcScript::compileSource(const std::string& source, const std::string& path) {
    // The main script counts as one, so includes nest at most 15 deep. A file that includes itself
    // ends here.
    if (lexers.size() >= MAX_INCLUDE_DEPTH) {
        messages.push_back(path + ": includes nest too deeply");
        return false;
    }
    readFiles.push_back(path);
    RcLexer lx(source);
    lexers.push_back(&lx);
    files.push_back(path);
    bool ok = true;
    for (;;) {
        RcToken t = lx.next();
        if (t.kind == RcToken::End)
            break;
        ok = t.kind == RcToken::Directive ? directive(t) : statement(t);
        if (!ok)
            break;
    }
    // lexers holds the address of the local lx, so the loop breaks rather than returns on failure,
    // and both outcomes pop the stacks.
    lexers.pop_back();
    files.pop_back();
    return ok;
}

bool RcScript::error(int line, const std::string& message) {
    std::string where = files.empty() ? "" : files.back();
    messages.push_back(where + ":" + std::to_string(line) + ": " + message);
    return false;
}

std::string RcScript::currentDir() const {
    if (files.empty())
        return "";
    const std::string& f = files.back();
    size_t slash = f.find_last_of('/');
    // The slash is kept so that a name can simply be appended: res/app.rc gives res/, app.rc gives
    // an empty text.
    return slash == std::string::npos ? "" : f.substr(0, slash + 1);
}

bool RcScript::directive(const RcToken& token) {
    std::istringstream in(token.text);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(" \t");
    rest = start == std::string::npos ? "" : rest.substr(start);
    if (word == "define" || word == "undef") {
        size_t end = 0;
        while (end < rest.size() &&
               (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
            ++end;
        if (end == 0)
            return error(token.line, "#" + word + " needs a name");
        std::string name = rest.substr(0, end);
        if (word == "undef") {
            defines.erase(name);
            return true;
        }
        // Only a parenthesis directly after the name means parameters; in #define A (1 + 2) a
        // blank comes first and (1 + 2) is the value.
        if (end < rest.size() && rest[end] == '(')
            return error(token.line, "macros with parameters are not supported");
        std::string value = rest.substr(end);
        size_t comment = value.find("//");
        if (comment != std::string::npos)
            value.erase(comment);
        // The value is kept unevaluated until it is used, so it may name something defined later,
        // and a mistake in it shows only then.
        defines[name] = value;
        return true;
    }
    if (word == "include") {
        size_t open = rest.find_first_of("\"<");
        char close = open != std::string::npos && rest[open] == '<' ? '>' : '"';
        size_t end = open == std::string::npos ? open : rest.find(close, open + 1);
        if (end == std::string::npos)
            return error(token.line, "#include needs a quoted file name");
        std::string name = rest.substr(open + 1, end - open - 1);
        std::string path = name.size() && name[0] == '/' ? name : currentDir() + name;
        std::string source;
        if (!readWhole(path, source))
            return error(token.line, "cannot read included file " + name);
        // The included file is compiled to its end before the outer one goes on, and its defines
        // stay in force afterwards.
        return compileSource(source, path);
    }
    if (word == "pragma")
        return true;
    return error(token.line, "unsupported directive #" + word);
}

// named must match too, so a word that is a named kind's keyword can still be a resource name, as
// in MENU MENU BEGIN.
RcKind* RcScript::kindFor(const RcToken& token, bool named) const {
    if (token.kind != RcToken::Identifier)
        return nullptr;
    for (auto& kind : kinds)
        if (kind->named() == named && token.isWord(kind->keyword()))
            return kind.get();
    return nullptr;
}

bool RcScript::statement(const RcToken& first) {
    if (RcKind* kind = kindFor(first, false))
        return kind->statement(*this, RcName{}, first.line);
    RcName name;
    if (!nameOf(first, name))
        return error(first.line, "expected a resource statement, found '" + first.text + "'");
    RcToken type = lexer().next();
    RcKind* kind = kindFor(type, true);
    if (!kind)
        return error(type.line, "unknown resource kind '" + type.text + "'");
    return kind->statement(*this, name, first.line);
}

// A number stays a number, a defined word becomes the number it stands for, and other words and
// quoted texts become upper-case names. With #define MAIN 100 the name MAIN is 100; without it,
// the text MAIN. A token of another kind gives false without a message, which callers supply.
bool RcScript::nameOf(const RcToken& token, RcName& name) {
    name = {};
    if (token.kind == RcToken::Number) {
        if (token.value > 0xFFFF)
            return error(token.line, "resource number out of range: " + token.text);
        name.number = uint16_t(token.value);
        return true;
    }
    if (token.kind == RcToken::Identifier && defines.count(token.text)) {
        RcLexer lx(defines[token.text], token.line);
        int64_t v;
        if (!evaluate(lx, v, 1))
            return false;
        if (v < 0 || v > 0xFFFF)
            return error(token.line, token.text + " is out of range for a resource number");
        name.number = uint16_t(v);
        return true;
    }
    if (token.kind == RcToken::Identifier || token.kind == RcToken::String) {
        if (token.text.empty())
            return error(token.line, "empty resource name");
        name.text = upper(token.text);
        return true;
    }
    return false;
}

bool RcScript::number(int64_t& value) {
    return evaluate(lexer(), value, 0);
}

bool RcScript::number16(uint16_t& value) {
    int line = lexer().peek().line;
    int64_t v;
    if (!number(v))
        return false;
    // Both signed and unsigned values fit: -1 is stored as 0xFFFF, and 65535 gives the same.
    if (v < -32768 || v > 0xFFFF)
        return error(line, "value out of 16-bit range: " + std::to_string(v));
    value = uint16_t(v);
    return true;
}

// Each operator is applied as soon as its right side is read. 2 + 3 * 4 is 2 + 12 = 14, but 1 | 1
// + 1 is (1 | 1) + 1 = 2, where C would give 3. Reading stops before the first token that is no
// operator, which is left for the caller. depth counts how many defines deep lx is.
bool RcScript::evaluate(RcLexer& lx, int64_t& value, int depth) {
    // Left to right, * binding tighter than + - | &, as the values in scripts need no more.
    auto term = [&](int64_t& v) {
        if (!primary(lx, v, depth))
            return false;
        while (lx.peek().isPunct('*')) {
            lx.next();
            int64_t r;
            if (!primary(lx, r, depth))
                return false;
            v *= r;
        }
        return true;
    };
    if (!term(value))
        return false;
    for (;;) {
        const RcToken& op = lx.peek();
        if (!(op.isPunct('+') || op.isPunct('-') || op.isPunct('|') || op.isPunct('&')))
            return true;
        char c = lx.next().text[0];
        int64_t r;
        if (!term(r))
            return false;
        value = c == '+' ? value + r : c == '-' ? value - r : c == '|' ? value | r : value & r;
        if (value > (int64_t(1) << 40) || value < -(int64_t(1) << 40))
            return error(op.line, "value out of range");
    }
}

// Reads one operand with its signs. Signs apply to the operand alone, so -2 * 3 is (-2) * 3, and
// they can be stacked: -~1 is 2.
bool RcScript::primary(RcLexer& lx, int64_t& value, int depth) {
    RcToken t = lx.next();
    if (t.kind == RcToken::Number) {
        value = t.value;
        return true;
    }
    if (t.isPunct('-') || t.isPunct('~')) {
        if (!primary(lx, value, depth))
            return false;
        value = t.text[0] == '-' ? -value : ~value;
        return true;
    }
    if (t.isPunct('(')) {
        if (!evaluate(lx, value, depth))
            return false;
        if (!lx.next().isPunct(')'))
            return error(t.line, "missing ')'");
        return true;
    }
    // In plain numbers NOT is the same as ~. In a style list style() takes NOT away first and
    // clears bits instead.
    if (t.kind == RcToken::Identifier && t.isWord("NOT")) {
        if (!primary(lx, value, depth))
            return false;
        value = ~value;
        return true;
    }
    if (t.kind == RcToken::Identifier && defines.count(t.text)) {
        // #define A B with #define B A would recurse for ever; each define entered adds 1 to
        // depth, so 32 is the end.
        if (depth >= MAX_DEFINE_DEPTH)
            return error(t.line, t.text + " is defined in terms of itself");
        // The define is evaluated on its own first, so with #define SUM 1 + 2 the term SUM * 3 is
        // 3 * 3 = 9, not 7 as by text replacement. Errors inside it carry the line of its use.
        RcLexer inner(defines[t.text], t.line);
        if (!evaluate(inner, value, depth + 1))
            return false;
        // The value must be one whole expression: 10 20 leaves 20 unread and is refused.
        if (inner.peek().kind != RcToken::End)
            return error(t.line, "the value of " + t.text + " is not a number");
        return true;
    }
    if (t.kind == RcToken::End)
        return error(t.line, "a number is missing");
    return error(t.line, "expected a number, found '" + t.text + "'");
}

// Changes the bits the caller put in value, from left to right: from 0x50000000, NOT 0x10000000 |
// 0x00800000 gives 0x40000000, then 0x40800000. Only | joins parts, so a sum has to stand in
// parentheses.
bool RcScript::style(uint32_t& value) {
    RcLexer& lx = lexer();
    for (;;) {
        bool clear = lx.peek().kind == RcToken::Identifier && lx.peek().isWord("NOT");
        if (clear)
            lx.next();
        int line = lx.peek().line;
        int64_t bits;
        if (!primary(lx, bits, 0))
            return false;
        if (bits < INT32_MIN || bits > int64_t(UINT32_MAX))
            return error(line, "style out of 32-bit range: " + std::to_string(bits));
        value = clear ? value & ~uint32_t(bits) : value | uint32_t(bits);
        if (!lx.peek().isPunct('|'))
            return true;
        lx.next();
    }
}

bool RcScript::zeroEndedText(std::string& out) {
    int line = lexer().peek().line;
    if (!text(out))
        return false;
    if (out.find('\0') != std::string::npos)
        return error(line, "a zero byte would end this text early");
    return true;
}

bool RcScript::comma() {
    const RcToken& t = lexer().peek();
    if (t.isPunct(',')) {
        lexer().next();
        return true;
    }
    return error(t.line, t.kind == RcToken::End ? "expected ',' before the end of the script"
                                                : "expected ',', found '" + t.text + "'");
}

bool RcScript::text(std::string& out) {
    out.clear();
    RcToken t = lexer().next();
    if (t.kind != RcToken::String)
        return error(t.line, t.kind == RcToken::Bad ? t.text : "expected a quoted text");
    // Texts side by side join into one. Each is unescaped by itself, so "\x4" "1" is the byte 4
    // and the digit 1, not \x41.
    do {
        std::string part;
        if (!unescape(t.text, part, t.line))
            return false;
        out += part;
        if (lexer().peek().kind != RcToken::String)
            break;
        t = lexer().next();
    } while (true);
    return true;
}

bool RcScript::unescape(const std::string& raw, std::string& out, int line) {
    // Escapes give bytes as they are; everything else is UTF-8 to be converted.
    std::string pending;
    auto flush = [&]() {
        std::string converted;
        size_t bad = 0;
        if (!cp1252::fromUtf8(pending, converted, &bad))
            return error(line,
                         "text has a character that Windows-1252 cannot hold: \"" + pending + "\"");
        out += converted;
        pending.clear();
        return true;
    };
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '"' && i + 1 < raw.size() && raw[i + 1] == '"') {
            pending += '"';
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= raw.size()) {
            pending += c;
            continue;
        }
        // What came before is converted now, which keeps the order and keeps the escape's own byte
        // out of the conversion: \xE9 alone is not valid UTF-8.
        if (!flush())
            return false;
        char e = raw[++i];
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'a':
            out += '\x08';
            break; // right-aligns the rest of a menu label
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'x':
        case 'X': {
            int v = 0, n = 0;
            // At most two digits, so \x41B is A followed by B.
            while (n < 2 && i + 1 < raw.size() &&
                   std::isxdigit(static_cast<unsigned char>(raw[i + 1]))) {
                char d = raw[++i];
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(d))
                                  ? d - '0'
                                  : std::tolower(d) - 'a' + 10);
                ++n;
            }
            if (n == 0)
                return error(line, "\\x needs hexadecimal digits");
            out += char(v);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int v = e - '0', n = 1;
                // Up to three octal digits: \101 is 8 * (8 * 1 + 0) + 1 = 65. \777 is 511 and
                // keeps its low byte, 0xFF.
                while (n < 3 && i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7') {
                    v = v * 8 + (raw[++i] - '0');
                    ++n;
                }
                out += char(v & 0xFF);
                break;
            }
            return error(line, std::string("unknown escape \\") + e);
        }
    }
    return flush();
}

bool RcScript::expect(const char* word, char alternative) {
    if (accept(word, alternative))
        return true;
    const RcToken& t = lexer().peek();
    return error(t.line, std::string("expected ") + word + ", found '" + t.text + "'");
}

// Reads the token only when it matches, so callers can try one word after another. alternative is
// the one-character form, such as '{' for BEGIN; 0 means none. A quoted "END" does not match,
// since isWord() wants an identifier.
bool RcScript::accept(const char* word, char alternative) {
    const RcToken& t = lexer().peek();
    if (t.isWord(word) || (alternative && t.isPunct(alternative))) {
        lexer().next();
        return true;
    }
    return false;
}

void RcScript::skipOptions() {
    for (;;) {
        const RcToken& t = lexer().peek();
        bool option = false;
        for (const char* o : memoryOptions)
            option = option || t.isWord(o);
        if (!option)
            return;
        lexer().next();
    }
}

bool RcScript::readFile(const std::string& name, std::vector<uint8_t>& bytes, int line) {
    std::string path = name.size() && name[0] == '/' ? name : currentDir() + name;
    std::string data;
    if (!readWhole(path, data))
        return error(line, "cannot read " + name);
    bytes.assign(data.begin(), data.end());
    readFiles.push_back(path);
    return true;
}

bool RcScript::add(RcResource resource) {
    // Type and name together must be unique. nameOf() has upper-cased the texts, so Main and MAIN
    // clash, while a MENU and a DIALOG may share a name.
    for (const RcResource& r : output)
        if (r.type == resource.type && r.name == resource.name)
            return error(resource.line, "resource " + resource.name.describe() + " of type " +
                                            resource.type.describe() + " is defined twice");
    output.push_back(std::move(resource));
    return true;
}
