// The Business Process Summary: the head with the map's name, author and computed totals,
// then one section per workflow with its type, roles, phase figures, conditions of
// satisfaction, notes and, when asked for, its links.
#include "reports/MapReport.h"

#include "editor/MapPort.h"
#include "frame/KelvoView.h"
#include "model/ActStateTables.h"
#include "model/CycleTime.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"
#include "platform/base/Resources.h"
#include "platform/base/VOrdCollect.h"
#include "platform/base/WsPrintf.h"
#include "platform/views/VFont.h"
#include "platform/views/VNotifier.h"
#include "reports/ReportTexts.h"
#include "reports/TTY.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

using namespace reporttext;

// The label and its value on one line: label, the next column, the value ending the line.
void labelled(TTY* device, uint16_t label, const char* value) {
    // After the text, put takes a number, an end-of-line flag and a flag that the numeric cells
    // set to 1. The label leaves the line open and the value ends it, even when a null value is
    // written as empty text.
    device->put(loadText(label).c_str(), 0, 0, 0);
    device->tab(0);
    device->put(value ? value : "", 0, 1, 0);
}

void line(TTY* device, const std::string& text) {
    // An empty text still ends the line, which is how the sections get their blank lines.
    device->put(text.c_str(), 0, 1, 0);
}

uint16_t kindText(const WfComponent* target) {
    // A link whose target cannot be found is described with the general component text.
    if (!target)
        return LINK_KIND_COMPONENT;
    return target->kind == KIND_WORKFLOW      ? LINK_KIND_WORKFLOW
           : target->kind == KIND_CONDITIONAL ? LINK_KIND_CONDITIONAL
                                              : LINK_KIND_COMPONENT;
}

const char* labelOf(WfComponent* c) {
    return c ? c->labelText(1) : "";
}

} // namespace

// Joins the parts that are not zero, with the BLANK text between them. For 1 day, 0 hours and 30
// minutes it writes "1" with the DAY text, then "30" with the MINUTES text. If the three are zero
// it writes "0" with the MINUTES text, so the result is not left empty.
void MapReport::formatCycleTime(const CycleTime& time, VString& out) {
    out.clear();
    auto part = [&](uint16_t n, uint16_t one, uint16_t many) {
        if (!n)
            return;
        if (!out.empty())
            out.concat(loadText(BLANK).c_str());
        out.concat(formatText("%u %s", n, loadText(n == 1 ? one : many)).c_str());
    };
    part(time.days, DAY, DAYS);
    part(time.hours, HOUR, HOURS);
    part(time.minutes, MINUTE, MINUTES);
    if (out.empty())
        out.puts(formatText("0 %s", loadText(MINUTES)).c_str());
}

// Lowers the state name, then raises the first letter of each word, so "IN PROGRESS" would become
// "In Progress". A null workflow gives an empty string.
void MapReport::phaseName(WfWorkflow* wf, char* out, int16_t state) {
    if (!out)
        return;
    std::string name = wf ? stateNameFor(wf, state) : std::string();
    VString text(name);
    text.lower();
    std::string s = text.str();
    // A word starts at index 0 or after a space; a hyphen does not start one. The cast to unsigned
    // char is needed because toupper is undefined for negative values, which accented letters can
    // have.
    for (size_t i = 0; i < s.size(); ++i)
        if ((i == 0 || s[i - 1] == ' ') && s[i] != ' ')
            s[i] = char(std::toupper(static_cast<unsigned char>(s[i])));
    // The caller's buffer holds a state name: PHASE_NAME_SIZE characters at least.
    size_t n = std::min(s.size(), PHASE_NAME_SIZE - 1);
    // A name of 70 characters is cut to 63, leaving room for the terminating zero.
    std::memcpy(out, s.data(), n);
    out[n] = 0;
}

void MapReport::writeSummaryHeader(WfBusProcess* bp) {
    if (!device || !bp)
        return;
    labelled(device, BUSINESS_PROCESS, bp->name());
    labelled(device, MAP_AUTHOR, bp->mapAuthor.gets());
    // The recalculation has to come before the error count and the totals are read. The workflow
    // sections follow this header, so they are written after it too.
    if (bp->recalcNeeded) {
        // The notice needs the main view. With another owner, or none, the cast gives null and the
        // recalculation runs without it.
        auto* main = dynamic_cast<KelvoView*>(owner);
        notifier().beginWait();
        if (main)
            main->showCheckingNotice();
        bp->checkAndRecalculate(1);
        if (main)
            main->showPrompt(-1);
        notifier().endWait();
    }
    // A single error is enough to replace both totals by the same text.
    bool inconsistent = bp->countErrors() > 0;
    VString time, value;
    if (inconsistent) {
        time.puts(loadText(INCONSISTENT_MAP).c_str());
        value.puts(time.gets());
    } else {
        formatCycleTime(bp->computedTotalTime, time);
        bp->formatMoney(bp->computedTotalValue.value, value);
    }
    labelled(device, COMPUTED_CYCLE_TIME, time.gets());
    labelled(device, COMPUTED_VALUE, value.gets());
    device->drawRule();
}

