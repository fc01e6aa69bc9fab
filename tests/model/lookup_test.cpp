/*
 * Checks the lookups that turn a component and a place on its loop into names, act codes and
 * definition tables. The workflow's type selects the table, so a bare workflow without a process
 * is enough for many of them. Places that do not exist, and components that are not workflows,
 * have to yield empty names or the codes for "none". The remaining tests cover the defaults of a
 * settings record and the list of a process's workflows.
 */
#include "model/ActStateTables.h"

#include "MapBuilding.h"
#include "ModelTestSupport.h"

#include <memory>

using WorkflowLookups = ModelTest;

TEST_F(WorkflowLookups, ChoicesByTheComponentAtAnEnd) {
    WfBusProcess p;
    WfWorkflow* offer = addWorkflow(p, "Supply", WORKFLOW_OFFER);
    WfWorkflow* odd = addWorkflow(p, "Odd", 5); // a type from a damaged file
    WfConditional* c = addConditional(p);
    EXPECT_EQ(originChoicesFor(offer, 0), (NameList{"S:Activate", "Preparation"}));
    // An unknown type does not fall back the same way everywhere. The choices treat it as an
    // offer, while the definitions and exception acts in the next test treat it as a request.
    EXPECT_EQ(originChoicesFor(odd, 4), originChoices(TYPE_CODE_OFFER, 4));
    // At this position an origin has three blank choices, not an empty list. Only the missing
    // component below gives a list without entries.
    EXPECT_EQ(originChoicesFor(offer, 5), (NameList{"", "", ""}));
    EXPECT_EQ(targetChoicesFor(offer, 7), (NameList{"Supply"}));
    EXPECT_EQ(targetChoicesFor(c, 7), (NameList{"Conditional Link"}));
    EXPECT_TRUE(originChoicesFor(nullptr, 1).empty());

    EXPECT_EQ(actCodeAt(offer, 1, 1, 1), 1202); // P:Offer
    EXPECT_EQ(actCodeAt(offer, 1, 6, 0), 1301); // Negotiation, a state
    // An index past the end, a negative one and a position without acts all end in NO_ACT_CODE, so
    // callers need not check the range first.
    EXPECT_EQ(actCodeAt(offer, 1, 8, 1), NO_ACT_CODE);
    EXPECT_EQ(actCodeAt(offer, 1, -1, 1), NO_ACT_CODE);
    EXPECT_EQ(actCodeAt(offer, 6, 0, 1), NO_ACT_CODE);
    EXPECT_EQ(actCodeAt(c, 1, 0, 1), NO_ACT_CODE);
    WfFreeText text("note");
    EXPECT_EQ(actCodeAt(&text, 1, 0, 1), NO_ACT_CODE);
    EXPECT_EQ(workflowTypeCodeOf(offer), TYPE_CODE_OFFER);
    EXPECT_EQ(workflowTypeCodeOf(c), TYPE_CODE_NONE);
    EXPECT_EQ(workflowTypeCodeOf(nullptr), TYPE_CODE_NONE);
}

TEST_F(WorkflowLookups, NamesAndTablesOfAWorkflowsType) {
    WfWorkflow request("R", nullptr), offer("O", nullptr), odd("X", nullptr);
    offer.type = WORKFLOW_OFFER;
    odd.type = 5;
    EXPECT_EQ(stateNameFor(&offer, 2), "Performance");
    EXPECT_EQ(stateNameFor(&request, 7), "Declined");
    EXPECT_EQ(stateNameFor(&request, 9), "");
    EXPECT_EQ(stateNameFor(&request, -1), "");
    EXPECT_EQ(stateDefinitionsFor(&offer), offerStateDefinitions);
    EXPECT_EQ(actDefinitionsFor(&odd), requestActDefinitions);
    EXPECT_EQ(exceptionActsFor(&offer)[1], "C:Decline Offer");
    EXPECT_EQ(exceptionActsFor(&odd)[1], "P:Decline");
}

TEST_F(WorkflowLookups, TheSettingsRecordStartsWithItsDefaults) {
    const AppSettingsRecord s;
    EXPECT_EQ(s.HoursPerDay, 8);
    EXPECT_EQ(s.WorkflowType, 0);
    EXPECT_EQ(s.linkKind, 0);
    EXPECT_EQ(s.InputCompletion, 1);
    EXPECT_EQ(s.WorkflowValueDisplay, 0);
    EXPECT_EQ(s.UseCurrency, 1);
    EXPECT_EQ(s.Border, 0);
    EXPECT_EQ(s.Header, 1);
    EXPECT_EQ(s.Footer, 1);
    // An exact comparison is fine here, because 0.5 has an exact value as a float.
    EXPECT_EQ(s.TopMargin, 0.5f);
    EXPECT_EQ(s.RightMargin, 0.5f);
    EXPECT_EQ(s.ShowCustPerf, 1);
    EXPECT_EQ(s.ShowQuads, 1);
    EXPECT_EQ(s.ShowTotal, 1);
    EXPECT_EQ(s.ShowFormLabel, 1);
    EXPECT_EQ(s.WorkflowTitle, 1);
    EXPECT_EQ(s.PageBreaks, 1);
    EXPECT_EQ(s.KeepTools, 0);
    EXPECT_EQ(s.AppRect[2], 590);
    EXPECT_EQ(s.IconBarSet[0], 0);
}

TEST_F(WorkflowLookups, WorkflowList) {
    // This constructor already puts a primary workflow into the process. The list therefore has
    // two entries although one workflow was added, and the conditional is left out.
    WfBusProcess p("Map", nullptr);
    addConditional(p);
    WfWorkflow* w = addWorkflow(p, "W");
    // The caller owns the returned list, while the workflows in it still belong to the process.
    std::unique_ptr<VOrdCollect> list(p.newWorkflowList());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->idAt(0), p.primaryWorkflow());
    EXPECT_EQ(list->idAt(1), w);
}
