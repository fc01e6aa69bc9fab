// Menus: menu bars and pop-ups over QMenuBar / QMenu, with the Win16 calls and messages.
#pragma once

#include "platform/win/WinDef.h"

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
