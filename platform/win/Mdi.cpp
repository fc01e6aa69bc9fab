#include "platform/win/ControlsImpl.h"

namespace win::detail {
void mdiShowChild(HWND, int16_t) {}
std::unique_ptr<Control> makeMdiClient(Window&, const CREATESTRUCT&) {
    return nullptr;
}
LRESULT mdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}
} // namespace win::detail
