/*
 * Gathers the numbered texts of all STRINGTABLE statements in one map, then turns them into blocks
 * of 16. statement() only checks and stores; finish() must run after the last statement, since
 * strings of one block may come from different tables. The two maps share their keys, and the line
 * map serves messages.
 */
#include "platform/rc/StringTableKind.h"

namespace {
constexpr uint16_t STRING_TYPE = 6;
constexpr size_t MAX_STRING = 255; // a length byte
} // namespace

bool StringTableKind::statement(RcScript& script, const RcName&, int) {
    script.skipOptions();
    if (!script.expect("BEGIN", '{'))
        return false;
    for (;;) {
        if (script.accept("END", '}'))
            return true;
        const RcToken& start = script.lexer().peek();
        // Kept before the number and text are read, so that errors point to where the entry
        // starts.
        int line = start.line;
        if (start.kind == RcToken::End)
            return script.error(line, "STRINGTABLE without END");
        uint16_t id;
        if (!script.number16(id))
            return false;
        if (script.lexer().peek().isPunct(','))
            script.lexer().next();
        std::string text;
        if (!script.text(text))
            return false;
        if (text.size() > MAX_STRING)
            return script.error(line, "string " + std::to_string(id) + " is longer than " +
                                          std::to_string(MAX_STRING) + " characters");
        // Ids must be unique across all tables, not just within this one.
        if (strings.count(id))
            return script.error(line, "string " + std::to_string(id) +
                                          " is defined twice (first on line " +
                                          std::to_string(lines[id]) + ")");
        strings[id] = text;
        lines[id] = line;
    }
}

bool StringTableKind::finish(RcScript& script) {
    auto it = strings.begin();
    while (it != strings.end()) {
        // String 37 gives block 2, so it lands in resource 3 as entry 37 - 32 = 5.
        uint16_t block = uint16_t(it->first / 16);
        RcResource r;
        r.type.number = STRING_TYPE;
        r.name.number = uint16_t(block + 1);
        r.line = lines[it->first];
        for (unsigned k = 0; k < 16; ++k) {
            uint16_t id = uint16_t(block * 16 + k);
            auto found = strings.find(id);
            std::string text = found == strings.end() ? std::string() : found->second;
            // An unused id still takes a zero length byte, because a reader finds an entry by
            // stepping over those before it.
            r.data.push_back(uint8_t(text.size()));
            r.data.insert(r.data.end(), text.begin(), text.end());
        }
        if (!script.add(std::move(r)))
            return false;
        // Skips the ids just written; the map is sorted, so they are adjacent.
        while (it != strings.end() && it->first / 16 == block)
            ++it;
    }
    return true;
}
