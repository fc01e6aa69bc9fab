// Maps generated in code for measuring loading, storing, pasting and the analysis: a chain,
// a tree, layers of workflows that share their subordinates, and a chain whose workflows all
// link back to the Primary Workflow.
#pragma once

#include <memory>

class WfBusProcess;

enum class MapShape {
    // Workflows one after another inside the Primary Workflow's Performance.
    chain,
    // Every workflow starts two subordinates, each of which returns to it.
    tree,
    // Layers of two workflows; both start both workflows of the next layer, each from a
    // point of its own, and none returns.
    shared,
    // The chain, with one more link from every workflow back to the Primary Workflow: each
    // of them gives a finding of its own.
    backLinked,
};

const char* shapeName(MapShape shape);
// A map of the shape with about `workflows` workflows; the caller owns it.
std::unique_ptr<WfBusProcess> buildMap(MapShape shape, int workflows);
