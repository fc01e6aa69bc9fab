// The one way the program shows a message box. The service behind it is replaceable: the
// window layer installs the windowed one, tests install a script of answers, and until
// either is there messages go to standard error.
#pragma once

#include "platform/base/Win16.h"

#include <deque>
#include <string>
#include <vector>

class VObject;

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box (owner 0: none) and returns the button chosen. The caption is never
    // null: showMessageBox gives "Error" for a box without one, as Windows does.
    virtual int show(HANDLE owner, const char* text, const char* caption, UINT flags) = 0;
};

// Shows through the installed service; a null text shows as empty.
int showMessageBox(HANDLE owner, const char* text, const char* caption, UINT flags);
// Installs a service (null: the standard-error one); returns the one it replaces.
MessageBoxService* setMessageBoxService(MessageBoxService* service);
// The default button of the flags' button set (IDOK for MB_OK).
int defaultAnswer(UINT flags);

// The window handle of a window object of the window layer, which installs the lookup;
// 0 for null, for other objects, and before the window layer exists.
using WindowHandleLookup = HANDLE (*)(const VObject* window);
void setWindowHandleLookup(WindowHandleLookup lookup);
HANDLE windowHandleOf(const VObject* window);

// For tests: installed while it lives, it records every box and answers from its queue,
// or with the default button once the queue is empty.
class ScriptedMessageBoxes : public MessageBoxService {
public:
    struct Shown {
        HANDLE owner;
        std::string text;
        std::string caption;
        UINT flags;
    };

    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    int show(HANDLE owner, const char* text, const char* caption, UINT flags) override;

    std::deque<int> answers;
    std::vector<Shown> shown;

private:
    MessageBoxService* previous;
};
