/*
 * Keeps a workflow's own data, checks it for missing details, and saves and loads it with
 * fallbacks for older items. It also runs one global stack of visited workflows shared by all
 * instances: an entry with id 0 is a marker that bounds a frame, and the methods that mark a frame
 * or remove a marker search from the top down. Restoring reads older items before their current
 * counterparts so that the current ones win. Cost accumulators are released through the
 * deleteAccumulator hook.
 */
#include "model/WfWorkflow.h"

#include "foundation/StorageSeq.h"
#include "model/AppSettings.h"
#include "model/LinkError.h"
#include "model/ModelText.h"
#include "model/WfBusProcess.h"

#include <cctype>

V_DEFINE_CLASS(WfWorkflow, WfAnchor)

VisitedStack visitedWorkflows;
void (*WfWorkflow::deleteAccumulator)(CostNEffort*) = nullptr;

namespace {
constexpr int16_t TXT_NO_NAME = 22042;
constexpr int16_t TXT_CUSTOMER_ROLE = 21411;
constexpr int16_t TXT_PERFORMER_ROLE = 21412;
constexpr int16_t TXT_CONDITIONS = 21413;
constexpr int16_t TXT_AND = 22113;
constexpr int16_t TXT_IS = 22138;
constexpr int16_t TXT_ARE = 22139;
constexpr int16_t TXT_NOT_SPECIFIED = 22146;
} // namespace

// ---- the walk's stack

void VisitedStack::push(int16_t workflowId, int16_t onPath) {
    entries.push_back(std::make_unique<VisitedEntry>(VisitedEntry{workflowId, onPath}));
}

std::unique_ptr<VisitedEntry> VisitedStack::pop() {
    // An empty stack gives null; otherwise the caller takes ownership of the entry.
    if (entries.empty())
        return nullptr;
    std::unique_ptr<VisitedEntry> e = std::move(entries.back());
    entries.pop_back();
    return e;
}

VisitedEntry* VisitedStack::at(int32_t position) const {
    if (position < 0 || position >= depth())
        return nullptr;
    return entries[size_t(position)].get();
}

void WfWorkflow::markVisitedFrame(int16_t onPath) {
    auto& e = visitedWorkflows.entries;
    for (size_t i = e.size(); i-- > 0;) {
        // Stops at the nearest marker: with ids 5, 0, 7, 9 from the bottom up, 9 and 7 are marked
        // and 5 keeps its flag.
        if (e[i]->workflowId == 0)
            return;
        e[i]->onPath = onPath;
    }
}

int16_t WfWorkflow::isVisitedOnPath(const WfWorkflow* workflow) {
    if (!workflow)
        return 0;
    auto& e = visitedWorkflows.entries;
    for (size_t i = e.size(); i-- > 0;)
        if (e[i]->workflowId == workflow->id)
            return e[i]->onPath ? 1 : 0;
    return 0;
}

void WfWorkflow::truncateVisited(int32_t depth) {
    auto& e = visitedWorkflows.entries;
    if (depth < 0)
        depth = 0;
    // Only shrinks the stack; growing it would add null entries, which the loops here dereference.
    if (size_t(depth) < e.size())
        e.resize(size_t(depth));
}

