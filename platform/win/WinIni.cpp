#include "platform/win/WinIni.h"

#include "platform/base/Profile.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

namespace {

void announce(const char* fileName, const char* section) {
    if (profile::filePath(fileName) != profile::filePath("WIN.INI"))
        return;
    // Sent, not posted: the section text lives only for this call.
    for (HWND t : win::detail::topLevelWindows())
        if (IsWindow(t))
            SendMessage(t, WM_WININICHANGE, 0, LPARAM(section));
}

} // namespace

namespace win {

void announceWinIniChanges() {
    profile::setWriteHook(announce);
}

} // namespace win
