// The phase rows of the workflow dialog's Cycle Times and Values pages: where each row keeps
// its figures in the workflow, which quadrant of the loop it marks, its controls and its
// texts.
#pragma once

#include "dialogs/WorkflowDlg.h"

#include <cstdint>

struct WorkflowRow {
    // The entry of the workflow's WfCycleTime and WfCycleCost.
    int16_t entry;
    // The loop quadrant it marks (Completion marks Negotiation's too).
    int16_t quadrant;
    // Its place in timeSpins and in valueCombos.
    int16_t spinIndex;
    int16_t comboIndex;
    // Control ids.
    int16_t spinId, timeCheckId, timeTextId, timeLabelId;
    int16_t comboId, valueCheckId, valueTextId, valueLabelId;
    // Notes for a request and for an offer, and the phase's name in messages.
    uint16_t timeNote[2];
    uint16_t valueNote[2];
    uint16_t name;
};

inline constexpr WorkflowRow workflowRows[WORKFLOW_ROW_COUNT] = {
    {0, 0, 0, 0, 490, 583, 588, 573, 315, 811, 816, 801, {2205, 2201}, {2215, 2211}, 4105},
    {1, 1, 1, 1, 491, 584, 589, 574, 316, 812, 817, 802, {2207, 2203}, {2217, 2213}, 4106},
    {2, 2, 2, 3, 492, 585, 590, 575, 319, 813, 818, 803, {2206, 2202}, {2216, 2212}, 4108},
    {2, 2, 4, 2, 494, 586, 591, 576, 317, 814, 819, 804, {2210, 2209}, {2220, 2219}, 4107},
    {3, 3, 3, 4, 493, 587, 592, 577, 318, 815, 820, 805, {2208, 2204}, {2218, 2214}, 4109},
};

// The rows of the computed texts, in the order the analysis gives its four figures.
inline constexpr int16_t computedRows[4] = {ROW_PREPARATION, ROW_NEGOTIATION,
                                            ROW_MINIMUM_PERFORMANCE, ROW_ACCEPTANCE};
