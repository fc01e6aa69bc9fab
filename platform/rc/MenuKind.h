// name MENU BEGIN ... END with MENUITEM "text", id [, options], MENUITEM SEPARATOR and
// POPUP "text" [, options] BEGIN ... END: a Windows 3.x menu template (resource type 4).
//
// Header: version and header size (16 bits each, both 0). Then the items of the menu bar,
// each popup's items following the popup directly: flags (16 bits), for a plain item its id
// (16 bits), then the text (zero-terminated). MF_POPUP marks a popup, MF_END the last item
// of each level; a separator is an item with flags 0, id 0 and an empty text. Options:
// GRAYED, INACTIVE, CHECKED, MENUBARBREAK, MENUBREAK, HELP.
#pragma once

#include "platform/rc/RcKind.h"

class RcBytes;

class MenuKind : public RcKind {
public:
    const char* keyword() const override { return "MENU"; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;

private:
    bool level(RcScript& script, RcBytes& out, int depth, int line);
};
