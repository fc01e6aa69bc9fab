/*
 * Creates a free text and its shape where the user presses, and asks for the words when the button
 * is released. pickShape makes the pair and remembers it in justCreated and createdText. mouseUp
 * consumes both, opens the dialog and calls discard if it is cancelled. A press on an existing
 * shape clears them, so no dialog opens for it.
 */
#include "editor/TextTool.h"

#include "editor/MapFreeText.h"
#include "editor/MapView.h"
#include "editor/UndoMgr.h"
#include "foundation/AppError.h"
#include "model/WfFreeText.h"
#include "platform/views/VMouseCursor.h"

#include <new>

V_DEFINE_CLASS(TextTool, MapTool)

namespace {

constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr const char* MODULE = "texttool";

} // namespace

TextTool::TextTool() {
    cursor = new VMouseCursor("TextTool");
}

TextTool::TextTool(MapView* window) : MapTool(window) {
    loadCursor("TextTool", MODULE, __LINE__);
}

TextTool::~TextTool() = default;

MapShape* TextTool::existingShape(VLocation* point) {
    MapShape* under = MapTool::existingShape(point);
    if (under) {
        justCreated = 0;
        createdText = nullptr;
    }
    return under;
}

MapShape* TextTool::pickShape(VLocation* point) {
    if (!view || !point)
        return nullptr;
    if (MapShape* under = existingShape(point))
        return under;
    auto* text = new (std::nothrow) WfFreeText("");
    if (!text) {
        AppError::report(MSG_NO_MEMORY, MODULE, __LINE__);
        return nullptr;
    }
    auto* shape = new (std::nothrow) MapFreeText(view, text);
    if (!shape) {
        // No shape has taken the text over yet, so it is freed here.
        text->free();
        AppError::report(MSG_NO_MEMORY, MODULE, __LINE__);
        return nullptr;
    }
    MapShape* placed = placeCreated(text, shape, point);
    justCreated = placed ? 1 : 0;
    createdText = placed ? shape : nullptr;
    return placed;
}

int16_t TextTool::mouseUp(int16_t x, int16_t y, int16_t keys, int16_t finish) {
    // The base class gets 0 for finish, so that toolDone is called below, after the dialog has
    // ended.
    const int16_t result = MapTool::mouseUp(x, y, keys, 0);
    if (justCreated && createdText && view) {
        MapFreeText* text = createdText;
        // Cleared before the dialog runs, so the same text cannot be handled a second time.
        justCreated = 0;
        createdText = nullptr;
        if (!text->runTextDialog(1))
            discard(text);
    }
    if (finish && view)
        view->toolDone();
    return result;
}

void TextTool::discard(MapFreeText* shape) {
    UndoMgr* undo = view->undoManager();
    // Only the new text goes: Shift may have kept other shapes selected beside it.
    if (undo)
        undo->begin(UndoMgr::Delete);
    view->deleteShape(shape, 0);
    if (undo) {
        // The commit makes the deletion the current history, and release drops it at once, leaving
        // nothing to undo.
        undo->commit(UndoMgr::Delete);
        undo->release();
    }
    view->updateCommands();
}
