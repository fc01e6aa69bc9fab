/*
 * Turns F1 and the Help buttons of the common dialogs into WinHelp calls, and centres windows on
 * the screen. The message filter and the dialog hooks share two globals: currentHelpContext names
 * the topic, and helpOwnerWindow is the window WinHelp is called for, so installHelpHook has to
 * run before they ask for help. The file dialog hook also writes the user's choices to
 * exportChoice and reaches the business process through the pointer handed over as the dialog's
 * custom data.
 */
#include "frame/HelpSystem.h"

#include "foundation/AppError.h"
#include "frame/DosMapFileDI.h"
#include "model/WfBusProcess.h"
#include "platform/views/VWindow.h"
#include "platform/win/CommDlg.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Module.h"
#include "platform/win/Paint.h"

#include <cstring>
#include <string>

int16_t currentHelpContext = 0;
HWND helpOwnerWindow = 0;
int16_t printSetupContext = 0;
WfBusProcess* fileDialogCustomData = nullptr;

namespace {

constexpr int16_t PRINT_SETUP_CONTEXT = 5051;
constexpr int16_t ID_COMPREHENSIVE = 522;
constexpr int16_t ID_CYCLE_TIMES_ONLY = 523;
constexpr int16_t ID_VALUES_ONLY = 524;

HHOOK installedHook = 0;
HOOKPROC hookInstance = nullptr;

// The context goes to WinHelp sign-extended from its 16 bits.
void helpAt(int16_t context) {
    WinHelp(helpOwnerWindow, HELP_FILE, HELP_CONTEXT, DWORD(int32_t(context)));
}

bool isHelpButton(UINT message, WPARAM wParam) {
    return message == WM_COMMAND && int16_t(wParam) == ID_COMMDLG_HELP;
}

} // namespace

// The return value lets calls nest: with 12 current, setHelpContext(5051) returns 12, and passing
// that 12 back later restores it.
int16_t setHelpContext(int16_t context) {
    const int16_t previous = currentHelpContext;
    currentHelpContext = context;
    return previous;
}

int16_t installHelpHook(HWND mainWindow, HINSTANCE instance) {
    helpOwnerWindow = mainWindow;
    hookInstance = MakeProcInstance(&HELPHOOK, instance);
    // Naming the main window's task confines the filter to this program's own modal loops.
    installedHook =
        SetWindowsHookEx(WH_MSGFILTER, hookInstance, instance, GetWindowTask(mainWindow));
    return 1;
}

int16_t removeHelpHook() {
    // The hook goes before its procedure instance is freed; the other way round, Windows could
    // still call a freed address.
    if (installedHook)
        UnhookWindowsHookEx(installedHook);
    installedHook = 0;
    FreeProcInstance(hookInstance);
    hookInstance = nullptr;
    return 1;
}

void quitHelp() {
    WinHelp(helpOwnerWindow, HELP_FILE, HELP_QUIT, 0);
}

int16_t showHelpContext(HWND window, int16_t context, const char* module, int16_t line) {
    if (WinHelp(window, HELP_FILE, HELP_CONTEXT, DWORD(int32_t(context))))
        return 1;
    AppError::report(MSG_HELP_ERROR, module, line);
    return 0;
}

LRESULT HELPHOOK(int16_t code, WPARAM wParam, LPARAM lParam) {
    // Windows requires a negative code to be passed on unprocessed.
    if (code < 0)
        return CallNextHookEx(installedHook, code, wParam, lParam);
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (!msg || msg->message != WM_KEYDOWN || msg->wParam != VK_F1)
        return 0;
    if (code == MSGF_DIALOGBOX) {
        helpAt(currentHelpContext);
        // A nonzero result swallows the key, so the dialog does not see F1 as well.
        return 1;
    }
    if (code == MSGF_MENU) {
        // The menu closes on the changed key; help opens at the main window's topic.
        msg->wParam = VK_ESCAPE;
        helpAt(0);
    }
    // After the menu case, 0 lets the menu loop go on to handle the Escape put into the message; 1
    // would discard it and leave the menu open.
    return 0;
}

UINT KELVOFONTCOMMDLGHELP(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centerWindowHandle(dialog);
        return 0;
    }
    if (isHelpButton(message, wParam)) {
        helpAt(currentHelpContext);
        return 1;
    }
    return 0;
}

