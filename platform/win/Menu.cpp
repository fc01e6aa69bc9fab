#include "platform/win/Menu.h"

#include "platform/win/WindowImpl.h"

namespace win::detail {
void attachMenuBar(HWND) {}
void openMenuByMnemonic(HWND, char) {}
} // namespace win::detail

HMENU LoadMenu(HINSTANCE, LPCSTR) {
    return 0;
}
