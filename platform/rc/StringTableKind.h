// STRINGTABLE: numbered texts, compiled into Win16 string blocks. Block n + 1 holds the
// strings n * 16 to n * 16 + 15, each as a length byte and its characters.
#pragma once

#include "platform/rc/RcKind.h"

#include <map>

class StringTableKind : public RcKind {
public:
    const char* keyword() const override { return "STRINGTABLE"; }
    bool named() const override { return false; }
    bool statement(RcScript& script, const RcName& name, int line) override;
    bool finish(RcScript& script) override;

private:
    std::map<uint16_t, std::string> strings; // every STRINGTABLE of the script together
    std::map<uint16_t, int> lines;
};
