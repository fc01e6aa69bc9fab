/*
 * Builds, edits, checks, saves and reloads one map. Components enter and leave the list through
 * listAdd and listRemove, which keep the id index in step; componentById rebuilds that index when
 * the list was changed another way. Edits that touch a workflow, link or conditional set
 * recalcNeeded, and findings gather in a collection made at the first one. A reload reads the
 * plain fields, then the components, and only then repairs ids, sets owners and verifies the
 * Primary Workflow, because each of these steps relies on the one before.
 */
#include "model/WfBusProcess.h"

#include "foundation/AppError.h"
#include "foundation/AppEvent.h"
#include "foundation/StorageSeq.h"
#include "model/AppSettings.h"
#include "model/LinkError.h"
#include "model/ModelText.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <new>
#include <string>
#include <vector>

V_DEFINE_CLASS(WfBusProcess, WfStorableObject)

namespace {
constexpr int16_t MSG_NO_MEMORY_TO_GO_ON = 4010;
constexpr int16_t MSG_INVALID_COMPONENT = 2043;
constexpr int16_t MSG_NO_MORE_IDS = 2046;
constexpr int16_t TXT_PRIMARY_WORKFLOW = 4074;
constexpr int16_t TXT_PROCESS_VERSION = 4075;
constexpr int16_t TXT_WORKFLOW_NUMBER = 9910;
constexpr int16_t TXT_READ_ONLY = 7060;
constexpr int16_t TXT_NEW_FILE = 7061;
constexpr int16_t TXT_MODIFIED = 7062;
constexpr int16_t TXT_PROCESS_NAME = 21410;
constexpr int16_t TXT_IS = 22138;
constexpr int16_t TXT_NOT_SPECIFIED = 22146;
constexpr int16_t DATE_LAYOUT_STORED = 0;
constexpr int16_t PRIMARY_X = 400;
constexpr int16_t PRIMARY_Y = 200;

// Free texts are left out, so adding or removing one leaves recalcNeeded as it was.
bool countsForAnalysis(const WfComponent* c) {
    return c->kind == KIND_WORKFLOW || c->kind == KIND_LINK || c->kind == KIND_CONDITIONAL;
}

bool isAnchor(const WfComponent* c) {
    return componentAs<WfAnchor>(c) != nullptr;
}
} // namespace

// ---- construction

void WfBusProcess::construct() {
    // These three display fields are set here and not in reset, so a later reset of the map keeps
    // them.
    dataDisplay = AppSettings.WorkflowValueDisplay;
    displayWord2 = 0;
    displayWord3 = 0;
    reset();
}

WfBusProcess::WfBusProcess() {
    construct();
}

WfBusProcess::WfBusProcess(KelvoModel*) {
    construct();
}

// On a fresh map lastId is 0, so the Primary Workflow gets id 1. If the add is refused, the
// workflow still belongs to this constructor, which frees it, and primaryId stays 0.
WfBusProcess::WfBusProcess(const char* mapName, KelvoModel*) {
    construct();
    processName.puts(mapName);
    creationDate.setToday();
    processVersion = modelText(TXT_PROCESS_VERSION);
    auto* primary = new (std::nothrow) WfWorkflow(modelText(TXT_PRIMARY_WORKFLOW).gets(), this);
    if (!primary) {
        AppError::report(MSG_NO_MEMORY_TO_GO_ON, "wfbusprc", 795);
    } else {
        primary->primary = 1;
        primary->boxWidth = PRIMARY_WIDTH;
        primary->boxHeight = PRIMARY_HEIGHT;
        primary->location = VLocation(PRIMARY_X, PRIMARY_Y);
        if (addComponent(primary))
            primaryId = primary->id;
        else
            primary->free();
    }
    // Cleared after the add, because insertComponent sets modified and recalcNeeded and may raise
    // the counter. A new map thus starts unmodified, and the first unlabelled workflow gets number
    // 1.
    workflowCounter = 0;
    inputModel = AppSettings.InputCompletion ? 1 : 0;
    modified = 0;
    recalcNeeded = 0;
}

WfBusProcess::~WfBusProcess() {
    // The components collection is a member, so only its contents are freed here; the findings
    // collection is on the heap and goes together with its contents.
    components.freeContents();
    releaseFindings();
}

