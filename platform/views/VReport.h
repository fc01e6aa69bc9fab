// The library's report box: a text with an OK button over an owner.
#pragma once

#include "platform/base/VObject.h"

class VWindow;

class VReport : public VObject {
    V_DECLARE_CLASS(VReport)
public:
    // Shows the text (a null caption gives the box's default) and returns once the user
    // took it in; the button chosen (IDOK).
    static int dialog(const char* text, VWindow* owner = nullptr, const char* caption = nullptr);
};
