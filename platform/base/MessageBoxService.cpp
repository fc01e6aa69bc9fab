/*
 * Routes each message box to the service that current points at, which is the standard-error one
 * until another is installed. showMessageBox replaces null texts before the call, so a service can
 * use both strings directly. Services are borrowed, not owned: an installed one must outlive its
 * time as current.
 */
#include "platform/base/MessageBoxService.h"

#include "platform/base/Cp1252.h"

#include <cstdio>

namespace {

class StandardErrorBoxes : public MessageBoxService {
public:
    int show(HANDLE, const char* text, const char* caption, UINT flags) override {
        std::fprintf(stderr, "[%s] %s\n", cp1252::toUtf8(caption).c_str(),
                     cp1252::toUtf8(text).c_str());
        return defaultAnswer(flags);
    }
};

StandardErrorBoxes standardError;
MessageBoxService* current = &standardError;
WindowHandleLookup handleLookup = nullptr;

} // namespace

int showMessageBox(HANDLE owner, const char* text, const char* caption, UINT flags) {
    return current->show(owner, text ? text : "", caption ? caption : "Error", flags);
}

MessageBoxService* setMessageBoxService(MessageBoxService* service) {
    MessageBoxService* old = current;
    current = service ? service : &standardError;
    return old;
}

int defaultAnswer(UINT flags) {
    // Rows are button sets, columns the default button; short sets repeat their last button. Flags
    // 0x0104 give set 4 and index 1, which is IDNO.
    static const int buttons[6][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    UINT set = flags & 0x000F;
    UINT index = (flags >> 8) & 0x000F;
    if (set > 5)
        set = 0;
    if (index > 2)
        index = 0;
    return buttons[set][index];
}

void setWindowHandleLookup(WindowHandleLookup lookup) {
    handleLookup = lookup;
}

HANDLE windowHandleOf(const VObject* window) {
    return window && handleLookup ? handleLookup(window) : 0;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : previous(setMessageBoxService(this)) {}

// Puts back the service found at construction, so nested instances must end in reverse order or a
// dead one could become current again.
ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    setMessageBoxService(previous);
}

int ScriptedMessageBoxes::show(HANDLE owner, const char* text, const char* caption, UINT flags) {
    shown.push_back({owner, text, caption, flags});
    if (answers.empty())
        return defaultAnswer(flags);
    int answer = answers.front();
    answers.pop_front();
    return answer;
}
