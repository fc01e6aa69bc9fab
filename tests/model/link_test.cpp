/*
 * Follows a link through its life: connecting two components, asking for its acts and states,
 * remapping an end after a workflow changes type, and storing and restoring it. Connecting picks
 * an act for each end from the workflow's type, the position on its loop and the kind of link in
 * AppSettings.linkKind, which therefore has to be set before the link is made. Links that touch a
 * conditional take answers from the links on its other side. Restoring depends on the global
 * formatVersion, because bend points are read from different places in older and newer formats.
 */
#include "foundation/ArtFile.h"
#include "foundation/StorageSeq.h"
#include "model/WfPosition.h"

#include "MapBuilding.h"
#include "ModelTestSupport.h"

#include <string>

using Links = ModelTest;

TEST_F(Links, ConnectChoosesTheActsOfBothEnds) {
    struct Case {
        const char* what;
        int16_t linkKind, originType, originPrimary, originPos, targetType, targetPos;
        bool otherFromPreparation;
        const char *originText, *targetText;
        int16_t originChoice, flowKind;
    } cases[] = {
        {"primary request at negotiation", 0, 0, 1, 1, 0, 1, false, "C:Request", "C:Initiate", 1,
         0},
        {"plain request at negotiation", 0, 0, 0, 1, 0, 0, false, "C:Initiate", "S:Activate", 0, 0},
        {"started from preparation", 0, 0, 0, 1, 0, 0, true, "C:Request", "S:Activate", 1, 0},
        {"exception at preparation", 2, 0, 0, 0, 0, 2, false, "S:Activate", "P:Agree", 0, 0},
        {"offer exception at performance", 2, 1, 0, 2, 0, 2, false, "C:Cancel", "P:Decline", 2, 2},
        {"request exception at negotiation", 2, 0, 0, 1, 1, 3, false, "C:Cancel", "P:Revoke", 2, 2},
        {"completion", 0, 0, 0, 4, 1, 4, false, "C:Declare Satisfaction", "C:Declare Satisfaction",
         0, 0},
    };
    for (const auto& c : cases) {
        // The link takes its kind from this setting when it is made, so the setting comes before
        // any addLink of the case.
        AppSettings.linkKind = c.linkKind;
        WfBusProcess p;
        WfWorkflow* a = addWorkflow(p, "A", c.originType);
        a->primary = c.originPrimary;
        WfWorkflow* b = addWorkflow(p, "B", c.targetType);
        // An extra link that leaves A at position 0 changes what the next one offers at position
        // 1: C:Request with choice 1 instead of C:Initiate with choice 0.
        if (c.otherFromPreparation)
            addLink(p, a, 0, b, 0);
        // Cleared after the preparations, so that the 1 expected below can come from nothing but
        // the link under test.
        p.recalcNeeded = 0;
        WfLink* l = addLink(p, a, c.originPos, b, c.targetPos);
        EXPECT_STREQ(l->originText.gets(), c.originText) << c.what;
        EXPECT_STREQ(l->targetText.gets(), c.targetText) << c.what;
        EXPECT_EQ(l->originChoice, c.originChoice) << c.what;
        // The flow kind follows the chosen acts, not the tool. An exception drawn from S:Activate
        // to P:Agree ends with flow kind 0, while one that reaches P:Decline gets 2.
        EXPECT_EQ(l->flowKind, c.flowKind) << c.what;
        EXPECT_EQ(l->originId, a->id);
        EXPECT_EQ(l->targetId, b->id);
        EXPECT_EQ(p.recalcNeeded, 1);
        // Colour and style follow the tool, not the fallback.
        EXPECT_EQ(l->colour, c.linkKind ? 8 : 1) << c.what;
        // Style 2 and colour 8 belong to the exception tool, even in the case where the flow kind
        // falls back to 0.
        EXPECT_EQ(l->lineStyle, c.linkKind ? 2 : 0) << c.what;
    }
}