void WfBusProcess::releaseFindings() {
    // The tally is forgotten even when there are no findings: it identifies the collection by
    // address, and a later collection could be allocated at the same one.
    errorTally = ErrorTally{};
    if (!findings)
        return;
    findings->freeContents();
    delete findings;
    findings = nullptr;
}

void WfBusProcess::reset() {
    lastId = 0;
    newFile = 0;
    modified = 0;
    readOnly = 0;
    recalcNeeded = 1;
    titleText.clear();
    processName.clear();
    owner.clear();
    mapAuthor.clear();
    processVersion.clear();
    headerText.clear();
    footerText.clear();
    workflowFont = MapDefaultFont();
    textFont = MapDefaultFont();
    reservedWord = 0;
    reservedWord2 = 0;
    border = AppSettings.Border;
    header = AppSettings.Header;
    footer = AppSettings.Footer;
    margins[0] = AppSettings.TopMargin;
    margins[1] = AppSettings.LeftMargin;
    margins[2] = AppSettings.BottomMargin;
    margins[3] = AppSettings.RightMargin;
    useCurrency = AppSettings.UseCurrency;
    loadCurrencySettings();
    loadNumberSettings();
    mapKind = MAP_KIND_TESSALY;
    mapVersion = MAP_VERSION;
    releaseFindings();
    // The constructor for a named map replaces this with the InputCompletion setting, and restore
    // with the stored value.
    inputModel = 1;
}

// ---- components

int16_t WfBusProcess::addComponent(WfComponent* component) {
    if (!component)
        return 0;
    // Ids are 16-bit and never handed out twice: past the last one nothing more fits.
    if (lastId >= LAST_COMPONENT_ID) {
        AppError::report(MSG_NO_MORE_IDS, "wfbusprc", 1340);
        return 0;
    }
    // The id is used up even if the insertion is then refused. With lastId at 32766 the component
    // gets 32767, and the next call stops at the check above.
    ++lastId;
    return insertComponent(component, lastId);
}

int16_t WfBusProcess::addComponentWithId(WfComponent* component, int16_t newId) {
    return insertComponent(component, newId);
}

int16_t WfBusProcess::insertComponent(WfComponent* component, int16_t newId) {
    if (!component)
        return 0;
    const int16_t oldId = component->id;
    component->id = newId;
    // A component of the list given a new id is found under it, as the list would find it.
    if (oldId != newId && componentIndex.followed(components) &&
        componentIndex.find(oldId, components) == component)
        componentIndex.renumbered(component, oldId);
    component->setOwner(this);
    if (componentById(newId)) {
        // Sent as an event of its own: no out-of-memory box stands in for this one.
        if (auto* event =
                new (std::nothrow) AppEventErrReport("wfbusprc", 1380, ERROR_TYPE_REPORT)) {
            event->setText(MSG_INVALID_COMPONENT);
            AppError::send(event);
        }
        return 0;
    }
    // Only a workflow without a label is numbered: with the counter at 4 it becomes 5, and the
    // name is the workflow text followed by 5. A labelled one leaves the counter alone.
    if (component->kind == KIND_WORKFLOW) {
        VString label;
        component->getLabel(label, 0);
        if (label.empty()) {
            ++workflowCounter;
            component->name.puts(
                (modelText(TXT_WORKFLOW_NUMBER).str() + std::to_string(workflowCounter)).c_str());
        }
    }
    listAdd(component);
    if (countsForAnalysis(component))
        recalcNeeded = 1;
    modified = 1;
    return 1;
}

// Puts a component back under the id it already carries. Unlike insertComponent it does not look
// for another holder of that id, number the workflow or set modified, so the caller must know the
// id is free.
int16_t WfBusProcess::reinsertComponent(WfComponent* component) {
    if (!component)
        return 0;
    listAdd(component);
    component->setOwner(this);
    if (countsForAnalysis(component))
        recalcNeeded = 1;
    return 1;
}

// Takes the component out without freeing it, so ownership passes to the caller. Findings that
// name it are deleted, since they would otherwise point at a component the map no longer owns.
int16_t WfBusProcess::removeComponent(WfComponent* component) {
    if (!component || !listRemove(component))
        return 0;
    if (countsForAnalysis(component))
        recalcNeeded = 1;
    component->setOwner(nullptr);
    if (findings) {
        // Walks backwards, so that removing entry i does not shift the entries still to be
        // visited. The finding leaves the collection before it is freed.
        for (int32_t i = findings->count(); i-- > 0;) {
            auto* f = findings->at<LinkError>(i);
            if (f && f->component == component) {
                findings->removeAt(i);
                f->free();
            }
        }
    }
    return 1;
}

