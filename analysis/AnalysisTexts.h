// String-table ids of the texts that the analysis builds into its findings.
#pragma once

#include "platform/base/Resources.h"

#include <cstdint>
#include <string>

enum AnalysisTextId : uint16_t {
    TEXT_AND = 22113,
    TEXT_IS = 22138,
    TEXT_ARE = 22139,
    TEXT_CYCLE_TIME = 22136,
    TEXT_VALUE = 22137,
    TEXT_SOURCE = 22144,
    TEXT_DESTINATION = 22145,
    TEXT_PRIMARY_ACTIVATED = 22049,
    TEXT_WORKFLOW_ACTIVATED = 22149,
    TEXT_ACT_NOT_VALID = 22118,
    TEXT_STATE_RETURN = 22119,
};

inline std::string analysisText(AnalysisTextId id) {
    return loadText(id);
}
