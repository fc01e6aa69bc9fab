/*
 * Joins two components by id and looks them up through the owning process on each use, so the link
 * keeps no pointers to them. connect sets ids and positions first, then chooseEnd derives an end's
 * text, its list index and the shared flow kind from them; remapEndAct can pick again later.
 * Saving turns each list index into an act code plus a workflow type code, and restoring needs the
 * positions in place before it can turn them back. The act or state number of an end is worked out
 * from its text, not stored.
 */
#include "model/WfLink.h"

#include "foundation/AppError.h"
#include "foundation/ArtFile.h"
#include "foundation/StorageSeq.h"
#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

#include <cstring>
#include <new>

V_DEFINE_CLASS(WfLink, WfComponent)

namespace {
constexpr int16_t MSG_NO_MEMORY_TO_GO_ON = 4010;
constexpr int32_t COLOUR_BLACK = 1;
constexpr int32_t COLOUR_RED = 8;
constexpr int16_t STYLE_SOLID = 0;
constexpr int16_t STYLE_DOTTED = 2;
} // namespace

int32_t packBendPoint(int16_t x, int16_t y) {
    // The casts through uint16_t stop a negative x from spreading its sign into the y half: x =
    // -1, y = 2 packs to 0x0002FFFF.
    return int32_t(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
}

void unpackBendPoint(int32_t word, int16_t& x, int16_t& y) {
    x = int16_t(uint16_t(uint32_t(word) & 0xFFFF));
    y = int16_t(uint16_t(uint32_t(word) >> 16));
}

int16_t actStateIndexOfName(int16_t type, const char* name) {
    int16_t isAct = 0;
    // isAct is filled but dropped, so the number alone does not tell an act from a state: both
    // ranges start at 0.
    BasicActState* e = findActStateEntry(name, type == 0 ? 1 : 0, isAct);
    return e ? e->index : -1;
}

WfLink::WfLink() : WfComponent("", KIND_LINK) {
    reset();
}

WfLink::WfLink(WfBusProcess* process) : WfComponent("", KIND_LINK) {
    reset();
    owner = process;
    // Added last, once reset has run and the owner is set; with a null process the link has no
    // owner, and its component lookups give null.
    if (process)
        process->addComponent(this);
}

WfLink::~WfLink() {
    bendPoints.freeContents();
    pendingFindings.freeContents();
}

void WfLink::reset() {
    originId = 0;
    targetId = 0;
    originPosition.reset();
    targetPosition.reset();
    originChoice = 0;
    targetChoice = 0;
    flowKind = AppSettings.linkKind;
    reached = 0;
    returned = 0;
    // Any kind but FLOW_NORMAL counts here, so FLOW_FROM_STATE is drawn red and dotted too.
    const bool exception = flowKind != FLOW_NORMAL;
    colour = exception ? COLOUR_RED : COLOUR_BLACK;
    lineStyle = exception ? STYLE_DOTTED : STYLE_SOLID;
}

// ---- queries

WfComponent* WfLink::originComponent() const {
    return owner ? owner->componentById(originId) : nullptr;
}

WfComponent* WfLink::targetComponent() const {
    return owner ? owner->componentById(targetId) : nullptr;
}

int16_t WfLink::isExceptionFlow() {
    // Goes by the texts at the two ends, not by flowKind; one negative end is enough.
    return BasicActState::isNegativeName(originText.gets()) ||
                   BasicActState::isNegativeName(targetText.gets())
               ? 1
               : 0;
}

int16_t WfLink::isTargetNegative() const {
    return BasicActState::isNegativeName(targetText.gets()) ? 1 : 0;
}

void WfLink::getEndLabels(VString& originLabel, VString& targetLabel) const {
    originLabel.clear();
    targetLabel.clear();
    if (WfComponent* o = originComponent())
        originLabel.concat(o->labelText(1));
    if (WfComponent* t = targetComponent())
        targetLabel.concat(t->labelText(1));
}

void WfLink::setRecalcNeeded(int16_t flag) {
    if (owner)
        owner->recalcNeeded = flag;
}

void WfLink::setOriginId(int16_t newId) {
    if (newId != originId)
        setRecalcNeeded(1);
    originId = newId;
}

void WfLink::setTargetId(int16_t newId) {
    if (newId != targetId)
        setRecalcNeeded(1);
    targetId = newId;
}

void WfLink::setOriginPosition(WfPosition* position) {
    // Handing unique_ptr the pointer it already holds would delete the object and leave the
    // pointer dangling. A different position is taken over and the old one deleted.
    if (originPosition.get() != position)
        originPosition.reset(position);
}

void WfLink::setTargetPosition(WfPosition* position) {
    if (targetPosition.get() != position)
        targetPosition.reset(position);
}

int16_t WfLink::isStateName(const char* name) {
    int16_t isAct = 0;
    BasicActState* e = findActStateEntry(name, 1, isAct);
    // The second catalog is tried only when the first has no entry at all; a name found there as
    // an act ends the search with 0.
    if (!e)
        e = findActStateEntry(name, 0, isAct);
    return e && e->isState ? 1 : 0;
}

int16_t WfLink::endActStateIndex(int16_t targetEnd) const {
    WfComponent* component = targetEnd ? targetComponent() : originComponent();
    const char* text = targetEnd ? targetText.gets() : originText.gets();
    auto* workflow = componentAs<WfWorkflow>(component);
    if (!workflow) {
        // Only the origin end looks through a conditional; a target on one has no number of its
        // own and gives -1.
        if (targetEnd || !component || component->kind != KIND_CONDITIONAL || !owner)
            return -1;
        // A link leaving a conditional stands for the one link that brings the path in.
        VOrdCollect incoming;
        owner->linksTo(component, incoming);
        if (incoming.count() != 1)
            return -1;
        auto* in = incoming.at<WfLink>(0);
        // Workflow and text both move to the incoming link's origin, since the catalog must fit
        // the text. Only one step is taken: a conditional behind a conditional gives -1.
        workflow = componentAs<WfWorkflow>(in->originComponent());
        if (!workflow)
            return -1;
        text = in->originText.gets();
    }
    return actStateIndexOfName(workflow->type, text);
}

int16_t WfLink::targetIsConditional() const {
    WfComponent* t = targetComponent();
    return t && t->kind == KIND_CONDITIONAL ? 1 : 0;
}

int WfLink::compare(const VObject* other) const {
    auto* o = dynamic_cast<const WfLink*>(other);
    // An end without a number counts as -1 and so sorts before act or state 0; an object that is
    // no link compares as equal.
    return o ? originActStateIndex() - o->originActStateIndex() : 0;
}

// ---- connecting

int16_t WfLink::loopPositionOf(int16_t originEnd) const {
    const WfPosition* p = originEnd ? originPosition.get() : targetPosition.get();
    return p ? p->loopPosition : -1;
}

bool WfLink::otherLinkAtPreparation(WfComponent* anchor, bool countEntering) const {
    if (!owner)
        return false;
    VOrdCollect links;
    owner->linksFrom(anchor, links);
    for (VObject* o : links) {
        auto* l = static_cast<WfLink*>(o);
        // Loop position 0 is Preparation. The link itself is left out, and an end without a
        // position gives -1, which does not match.
        if (l != this && l->loopPositionOf(1) == 0)
            return true;
    }
    if (!countEntering)
        return false;
    owner->linksTo(anchor, links);
    for (VObject* o : links) {
        auto* l = static_cast<WfLink*>(o);
        if (l != this && l->loopPositionOf(0) == 0)
            return true;
    }
    return false;
}

void WfLink::chooseEnd(int16_t originEnd) {
    WfComponent* component = originEnd ? originComponent() : targetComponent();
    const int16_t position = loopPositionOf(originEnd);
    const NameList list =
        originEnd ? originChoicesFor(component, position) : targetChoicesFor(component, position);
    VString& text = originEnd ? originText : targetText;
    int16_t& choice = originEnd ? originChoice : targetChoice;
    if (flowKind == FLOW_EXCEPTION) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (isExceptionAct(list[i].c_str())) {
                text.puts(list[i].c_str());
                choice = int16_t(i);
                return;
            }
        }
        // No exception act at this position: the link turns to normal flow and the search below
        // picks its act. flowKind belongs to both ends, so a change made for the origin also
        // steers the target when connect chooses both.
        flowKind = FLOW_NORMAL;
    }
    // On Negotiation the initiating act is passed over where the workflow is already
    // started another way.
    int skip = 0;
    auto* workflow = componentAs<WfWorkflow>(component);
    // Position 1 is Negotiation. Links entering at Preparation count only when the origin end is
    // being chosen; for the target end only those leaving do.
    if (position == 1 && workflow &&
        (workflow->primary || otherLinkAtPreparation(workflow, originEnd != 0)))
        skip = 1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (isExceptionAct(list[i].c_str()))
            continue;
        // Exception acts are passed over first and do not use up the skip: for a list of normal,
        // exception, normal with skip 1, the third entry is taken and choice is 2.
        if (skip-- > 0)
            continue;
        text.puts(list[i].c_str());
        choice = int16_t(i);
        return;
    }
    // Reached when no normal act remains after the skip. The first entry is taken and the flow
    // becomes exception; an empty list leaves an empty text.
    text.puts(list.empty() ? "" : list[0].c_str());
    choice = 0;
    flowKind = FLOW_EXCEPTION;
}

