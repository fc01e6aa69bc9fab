// Changes of WIN.INI: a write to it is announced to every top-level window with
// WM_WININICHANGE (lParam the section name), as Windows does for the program that wrote it.
#pragma once

namespace win {

// From now on every successful write of WIN.INI is announced; the program's notifier
// switches this on.
void announceWinIniChanges();

} // namespace win
