/*
 * Gives a press on the map the shape it acts on: one already under the point, or else a new
 * workflow with its loop. The workflow is made for the window's business process and the loop is
 * built over it, then placeCreated receives both. Running out of memory is reported and yields
 * null.
 */
#include "editor/LoopTool.h"

#include "editor/MapLoop.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "model/WfWorkflow.h"
#include "platform/views/VMouseCursor.h"

#include <new>

V_DEFINE_CLASS(LoopTool, MapTool)

namespace {

constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr const char* MODULE = "looptool";

} // namespace

LoopTool::LoopTool() {
    cursor = new VMouseCursor("LoopTool");
}

LoopTool::LoopTool(MapView* window) : MapTool(window) {
    loadCursor("LoopTool", MODULE, 132);
}

LoopTool::~LoopTool() = default;

MapShape* LoopTool::pickShape(VLocation* point) {
    if (!view || !point)
        return nullptr;
    if (MapShape* under = existingShape(point))
        return under;
    auto* workflow = new (std::nothrow) WfWorkflow(view->businessProcess());
    if (!workflow) {
        AppError::report(MSG_NO_MEMORY, MODULE, 180);
        return nullptr;
    }
    auto* loop = new (std::nothrow) MapLoop(view, workflow);
    if (!loop) {
        // There is no loop to hold the workflow, so it is released here.
        workflow->free();
        AppError::report(MSG_NO_MEMORY, MODULE, 198);
        return nullptr;
    }
    return placeCreated(workflow, loop, point);
}
