// Tokens of a resource script. A line whose first non-blank is '#' comes whole as one
// directive token, so that #define can take the rest of its line.
#pragma once

#include <cstdint>
#include <string>

struct RcToken {
    enum Kind { End, Identifier, Number, String, Punct, Directive, Bad };
    Kind kind{End};
    std::string text; // identifier, punctuation, directive line, or a string's raw content
    int64_t value{0}; // numbers
    int line{0};

    bool is(Kind k, const char* t) const { return kind == k && text == t; }
    bool isPunct(char c) const { return kind == Punct && text.size() == 1 && text[0] == c; }
    // Identifiers compare without regard to case, as keywords do.
    bool isWord(const char* word) const;
};

class RcLexer {
public:
    explicit RcLexer(std::string source, int firstLine = 1);

    const RcToken& peek();
    RcToken next();

private:
    RcToken scan();
    void skipBlanksAndComments();
    bool atLineStart() const;

    std::string src;
    size_t pos{0};
    int line;
    RcToken ahead;
    bool haveAhead{false};
};
