// name MENU with POPUP and MENUITEM entries (options GRAYED, INACTIVE, CHECKED, MENUBREAK,
// MENUBARBREAK, HELP): the Windows menu template, MF_END on the last item of each level.
#pragma once

#include "platform/rc/RcKind.h"

class MenuKind : public RcKind {
public:
    const char* keyword() const override { return "MENU"; }
    bool named() const override { return true; }
    bool statement(RcScript& script, const RcName& name, int line) override;
};
