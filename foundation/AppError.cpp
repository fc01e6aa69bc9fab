#include "foundation/AppError.h"

#include <cstdio>

V_DEFINE_CLASS(AppError, VObject)

// Until the event log exists, reports go to standard error.
int AppError::report(int16_t messageId, const char* module, int16_t line, const char* argument) {
    std::fprintf(stderr, "error %d (%s:%d)%s%s\n", messageId, module ? module : "", line,
                 argument ? ": " : "", argument ? argument : "");
    return 1;
}
