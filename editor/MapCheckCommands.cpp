// The map window's Check Consistency and View Last Errors: the check of the map, the
// findings dialog on its findings, and going to the object of the finding chosen there.
#include "dialogs/ErrDispDlg.h"
#include "editor/MapShape.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "frame/KelvoView.h"
#include "model/LinkError.h"
#include "model/WfBusProcess.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/Resources.h"
#include "platform/base/VRectangle.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VScrollBar.h"

#include <algorithm>

namespace {

constexpr UINT MSG_NO_OBJECT = 7306;
constexpr UINT TEXT_CONSISTENT = 13508;
constexpr UINT CAPTION_CHECK = 13516;
constexpr UINT CAPTION_LAST_ERRORS = 13517;

void showConsistent(MapView& view, UINT caption) {
    showMessageBox(windowHandleOf(&view), loadText(TEXT_CONSISTENT).c_str(),
                   loadText(caption).c_str(), MB_OK);
}

} // namespace

int16_t MapView::checkConsistency() {
    if (!process)
        return 1;
    // The wait cursor, the mouse capture and the notice last for the check alone; all are taken
    // back before the result is shown, so that a message or dialog opens with normal input.
    notifier().beginWait();
    captureMouse();
    if (appView)
        appView->showCheckingNotice();
    process->checkAndRecalculate(1);
    invalidateBounds();
    updateCommands(0);
    releaseMouse();
    notifier().endWait();
    if (appView)
        appView->showPrompt(-1);
    update();
    // No findings list and an empty one both count as a consistent map.
    if (!process->findings || process->findings->empty()) {
        showConsistent(*this, CAPTION_CHECK);
        return 1;
    }
    return showFindings(0);
}

int16_t MapView::showLastErrors() {
    if (!process || !process->findings) {
        showConsistent(*this, CAPTION_LAST_ERRORS);
        return 1;
    }
    return showFindings(1);
}

// Runs the findings dialog and goes to what was chosen. A finding without a component concerns the
// process itself and opens its editor. A component with no shape here is reported only when
// shapeNeeded is set, as for the findings of an earlier check; directly after a check it is passed
// over quietly.
int16_t MapView::showFindings(int16_t shapeNeeded) {
    if (appView)
        appView->enterModal();
    int16_t ok = 0;
    LinkError* chosen = nullptr;
    {
        // The block destroys the dialog before leaveModal, so its results are copied out first.
        ErrDispDlg dialog(this, process->findings);
        ok = dialog.status();
        chosen = dialog.chosen;
    }
    if (appView)
        appView->leaveModal();
    if (!ok)
        return 1;
    if (chosen && chosen->component) {
        MapShape* shape = shapeOf(chosen->component);
        if (shape)
            showShape(shape);
        else if (shapeNeeded)
            AppError::report(MSG_NO_OBJECT, "mapview", __LINE__);
    } else if (chosen) {
        editBusProcess();
    } else {
        AppError::report(MSG_NO_OBJECT, "mapview", __LINE__);
    }
    return 1;
}

int16_t MapView::showShape(MapShape* shape) {
    if (!shape || !hwnd())
        return 0;
    // The client area in map units at the current scroll position.
    int16_t cw = 0, ch = 0;
    sizeOfImage(&cw, &ch);
    // Extents below 1 count as 1, which keeps the division below defined.
    const int32_t we = std::max<int16_t>(zoomWindowExtent, 1);
    const int32_t ve = std::max<int16_t>(zoomViewportExtent, 1);
    const int32_t left = scrollX, top = scrollY;
    // Pixels become map units by window extent over viewport extent: a client width of 400 with
    // extents 200 and 100 covers 400 * 200 / 100 = 800 units, so a scroll position of 100 shows
    // 100 to 900.
    const int32_t right = left + int32_t(cw) * we / ve, bottom = top + int32_t(ch) * we / ve;
    VRectangle b;
    shape->bounds(&b);
    int32_t dx = 0, dy = 0;
    const bool inside =
        b.left() >= left && b.top() >= top && b.right() <= right && b.bottom() <= bottom;
    // The scroll distance is just what brings the overhanging edge into view. With 100 to 900
    // visible, a shape from 850 to 1000 gives dx = 100, and the view then shows 200 to 1000.
    if (!inside) {
        if (b.left() < left)
            dx += b.left() - left;
        if (b.top() < top)
            dy += b.top() - top;
        if (b.right() > right)
            dx += b.right() - right;
        if (b.bottom() > bottom)
            dy += b.bottom() - bottom;
    }
    shape->select(0);
    VOrdCollect changed;
    selectShape(shape, 0, &changed);
    updateCommands(0);
    update();
    if (dx) {
        // The sum is formed in 32 bits and clamped, so a position near the end of the 16-bit range
        // does not wrap round.
        horizontal()->setPos(int16_t(std::clamp<int32_t>(scrollX + dx, -32768, 32767)));
        scrollHorizontal();
    }
    if (dy) {
        vertical()->setPos(int16_t(std::clamp<int32_t>(scrollY + dy, -32768, 32767)));
        scrollVertical();
    }
    if (dx || dy)
        update();
    return 1;
}
