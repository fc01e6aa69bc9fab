// The controls library's entry and exit: its window classes are registered while it is
// loaded. The spin box ("SpinBox") joins the multi-column list here.
#include "platform/mcl/McListBox.h"
#include "platform/mcl/SpinControl.h"
#include "platform/win/BuiltinModules.h"

namespace {
HINSTANCE loadedModule = 0;
} // namespace

namespace win {

BOOL mclEntry(HINSTANCE module) {
    loadedModule = module;
    return registerMcListBox(module) && mcl::registerSpinBoxClass(module);
}

void mclExit() {
    unregisterMcListBox(loadedModule);
    mcl::unregisterSpinBoxClass(loadedModule);
    loadedModule = 0;
}

} // namespace win
