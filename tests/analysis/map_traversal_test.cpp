/*
 * Runs checkAndRecalculate on small maps to show what the walk from the Primary Workflow reaches
 * and what it computes on the way. Links carry the walk into subordinates and back, and the
 * subordinates' times, values and efforts are merged into the phase that started them. Warnings
 * let the run return 0 with computed figures; an error makes it return 1, after which the
 * workflows show their entered figures. The fixture's p, a and b are null until a test calls
 * buildThreeWorkflowMap or assigns them.
 */
#include "AnalysisTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class MapTraversal : public AnalysisTest {
protected:
    // The Primary Workflow starts two subordinates in its Performance phase, both of which
    // return when they are satisfied.
    void buildThreeWorkflowMap() {
        p = addPrimary("Primary");
        a = addWorkflow("Alpha");
        b = addWorkflow("Beta");
        // Primary enters 1 + 1 + 1 days and leaves Performance to be computed. Alpha takes 4 days
        // and Beta 3; they run side by side, so Performance becomes 4 and the whole map 1 + 1 + 4
        // + 1 = 7. Efforts add up instead: 3 + 4 + 3 = 10.
        enter(p, entered(1), entered(1), CycleTime(), entered(1));
        enter(a, CycleTime(), entered(1), entered(2), entered(1));
        enter(b, CycleTime(), entered(1), entered(1), entered(1));
        enterValues(a, CycleCost(), CycleCost(), enteredValue(100), CycleCost());
        enterValues(b, CycleCost(), CycleCost(), enteredValue(50), CycleCost());
        addLink(p, "P:Agree", a, "C:Initiate");
        addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
        addLink(p, "P:Agree", b, "C:Initiate");
        addLink(b, "C:Declare Satisfaction", p, "P:Report Completion");
    }
    // Adds a suffix for the flag of each phase: 0x4000 marks a phase before the workflow's start,
    // another nonzero flag an entered time, and zero a computed one. The optional result receives
    // the return value of getPhaseCycleTimes.
    Strings shownTimes(WfWorkflow* w, int16_t* result = nullptr) {
        CycleTime t[4];
        int16_t flags[4];
        const int16_t r = w->getPhaseCycleTimes(t, flags);
        if (result)
            *result = r;
        Strings out;
        for (int k = 0; k < 4; ++k)
            out.push_back(text(t[k]) + (flags[k] == 0x4000 ? " before"
                                        : flags[k]         ? " entered"
                                                           : ""));
        return out;
    }
    WfWorkflow* p{nullptr};
    WfWorkflow* a{nullptr};
    WfWorkflow* b{nullptr};
};

TEST_F(MapTraversal, AConsistentThreeWorkflowMap) {
    buildThreeWorkflowMap();
    EXPECT_EQ(map->checkAndRecalculate(1), 0);
    EXPECT_EQ(findingMarks(), Strings{});
    EXPECT_EQ(map->recalcNeeded, 0);
    EXPECT_EQ(shownTimes(p), (Strings{"1:0:0 entered", "1:0:0 entered", "4:0:0", "1:0:0 entered"}));
    EXPECT_EQ(shownTimes(a),
              (Strings{"0:0:0 before", "1:0:0 entered", "2:0:0 entered", "1:0:0 entered"}));
    EXPECT_EQ(text(map->computedTotalTime), "7:0:0");
    EXPECT_EQ(map->computedTotalValue.value, 150.0);
    CycleCost values[4];
    int16_t flags[4];
    EXPECT_EQ(p->getPhaseValues(values, flags), 1);
    EXPECT_EQ(values[2].value, 150.0) << "side by side: the values add up";
    EXPECT_EQ(text(p->results->totalEffort), "10:0:0") << "and so do the efforts";
    EXPECT_EQ(a->startAct, 1);
    EXPECT_EQ(a->parentWorkflow, p);
    // Primary's Preparation and Negotiation take 1 day each, so Alpha begins at 2 and, with its 4
    // days, ends at 6.
    EXPECT_EQ(text(a->startTime), "2:0:0") << "Alpha starts with Primary's Performance";
    EXPECT_EQ(text(a->endTime), "6:0:0");
    EXPECT_EQ(text(p->endTime), "7:0:0");
    for (VObject* o : map->components) {
        if (auto* link = dynamic_cast<WfLink*>(o)) {
            EXPECT_EQ(link->reached, 1) << link->originText.gets();
        }
    }
}

TEST_F(MapTraversal, AnUnreachedWorkflow) {
    buildThreeWorkflowMap();
    WfWorkflow* lone = addWorkflow("Lone");
    WfWorkflow* other = addWorkflow("Other");
    // Having a link is not enough: reachability counts from the Primary Workflow. Both ends are
    // therefore isolated, the link is reported for its isolated source, and the total stays at 7
    // days.
    addLink(lone, "P:Agree", other, "C:Initiate");
    EXPECT_EQ(map->checkAndRecalculate(1), 0) << "warnings do not stop the computation";
    EXPECT_EQ(findingMarks(), (Strings{"6/0/Lone", "6/0/Other", "44/0/"}));
    EXPECT_EQ(
        messages(),
        (Strings{
            "Workflow 'Lone' is isolated. Either connect it to an existing path or remove it.",
            "Workflow 'Other' is isolated. Either connect it to an existing path or remove it.",
            "Link between Lone and Other is redundant because the source of this Link is isolated.",
        }));
    EXPECT_EQ(text(map->computedTotalTime), "7:0:0");
}

