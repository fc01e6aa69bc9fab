// The names a resource script may use without defining them, as the Windows header that
// scripts include elsewhere gives them: styles, virtual keys, dialog button ids.
#pragma once

#include <cstdint>
#include <span>

struct RcPredefined {
    const char* name;
    int64_t value;
};

std::span<const RcPredefined> predefinedNames();
