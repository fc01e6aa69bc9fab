// Maps generated in code for measuring the analysis: a chain, a tree, and layers of
// workflows that share their subordinates.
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
};

const char* shapeName(MapShape shape);
// A map of the shape with about `workflows` workflows; the caller owns it.
std::unique_ptr<WfBusProcess> buildMap(MapShape shape, int workflows);
