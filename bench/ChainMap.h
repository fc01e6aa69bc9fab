// The analysis benchmark's chain of workflows, laid out in a grid as the map maker lays it
// out, for benchmarks that also include the editor (whose shape class shares a name with
// the map shapes of the analysis benchmark).
#pragma once

#include <memory>

class WfBusProcess;

std::unique_ptr<WfBusProcess> gridChainMap(int workflows);