void WfBusProcess::listAdd(WfComponent* component) {
    // Must be asked before the add, which itself puts the index behind the list. An index that was
    // already behind is left alone, as the next lookup rebuilds it whole.
    const bool inStep = componentIndex.followed(components);
    components.add(component);
    if (inStep) {
        componentIndex.add(component);
        componentIndex.caughtUp(components);
    }
}

bool WfBusProcess::listRemove(WfComponent* component) {
    // As in listAdd, the question comes before the change. When the component is not in the list,
    // neither the list nor the index is touched.
    const bool inStep = componentIndex.followed(components);
    if (!components.remove(component))
        return false;
    if (inStep) {
        componentIndex.remove(component);
        componentIndex.caughtUp(components);
    }
    return true;
}

// The indexedUnder test keeps out a component that reports a new id before it has joined the list.
// An index that is behind needs no update, because the next lookup rebuilds it.
void WfBusProcess::componentRenumbered(WfComponent* component, int16_t oldId) {
    if (component && componentIndex.followed(components) &&
        componentIndex.indexedUnder(component, oldId, components))
        componentIndex.renumbered(component, oldId);
}

// Const for callers, yet it may rebuild the mutable index. The result is null when no component is
// found under the id.
WfComponent* WfBusProcess::componentById(int16_t wanted) const {
    if (!componentIndex.followed(components))
        componentIndex.rebuild(components);
    WfComponent* found = componentIndex.find(wanted, components);
    if (found && found->id != wanted) {
        // An id changed behind the map's back: the index is made anew.
        componentIndex.rebuild(components);
        found = componentIndex.find(wanted, components);
    }
    return found;
}

void WfBusProcess::setOwners() {
    for (VObject* o : components)
        static_cast<WfComponent*>(o)->setOwner(this);
}

VOrdCollect* WfBusProcess::newWorkflowList() const {
    auto* list = new (std::nothrow) VOrdCollect;
    if (!list) {
        std::printf("Error in getting idCollWorkflows");
        return nullptr;
    }
    // The list borrows its entries: the workflows still belong to components.
    for (VObject* o : components)
        if (static_cast<WfComponent*>(o)->kind == KIND_WORKFLOW)
            list->add(o);
    return list;
}

WfWorkflow* WfBusProcess::primaryWorkflow() const {
    return componentAs<WfWorkflow>(componentById(primaryId));
}

// ---- findings

void WfBusProcess::addError(LinkError* finding) {
    if (!finding)
        return;
    if (!findings)
        findings = new VOrdCollect;
    // Compared before the add, which changes the count of changes. If the tally was current, it is
    // moved along: 3 errors plus a warning stay 3, plus an error become 4. A tally that was not
    // current is left so, rather than being stamped as valid.
    const bool tallied = errorTally.list == findings && errorTally.changes == findings->changes();
    findings->add(finding);
    if (tallied) {
        if (finding->markKind == MARK_ERROR)
            ++errorTally.errors;
        errorTally.changes = findings->changes();
    }
}

// Files its findings through addError without clearing those of an earlier run. Links and free
// texts are skipped.
int16_t WfBusProcess::checkSummary() {
    int16_t complete = 1;
    if (processName.empty()) {
        std::string text = modelText(TXT_PROCESS_NAME).str() + " " + modelText(TXT_IS).str() + " " +
                           modelText(TXT_NOT_SPECIFIED).str();
        // The sentence is joined from separate texts, so its first letter is raised here. The cast
        // to unsigned char is needed because toupper is undefined for negative values other than
        // EOF.
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
        auto* finding = new LinkError(Finding::processWithoutName, nullptr, MARK_WARNING);
        finding->addArgument(text.c_str());
        addError(finding);
        complete = 0;
    }
    VString unused;
    // The check may file findings, never components: a copy of the list is not needed.
    for (int32_t i = 0; i < components.count(); ++i) {
        auto* c = components.at<WfComponent>(i);
        if (c->kind != KIND_WORKFLOW && c->kind != KIND_CONDITIONAL)
            continue;
        if (c->hasMissingInfo(unused, 1)) {
            complete = 0;
            // A conditional gets its finding here; for an incomplete workflow this method only
            // lowers the result.
            if (c->kind == KIND_CONDITIONAL)
                addError(new LinkError(Finding::conditionMissing, c, MARK_WARNING));
        }
    }
    return complete;
}

