/*
 * Builds the chain map and places its workflows in component order, twenty to a row; after thirty
 * rows, workflow 600 lands on workflow 0's place.
 */
#include "ChainMap.h"

#include "MapShapes.h"

#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

std::unique_ptr<WfBusProcess> gridChainMap(int workflows) {
    std::unique_ptr<WfBusProcess> map = buildMap(MapShape::chain, workflows);
    int i = 0;
    for (VObject* item : map->components)
        if (auto* w = dynamic_cast<WfWorkflow*>(item)) {
            w->location.set(int16_t(120 + (i % 20) * 160), int16_t(90 + ((i / 20) % 30) * 120));
            ++i;
        }
    return map;
}