TEST_F(Links, EndsOnAConditional) {
    WfBusProcess p;
    WfWorkflow* a = addWorkflow(p, "A");
    WfConditional* c = addConditional(p);
    WfLink* in = addLink(p, a, 2, c, 5);
    EXPECT_STREQ(in->targetText.gets(), "Conditional Link");
    WfLink* out = addLink(p, c, 7, a, 3);
    // The end at a conditional has no act. As a target it reads "Conditional Link", as an origin
    // it stays empty.
    EXPECT_STREQ(out->originText.gets(), "");
    EXPECT_EQ(out->targetIsConditional(), 0);
    EXPECT_EQ(in->targetIsConditional(), 1);
    // The link leaving the conditional stands for the one coming in: P:Agree, act 3.
    EXPECT_EQ(out->originActStateIndex(), 3);
    EXPECT_EQ(in->originActStateIndex(), 3);
    EXPECT_EQ(out->targetActStateIndex(), 5); // P:Report Completion
    // The target of this link is the conditional itself, which has no act or state, so the answer
    // is -1.
    EXPECT_EQ(in->targetActStateIndex(), -1);
    // With two links coming in, there is no single act that the outgoing link could stand for, so
    // its origin index changes from 3 to -1.
    addLink(p, a, 1, c, 6);
    EXPECT_EQ(out->originActStateIndex(), -1);
    EXPECT_EQ(c->isExceptionFlow(), 0);
    // Writing a cancelling act into the text is enough to turn this link into an exception, and
    // the conditional and the workflow it touches then report one too.
    in->targetText.puts("C:Cancel");
    EXPECT_EQ(in->isExceptionFlow(), 1);
    EXPECT_EQ(c->isExceptionFlow(), 1);
    EXPECT_EQ(a->isExceptionFlow(), 1);
}

TEST_F(Links, QueriesByName) {
    EXPECT_EQ(WfLink::isStateName("Satisfied"), 1);
    EXPECT_EQ(WfLink::isStateName("P:Agree"), 0);
    EXPECT_EQ(WfLink::isStateName("nothing"), 0);
    // The first argument picks the list of names to search. The same act is number 6 in list 1 and
    // missing, so -1, in list 0.
    EXPECT_EQ(actStateIndexOfName(1, "C:Decline Offer"), 6);
    EXPECT_EQ(actStateIndexOfName(0, "C:Decline Offer"), -1);
    EXPECT_EQ(actStateIndexOfName(0, "Revoked"), 8);
    // This link belongs to no process and has no ends, so the answers rest on its target text
    // alone.
    WfLink l;
    l.targetText.puts("Declined");
    EXPECT_EQ(l.isTargetNegative(), 1);
    EXPECT_EQ(l.isExceptionFlow(), 1);
}

TEST_F(Links, RemapAfterATypeChange) {
    WfBusProcess p;
    WfWorkflow* a = addWorkflow(p, "A");
    WfWorkflow* b = addWorkflow(p, "B");
    WfLink* l = addLink(p, a, 4, b, 2);
    ASSERT_STREQ(l->targetText.gets(), "P:Agree");
    // Changing the type leaves the links as they are, so the target text still names an act of the
    // old type until remapEndAct runs.
    b->type = WORKFLOW_OFFER;
    // The argument 0 means the target end. The result tells whether something changed: 1 when
    // P:Agree becomes C:Agree To Offer, then 0 on the second call because the text already fits.
    EXPECT_EQ(l->remapEndAct(0), 1);
    EXPECT_STREQ(l->targetText.gets(), "C:Agree To Offer");
    EXPECT_EQ(l->remapEndAct(0), 0);
    l->targetText.puts("P:Decline"); // negative: the first exception act of the list
    EXPECT_EQ(l->remapEndAct(0), 1);
    EXPECT_STREQ(l->targetText.gets(), "C:Cancel");
    EXPECT_EQ(l->targetChoice, 2);
    l->targetPosition->loopPosition = 6;
    EXPECT_EQ(l->remapEndAct(0), 0);
}