// ---- texts, page setup, fonts

const char* WfBusProcess::title() {
    // With a path, the title is rebuilt on each call from the file name and the current flags;
    // without one, the last titleText is returned. The pointer belongs to titleText and holds only
    // until that text changes.
    if (!path.empty()) {
        std::string t = path.fileName();
        if (readOnly)
            t += modelText(TXT_READ_ONLY).str();
        if (newFile)
            t += modelText(TXT_NEW_FILE).str();
        if (modified)
            t += modelText(TXT_MODIFIED).str();
        titleText.puts(t.c_str());
    }
    return titleText.gets();
}

// Index 0 is top, 1 left, 2 bottom and 3 right, as reset fills them. Another index reads as 0.
float WfBusProcess::margin(int16_t index) const {
    return index >= 0 && index < 4 ? margins[index] : 0.0f;
}

// Returns the margin that was replaced, so a caller can put it back. A bad index changes nothing
// and returns 0, which looks the same as a previous margin of 0.
float WfBusProcess::setMargin(int16_t index, float inches) {
    if (index < 0 || index >= 4)
        return 0.0f;
    const float previous = margins[index];
    margins[index] = inches;
    return previous;
}

namespace {
int16_t takeFont(MapDefaultFont& into, const MapDefaultFont* font) {
    if (!font)
        return 0;
    into.face = font->face;
    into.pointSize = font->pointSize;
    into.bold = font->bold;
    into.italic = font->italic;
    return 1;
}

int16_t applyFont(const MapDefaultFont& from, MapDefaultFont* font) {
    // An empty face means the map has no default font; the caller's font then keeps all its values
    // and the result is 0.
    if (from.face.empty() || !font)
        return 0;
    font->face = from.face;
    font->pointSize = from.pointSize;
    font->bold = from.bold;
    font->italic = from.italic;
    return 1;
}
} // namespace

int16_t WfBusProcess::takeWorkflowFont(const MapDefaultFont* font) {
    return takeFont(workflowFont, font);
}

int16_t WfBusProcess::takeTextFont(const MapDefaultFont* font) {
    return takeFont(textFont, font);
}

int16_t WfBusProcess::applyWorkflowFont(MapDefaultFont* font) const {
    return applyFont(workflowFont, font);
}

int16_t WfBusProcess::applyTextFont(MapDefaultFont* font) const {
    return applyFont(textFont, font);
}

// ---- storage

void WfBusProcess::store(StorageSeq& seq) {
    seq.ownId = SEQ_BUSINESS_PROCESS;
    // The cast stores 0xAA00 as the signed word -22016; restore casts it back to uint16_t and gets
    // 0xAA00 again.
    seq.add(int16_t(mapKind), ID_BP_MAP_KIND);
    seq.add(int16_t(mapVersion), ID_BP_MAP_VERSION);
    seq.add(lastId, ID_BP_LAST_ID);
    seq.add(primaryId, ID_BP_PRIMARY_ID);
    seq.add(path, ID_BP_PATH);
    seq.add(processName, ID_BP_NAME);
    seq.add(owner, ID_BP_OWNER);
    VString date;
    creationDate.format(date, DATE_LAYOUT_STORED);
    seq.add(date, ID_BP_CREATION_DATE);
    seq.add(processVersion, ID_BP_VERSION);
    seq.add(mapAuthor, ID_BP_AUTHOR);
    seq.add(reservedWord, ID_BP_RESERVED);
    seq.add(border, ID_BP_BORDER);
    seq.add(header, ID_BP_HEADER);
    seq.add(footer, ID_BP_FOOTER);
    // The four margins take ids 3065, 3070, 3075 and 3080, just below the header text at 3085. A
    // fifth would collide with it.
    for (int i = 0; i < 4; ++i)
        seq.add(margins[i], int32_t(ID_BP_MARGIN_BASE + 5 * i));
    seq.add(headerText, ID_BP_HEADER_TEXT);
    seq.add(footerText, ID_BP_FOOTER_TEXT);
    seq.add(dataDisplay, ID_BP_DATA_DISPLAY);
    seq.add(displayWord2, ID_BP_DISPLAY_WORD2);
    seq.add(displayWord3, ID_BP_DISPLAY_WORD3);
    seq.add(inputModel, ID_BP_INPUT_MODEL);
    seq.add(reservedWord2, ID_BP_RESERVED2);
    seq.add(sCurrency, ID_BP_CURRENCY);
    seq.add(iCurrency, ID_BP_ICURRENCY);
    seq.add(iCurrDigits, ID_BP_ICURRDIGITS);
    seq.add(iNegCurr, ID_BP_INEGCURR);
    seq.add(useCurrency, ID_BP_USE_CURRENCY);
    seq.addObjects(components);
    seq.add(workflowCounter, ID_BP_WORKFLOW_COUNTER);
}

