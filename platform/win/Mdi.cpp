#include "platform/win/WindowImpl.h"

namespace win::detail {
void mdiShowChild(HWND, int16_t) {}
} // namespace win::detail
