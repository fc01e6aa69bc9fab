/*
 * Runs checkAndRecalculate on small maps and checks the findings it leaves, along with the times,
 * start acts and totals it works out. A typical map has a primary workflow that starts another by
 * a link from P:Agree and gets control back by a link from C:Declare Satisfaction to P:Report
 * Completion; a case then alters one link or entry. Findings are compared as a complete list in
 * order, so an extra or a missing one fails as well. Loops call SetUp for each case, which
 * replaces the map and ends the life of its components.
 */
#include "AnalysisTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class AnalysisPasses : public AnalysisTest {};

// The workflow that the link leaves is already active, either as the primary or through
// S:Activate, so C:Initiate or P:Initiate cannot start anything from it. The act that the message
// proposes depends on the type: C:Request for type 0, P:Offer for type 1.
TEST_F(AnalysisPasses, AnInitiateLinkOfAnActivatedWorkflow) {
    struct Case {
        bool primary;
        int16_t type;
        const char* origin;
        const char* message;
    } cases[] = {
        {true, 0, "C:Initiate",
         "This outgoing Link is redundant because the Primary Workflow is always activated. The "
         "link can be based on C:Request act."},
        {false, 0, "C:Initiate",
         "This outgoing Link is redundant because Alpha is activated. The link can be based on "
         "C:Request act."},
        {false, 1, "P:Initiate",
         "This outgoing Link is redundant because Alpha is activated. The link can be based on "
         "P:Offer act."},
    };
    for (const auto& c : cases) {
        SetUp();
        WfWorkflow* p = addPrimary("Primary");
        WfWorkflow* sub = addWorkflow("Sub");
        WfWorkflow* from = p;
        // The primary needs no links of its own to be active; Alpha has to be activated and to
        // return first.
        if (!c.primary) {
            from = addWorkflow("Alpha", c.type);
            addLink(p, "P:Agree", from, "S:Activate");
            addLink(from, "C:Declare Satisfaction", p, "P:Report Completion");
        }
        WfLink* redundant = addLink(from, c.origin, sub, "C:Initiate");
        EXPECT_EQ(map->checkAndRecalculate(1), 1) << c.message;
        // The redundant link is the only one into Sub, so Sub is reported as isolated too.
        ASSERT_EQ(findingMarks(), (Strings{"25/1/", "6/0/Sub"})) << c.message;
        EXPECT_EQ(findingAt(0)->component, redundant);
        EXPECT_EQ(messageOf(0), c.message);
    }
}

// A start by C:Initiate makes only Preparation redundant, and one by P:Agree both Preparation and
// Negotiation. All redundant entries of a workflow go into one finding, whose wording names the
// phases and says whether times, values or both are meant. After S:Activate the entries are valid.
TEST_F(AnalysisPasses, EntriesBeforeTheStartAreRedundant) {
    struct Case {
        const char* startBy;
        CycleTime prep, neg;
        CycleCost prepValue, negValue;
        const char* message;
    } cases[] = {
        {"C:Initiate", entered(1), CycleTime(), CycleCost(), CycleCost(),
         "Cycle time specified for Preparation is redundant because the Workflow starts in "
         "Negotiation state."},
        {"C:Initiate", CycleTime(), entered(1), enteredValue(5), CycleCost(),
         "Value specified for Preparation is redundant because the Workflow starts in "
         "Negotiation state."},
        {"P:Agree", entered(1), entered(2), CycleCost(), enteredValue(5),
         "Cycle time and value specified for Preparation and Negotiation are redundant because "
         "the Workflow starts in Performance state."},
        {"P:Agree", CycleTime(), CycleTime(), CycleCost(), enteredValue(5),
         "Value specified for Negotiation is redundant because the Workflow starts in "
         "Performance state."},
        {"P:Agree", entered(0, 3), CycleTime(), enteredValue(1), CycleCost(),
         "Cycle time and value specified for Preparation are redundant because the Workflow "
         "starts in Performance state."},
        {"S:Activate", entered(1), entered(1), enteredValue(1), enteredValue(1), nullptr},
    };
    for (const auto& c : cases) {
        SetUp();
        WfWorkflow* p = addPrimary("Primary");
        WfWorkflow* child = addWorkflow("Child");
        enter(child, c.prep, c.neg, CycleTime(), CycleTime());
        enterValues(child, c.prepValue, c.negValue, CycleCost(), CycleCost());
        addLink(p, "P:Agree", child, c.startBy);
        addLink(child, "C:Declare Satisfaction", p, "P:Report Completion");
        // Redundant entries give a finding, but the result stays 0.
        EXPECT_EQ(map->checkAndRecalculate(1), 0) << c.startBy;
        // A null message stands for a case without findings; there is then no first finding to
        // read.
        if (!c.message) {
            EXPECT_EQ(findingMarks(), Strings{});
            continue;
        }
        ASSERT_EQ(findingMarks(), Strings{"42/0/Child"}) << c.message;
        EXPECT_EQ(messageOf(0), c.message);
    }
}

