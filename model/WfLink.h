// A link from an act or state of one component to an act or state of another, in normal or
// exception flow, drawn through its bend points.
#pragma once

#include "model/WfComponent.h"
#include "model/WfPosition.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>
#include <memory>

enum FlowKind : int16_t {
    FLOW_NORMAL = 0,
    FLOW_FROM_STATE = 1,
    FLOW_EXCEPTION = 2,
};

// Handle parts of a link shape: which end a relink moves.
constexpr int16_t RELINK_ORIGIN = 1;
constexpr int16_t RELINK_TARGET = 4;

constexpr int16_t SEQ_LINK = 1010;
constexpr int16_t ID_LINK_ORIGIN_ID = 3300;
constexpr int16_t ID_LINK_TARGET_ID = 3305;
constexpr int16_t ID_LINK_ORIGIN_POSITION = 3310;
constexpr int16_t ID_LINK_ORIGIN_REPEAT = 3315;
constexpr int16_t ID_LINK_TARGET_POSITION = 3320;
constexpr int16_t ID_LINK_TARGET_REPEAT = 3325;
constexpr int16_t ID_LINK_FLOW_KIND = 3330;
constexpr int16_t ID_LINK_ORIGIN_TEXT = 3335;
constexpr int16_t ID_LINK_TARGET_TEXT = 3340;
constexpr int16_t ID_LINK_ORIGIN_CODE = 3346;
constexpr int16_t ID_LINK_ORIGIN_TYPE = 3370;
constexpr int16_t ID_LINK_TARGET_CODE = 3351;
constexpr int16_t ID_LINK_TARGET_TYPE = 3375;
constexpr int16_t ID_LINK_COLOUR = 3360;
constexpr int16_t ID_LINK_LINE_STYLE = 3365;
constexpr int16_t ID_LINK_BEND_POINT = 1015;
constexpr int16_t ID_LINK_BEND_POINTS = 3355;
constexpr int16_t ID_LINK_CONDITION = 4310;
constexpr int16_t ID_LINK_RESERVED = 4305;

// From this format version on the bend points stand in their own nested sequence.
constexpr int16_t BEND_POINTS_NESTED_VERSION = 257;

// A bend point as one 32-bit word, x in the low half, and back.
int32_t packBendPoint(int16_t x, int16_t y);
void unpackBendPoint(int32_t word, int16_t& x, int16_t& y);

class WfLink : public WfComponent {
    V_DECLARE_CLASS(WfLink)
public:
    WfLink* asLink() override { return this; }
    WfLink();
    // A new link of the owner, with a fresh id.
    explicit WfLink(WfBusProcess* owner);
    ~WfLink() override;
    WfLink(const WfLink&) = delete;
    WfLink& operator=(const WfLink&) = delete;

    // Unconnected, with the flow kind of the link tool last chosen and its colour and style.
    void reset() override;

    void store(StorageSeq& seq) override;
    void restore(StorageSeq& seq) override;

    // 1 when the text at either end names a negative act or state.
    int16_t isExceptionFlow() override;
    int16_t isTargetNegative() const;

    // The link takes both positions. end names the end a relink moves (1 origin, 4 target);
    // both chooses the acts of both ends. Always 1.
    int16_t connect(WfComponent* origin, WfPosition* originPos, WfComponent* target,
                    WfPosition* targetPos, int16_t end, int16_t both);
    // Chooses the end's act again after its workflow changed type; 1 when its text changed.
    int16_t remapEndAct(int16_t originEnd);

    void setOriginPosition(WfPosition* position);
    void setTargetPosition(WfPosition* position);
    WfComponent* originComponent() const;
    WfComponent* targetComponent() const;
    void getEndLabels(VString& originLabel, VString& targetLabel) const;
    void setRecalcNeeded(int16_t flag);
    void setOriginId(int16_t newId);
    void setTargetId(int16_t newId);
    // The state flag of the first catalog entry with the name (request catalog first).
    static int16_t isStateName(const char* name);
    // The act or state number of the end's text on its workflow; -1 when there is none.
    int16_t endActStateIndex(int16_t targetEnd) const;
    int16_t originActStateIndex() const { return endActStateIndex(0); }
    int16_t targetActStateIndex() const { return endActStateIndex(1); }
    int16_t targetIsConditional() const;
    // By the origin's act or state number.
    int compare(const VObject* other) const override;

    int16_t originId{0};
    int16_t targetId{0};
    std::unique_ptr<WfPosition> originPosition;
    std::unique_ptr<WfPosition> targetPosition;
    int16_t flowKind{FLOW_NORMAL};
    VString originText;
    VString targetText;
    int16_t originChoice{0};
    int16_t targetChoice{0};
    int16_t reached{0};
    int16_t returned{0};
    // Where the analysis keeps what it asked of the link once per check; -1 before.
    int32_t walkSlot{-1};
    // Findings of the analysis walk that wait for the pass to end; owned.
    VOrdCollect pendingFindings;
    int32_t colour{1};
    int16_t lineStyle{0};
    // Owns its locations.
    VOrdCollect bendPoints;
    VString condition;

private:
    // The loop position of an end, -1 while it has none.
    int16_t loopPositionOf(int16_t originEnd) const;
    bool otherLinkAtPreparation(WfComponent* anchor, bool countEntering) const;
    void chooseEnd(int16_t originEnd);
};

// The act (0-15) or state (0-8) number of the first catalog entry with the name, in the
// catalog of the workflow type (0 request, else offer); -1 when none.
int16_t actStateIndexOfName(int16_t type, const char* name);