// x fills the low 16 bits and y the high 16. For (-2, 3) x becomes 0xFFFE and y 0x0003, which
// gives 0x0003FFFE. The sign of x must not spill into the half of y.
TEST_F(Links, BendPointsPackIntoOneWord) {
    struct Case {
        int16_t x, y;
        uint32_t word;
    } cases[] = {{0, 0, 0},
                 {1, 2, 0x00020001},
                 {-2, 3, 0x0003FFFE},
                 {-1, -1, 0xFFFFFFFF},
                 {32767, -32768, 0x80007FFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(uint32_t(packBendPoint(c.x, c.y)), c.word);
        // Both start at 9, a value no case uses, so an output that unpackBendPoint failed to set
        // would be noticed.
        int16_t x = 9, y = 9;
        unpackBendPoint(int32_t(c.word), x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(Links, BendPointsByFormatVersion) {
    // The two places hold different points on purpose: (1, 2) in the link's own sequence, (-5, 6)
    // and (7, -8) in the nested one. The points that come back show which place was read. Format
    // 256 uses the first, 257 and later the second.
    StorageSeq seq;
    seq.add(packBendPoint(1, 2), int32_t(ID_LINK_BEND_POINT));
    auto* nested = new StorageSeq;
    nested->add(packBendPoint(-5, 6), int32_t(ID_LINK_BEND_POINT));
    nested->add(packBendPoint(7, -8), int32_t(ID_LINK_BEND_POINT));
    seq.addSeq(nested, ID_LINK_BEND_POINTS);
    struct Case {
        int16_t version;
        std::vector<VLocation> points;
    } cases[] = {{256, {{1, 2}}}, {257, {{-5, 6}, {7, -8}}}, {512, {{-5, 6}, {7, -8}}}};
    // formatVersion is global and steers every restore, so its old value is kept and put back
    // after the loop.
    const int16_t saved = formatVersion;
    for (const auto& c : cases) {
        formatVersion = c.version;
        WfLink l;
        l.restore(seq);
        ASSERT_EQ(l.bendPoints.count(), int32_t(c.points.size())) << c.version;
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_TRUE(l.bendPoints.at<VLocation>(int32_t(i))->isEqual(&c.points[i]));
    }
    formatVersion = saved;
}

TEST_F(Links, ABendPointStoredAsA16BitNumberIsAPointToo) {
    // x is the low half of the number as a 32-bit value, y its high half: the sign of x.
    StorageSeq seq;
    auto* nested = new StorageSeq;
    // 25 widens to 0x00000019 and gives (25, 0). -3 widens to 0xFFFFFFFD, so the low half is -3
    // and the high half is -1.
    nested->add(int16_t(25), int32_t(ID_LINK_BEND_POINT));
    nested->add(int16_t(-3), int32_t(ID_LINK_BEND_POINT));
    // An item of the right id but the wrong type is skipped, which is why four items give three
    // points.
    nested->add("not a point", ID_LINK_BEND_POINT);
    nested->add(packBendPoint(4, 9), int32_t(ID_LINK_BEND_POINT));
    seq.addSeq(nested, ID_LINK_BEND_POINTS);
    const int16_t saved = formatVersion;
    formatVersion = PROGRAM_FORMAT_VERSION;
    WfLink l;
    l.restore(seq);
    formatVersion = saved;
    const VLocation expected[] = {{25, 0}, {-3, -1}, {4, 9}};
    ASSERT_EQ(l.bendPoints.count(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(l.bendPoints.at<VLocation>(i)->isEqual(&expected[i])) << i;
}

TEST_F(Links, StoredCodesOfTheEnds) {
    WfBusProcess p;
    WfWorkflow* a = addWorkflow(p, "A");
    a->primary = 1;
    WfWorkflow* b = addWorkflow(p, "B", WORKFLOW_OFFER);
    WfLink* l = addLink(p, a, 1, b, 2);
    l->bendPoints.add(new VLocation(3, -4));
    l->condition.puts("if late");
    StorageSeq seq;
    l->store(seq);
    EXPECT_EQ(seq.ownId, SEQ_LINK);
    auto word = [&](int16_t id) {
        // Starts at -1, which none of the checks expects, so an item that is absent cannot pass
        // for a stored one.
        int16_t v = -1;
        seq.get(v, id);
        return v;
    };
    EXPECT_EQ(word(ID_LINK_ORIGIN_CODE), 1002); // C:Request
    EXPECT_EQ(word(ID_LINK_ORIGIN_TYPE), 1);
    EXPECT_EQ(word(ID_LINK_TARGET_CODE), 1203); // C:Agree To Offer
    EXPECT_EQ(word(ID_LINK_TARGET_TYPE), 2);
    EXPECT_EQ(word(ID_LINK_RESERVED), 0);
    // The bend points twice: in the link's own sequence and nested.
    VOrdCollect own;
    // One point is counted here because getItems looks at this sequence and does not go down into
    // the nested one, which holds the same point again.
    EXPECT_EQ(seq.getItems(own, ID_LINK_BEND_POINT), 1);
    ASSERT_NE(seq.getSeq(ID_LINK_BEND_POINTS), nullptr);

    // The choices are checked on a fresh link, so they can come from nothing but the stored items:
    // origin code 1002 gives choice 1 and target code 1203 gives choice 0.
    WfLink r;
    r.restore(seq);
    EXPECT_EQ(r.kind, KIND_LINK);
    EXPECT_EQ(r.originId, a->id);
    EXPECT_EQ(r.targetId, b->id);
    EXPECT_EQ(r.originPosition->loopPosition, 1);
    EXPECT_EQ(r.originPosition->end, END_ORIGIN);
    EXPECT_EQ(r.targetPosition->loopPosition, 2);
    EXPECT_EQ(r.targetPosition->end, END_TARGET);
    EXPECT_STREQ(r.originText.gets(), "C:Request");
    EXPECT_EQ(r.originChoice, 1);
    EXPECT_EQ(r.targetChoice, 0);
    EXPECT_EQ(r.colour, 1);
    EXPECT_STREQ(r.condition.gets(), "if late");
    ASSERT_EQ(r.bendPoints.count(), 1);
    EXPECT_TRUE(VLocation(3, -4).isEqual(r.bendPoints.at<VLocation>(0)));

    // An end whose component is gone is stored as no act of no workflow.
    p.removeComponent(b);
    StorageSeq gone;
    l->store(gone);
    int16_t v = 0;
    gone.get(v, ID_LINK_TARGET_CODE);
    EXPECT_EQ(v, 999);
    // v still holds 999 from the read before, so the 0 expected here proves that this item was
    // stored too.
    gone.get(v, ID_LINK_TARGET_TYPE);
    EXPECT_EQ(v, 0);
    b->free();
}

TEST_F(Links, RestoreOfOlderCodesAndMissingItems) {
    StorageSeq seq;
    seq.add(int16_t(1), ID_LINK_ORIGIN_POSITION);
    // A code that differs from the 1002 now written for C:Request still leads to choice 1.
    seq.add(int16_t(1050), ID_LINK_ORIGIN_CODE);
    seq.add(int16_t(1), ID_LINK_ORIGIN_TYPE);
    seq.add(int16_t(1107), ID_LINK_TARGET_CODE); // a code without a type code
    WfLink l;
    l.restore(seq);
    EXPECT_EQ(l.originChoice, 1);
    EXPECT_EQ(l.targetChoice, 0);
    // Without 3320 the target end still has its place: position 0.
    ASSERT_NE(l.targetPosition, nullptr);
    EXPECT_EQ(l.targetPosition->loopPosition, 0);
    EXPECT_EQ(l.originPosition->loopPosition, 1);
}

TEST_F(Links, PositionsAndLabels) {
    WfPosition a(END_ORIGIN, 3, 2), b;
    EXPECT_FALSE(a.isEqual(&b));
    a.copyTo(&b);
    EXPECT_TRUE(a.isEqual(&b));
    // getLabel appends to the text it is given, so "at " becomes "at Performance (3)". The
    // position made with 40 has no name to show and adds nothing.
    VString label("at ");
    a.getLabel(label);
    EXPECT_STREQ(label.gets(), "at Performance (3)");
    WfPosition far(END_TARGET, 0, 40);
    VString none;
    far.getLabel(none);
    EXPECT_STREQ(none.gets(), "");

    WfBusProcess p;
    WfWorkflow* w = addWorkflow(p, "Order");
    WfConditional* c = addConditional(p);
    WfLink* l = addLink(p, w, 2, c, 6);
    // Unlike getLabel, getEndLabels replaces what the strings held: "x" and "y" are gone
    // afterwards.
    VString from("x"), to("y");
    l->getEndLabels(from, to);
    EXPECT_STREQ(from.gets(), "Order");
    EXPECT_STREQ(to.gets(), "Conditional Link");
    WfLink* m = addLink(p, w, 3, w, 2);
    VOrdCollect links{};
    // Added in the wrong order, so that the sort has something to move.
    links.add(m);
    links.add(l);
    links.sort(); // P:Agree (3) before P:Report Completion (5)
    EXPECT_EQ(links.first(), l);
}

TEST_F(Links, NewLinkOfTheExceptionTool) {
    AppSettings.linkKind = FLOW_EXCEPTION;
    WfLink l;
    EXPECT_EQ(l.flowKind, FLOW_EXCEPTION);
    EXPECT_EQ(l.colour, 8);
    EXPECT_EQ(l.lineStyle, 2);
    // An unconnected link has no positions yet, so code that reads them must first know that the
    // link was connected or restored.
    EXPECT_EQ(l.originPosition, nullptr);
    WfBusProcess p;
    // A link made for a process joins it at once under the next free id, 1 in an empty process.
    // From then on it can be found there, and the test does not free it.
    auto* owned = new WfLink(&p);
    EXPECT_EQ(owned->id, 1);
    EXPECT_EQ(p.componentById(1), owned);
}