int16_t WfLink::connect(WfComponent* origin, WfPosition* originPos, WfComponent* target,
                        WfPosition* targetPos, int16_t end, int16_t both) {
    setRecalcNeeded(1);
    originId = origin ? origin->id : 0;
    targetId = target ? target->id : 0;
    setOriginPosition(originPos);
    setTargetPosition(targetPos);
    if (end == RELINK_ORIGIN || both)
        chooseEnd(1);
    if (end == RELINK_TARGET || both)
        chooseEnd(0);
    return 1;
}

int16_t WfLink::remapEndAct(int16_t originEnd) {
    const int16_t position = loopPositionOf(originEnd);
    if (position < 0 || position >= LOOP_POSITION_COUNT)
        return 0;
    VString& text = originEnd ? originText : targetText;
    int16_t& choice = originEnd ? originChoice : targetChoice;
    const int16_t wanted = BasicActState::isNegativeName(text.gets()) ? 1 : 0;
    WfComponent* component = originEnd ? originComponent() : targetComponent();
    const NameList list =
        originEnd ? originChoicesFor(component, position) : targetChoicesFor(component, position);
    // First looks for an act of the same sign as the present text, then for the opposite: a
    // negative text tries the exception acts and falls back to the first normal one.
    for (int16_t want : {wanted, int16_t(!wanted)}) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (isExceptionAct(list[i].c_str()) != want)
                continue;
            // Must be compared before puts overwrites the old text.
            const bool changed = list[i] != text.str();
            text.puts(list[i].c_str());
            choice = int16_t(i);
            return changed ? 1 : 0;
        }
    }
    return 0;
}

