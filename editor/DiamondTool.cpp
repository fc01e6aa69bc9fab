/*
 * Gives a press on the map the shape it acts on. A shape already under the point is returned as it
 * is, and an empty spot gets a new conditional with its diamond. The model object is made first,
 * then the shape over it, and placeCreated receives both.
 */
#include "editor/DiamondTool.h"

#include "editor/MapDiamond.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "model/WfConditional.h"
#include "platform/views/VMouseCursor.h"

#include <new>

V_DEFINE_CLASS(DiamondTool, MapTool)

namespace {

constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr const char* MODULE = "dimntool";

} // namespace

DiamondTool::DiamondTool() {
    cursor = new VMouseCursor("DiamondTool");
}

DiamondTool::DiamondTool(MapView* window) : MapTool(window) {
    loadCursor("DiamondTool", MODULE, 112);
}

DiamondTool::~DiamondTool() = default;

MapShape* DiamondTool::pickShape(VLocation* point) {
    if (!view || !point)
        return nullptr;
    if (MapShape* under = existingShape(point))
        return under;
    auto* conditional = new (std::nothrow) WfConditional;
    if (!conditional) {
        AppError::report(MSG_NO_MEMORY, MODULE, 146);
        return nullptr;
    }
    auto* diamond = new (std::nothrow) MapDiamond(view, conditional);
    if (!diamond) {
        // No diamond exists to hold the conditional yet, so it is released here before the failure
        // is reported.
        conditional->free();
        AppError::report(MSG_NO_MEMORY, MODULE, 156);
        return nullptr;
    }
    return placeCreated(conditional, diamond, point);
}