// The primary takes 1 + 1 + 7 + 1 = 10 days. Late starts after two of them and runs 2 + 3 days and
// 5:04:30, so it ends at 12:04:30, past the end of the primary.
TEST_F(AnalysisPasses, AWorkflowStillRunningWhenThePrimaryHasEnded) {
    WfWorkflow* p = addPrimary("Primary");
    WfWorkflow* late = addWorkflow("Late");
    enter(p, entered(1), entered(1), entered(7), entered(1));
    enter(late, CycleTime(), entered(2), entered(3), entered(5, 4, 30));
    addLink(p, "P:Agree", late, "C:Initiate");
    addLink(late, "C:Declare Satisfaction", p, "P:Report Completion");
    EXPECT_EQ(map->checkAndRecalculate(1), 0);
    EXPECT_EQ(findingMarks(), (Strings{"30/0/Primary", "43/0/Late"}));
    EXPECT_EQ(messageOf(1), "The end of Acceptance phase will take 12:04:30 while the Business "
                            "Process will be over in 10:00:00. Check also the cycle times for the "
                            "primary workflow.");
    EXPECT_EQ(text(late->startTime), "2:0:0");
    EXPECT_EQ(text(late->endTime), "12:4:30");

    // Now Late ends at 2 + 2 + 3 + 3 = 10 days. Reaching the end of the primary exactly is
    // allowed, so finding 43 goes away.
    enter(late, CycleTime(), entered(2), entered(3), entered(3));
    // The second run works on the same map; the exact list below shows that findings of the first
    // run are not kept.
    map->checkAndRecalculate(1);
    EXPECT_EQ(findingMarks(), Strings{"30/0/Primary"}) << "ends exactly with the Primary Workflow";
}

// A link from the Satisfied state of the primary is an error by itself. It is the only finding:
// neither Next nor the unconnected Lone is reported as isolated beside it.
TEST_F(AnalysisPasses, APrimaryLinkFromItsSatisfiedState) {
    WfWorkflow* p = addPrimary("Primary");
    WfWorkflow* next = addWorkflow("Next");
    addLink(p, "Satisfied", next, "S:Activate");
    WfWorkflow* lone = addWorkflow("Lone");
    (void)lone;
    EXPECT_EQ(map->checkAndRecalculate(1), 1);
    EXPECT_EQ(findingMarks(), Strings{"5/1/Primary"});
    EXPECT_EQ(messageOf(0), "The Link(s) coming out of Primary from Satisfied state are incorrect "
                            "because the Business Process is over in that state.");
}