// ---- storage

void WfLink::store(StorageSeq& seq) {
    seq.ownId = SEQ_LINK;
    WfComponent::store(seq);
    seq.add(originId, ID_LINK_ORIGIN_ID);
    seq.add(targetId, ID_LINK_TARGET_ID);
    // An end without a position is written as zeros, and restore makes a position from them, so
    // none and position 0 read back alike.
    seq.add(originPosition ? originPosition->loopPosition : int16_t(0), ID_LINK_ORIGIN_POSITION);
    seq.add(originPosition ? originPosition->repeat : int16_t(0), ID_LINK_ORIGIN_REPEAT);
    seq.add(targetPosition ? targetPosition->loopPosition : int16_t(0), ID_LINK_TARGET_POSITION);
    seq.add(targetPosition ? targetPosition->repeat : int16_t(0), ID_LINK_TARGET_REPEAT);
    seq.add(flowKind, ID_LINK_FLOW_KIND);
    seq.add(originText, ID_LINK_ORIGIN_TEXT);
    seq.add(targetText, ID_LINK_TARGET_TEXT);
    WfComponent* origin = originComponent();
    WfComponent* target = targetComponent();
    seq.add(origin ? actCodeAt(origin, loopPositionOf(1), originChoice, 1) : NO_ACT_CODE,
            ID_LINK_ORIGIN_CODE);
    seq.add(workflowTypeCodeOf(origin), ID_LINK_ORIGIN_TYPE);
    seq.add(target ? actCodeAt(target, loopPositionOf(0), targetChoice, 0) : NO_ACT_CODE,
            ID_LINK_TARGET_CODE);
    seq.add(workflowTypeCodeOf(target), ID_LINK_TARGET_TYPE);
    seq.add(colour, ID_LINK_COLOUR);
    seq.add(lineStyle, ID_LINK_LINE_STYLE);
    // Bend points are written twice: here straight in the link's sequence, where formats before
    // 257 are read from, and again in the nested one below.
    for (VObject* o : bendPoints) {
        auto* p = static_cast<VLocation*>(o);
        seq.add(packBendPoint(p->x(), p->y()), int32_t(ID_LINK_BEND_POINT));
    }
    // In the blocks of the tree being written, when it has them.
    StorageSeq* nested = seq.addNewSeq(ID_LINK_BEND_POINTS);
    for (VObject* o : bendPoints) {
        auto* p = static_cast<VLocation*>(o);
        nested->add(packBendPoint(p->x(), p->y()), int32_t(ID_LINK_BEND_POINT));
    }
    seq.add(condition, ID_LINK_CONDITION);
    const int16_t reserved = 0;
    seq.add(reserved, ID_LINK_RESERVED);
}

