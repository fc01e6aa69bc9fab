// The cycle times and values tables: the workflows in the order of a depth-first walk from
// the Primary Workflow, then the unconnected ones, each as a comprehensive block, a cycle
// time row or a value row. The rows are the same device calls whatever the device.
#include "reports/MapReport.h"

#include "editor/MapLoop.h"
#include "editor/MapPort.h"
#include "model/CycleCost.h"
#include "model/CycleTime.h"
#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"
#include "platform/base/Resources.h"
#include "platform/base/VOrdCollect.h"
#include "reports/ReportTexts.h"
#include "reports/TTY.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using namespace reporttext;

// The report's empty cell.
constexpr const char* kEmpty = "    ";
// The name cell of a comprehensive block: printed, and in a file.
constexpr size_t kPrintedName = 17;
constexpr size_t kFileName = 65;

bool beforeStart(int16_t flag) {
    // Tests one bit, since the flag can be nonzero for other reasons, as useStored shows.
    return (flag & PHASE_BEFORE_START) != 0;
}

// The phase figures of a workflow: effective and stored, with their flags.
struct Phases {
    // Takes both sets of figures once, so the cells and totals of a row come from the same state
    // of the workflow.
    explicit Phases(WfWorkflow* wf) {
        wf->getPhaseCycleTimes(times, timeFlags);
        wf->getPhaseValues(values, valueFlags);
        wf->cycleTimes.getPhases(stored[0], stored[1], stored[2], stored[3]);
        wf->values.getPhases(storedValues[0], storedValues[1], storedValues[2], storedValues[3]);
    }
    // The stored entry stands where the phase was entered, but for entry 2 only in the
    // Minimum Performance input model (in the other it holds the Completion).
    static bool useStored(int16_t flag, int16_t phase, const WfBusProcess* bp) {
        // A flag of 0 means the effective figure is shown. With a nonzero flag, phase 2 in input
        // model 1 still gives false, while the other three phases give true.
        return flag != 0 && (phase != 2 || bp->inputModel == 0);
    }
    // Does not look for the before-start bit. Such a flag is nonzero and would pick the stored
    // entry, so callers must test beforeStart first.
    CycleTime shownTime(int16_t i, const WfBusProcess* bp) const {
        return useStored(timeFlags[i], i, bp) ? stored[i] : times[i];
    }
    // Adds the effective times, not the stored entries that shownTime may put in the cells, and
    // leaves out phases before the start.
    CycleTime totalTime() const {
        CycleTime total;
        for (int i = 0; i < 4; ++i)
            if (!beforeStart(timeFlags[i]))
                total = total + times[i];
        return total;
    }
    // Uses the effective values, because a stored value may be a rate per day or hour, which
    // cannot be summed with plain amounts.
    double totalValue() const {
        double total = 0;
        for (int i = 0; i < 4; ++i)
            if (!beforeStart(valueFlags[i]))
                total += values[i].value;
        return total;
    }
    CycleTime times[4];
    int16_t timeFlags[4]{};
    CycleCost values[4];
    int16_t valueFlags[4]{};
    CycleTime stored[4];
    CycleCost storedValues[4];
};

// Hands the device the time twice, as text and as a number of calendar days. The number is what a
// device can use where text would not do.
void timeCell(TTY* device, const CycleTime& t, int16_t endOfLine = 0) {
    VString text;
    t.format(text);
    double days = 0;
    t.toCalendarDays(days);
    device->put(text.gets(), days, endOfLine, 1);
}

void beforeStartTimeCell(TTY* device) {
    // Zero in both forms, in keeping with totalTime, which does not count such a phase.
    device->put("0:0:0", 0.0, 0, 1);
}

void moneyCell(TTY* device, const WfBusProcess* bp, double amount, int16_t endOfLine = 0) {
    VString text;
    bp->formatMoney(amount, text);
    device->put(text.gets(), amount, endOfLine, 1);
}

void textCell(TTY* device, const char* text, int16_t endOfLine = 0) {
    device->put(text, 0.0, endOfLine, 0);
}

} // namespace

// The links of a map by the ids at their ends and its components by id, made once for a
// whole walk: the workflows linked with one, in the order WfBusProcess::linkedWorkflows
// gives them, without a pass over the map per workflow.
class LinkIndex {
public:
    // One pass over the components fills the three maps. They hold plain pointers, so the map must
    // not lose components while the index is in use.
    explicit LinkIndex(const WfBusProcess& bp) {
        for (VObject* o : bp.components) {
            auto* c = dynamic_cast<WfComponent*>(o);
            if (!c)
                continue;
            byId.try_emplace(c->id, c); // the first of an id, as componentById finds it
            if (auto* link = dynamic_cast<WfLink*>(c)) {
                // Links are appended in component order, which later fixes the order in which the
                // tables visit the workflows.
                leaving[link->originId].push_back(link);
                entering[link->targetId].push_back(link);
            }
        }
    }