void WfBusProcess::restore(StorageSeq& seq) {
    restore(seq, nullptr);
}

void WfBusProcess::restore(StorageSeq& seq, const char* openedPath) {
    int16_t word = 0;
    // The value goes through a signed word, and the map's own kind changes only when the read
    // succeeds.
    if (seq.get(word, ID_BP_MAP_KIND))
        mapKind = uint16_t(word);
    if (seq.get(word, ID_BP_MAP_VERSION))
        mapVersion = uint16_t(word);
    seq.get(lastId, ID_BP_LAST_ID);
    seq.get(primaryId, ID_BP_PRIMARY_ID);
    seq.get(path, ID_BP_PATH);
    seq.get(processName, ID_BP_NAME);
    seq.get(owner, ID_BP_OWNER);
    VString date;
    seq.get(date, ID_BP_CREATION_DATE);
    creationDate.parse(date, DATE_LAYOUT_STORED);
    seq.get(processVersion, ID_BP_VERSION);
    seq.get(mapAuthor, ID_BP_AUTHOR);
    seq.get(reservedWord, ID_BP_RESERVED);
    seq.get(border, ID_BP_BORDER);
    seq.get(header, ID_BP_HEADER);
    seq.get(footer, ID_BP_FOOTER);
    for (int i = 0; i < 4; ++i)
        seq.get(margins[i], int16_t(ID_BP_MARGIN_BASE + 5 * i));
    seq.get(headerText, ID_BP_HEADER_TEXT);
    seq.get(footerText, ID_BP_FOOTER_TEXT);
    // Each entry refers to a font of the map, so the one loop below writes straight into
    // workflowFont and textFont.
    struct FontIds {
        MapDefaultFont& font;
        int16_t face, size, bold, italic;
    } fonts[] = {
        {workflowFont, ID_BP_WORKFLOW_FONT_FACE, ID_BP_WORKFLOW_FONT_SIZE, ID_BP_WORKFLOW_FONT_BOLD,
         ID_BP_WORKFLOW_FONT_ITALIC},
        {textFont, ID_BP_TEXT_FONT_FACE, ID_BP_TEXT_FONT_SIZE, ID_BP_TEXT_FONT_BOLD,
         ID_BP_TEXT_FONT_ITALIC},
    };
    for (FontIds& f : fonts) {
        seq.get(f.font.face, f.face);
        f.font.pointSize = 0;
        seq.get(f.font.pointSize, f.size);
        f.font.bold = 0;
        seq.get(f.font.bold, f.bold);
        f.font.italic = 0;
        seq.get(f.font.italic, f.italic);
    }
    // The defaults are set ahead of the reads, so that a map without these fields does not keep
    // values from before.
    dataDisplay = 0;
    seq.get(dataDisplay, ID_BP_DATA_DISPLAY);
    displayWord2 = 0;
    seq.get(displayWord2, ID_BP_DISPLAY_WORD2);
    displayWord3 = 0;
    seq.get(displayWord3, ID_BP_DISPLAY_WORD3);
    inputModel = 1;
    seq.get(inputModel, ID_BP_INPUT_MODEL);
    seq.get(reservedWord2, ID_BP_RESERVED2);
    seq.get(sCurrency, ID_BP_CURRENCY);
    seq.get(iCurrency, ID_BP_ICURRENCY);
    seq.get(iCurrDigits, ID_BP_ICURRDIGITS);
    seq.get(iNegCurr, ID_BP_INEGCURR);
    seq.get(useCurrency, ID_BP_USE_CURRENCY);
    seq.get(workflowCounter, ID_BP_WORKFLOW_COUNTER);
    restoreComponents(components, seq);
    // The components were appended to the list directly, with ids as read. Ids are repaired before
    // owners are set, as the repair may free components, and before the primary check, as it may
    // move primaryId.
    repairIds();
    seq.get(workflowCounter, ID_BP_WORKFLOW_COUNTER);
    setOwners();
    // The analysis starts from the Primary Workflow: an id that names anything else
    // leaves the map without one, and the check says so.
    if (!primaryWorkflow())
        primaryId = 0;
    checkCurrencySettings(openedPath);
}

