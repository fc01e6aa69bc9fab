#include "platform/win/WindowImpl.h"

namespace win::detail {
void registerBuiltinClasses() {}
std::unique_ptr<Control> makeControl(Window&, const CREATESTRUCT&) {
    return nullptr;
}
HCURSOR loadResourceCursor(HINSTANCE, LPCSTR) {
    return 0;
}
} // namespace win::detail