// Each case builds its links on a new primary and lists the marks of all expected findings. One
// mistake often brings follow-on findings, such as 6 for a workflow or 13 for a link that the walk
// no longer reaches.
TEST_F(AnalysisPasses, FindingsOfTheWalk) {
    struct Case {
        const char* what;
        std::function<void(AnalysisPasses&, WfWorkflow*)> build;
        Strings findings;
        // May be shorter than findings; only the leading messages are compared then.
        Strings texts;
    };
    const std::vector<Case> cases = {
        {"a link before the starting state",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfWorkflow* a = t.addWorkflow("Alpha");
             WfWorkflow* b = t.addWorkflow("Beta");
             // Alpha starts at P:Agree, so its Preparation is never passed. The link from there is
             // not followed, which leaves Beta isolated.
             t.addLink(p, "P:Agree", a, "P:Agree");
             t.addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
             t.addLink(a, "Preparation", b, "C:Initiate");
         },
         {"39/1/", "6/0/Beta"},
         {"Workflow Alpha is started by P:Agree. Preparation based Link before the starting act "
          "must not be present.",
          "Workflow 'Beta' is isolated. Either connect it to an existing path or remove it."}},
        {"started twice from one state",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfWorkflow* a = t.addWorkflow("Alpha");
             // Two equal links from the same state: the second start is reported on Alpha, and a
             // link is left unreached.
             t.addLink(p, "Performance", a, "C:Initiate");
             t.addLink(p, "Performance", a, "C:Initiate");
             t.addLink(a, "C:Declare Satisfaction", p, "Performance");
         },
         {"15/1/Alpha", "13/1/"},
         {"Alpha is initiated more than once. Check all incoming links to Preparation, "
          "Negotiation and Performance states."}},
        {"started from two acts that enter one state",
         [](AnalysisPasses& t, WfWorkflow* p) {
             // Unlike the case before, the two links leave from different acts, so starting Alpha
             // twice is accepted.
             WfWorkflow* a = t.addWorkflow("Alpha");
             t.addLink(p, "P:Agree", a, "C:Initiate");
             t.addLink(p, "C:Decline To Accept", a, "C:Initiate");
             t.addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
         },
         {},
         {}},
        {"a conditional entered twice",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfWorkflow* a = t.addWorkflow("Alpha");
             WfConditional* k = t.addConditional();
             // Both links lead into the same conditional, which may have just one. The path ends
             // there, so Alpha behind it is isolated.
             t.addLink(p, "P:Agree", k, "Conditional Link");
             t.addLink(p, "Performance", k, "Conditional Link");
             t.addLink(k, "", a, "C:Initiate");
             t.addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
         },
         {"1/1/Conditional Link", "6/0/Alpha", "44/0/", "44/0/", "13/1/", "13/1/"},
         {"P:Agree based Conditional Link from Primary has more than one incoming link. Only "
          "one is allowed."}},
        {"a conditional without a way out",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfConditional* k = t.addConditional();
             // Nothing leaves the conditional, so the link into it counts as not reached either.
             t.addLink(p, "P:Agree", k, "Conditional Link");
         },
         {"2/1/Conditional Link", "13/1/"},
         {"P:Agree based Conditional Link from Primary has no outgoing links. At least one must "
          "be present."}},
        {"an exception link to a state",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfWorkflow* a = t.addWorkflow("Alpha");
             WfWorkflow* b = t.addWorkflow("Beta");
             // Alpha and Beta both have a complete start and return, so the only fault is that the
             // last link ends at a state of Beta instead of an act.
             t.addLink(p, "P:Agree", a, "C:Initiate");
             t.addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
             t.addLink(p, "P:Agree", b, "C:Initiate");
             t.addLink(b, "C:Declare Satisfaction", p, "P:Report Completion");
             t.addLink(a, "P:Decline", b, "Negotiation");
         },
         {"29/0/"},
         {"This Link should take an exception act in Beta."}},
        {"a return by an act the parent cannot take",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfWorkflow* a = t.addWorkflow("Alpha");
             t.addLink(p, "P:Agree", a, "C:Initiate");
             // P:Agree has put the primary into Performance, where C:Request can no longer be
             // taken.
             t.addLink(a, "C:Declare Satisfaction", p, "C:Request");
         },
         {"36/1/"},
         {"Workflow Primary is in Performance state. Act C:Request is not valid in this state."}},
        {"a return that does not leave satisfaction",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfWorkflow* a = t.addWorkflow("Alpha");
             t.addLink(p, "P:Agree", a, "C:Initiate");
             t.addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
             // Added beside a correct return, so that only the link from Negotiation is at fault.
             t.addLink(a, "Negotiation", p, "P:Report Completion");
         },
         {"33/1/"},
         {"This Link must start from the Satisfied state of Workflow 'Alpha'."}},
        {"a link back into the path",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfWorkflow* a = t.addWorkflow("Alpha");
             WfWorkflow* b = t.addWorkflow("Beta");
             t.addLink(p, "P:Agree", a, "C:Initiate");
             t.addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
             t.addLink(a, "P:Agree", b, "C:Initiate");
             t.addLink(b, "C:Declare Satisfaction", a, "P:Report Completion");
             // Beta runs inside Alpha, which runs inside the primary; this link would lead from
             // the innermost workflow back to the start of the outermost.
             t.addLink(b, "Negotiation", p, "C:Initiate");
         },
         {"34/1/"},
         {"Only exception Links are allowed in order to connect Workflow Beta and Workflow "
          "Primary."}},
        {"another link beside the return",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfWorkflow* a = t.addWorkflow("Alpha");
             WfWorkflow* b = t.addWorkflow("Beta");
             t.addLink(p, "P:Agree", a, "C:Initiate");
             // Added before the return link, yet the return is the one that stands: the link to
             // Beta is redundant and Beta stays isolated.
             t.addLink(a, "C:Declare Satisfaction", b, "S:Activate");
             t.addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
         },
         {"38/1/", "6/0/Beta"},
         {"This Link from Alpha is considered redundant. Check other links out of Satisfaction "
          "state."}},
        {"a link to no component",
         [](AnalysisPasses& t, WfWorkflow* p) {
             WfLink* dangling = t.addLink(p, "P:Agree", p, "C:Initiate");
             // The link is made with a real target first and then pointed at an id that no
             // component has. With no target to name, the message has two spaces after "to".
             dangling->targetId = 999;
         },
         {"13/1/"},
         {"The Link from Primary to  has not been reached in any of the possible paths. This may "
          "be caused by previous errors."}},
    };
    for (const auto& c : cases) {
        SetUp();
        WfWorkflow* p = addPrimary("Primary");
        c.build(*this, p);
        map->checkAndRecalculate(1);
        EXPECT_EQ(findingMarks(), c.findings) << c.what;
        const Strings all = messages();
        // Stops at the shorter list, so a missing finding shows up as a failed comparison above
        // and not as a read past the end.
        for (size_t i = 0; i < c.texts.size() && i < all.size(); ++i)
            EXPECT_EQ(all[i], c.texts[i]) << c.what;
        EXPECT_EQ(visitedWorkflows.depth() >= 0, true);
        // The list of visited workflows lies outside the map, so what a walk leaves in it can be
        // checked afterwards. An entry with workflow id 0 marks a frame, and none may remain once
        // the walk is done.
        for (int16_t i = 0; i < visitedWorkflows.depth(); ++i)
            EXPECT_NE(visitedWorkflows.at(i)->workflowId, 0)
                << c.what << ": a frame marker was left";
    }
}