TEST_F(MapTraversal, AConditionalWithAMissingCondition) {
    p = addPrimary("Primary");
    a = addWorkflow("Alpha");
    b = addWorkflow("Beta");
    // Alpha takes 1 + 3 = 4 days and is worth 10, Beta takes 2 days and is worth 40. Alternatives
    // are not added up; time and value each take their own maximum, so 4:0:0 comes from Alpha and
    // 40 from Beta.
    enter(a, CycleTime(), entered(1), entered(3), CycleTime());
    enter(b, CycleTime(), entered(1), entered(1), CycleTime());
    enterValues(a, CycleCost(), CycleCost(), enteredValue(10), CycleCost());
    enterValues(b, CycleCost(), CycleCost(), enteredValue(40), CycleCost());
    WfConditional* k = addConditional();
    addLink(p, "P:Agree", k, "Conditional Link");
    // The empty last argument is the missing condition. The finding lands on the conditional, not
    // on the link, and is a warning, so the totals are still computed.
    addLink(k, "", a, "C:Initiate", "");
    addLink(k, "", b, "C:Initiate", "Rush");
    addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
    addLink(b, "C:Declare Satisfaction", p, "P:Report Completion");
    EXPECT_EQ(map->checkAndRecalculate(1), 0);
    EXPECT_EQ(findingMarks(), Strings{"20/0/Conditional Link"});
    EXPECT_EQ(messageOf(0), "The condition for the Link is missing.");
    CycleTime t[4];
    CycleCost v[4];
    int16_t flags[4];
    p->getPhaseCycleTimes(t, flags);
    p->getPhaseValues(v, flags);
    EXPECT_EQ(text(t[2]), "4:0:0") << "the longer alternative";
    EXPECT_EQ(v[2].value, 40.0) << "the value of the alternative worth more";
    EXPECT_EQ(p->results->spanFlags[2], 1);
    EXPECT_EQ(k->unreached, 0);
}

TEST_F(MapTraversal, ASelfLink) {
    buildThreeWorkflowMap();
    WfLink* self = addLink(p, "Negotiation", p, "C:Agree To Counteroffer");
    // The same kind of link with an act that Negotiation allows. It has to be reached without a
    // finding, which shows that the act is refused and not the link back to its own workflow.
    WfLink* valid = addLink(p, "Negotiation", p, "P:Counteroffer");
    EXPECT_EQ(map->checkAndRecalculate(1), 1);
    EXPECT_EQ(findingMarks(), Strings{"36/1/"});
    EXPECT_EQ(findingAt(0)->component, self);
    EXPECT_EQ(messageOf(0), "Workflow Primary is in Negotiation state. Act C:Agree To Counteroffer "
                            "is not valid in this state.");
    EXPECT_EQ(valid->reached, 1);
    EXPECT_EQ(self->reached, 0);
    // Starts at 1 so that the 0 expected below must come from the call.
    int16_t result = 1;
    EXPECT_EQ(shownTimes(p, &result),
              (Strings{"1:0:0 entered", "1:0:0 entered", "0:0:0", "1:0:0 entered"}))
        << "a map with an error shows the entered figures";
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(p->results);
}

TEST_F(MapTraversal, ALinkIntoAWorkflowsOwnSubordinate) {
    buildThreeWorkflowMap();
    // Alpha has already been started by C:Initiate, and C:Request is not an act that may start a
    // subordinate. The error is filed on the link, not on Alpha.
    WfLink* again = addLink(p, "Acceptance", a, "C:Request");
    EXPECT_EQ(map->checkAndRecalculate(1), 1);
    EXPECT_EQ(findingMarks(), Strings{"35/1/"});
    EXPECT_EQ(findingAt(0)->component, again);
    EXPECT_EQ(messageOf(0), "Alpha Is improperly initiated. It can only be started by Activate, "
                            "Initiate or Agree.");
}

TEST_F(MapTraversal, AMapWithAnErrorKeepsTheLastTotals) {
    buildThreeWorkflowMap();
    ASSERT_EQ(map->checkAndRecalculate(1), 0);
    // A conditional without links is an error, whereas an isolated workflow is just a warning.
    // That is what makes the second run fail.
    WfConditional* k = addConditional();
    (void)k;
    map->recalcNeeded = 1;
    EXPECT_EQ(map->checkAndRecalculate(1), 1);
    EXPECT_EQ(findingMarks(), Strings{"7/1/Conditional Link"});
    EXPECT_EQ(messageOf(0),
              "Conditional Link is isolated. Either connect it to an existing path or remove it.");
    EXPECT_EQ(map->recalcNeeded, 0);
    EXPECT_EQ(text(map->computedTotalTime), "7:0:0") << "the last computation's totals stay";
    // The map's totals outlive the failed run, but results and contributions per workflow do not.
    // Alpha's Preparation therefore loses its before mark, which came from the computation.
    for (WfWorkflow* w : {p, a, b}) {
        EXPECT_FALSE(w->results);
        EXPECT_FALSE(w->contribution);
    }
    int16_t result = 1;
    EXPECT_EQ(shownTimes(a, &result),
              (Strings{"0:0:0", "1:0:0 entered", "2:0:0 entered", "1:0:0 entered"}));
    EXPECT_EQ(result, 0);
    // An actual switch to model 1 would have put Negotiation into entry 2, 2 + 1 = 3 days; the
    // refused one must leave the entry at 2.
    EXPECT_EQ(map->setInputModel(1), 0) << "no change of input model with an error";
    EXPECT_EQ(text(a->cycleTimes.entries[2]), "2:0:0");
}

} // namespace
