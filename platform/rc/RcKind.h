// One kind of resource statement in a script. A kind reads its statement through the
// script's services and adds the resources it compiles to the script.
#pragma once

#include "platform/rc/RcScript.h"

class RcKind {
public:
    virtual ~RcKind() = default;
    // The keyword that starts the statement (STRINGTABLE) or follows its name (MAIN MENU).
    virtual const char* keyword() const = 0;
    // True for "name KEYWORD ..." statements, false for "KEYWORD ..." ones.
    virtual bool named() const = 0;
    // Reads the statement after its keyword. False after reporting an error.
    virtual bool statement(RcScript& script, const RcName& name, int line) = 0;
    // After the whole script: adds what the kind gathered across statements.
    virtual bool finish(RcScript&) { return true; }
};