// When a workflow can be started by two acts, the earlier one is kept in either order of the
// links: C:Initiate (1) stays against P:Agree, and S:Activate (0) against both.
TEST_F(AnalysisPasses, TheEarliestStartActStays) {
    struct Case {
        const char* first;
        const char* second;
        int16_t startAct;
    } cases[] = {
        {"P:Agree", "C:Initiate", 1}, {"C:Initiate", "P:Agree", 1}, {"P:Agree", "S:Activate", 0}};
    for (const auto& c : cases) {
        SetUp();
        WfWorkflow* p = addPrimary("Primary");
        WfWorkflow* a = addWorkflow("Alpha");
        addLink(p, "P:Agree", a, c.first);
        // The second start leaves from a different act, so it is not reported as a repeated start
        // and the result stays 0.
        addLink(p, "C:Decline To Accept", a, c.second);
        addLink(a, "C:Declare Satisfaction", p, "P:Report Completion");
        EXPECT_EQ(map->checkAndRecalculate(1), 0);
        EXPECT_EQ(a->startAct, c.startAct) << c.first << " then " << c.second;
    }
}

// Alpha starts Beta from its Satisfied state, so the two run one after the other within the
// Performance of the primary. Alpha takes 1 + 1 + 1 days and Beta 2 + 1, which makes 6 for that
// phase.
TEST_F(AnalysisPasses, ASuccessorRunsAfterItsPredecessor) {
    WfWorkflow* p = addPrimary("Primary");
    WfWorkflow* a = addWorkflow("Alpha");
    WfWorkflow* b = addWorkflow("Beta");
    // Performance is left without an entry, so its duration has to come from the chain.
    enter(p, entered(1), entered(1), CycleTime(), entered(1));
    enter(a, CycleTime(), entered(1), entered(1), entered(1));
    enter(b, CycleTime(), CycleTime(), entered(2), entered(1));
    enterValues(a, CycleCost(), enteredValue(7), CycleCost(), CycleCost());
    enterValues(b, CycleCost(), CycleCost(), enteredValue(5), CycleCost());
    addLink(p, "P:Agree", a, "C:Initiate");
    addLink(a, "Satisfied", b, "P:Agree");
    addLink(b, "C:Declare Satisfaction", p, "P:Report Completion");
    EXPECT_EQ(map->checkAndRecalculate(1), 0);
    EXPECT_EQ(findingMarks(), Strings{});
    CycleTime t[4];
    int16_t flags[4];
    p->getPhaseCycleTimes(t, flags);
    EXPECT_EQ(text(t[2]), "6:0:0") << "the chain takes Alpha's and Beta's time";
    EXPECT_EQ(text(p->phaseDurations[2]), "6:0:0");
    // The values of both workflows add up: 7 + 5.
    EXPECT_EQ(map->computedTotalValue.value, 12.0);
    // Beta belongs to the primary like Alpha, although its starting link comes from Alpha.
    EXPECT_EQ(b->parentWorkflow, p);
    // Alpha starts after the primary's first two days and takes three.
    EXPECT_EQ(text(b->startTime), "5:0:0") << "Beta starts where Alpha ends";
}

} // namespace
