// Help: the program's one current help context and its rule (every dialog makes its own
// context current while it is open and gives the previous one back), the message filter
// that turns F1 in dialogs, message boxes and menus into help, the hooks of the common
// dialogs, and the centring of windows on the screen.
#pragma once

#include "platform/win/WinDef.h"

#include <cstdint>

class VWindow;
class WfBusProcess;

constexpr const char* HELP_FILE = "TESSALY.HLP";
constexpr int16_t MSG_HELP_ERROR = 4001;

// The context F1 opens; 0 while the main window is in front.
extern int16_t currentHelpContext;
// The main window, owner of every help call of the hooks.
extern HWND helpOwnerWindow;
// The context current when the Setup button of a print dialog was pressed.
extern int16_t printSetupContext;
// The custom data of the file dialog that opened last.
extern WfBusProcess* fileDialogCustomData;

// Makes the context current; the previous one.
int16_t setHelpContext(int16_t context);
int16_t installHelpHook(HWND mainWindow, HINSTANCE instance);
int16_t removeHelpHook();
// Ends help for the main window.
void quitHelp();
// Opens the help file at a dialog's context; 4001 is reported with the dialog's module when
// that fails. 1 when help opened.
int16_t showHelpContext(HWND window, int16_t context, const char* module, int16_t line);

// The message filter of modal loops: F1 opens help.
LRESULT HELPHOOK(int16_t code, WPARAM wParam, LPARAM lParam);
// Hooks of the common dialogs: the font dialog, the file dialogs and the print dialogs.
UINT KELVOFONTCOMMDLGHELP(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
UINT KELVOOFNCOMMDLGHELP(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
UINT KELVOPRNCOMMDLGHELP(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the window to the centre of the screen (to the left or top edge when it is larger).
void centerWindow(VWindow* window);
void centerWindowHandle(HWND window);