void WfWorkflow::popVisitedMarker() {
    auto& e = visitedWorkflows.entries;
    for (size_t i = e.size(); i-- > 0;) {
        if (e[i]->workflowId == 0) {
            // Only the marker goes. Entries above it stay and join the frame below: 5, 0, 7
            // becomes 5, 7.
            e.erase(e.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

// ---- construction

WfWorkflow::WfWorkflow(WfBusProcess*) : WfAnchor("", KIND_WORKFLOW) {
    reset();
}

WfWorkflow::WfWorkflow(const char* name, WfBusProcess*) : WfAnchor(name, KIND_WORKFLOW) {
    reset();
}

WfWorkflow::~WfWorkflow() {
    releaseAccumulators();
    observers.freeContents();
}

void WfWorkflow::releaseAccumulators() {
    // The hook can be called with null pointers and must accept them. Without it the pointers are
    // only cleared, so it must be set before accumulators are created.
    if (deleteAccumulator) {
        deleteAccumulator(results);
        deleteAccumulator(contribution);
    }
    results = nullptr;
    contribution = nullptr;
}

void WfWorkflow::reset() {
    primary = 0;
    type = AppSettings.WorkflowType;
    boxWidth = WORKFLOW_WIDTH;
    boxHeight = WORKFLOW_HEIGHT;
    customer.clear();
    performer.clear();
    associatedText.clear();
    conditionsOfSatisfaction.clear();
    legacyObserver.clear();
    awaitingReturn = 0;
    releaseAccumulators();
    startTime.clear();
    endTime.clear();
}

WfBusProcess* WfWorkflow::setOwner(WfBusProcess* process) {
    owner = process;
    return owner;
}

int16_t WfWorkflow::getLabel(VString& out, int16_t) {
    out = name;
    return 1;
}

// ---- checks

int16_t isBlankText(const char* text) {
    // Null and empty text count as blank, as do tabs and line breaks, unlike in isNameBlank, which
    // passes over spaces only.
    if (!text)
        return 1;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return 0;
    return 1;
}

int16_t WfWorkflow::isNameBlank() {
    const char* label = labelText(1);
    if (!label)
        return 1;
    for (const char* p = label; *p; ++p)
        if (*p != ' ')
            return 0;
    return 1;
}

void WfWorkflow::addError(LinkError* finding) {
    if (!finding)
        return;
    // Takes over the finding: it goes to the owner or, without one, is freed here, so the caller
    // must not use it afterwards.
    if (owner)
        owner->addError(finding);
    else
        finding->free();
}

int16_t WfWorkflow::hasMissingInfo(VString&, int16_t report) {
    // The checks run the same with or without report; the flag only decides whether findings are
    // made, so the method also serves as a plain test.
    int16_t missing = 0;
    if (isNameBlank()) {
        if (report) {
            auto* finding = new LinkError(Finding::workflowWithoutName, this, MARK_WARNING);
            finding->addArgument(modelText(TXT_NO_NAME).gets());
            addError(finding);
        }
        missing = 1;
    }
    const bool noCustomer = customer.empty();
    const bool noPerformer = performer.empty();
    const bool noConditions = conditionsOfSatisfaction.empty();
    // Nothing missing makes no sentence: its texts are not looked up.
    if (!noCustomer && !noPerformer && !noConditions)
        return missing;
    const std::string andText = " " + modelText(TXT_AND).str() + " ";
    std::string sentence;
    // Joins one to three names: all missing gives "A, B and C", customer and performer "A and B",
    // performer and conditions "B and C".
    if (noCustomer)
        sentence += modelText(TXT_CUSTOMER_ROLE).str();
    if (noPerformer) {
        if (noCustomer)
            sentence += noConditions ? ", " : andText;
        sentence += modelText(TXT_PERFORMER_ROLE).str();
    }
    if (noConditions) {
        if (noCustomer || noPerformer)
            sentence += andText;
        sentence += modelText(TXT_CONDITIONS).str();
    }
    // Possible when a single part is missing and its text is empty; sentence[0] below needs at
    // least one character.
    if (sentence.empty())
        return missing;
    const int parts = int(noCustomer) + int(noPerformer) + int(noConditions);
    sentence += " " + modelText(parts == 1 ? TXT_IS : TXT_ARE).str() + " " +
                modelText(TXT_NOT_SPECIFIED).str();
    if (report) {
        // toupper is undefined for negative values other than EOF, so the cast is needed where
        // char is signed.
        sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
        auto* finding = new LinkError(Finding::workflowWithoutRoles, this, MARK_WARNING);
        finding->addArgument(sentence.c_str());
        addError(finding);
    }
    return 1;
}

// ---- storage

void WfWorkflow::store(StorageSeq& seq) {
    seq.ownId = SEQ_WORKFLOW;
    WfAnchor::store(seq);
    seq.add(primary, ID_WF_PRIMARY);
    seq.add(type, ID_WF_TYPE);
    seq.add(customer, ID_WF_CUSTOMER);
    seq.add(performer, ID_WF_PERFORMER);
    seq.add(associatedText, ID_WF_ASSOCIATED_TEXT);
    seq.add(conditionsOfSatisfaction, ID_WF_CONDITIONS);
    for (int i = 0; i < PHASE_COUNT; ++i)
        seq.add(phaseColours[i], int32_t(ID_WF_COLOUR_BASE + 5 * i));
    for (int i = 0; i < PHASE_COUNT; ++i)
        seq.add(phaseLineStyles[i], int32_t(ID_WF_LINE_STYLE_BASE + 5 * i));
    // In the blocks of the tree being written, when it has them.
    StorageSeq* names = seq.addNewSeq(ID_WF_OBSERVERS);
    // An observer from the older single item was put in this list by restore, so it is saved here
    // and not under its old id.
    for (VObject* o : observers)
        names->add(static_cast<VString*>(o)->gets(), ID_WF_OBSERVER);
    seq.add(formName, ID_WF_FORM_NAME);
    seq.putObject(&cycleTimes, ID_WF_CYCLE_TIMES);
    seq.putObject(&values, ID_WF_VALUES);
}

void WfWorkflow::restore(StorageSeq& seq) {
    // Read ahead of the base restore, so that the primary box size is in place when that runs.
    if (seq.get(primary, ID_WF_PRIMARY) && primary == 1) {
        boxWidth = PRIMARY_WIDTH;
        boxHeight = PRIMARY_HEIGHT;
    }
    WfAnchor::restore(seq);
    // What the object is decides its kind, not what the file says.
    kind = KIND_WORKFLOW;
    seq.get(type, ID_WF_TYPE);
    seq.get(customer, ID_WF_CUSTOMER);
    seq.get(performer, ID_WF_PERFORMER);
    // Kept as the observer list keeps its entries: a blank one, or one that is no text, is no
    // observer (a map would otherwise gain one when opened and lose it when saved).
    if (seq.get(legacyObserver, ID_WF_LEGACY_OBSERVER)) {
        const SeqItem* item = seq.findItem(ID_WF_LEGACY_OBSERVER);
        if (item && item->type == STR_ITEM && !isBlankText(legacyObserver.gets()))
            observers.add(new VString(legacyObserver.gets()));
    }
    seq.get(formName, ID_WF_LEGACY_FORM_NAME);
    seq.getObject(&legacyNegotiationTime, ID_WF_LEGACY_NEGOTIATION);
    // Runs even when the older item is absent and then copies whatever legacyNegotiationTime held,
    // so it must come before cycleTimes is read below. The same goes for entry 2.
    cycleTimes.entries[1] = legacyNegotiationTime;
    seq.getObject(&legacyPerformanceTime, ID_WF_LEGACY_PERFORMANCE);
    cycleTimes.entries[2] = legacyPerformanceTime;
    seq.get(associatedText, ID_WF_ASSOCIATED_TEXT);
    seq.get(conditionsOfSatisfaction, ID_WF_CONDITIONS);
    for (int i = 0; i < PHASE_COUNT; ++i)
        seq.get(phaseColours[i], int16_t(ID_WF_COLOUR_BASE + 5 * i));
    for (int i = 0; i < PHASE_COUNT; ++i)
        seq.get(phaseLineStyles[i], int16_t(ID_WF_LINE_STYLE_BASE + 5 * i));
    if (StorageSeq* names = seq.getSeq(ID_WF_OBSERVERS)) {
        VOrdCollect items;
        names->getItems(items, ID_WF_OBSERVER);
        for (VObject* o : items) {
            auto* item = static_cast<SeqItem*>(o);
            if (item->type != STR_ITEM)
                continue;
            const char* text = item->getString();
            if (!isBlankText(text))
                observers.add(new VString(text));
        }
    }
    // Overrides the older form name read above; when this item is absent, the older one stays.
    seq.get(formName, ID_WF_FORM_NAME);
    seq.getObject(&cycleTimes, ID_WF_CYCLE_TIMES);
    seq.getObject(&values, ID_WF_VALUES);
}