UINT KELVOOFNCOMMDLGHELP(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        centerWindowHandle(dialog);
        exportChoice.reportType = 1;
        CheckRadioButton(dialog, ID_COMPREHENSIVE, ID_CYCLE_TIMES_ONLY, ID_COMPREHENSIVE);
        // On WM_INITDIALOG lParam points to the OPENFILENAME of the caller. Later messages do not
        // carry it, so the custom data is kept for the IDOK step below.
        if (lParam)
            fileDialogCustomData = reinterpret_cast<WfBusProcess*>(
                reinterpret_cast<const OPENFILENAME*>(lParam)->lCustData);
        return 0;
    }
    if (message != WM_COMMAND)
        return 0;
    const int16_t id = int16_t(wParam);
    if (id == ID_COMMDLG_HELP) {
        helpAt(currentHelpContext);
        return 1;
    }
    // A 16-bit WM_COMMAND has the control id in wParam and the notification code in the high word
    // of lParam.
    if (id == ID_COMMDLG_FILE_TYPES && HIWORD(DWORD(lParam)) == CBN_SELCHANGE) {
        const HWND types = GetDlgItem(dialog, ID_COMMDLG_FILE_TYPES);
        const LRESULT index = SendMessage(types, CB_GETCURSEL, 0, 0);
        const LRESULT length = SendMessage(types, CB_GETLBTEXTLEN, WPARAM(index), 0);
        // CB_ERR is negative; this check has to come before the length is used as a buffer size.
        if (index < 0 || length < 0)
            return 0;
        std::string item(size_t(length) + 1, '\0');
        SendMessage(types, CB_GETLBTEXT, WPARAM(index), LPARAM(item.data()));
        const size_t star = item.find('*');
        if (star == std::string::npos)
            return 0;
        // The four characters after the star (".XLS"), bounded by the item's own end.
        const std::string type = std::string(item.c_str() + star + 1).substr(0, 4);
        // Clearing all five bytes keeps the extension terminated, even when it is shorter than the
        // last one. For "Sheet (*.XLS)" the star is at position 7, ".XLS" fills the first four
        // bytes and the fifth stays 0.
        std::memset(exportChoice.extension, 0, sizeof exportChoice.extension);
        std::memcpy(exportChoice.extension, type.data(), type.size());
        return 0;
    }
    if (id >= ID_COMPREHENSIVE && id <= ID_VALUES_ONLY) {
        // The ids are consecutive, so 522, 523 and 524 give report types 1, 2 and 3.
        exportChoice.reportType = int16_t(id - ID_COMPREHENSIVE + 1);
        CheckRadioButton(dialog, ID_COMPREHENSIVE, ID_VALUES_ONLY, id);
        return 1;
    }
    if (id == IDOK && fileDialogCustomData)
        fileDialogCustomData->reservedWord2 = 0;
    // 0 leaves the message to the dialog's own handling, so OK still closes it in the usual way.
    return 0;
}

UINT KELVOPRNCOMMDLGHELP(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        centerWindowHandle(dialog);
        return 0;
    case WM_COMMAND:
        if (int16_t(wParam) == ID_COMMDLG_HELP) {
            helpAt(currentHelpContext);
            return 1;
        }
        if (int16_t(wParam) == ID_COMMDLG_PRINT_SETUP) {
            // Saved before setHelpContext overwrites it; WM_DESTROY sets the context from this
            // variable.
            printSetupContext = currentHelpContext;
            setHelpContext(PRINT_SETUP_CONTEXT);
        }
        return 0;
    case WM_DESTROY:
        setHelpContext(printSetupContext);
        return 0;
    default:
        return 0;
    }
}

void centerWindowHandle(HWND window) {
    if (!window || !IsWindow(window))
        return;
    HDC dc = GetDC(window);
    const int16_t screenWidth = GetDeviceCaps(dc, HORZRES);
    const int16_t screenHeight = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(window, dc);
    RECT r;
    GetWindowRect(window, &r);
    const int16_t width = int16_t(r.right - r.left), height = int16_t(r.bottom - r.top);
    // A 400-wide window on a 640-wide screen gets x = 120. A wider one would get a negative x, so
    // it starts at 0.
    const int16_t x = width > screenWidth ? int16_t(0) : int16_t((screenWidth - width) / 2);
    const int16_t y = height > screenHeight ? int16_t(0) : int16_t((screenHeight - height) / 2);
    MoveWindow(window, x, y, width, height, TRUE);
}

void centerWindow(VWindow* window) {
    if (window)
        centerWindowHandle(window->hwnd());
}