// Writes one workflow from its label to its notes, then its links if includeLinks is set. A link
// to a conditional opens a tree of its own, written by writeConditionalTree; any other link takes
// one line.
void MapReport::writeWorkflowSection(WfBusProcess* bp, WfWorkflow* wf) {
    if (!device || !bp || !wf)
        return;
    // After the font is altered, the port has to select it again. Since later text uses the same
    // font, each switch to bold needs its switch back.
    auto bold = [&](bool on) {
        if (port && port->font()) {
            port->font()->bold(on);
            port->reselectFont();
        }
    };
    bold(true);
    line(device, labelOf(wf));
    bold(false);
    labelled(device, WORKFLOW_TYPE,
             loadText(wf->type == WORKFLOW_REQUEST ? REQUEST : OFFER).c_str());
    labelled(device, CUSTOMER, wf->customer.gets());
    labelled(device, PERFORMER, wf->performer.gets());
    line(device, "");
    line(device, loadText(CYCLE_TIMES_AND_VALUES));
    writePhaseTable(bp, wf);
    line(device, "");
    labelled(device, CONDITIONS, wf->conditionsOfSatisfaction.gets());
    line(device, "");
    labelled(device, NOTES, wf->associatedText.gets());
    line(device, "");
    if (!includeLinks)
        return;
    VOrdCollect links;
    bp->linksFrom(wf, links);
    // Returning here also leaves out the heading, so a workflow without links gets no empty list.
    if (links.empty())
        return;
    line(device, loadText(LINKS));
    for (VObject* o : links) {
        auto* link = dynamic_cast<WfLink*>(o);
        if (!link)
            continue;
        device->indent(1);
        WfComponent* target = link->targetComponent();
        std::string kind = loadText(kindText(target));
        if (auto* conditional = dynamic_cast<WfConditional*>(target);
            conditional && target->kind == KIND_CONDITIONAL) {
            line(device, formatText(loadText(LINK_TO_CONDITIONAL).c_str(), link->originText, kind));
            // The path starts afresh for each link, so a conditional that two links of this
            // workflow reach is written out under both.
            conditionalPath.clear();
            writeConditionalTree(bp, conditional, 1);
        } else {
            // A missing target still gets its line: the link's own texts are used, with an empty
            // label at the end.
            line(device, formatText(loadText(LINK_LINE).c_str(), link->originText, link->targetText,
                                    kind, labelOf(target)));
        }
    }
}

// Writes a line per link leaving the conditional and descends into further conditionals one indent
// deeper. If two conditionals link to each other, the link back gets its line, but the call for it
// returns at once because that conditional is already on the path.
void MapReport::writeConditionalTree(WfBusProcess* bp, WfConditional* conditional, int16_t depth) {
    if (!device || !bp || !conditional)
        return;
    // Conditionals linked in a circle: each is written once along one path.
    if (std::find(conditionalPath.begin(), conditionalPath.end(), conditional) !=
        conditionalPath.end())
        return;
    conditionalPath.push_back(conditional);
    VOrdCollect links;
    bp->linksFrom(conditional, links);
    for (VObject* o : links) {
        auto* link = dynamic_cast<WfLink*>(o);
        if (!link)
            continue;
        device->indent(depth);
        WfComponent* target = link->targetComponent();
        if (auto* next = dynamic_cast<WfConditional*>(target);
            next && target->kind == KIND_CONDITIONAL) {
            line(device, formatText(loadText(CONDITION_TO_CONDITIONAL).c_str(), link->condition));
            writeConditionalTree(bp, next, int16_t(depth + 1));
        } else {
            line(device, formatText(loadText(CONDITION_LINE).c_str(), link->condition,
                                    link->targetText, labelOf(target)));
        }
    }
    // The path holds only the conditionals being written now. Without this removal, a conditional
    // reached again from another branch would be dropped there.
    conditionalPath.pop_back();
}

// Shows the figures as entered. For a phase without an entry the COMPUTED text stands in the cell,
// not the calculated figure.
void MapReport::writePhaseTable(WfBusProcess* bp, WfWorkflow* wf) {
    if (!device || !bp || !wf)
        return;
    CycleTime times[4];
    CycleCost values[4];
    wf->cycleTimes.getPhases(times[0], times[1], times[2], times[3]);
    wf->values.getPhases(values[0], values[1], values[2], values[3]);
    std::string computed = loadText(COMPUTED);
    for (int16_t i = 0; i < 4; ++i) {
        VString time, value;
        if (times[i].specified)
            formatCycleTime(times[i], time);
        else
            time.puts(computed.c_str());
        // Taken over from specified values alone, so the text for a computed value is not followed
        // by the unit of its stored entry.
        int16_t unit = 0;
        if (values[i].specified) {
            bp->formatMoney(values[i].value, value);
            unit = values[i].unit;
        } else {
            value.puts(computed.c_str());
        }
        std::string unitText = unit == COST_PER_DAY    ? loadText(PER_DAY)
                               : unit == COST_PER_HOUR ? loadText(PER_HOUR)
                                                       : std::string();
        char name[PHASE_NAME_SIZE];
        // In input model 1 the third entry holds the Completion, so the state name for index 2
        // would not fit it.
        if (i == 2 && bp->inputModel == 1)
            std::snprintf(name, sizeof name, "%s", loadText(COMPLETION).c_str());
        else
            phaseName(wf, name, i);
        device->put(name, 0, 0, 0);
        device->put(loadText(COLON).c_str(), 0, 0, 0);
        device->tab(0);
        device->put(time.gets(), 0, 0, 0);
        device->tab(0);
        device->put(value.gets(), 0, 0, 0);
        device->put(" ", 0, 0, 0);
        // Put even when the unit text is empty, because this call ends the line.
        device->put(unitText.c_str(), 0, 1, 0);
    }
}
