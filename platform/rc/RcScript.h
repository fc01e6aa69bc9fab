// A resource script being compiled: the preprocessor (#define, #undef, #include), numeric
// expressions, texts, and the resources compiled so far. The statements themselves belong
// to the resource kinds (RcKind), which read their tokens through these services.
#pragma once

#include "platform/rc/RcLexer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RcKind;

// A resource type or name: a number, or an upper-case text.
struct RcName {
    uint16_t number{0};
    std::string text;
    bool isNumber() const { return text.empty(); }
    bool operator==(const RcName&) const = default;
    std::string describe() const { return isNumber() ? std::to_string(number) : text; }
};

struct RcResource {
    RcName type;
    RcName name;
    std::vector<uint8_t> data;
    int line{0};
};

class RcScript {
public:
    RcScript();
    ~RcScript();

    // Compiles a script file (UTF-8) and everything it includes.
    bool compileFile(const std::string& path);
    // Compiles script text as if it were the file `path` (includes resolve beside it).
    bool compileText(const std::string& source, const std::string& path);

    const std::vector<RcResource>& resources() const { return output; }
    const std::vector<std::string>& errors() const { return messages; }
    // Every file the compilation read, for the build's dependency list.
    const std::vector<std::string>& inputs() const { return readFiles; }

    // Services for the resource kinds.
    RcLexer& lexer() { return *lexers.back(); }
    // Reports "file:line: message" and returns false.
    bool error(int line, const std::string& message);
    // A numeric expression: numbers, #define names, ( ), unary - ~ and binary + - | & *.
    bool number(int64_t& value);
    // A value that must fit 16 bits (signed or unsigned).
    bool number16(uint16_t& value);
    // Style bits as scripts give them: terms joined by |, each adding its bits to `value`,
    // or with NOT before it clearing them (WS_TABSTOP | NOT WS_VISIBLE).
    bool style(uint32_t& value);
    // One or more adjacent string literals, escapes applied, converted to Windows-1252.
    bool text(std::string& out);
    // A text for a field that a zero byte ends: one made by an escape is refused.
    bool zeroEndedText(std::string& out);
    // The next token must be a comma.
    bool comma();
    // The next token must be this keyword (or its alternative, as BEGIN / "{").
    bool expect(const char* word, char alternative = 0);
    // True (and consumed) when the next token is the keyword or the alternative.
    bool accept(const char* word, char alternative = 0);
    // Skips load and memory options (PRELOAD, DISCARDABLE ...).
    void skipOptions();
    // A resource name from its token: a number, a #define name, or a text.
    bool nameOf(const RcToken& token, RcName& name);
    // Reads a file named relative to the script (BITMAP "x.bmp").
    bool readFile(const std::string& name, std::vector<uint8_t>& bytes, int line);
    bool add(RcResource resource);

private:
    bool compileSource(const std::string& source, const std::string& path);
    bool directive(const RcToken& token);
    bool statement(const RcToken& first);
    bool evaluate(RcLexer& lx, int64_t& value, int depth);
    bool primary(RcLexer& lx, int64_t& value, int depth);
    bool unescape(const std::string& raw, std::string& out, int line);
    std::string currentDir() const;
    RcKind* kindFor(const RcToken& token, bool named) const;

    std::vector<std::unique_ptr<RcKind>> kinds;
    std::map<std::string, std::string> defines;
    std::vector<RcLexer*> lexers;
    std::vector<std::string> files; // the file of each lexer
    std::vector<RcResource> output;
    std::vector<std::string> messages;
    std::vector<std::string> readFiles;
};

// Every kind the compiler knows, in RcKinds.cpp.
std::vector<std::unique_ptr<RcKind>> allResourceKinds();
