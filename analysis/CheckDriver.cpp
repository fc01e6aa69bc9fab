// The business process's side of the analysis: the duplicate-name check, running the passes
// over the map, and leaving its findings free of duplicates and in order.
#include "analysis/CostNEffort.h"
#include "analysis/WalkSupport.h"
#include "model/LinkError.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

bool isBlankName(const VString& name) {
    for (char c : name.str()) {
        if (c != ' ')
            return false;
    }
    return true;
}

// Names compare without regard to the case of the letters a to z only.
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

namespace {

std::string foldedName(const VString& name) {
    std::string folded = name.str();
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return folded;
}

void fileNameClash(WfBusProcess& process, WfWorkflow* wf) {
    auto* finding = new LinkError(Finding::workflowNameNotUnique, wf, MARK_WARNING);
    finding->addArgument(wf->name.gets());
    process.addError(finding);
}

// A finding's key: what LinkError::isEqual compares (code, component and argument texts),
// mixed into one number.
struct FindingHash {
    size_t operator()(const VObject* o) const {
        auto* f = dynamic_cast<const LinkError*>(o);
        if (!f)
            return std::hash<const VObject*>()(o);
        size_t h = std::hash<int16_t>()(f->code);
        auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        mix(std::hash<const void*>()(f->component));
        mix(f->arguments ? size_t(f->argumentCount()) + 1 : 0);
        for (int16_t i = 0; i < f->argumentCount(); ++i)
            if (const char* text = f->argumentAt(i))
                mix(std::hash<std::string_view>()(text));
        return h;
    }
};

struct SameFinding {
    bool operator()(const VObject* a, const VObject* b) const { return a->isEqual(b); }
};

} // namespace

WfWorkflow* WfBusProcess::checkNames(WfWorkflow* wf) {
    if (!wf || isBlankName(wf->name))
        return nullptr;
    for (VObject* o : components) {
        auto* other = componentAs<WfWorkflow>(o);
        if (!other || other == wf || isBlankName(other->name))
            continue;
        if (sameNameIgnoringCase(other->name.str(), wf->name.str())) {
            fileNameClash(*this, wf);
            return other;
        }
    }
    return nullptr;
}

int16_t WfBusProcess::checkAllNames() {
    // How many workflows bear each name, and for each workflow, in collection order, the count
    // of its name (null for a blank name): a name borne more than once clashes wherever it is.
    std::vector<std::pair<WfWorkflow*, const int32_t*>> workflows;
    std::unordered_map<std::string, int32_t> counts;
    counts.reserve(size_t(components.count()));
    for (VObject* o : components) {
        auto* w = componentAs<WfWorkflow>(o);
        if (!w)
            continue;
        const int32_t* count = nullptr;
        if (!isBlankName(w->name)) {
            int32_t& bearers = counts[foldedName(w->name)];
            ++bearers;
            count = &bearers;
        }
        workflows.emplace_back(w, count);
    }
    int16_t clashed = 0;
    for (const auto& [w, count] : workflows) {
        if (count && *count > 1) {
            fileNameClash(*this, w);
            clashed = 1;
        }
    }
    return clashed;
}

int16_t WfBusProcess::removeDuplicateErrors() {
    if (!findings)
        return 0;
    const int32_t before = findings->count();
    // Equal findings share a key; the first of each key stays in its place, every later one
    // goes, as comparing each finding with every earlier one would leave them.
    std::unordered_set<const VObject*, FindingHash, SameFinding> kept;
    kept.reserve(size_t(before));
    std::vector<VObject*> left;
    std::vector<VObject*> doomed;
    left.reserve(size_t(before));
    for (VObject* f : *findings) {
        if (kept.insert(f).second)
            left.push_back(f);
        else
            doomed.push_back(f);
    }
    if (doomed.empty())
        return 0;
    findings->removeAll();
    for (VObject* f : left)
        findings->add(f);
    for (VObject* f : doomed)
        f->free();
    return int16_t(before - findings->count());
}

int16_t WfBusProcess::checkAndRecalculate(int16_t compute) {
    auto* primary = componentAs<WfWorkflow>(componentById(primaryId));
    clearErrors();
    checkSummary();
    if (primary) {
        const MapScope scope(*this);
        primary->analyze(0, 0);
        if (compute && countErrors() == 0) {
            primary->analyze(1, 0);
            primary->analyze(0, 1);
        }
    } else {
        // A damaged map whose Primary Workflow is gone: nothing can be walked, so every
        // component is reported unreached and the displays show what was entered.
        reportUnwalkableMap(*this);
    }
    recalcNeeded = 0;
    removeDuplicateErrors();
    if (findings && findings->count() > 1)
        findings->sort();
    return countErrors();
}

int16_t WfBusProcess::setInputModel(int16_t model) {
    const int16_t wanted = model != 0 ? 1 : 0;
    if (countErrors() != 0 || wanted == inputModel)
        return 0;
    for (VObject* o : components) {
        if (auto* w = componentAs<WfWorkflow>(o))
            w->convertInputModel(wanted);
    }
    inputModel = wanted;
    checkAndRecalculate(1);
    return 1;
}
