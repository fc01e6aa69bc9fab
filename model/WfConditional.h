// A conditional link: a diamond between a workflow and several targets; each link leaving
// it carries the condition under which its path is taken.
#pragma once

#include "model/WfAnchor.h"

class WfLink;

constexpr int16_t SEQ_CONDITIONAL = 1020;
constexpr int16_t ID_CONDITIONAL_DECISION = 3600;
constexpr int16_t CONDITIONAL_SIZE = 30;

class WfConditional : public WfAnchor {
    V_DECLARE_CLASS(WfConditional)
public:
    WfConditional* asConditional() override { return this; }
    WfConditional() : WfConditional("") {}
    explicit WfConditional(const char* name);

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    // The first link that enters the conditional; null when none does.
    WfLink* incomingLink();
    // 1 when a link leaving the conditional has no condition text.
    int16_t hasMissingInfo(VString& text, int16_t report) override;

    VString decision;
};
