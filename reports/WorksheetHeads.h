// The title and column heads that the worksheet exports put above their data, by layout.
#pragma once

#include "reports/MapReport.h"
#include "reports/ReportTexts.h"

#include <cstdint>
#include <vector>

struct WorksheetHeads {
    uint16_t title{0}; // 0: a kind without heading rows
    std::vector<uint16_t> heads;
};

inline WorksheetHeads worksheetHeads(int16_t kind, int16_t hasAdditional) {
    using namespace reporttext;
    switch (kind) {
    case REPORT_COMPREHENSIVE:
        return {TITLE_COMPREHENSIVE,
                {HEAD_WORKFLOW, HEAD_VALUE, HEAD_PER, HEAD_CYCLE_TIME, HEAD_TOTAL_VALUE}};
    case REPORT_CYCLE_TIMES:
    case REPORT_VALUES: {
        WorksheetHeads h{
            kind == REPORT_VALUES ? TITLE_VALUE : TITLE_CYCLE_TIME,
            {HEAD_WORKFLOW, PHASE_FIRST, PHASE_FIRST + 1, PHASE_FIRST + 2, PHASE_FIRST + 3, TOTAL}};
        if (kind == REPORT_VALUES && hasAdditional)
            h.heads.push_back(ADDITIONAL);
        return h;
    }
    default:
        return {};
    }
}

// Writes the title in the first row and the heads in the second, a cell apart, through the
// device's cell writer.
template <class Device, class Write>
void writeWorksheetHeads(Device& device, const WorksheetHeads& h, Write write) {
    if (!h.title)
        return;
    write(h.title);
    device.newLine();
    for (size_t i = 0; i < h.heads.size(); ++i) {
        if (i)
            device.tab(0);
        write(h.heads[i]);
    }
}
