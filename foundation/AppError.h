// The one error-report routine: a string-table message id, the reporter's module and line,
// and an optional argument for the message's %s.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>

class AppError : public VObject {
    V_DECLARE_CLASS(AppError)
public:
    // 1 when the report was made.
    static int report(int16_t messageId, const char* module, int16_t line,
                      const char* argument = nullptr);
};
