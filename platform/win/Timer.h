// Window timers: WM_TIMER comes only when the queue is otherwise empty, at most one per timer
// at a time, and never while that timer's previous tick is still being handled.
#pragma once

#include "platform/win/WinDef.h"

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT id, DWORD time);

// The timer's id (a new one when hwnd is 0), 0 when no timer could be made. Setting an
// existing (hwnd, id) timer again restarts it with the new interval.
UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);