    // Gives each linked workflow once, outgoing links first. The workflow itself can be among them
    // if a link leads back to it; the caller's test against the written ones drops it.
    void linked(WfWorkflow* wf, std::vector<WfWorkflow*>& out) const {
        out.clear();
        std::unordered_set<WfComponent*> seen;
        auto append = [&](WfComponent* c) {
            // Also drops null, for ids without a component. The insertion succeeds only the first
            // time, which removes duplicates.
            if (c && c->kind == KIND_WORKFLOW && seen.insert(c).second)
                if (auto* w = dynamic_cast<WfWorkflow*>(c))
                    out.push_back(w);
        };
        // First what the workflow's links reach, directly or through one conditional.
        for (WfLink* link : of(leaving, wf->id)) {
            WfComponent* target = component(link->targetId);
            // Looks through a single conditional. If a link behind it leads to a second
            // conditional, append refuses that one by its kind and the search ends there.
            if (target && target->kind == KIND_CONDITIONAL) {
                for (WfLink* further : of(leaving, target->id))
                    append(component(further->targetId));
            } else {
                append(target);
            }
        }
        // Then the workflows whose links reach it, directly or through one conditional.
        for (WfLink* link : of(entering, wf->id)) {
            WfComponent* origin = component(link->originId);
            if (origin && origin->kind == KIND_CONDITIONAL) {
                for (WfLink* further : of(entering, origin->id))
                    append(component(further->originId));
            } else {
                append(origin);
            }
        }
    }

private:
    using Links = std::unordered_map<int16_t, std::vector<WfLink*>>;
    static const std::vector<WfLink*>& of(const Links& links, int16_t id) {
        // One shared empty list serves ids without links, so callers can loop without a test and
        // the lookup adds no entries.
        static const std::vector<WfLink*> none;
        auto it = links.find(id);
        return it == links.end() ? none : it->second;
    }
    WfComponent* component(int16_t id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
    std::unordered_map<int16_t, WfComponent*> byId;
    Links leaving;
    Links entering;
};

// Walks from the primary workflow, then adds what the walk did not reach. If there is no primary
// workflow, the second loop writes the whole table.
void MapReport::writeTables(WfBusProcess* bp, int16_t hasAdditional) {
    VOrdCollect written;
    LinkIndex index(*bp);
    links = &index;
    auto* primary = dynamic_cast<WfWorkflow*>(bp->componentById(bp->primaryId));
    if (primary && primary->kind == KIND_WORKFLOW)
        writeWorkflowTree(bp, primary, written, 1, hasAdditional);
    // The index is a local object, so the member must not keep pointing to it after the return.
    links = nullptr;
    // The workflows that no link connects with the Primary Workflow.
    for (VObject* o : bp->components) {
        auto* wf = dynamic_cast<WfWorkflow*>(o);
        // These rows stay at depth 1 in component order, even if the workflows are linked to one
        // another. They need not be added to written, as the loop meets each component once.
        if (wf && wf->kind == KIND_WORKFLOW && !written.contains(wf))
            writeRowsByKind(bp, wf, 1, hasAdditional);
    }
}

void MapReport::writeRowsByKind(WfBusProcess* bp, WfWorkflow* wf, int16_t depth,
                                int16_t hasAdditional) {
    // The printed cost report and the comprehensive export both end in the last branch.
    if (kind == REPORT_CYCLE_TIMES)
        writeCycleTimeRow(bp, wf);
    else if (kind == REPORT_VALUES)
        writeValueRow(bp, wf, hasAdditional);
    else
        writeComprehensiveRows(bp, wf, depth);
}

void MapReport::writeWorkflowTree(WfBusProcess* bp, WfWorkflow* wf, VOrdCollect& written,
                                  int16_t depth, int16_t hasAdditional) {
    if (!device || !bp || !wf)
        return;
    writeRowsByKind(bp, wf, depth, hasAdditional);
    // Marked before the descent, so that a link leading back finds it written and the recursion
    // ends.
    written.add(wf);
    std::vector<WfWorkflow*> linked;
    if (links) {
        links->linked(wf, linked);
    } else {
        VOrdCollect found;
        bp->linkedWorkflows(wf, found);
        for (VObject* o : found)
            if (auto* w = dynamic_cast<WfWorkflow*>(o))
                linked.push_back(w);
    }
    // The test belongs inside the loop, because the subtree of an earlier neighbour may have
    // written the next one. If A is linked to B and C, and B to C, then C appears under B at depth
    // 3 and is skipped under A.
    for (WfWorkflow* next : linked)
        if (!written.contains(next))
            writeWorkflowTree(bp, next, written, int16_t(depth + 1), hasAdditional);
}

// Writes the name, four phase lines, a line for the additional value if there is one, and the
// total. A phase line holds the amount as entered with its unit, the time, and the effective value
// that goes into the total.
void MapReport::writeComprehensiveRows(WfBusProcess* bp, WfWorkflow* wf, int16_t depth) {
    if (!device || !bp || !wf)
        return;
    // The indent stops growing at depth 9: a workflow at depth 12 has its name at indent 9 and its
    // lines at 10.
    int16_t d = std::min<int16_t>(depth, 9);
    Phases ph(wf);
    auto underline = [&](bool on) {
        if (port)
            port->fontUnderline(on);
    };

    device->indent(d);
    underline(true);
    std::string name = wf->labelText(1);
    // The minimum keeps resize from padding a short name. A name of 30 characters is cut to 17 on
    // paper and stays whole in a file.
    name.resize(std::min(name.size(), port ? kPrintedName : kFileName));
    textCell(device, name.c_str(), 1);
    underline(false);

    CycleCost additional;
    bool hasAdditional = false;
    for (int16_t i = 0; i < 4; ++i) {
        device->indent(int16_t(d + 1));
        textCell(device, loadText(uint16_t(PHASE_FIRST + i)).c_str());
        device->tab(19);
        // For a value entered as 50 per day, this cell shows 50 and the next one the DAY text,
        // while the last cell shows the effective value. A phase before the start keeps amount 0
        // and gets an empty unit.
        double amount = 0;
        int16_t unit = 0;
        if (!beforeStart(ph.valueFlags[i])) {
            if (Phases::useStored(ph.valueFlags[i], i, bp)) {
                amount = ph.storedValues[i].value;
                unit = ph.storedValues[i].unit;
            } else {
                amount = ph.values[i].value;
            }
        }
        moneyCell(device, bp, amount);
        device->tab(3);
        const std::string per = beforeStart(ph.valueFlags[i]) ? kEmpty
                                : unit == COST_PER_DAY        ? loadText(DAY)
                                : unit == COST_PER_HOUR       ? loadText(HOUR)
                                                              : kEmpty;
        textCell(device, per.c_str());
        device->tab(3);
        bool lastUnderlined = false;
        // The rule above the total belongs under the last line before it. That is the fourth
        // phase, unless this workflow has an additional value other than zero.
        if (i == 3) {
            hasAdditional = wf->getAdditionalValue(additional) && additional.value != 0;
            lastUnderlined = !hasAdditional;
        }
        if (lastUnderlined)
            underline(true);
        if (beforeStart(ph.timeFlags[i]))
            beforeStartTimeCell(device);
        else
            timeCell(device, ph.shownTime(i, bp));
        device->tab(0);
        moneyCell(device, bp, beforeStart(ph.valueFlags[i]) ? 0.0 : ph.values[i].value, 1);
        if (lastUnderlined)
            underline(false);
    }

    double totalValue = ph.totalValue();
    if (hasAdditional) {
        device->indent(int16_t(d + 1));
        textCell(device, loadText(ADDITIONAL).c_str());
        device->tab(19);
        // Empty cells are put all the same, so that the amount lands in the column of the phase
        // values.
        device->put(kEmpty, 0.0, 0, 1);
        device->tab(3);
        textCell(device, kEmpty);
        device->tab(3);
        underline(true);
        // This line has no time to underline, so on paper underscores carry the rule through the
        // time column.
        device->put(port ? "____" : kEmpty, 0.0, 0, 1);
        device->tab(0);
        moneyCell(device, bp, additional.value, 1);
        underline(false);
        // Added here because totalValue covers just the four phases.
        totalValue += additional.value;
    }

    device->indent(int16_t(d + 1));
    textCell(device, loadText(wf->primary ? PROCESS_TOTAL : TOTAL).c_str());
    device->tab(19);
    device->put(kEmpty, 0.0, 0, 1);
    device->tab(3);
    textCell(device, kEmpty);
    device->tab(3);
    timeCell(device, ph.totalTime());
    device->tab(0);
    moneyCell(device, bp, totalValue, 1);
    // The total has already ended its line, so this leaves a blank line before the next block.
    device->newLine();
}

void MapReport::writeCycleTimeRow(WfBusProcess* bp, WfWorkflow* wf) {
    if (!device || !bp || !wf)
        return;
    Phases ph(wf);
    textCell(device, wf->labelText(1));
    device->tab(0);
    for (int16_t i = 0; i < 4; ++i) {
        if (beforeStart(ph.timeFlags[i]))
            beforeStartTimeCell(device);
        else
            timeCell(device, ph.shownTime(i, bp));
        device->tab(0);
    }
    timeCell(device, ph.totalTime());
    // The total cell leaves the line open, so this call is what ends the row.
    device->newLine();
}

void MapReport::writeValueRow(WfBusProcess* bp, WfWorkflow* wf, int16_t hasAdditional) {
    if (!device || !bp || !wf)
        return;
    Phases ph(wf);
    textCell(device, wf->labelText(1));
    device->tab(0);
    for (int16_t i = 0; i < 4; ++i) {
        // Shows the effective values, the same ones the total adds up, and not the stored rates.
        moneyCell(device, bp, beforeStart(ph.valueFlags[i]) ? 0.0 : ph.values[i].value);
        device->tab(0);
    }
    CycleCost additional;
    double extra = wf->getAdditionalValue(additional) ? additional.value : 0.0;
    // With phases of 100, 200, 0 and 50 and an additional value of 25, this cell shows 375.
    moneyCell(device, bp, ph.totalValue() + extra);
    // Depends on the whole table, not on this workflow: one without an additional value gets a
    // zero cell here, which keeps the columns in line.
    if (hasAdditional) {
        device->tab(0);
        moneyCell(device, bp, extra);
    }
    device->newLine();
}
