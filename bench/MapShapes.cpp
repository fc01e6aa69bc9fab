/*
 * Builds a map in memory by first creating all the workflows and then joining them with links
 * according to the requested shape. The vector of workflows, with the primary one at index 0,
 * drives every layout: parents and successors are found by index arithmetic. Links refer to their
 * ends by component id and by a text naming the point, so both workflows must exist before a link
 * is made.
 */
#include "MapShapes.h"

#include "model/WfBusProcess.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"

#include <string>
#include <vector>

namespace {

const char* const BACK_LINK_ORIGIN = "C:Declare Satisfaction";
const char* const BACK_LINK_TARGET = "P:Report Completion";

WfWorkflow* addWorkflow(WfBusProcess& map, int number) {
    auto* w = new WfWorkflow(("Workflow " + std::to_string(number)).c_str(), &map);
    w->customer.puts("Customer");
    w->performer.puts("Performer");
    w->conditionsOfSatisfaction.puts("Done");
    // Negotiation and Acceptance are entered; Performance is what the subordinates take.
    w->cycleTimes.setPhases(CycleTime(), CycleTime(0, 1, 0, 1), CycleTime(), CycleTime(0, 1, 0, 1));
    w->values.setPhases(CycleCost(), CycleCost(10.0, 0, 1), CycleCost(), CycleCost());
    map.addComponent(w);
    return w;
}

void addLink(WfBusProcess& map, WfWorkflow* from, const char* originText, WfWorkflow* to,
             const char* targetText) {
    auto* link = new WfLink;
    link->originId = from->id;
    link->targetId = to->id;
    link->originText.puts(originText);
    link->targetText.puts(targetText);
    map.addComponent(link);
}

// A subordinate started at the parent's P:Agree and returning at its P:Report Completion.
void addSubordinate(WfBusProcess& map, WfWorkflow* parent, WfWorkflow* child,
                    const char* startPoint = "P:Agree") {
    addLink(map, parent, startPoint, child, "C:Initiate");
    addLink(map, child, "C:Declare Satisfaction", parent, "P:Report Completion");
}

} // namespace

// The name goes into benchmark titles and map file names, so two shapes must not share one.
const char* shapeName(MapShape shape) {
    switch (shape) {
    case MapShape::chain:
        return "chain";
    case MapShape::tree:
        return "tree";
    case MapShape::backLinked:
        return "backLinked";
    default:
        return "shared";
    }
}

std::unique_ptr<WfBusProcess> buildMap(MapShape shape, int workflows) {
    auto map = std::make_unique<WfBusProcess>("Generated", nullptr);
    // The input model in which Negotiation is counted apart from entry 2, matching the figures
    // addWorkflow enters.
    map->inputModel = 0;
    // The primary workflow comes with the map and counts towards the requested number, so a
    // request below 1 still yields a map of one workflow.
    WfWorkflow* primary = map->primaryWorkflow();
    primary->customer.puts("Customer");
    primary->performer.puts("Performer");
    primary->conditionsOfSatisfaction.puts("Done");
    std::vector<WfWorkflow*> all{primary};
    for (int i = 1; i < workflows; ++i)
        all.push_back(addWorkflow(*map, i));

    switch (shape) {
    case MapShape::chain:
    case MapShape::backLinked:
        // With the primary workflow alone there is no all[1] to link to. Four workflows give four
        // links: 0 to 1, 1 to 2, 2 to 3, and 3 back to 0.
        if (all.size() > 1) {
            addLink(*map, primary, "P:Agree", all[1], "C:Initiate");
            for (size_t i = 1; i + 1 < all.size(); ++i)
                addLink(*map, all[i], "Satisfied", all[i + 1], "C:Initiate");
            addLink(*map, all.back(), "C:Declare Satisfaction", primary, "P:Report Completion");
        }
        // The last workflow is left out because the chain already links it back between these same
        // two points. Four workflows thus get two more links, from 1 and 2.
        if (shape == MapShape::backLinked)
            for (size_t i = 1; i + 1 < all.size(); ++i)
                addLink(*map, all[i], BACK_LINK_ORIGIN, primary, BACK_LINK_TARGET);
        break;
    case MapShape::tree:
        // Parents are found as in a binary heap: 1 and 2 go under 0, 3 and 4 under 1, 5 and 6
        // under 2.
        for (size_t i = 1; i < all.size(); ++i)
            addSubordinate(*map, all[(i - 1) / 2], all[i]);
        break;
    case MapShape::shared:
        // Layers of two: both workflows of a layer start both of the next, the first from
        // P:Agree and the second from C:Decline To Accept. They never return: a component
        // number is 16-bit, and start links alone keep the map within its limit.
        for (size_t i = 1; i < all.size() && i <= 2; ++i)
            addLink(*map, primary, i == 1 ? "P:Agree" : "C:Decline To Accept", all[i],
                    "C:Initiate");
        // Each round links the pair before first to the pair starting at it: 1 and 2 start 3 and
        // 4, then 3 and 4 start 5 and 6. An even total leaves one workflow in the last layer,
        // hence the check on first + 1.
        for (size_t first = 3; first < all.size(); first += 2) {
            for (size_t parent = first - 2; parent < first; ++parent) {
                addLink(*map, all[parent], "P:Agree", all[first], "C:Initiate");
                if (first + 1 < all.size())
                    addLink(*map, all[parent], "C:Decline To Accept", all[first + 1], "C:Initiate");
            }
        }
        break;
    }
    return map;
}