namespace {
// A position read from its two items; a missing item keeps what the link had, or 0.
WfPosition* restoredPosition(StorageSeq& seq, const WfPosition* had, int16_t end,
                             int16_t positionId, int16_t repeatId, int16_t line) {
    int16_t loop = had ? had->loopPosition : 0;
    int16_t repeat = had ? had->repeat : 0;
    seq.get(loop, positionId);
    seq.get(repeat, repeatId);
    // The constructor takes repeat before loop; both are int16_t, so swapping them would still
    // compile. When this gives null, the caller keeps the position it had.
    auto* p = new (std::nothrow) WfPosition(end, repeat, loop);
    if (!p)
        AppError::report(MSG_NO_MEMORY_TO_GO_ON, "wflink", line);
    return p;
}

int16_t restoredChoice(StorageSeq& seq, int16_t codeId, int16_t typeId, int16_t position,
                       int16_t isOrigin) {
    int16_t code = NO_ACT_CODE;
    int16_t typeCode = TYPE_CODE_NONE;
    seq.get(code, codeId);
    seq.get(typeCode, typeId);
    // Both codes are needed for the lookup; if either is missing the end falls back to index 0.
    if (code == NO_ACT_CODE || typeCode == TYPE_CODE_NONE)
        return 0;
    return choiceIndexOfCode(typeCode, position, code, isOrigin);
}
} // namespace

void WfLink::restore(StorageSeq& seq) {
    WfComponent::restore(seq);
    kind = KIND_LINK;
    seq.get(originId, ID_LINK_ORIGIN_ID);
    seq.get(targetId, ID_LINK_TARGET_ID);
    if (WfPosition* p = restoredPosition(seq, originPosition.get(), END_ORIGIN,
                                         ID_LINK_ORIGIN_POSITION, ID_LINK_ORIGIN_REPEAT, 989))
        setOriginPosition(p);
    if (WfPosition* p = restoredPosition(seq, targetPosition.get(), END_TARGET,
                                         ID_LINK_TARGET_POSITION, ID_LINK_TARGET_REPEAT, 998))
        setTargetPosition(p);
    seq.get(flowKind, ID_LINK_FLOW_KIND);
    seq.get(originText, ID_LINK_ORIGIN_TEXT);
    seq.get(targetText, ID_LINK_TARGET_TEXT);
    // Must follow the positions, since the act code is looked up at the loop position just
    // restored.
    originChoice =
        restoredChoice(seq, ID_LINK_ORIGIN_CODE, ID_LINK_ORIGIN_TYPE, loopPositionOf(1), 1);
    targetChoice =
        restoredChoice(seq, ID_LINK_TARGET_CODE, ID_LINK_TARGET_TYPE, loopPositionOf(0), 0);
    seq.get(colour, ID_LINK_COLOUR);
    seq.get(lineStyle, ID_LINK_LINE_STYLE);
    // Version 256 and earlier read the points from the link's own sequence; from 257 on, a missing
    // nested sequence means no points are read.
    StorageSeq* from =
        formatVersion >= BEND_POINTS_NESTED_VERSION ? seq.getSeq(ID_LINK_BEND_POINTS) : &seq;
    if (from) {
        VOrdCollect items;
        from->getItems(items, ID_LINK_BEND_POINT);
        for (VObject* o : items) {
            auto* item = static_cast<SeqItem*>(o);
            // A point stored as a 16-bit number is its 32-bit value all the same: y is the
            // sign of x then.
            if (item->type != LONG_ITEM && item->type != INT_ITEM)
                continue;
            int16_t x = 0, y = 0;
            // A 16-bit item of -5 widens to 0xFFFFFFFB and unpacks to x = -5, y = -1; one of 7
            // gives y = 0.
            unpackBendPoint(item->getLong(), x, y);
            bendPoints.add(new VLocation(x, y));
        }
    }
    seq.get(condition, ID_LINK_CONDITION);
}
