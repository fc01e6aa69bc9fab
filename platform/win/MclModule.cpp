// The controls library's entry and exit: its window classes ("SpinBox", "mclistbox") are
// registered here once they exist.
#include "platform/win/BuiltinModules.h"

namespace win {

BOOL mclEntry(HINSTANCE) {
    return TRUE;
}

void mclExit() {}

} // namespace win