// Each group pairs a sequence id with the function that makes its component. The result is ordered
// by group, so a link stored between two workflows comes after both once reloaded.
void WfBusProcess::restoreComponents(VOrdCollect& into, StorageSeq& seq) {
    struct Group {
        int16_t seqId;
        WfComponent* (*make)(WfBusProcess*);
    } groups[] = {
        {SEQ_WORKFLOW, [](WfBusProcess* p) -> WfComponent* { return new WfWorkflow(p); }},
        {SEQ_CONDITIONAL, [](WfBusProcess*) -> WfComponent* { return new WfConditional; }},
        {SEQ_LINK, [](WfBusProcess*) -> WfComponent* { return new WfLink; }},
        {SEQ_FREE_TEXT, [](WfBusProcess*) -> WfComponent* { return new WfFreeText; }},
    };
    for (const Group& g : groups) {
        VOrdCollect seqs;
        seq.getSeqs(seqs, g.seqId);
        for (VObject* o : seqs) {
            WfComponent* c = g.make(this);
            c->restore(*static_cast<StorageSeq*>(o));
            into.add(c);
        }
    }
}

void WfBusProcess::repairIds() {
    // Raised above every id in use before any is handed out: with a stored lastId of 10 and a
    // component 40, the first fresh id is 41.
    int16_t highest = lastId;
    for (VObject* o : components)
        highest = std::max(highest, static_cast<WfComponent*>(o)->id);
    lastId = highest;
    // One bit for each 16-bit id.
    std::vector<uint64_t> seen(65536 / 64);
    std::vector<WfComponent*> renumber;
    for (VObject* o : components) {
        auto* c = static_cast<WfComponent*>(o);
        // The unsigned cast gives negative ids a valid place too: -1 becomes 65535, the last bit
        // of the last word. Id 130 is bit 2 of word 2.
        const auto bit = uint16_t(c->id);
        uint64_t& word = seen[bit / 64];
        const uint64_t mask = uint64_t(1) << (bit % 64);
        // The first holder of an id keeps it and later ones are put down for a new one; id 0 is
        // always replaced.
        if (c->id == 0 || (word & mask))
            renumber.push_back(c);
        else
            word |= mask;
    }
    if (renumber.empty())
        return;
    // Counted before any id changes.
    std::map<int16_t, int> anchorsWithId;
    for (VObject* o : components) {
        auto* c = static_cast<WfComponent*>(o);
        if (isAnchor(c))
            ++anchorsWithId[c->id];
    }
    bool refused = false;
    for (WfComponent* c : renumber) {
        // Out of ids, the component is dropped from the map and freed. Removing it here is
        // possible because the loop walks renumber and not components. The user is told once,
        // after the loop.
        if (lastId >= LAST_COMPONENT_ID) {
            listRemove(c);
            c->free();
            refused = true;
            continue;
        }
        const int16_t old = c->id;
        c->id = ++lastId;
        // The list itself has not changed, only an id, so an index in step can be corrected in
        // place.
        if (componentIndex.followed(components))
            componentIndex.renumbered(c, old);
        // Links follow only where the old id named this one anchor.
        if (!isAnchor(c) || anchorsWithId[old] != 1)
            continue;
        // If a link and one workflow share id 7 and the workflow becomes 41, link ends at 7 move
        // to 41. With two anchors numbered 7, the first keeps 7 and the link ends stay with it.
        for (VObject* o : components) {
            if (auto* link = componentAs<WfLink>(o)) {
                if (link->originId == old)
                    link->originId = c->id;
                if (link->targetId == old)
                    link->targetId = c->id;
            }
        }
        // Reached only for the sole anchor with the old id, so the map's primary follows its
        // workflow to the new id.
        if (primaryId == old && c->kind == KIND_WORKFLOW)
            primaryId = c->id;
    }
    if (refused)
        AppError::report(MSG_NO_MORE_IDS, "wfbusprc", 1460);
}
