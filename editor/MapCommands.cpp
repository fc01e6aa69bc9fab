// The map commands of the Edit, View, Data and Tools menus, the tool-bar buttons and the
// window's key table, with the command states they are enabled by; collapsing and
// expanding. The check and its findings are in MapCheckCommands.cpp, deletion and the
// clipboard commands in MapClipboard.cpp.
#include "dialogs/BusProcessDlg.h"
#include "editor/DiamondTool.h"
#include "editor/LinkTool.h"
#include "editor/LoopTool.h"
#include "editor/MapLoop.h"
#include "editor/MapShape.h"
#include "editor/MapTool.h"
#include "editor/MapView.h"
#include "editor/TextTool.h"
#include "editor/UndoMgr.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "frame/ToolBar.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/VString.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Clipboard.h"

namespace {

// The window's own keys: virtual key + 0x1000 Alt + 0x2000 Ctrl + 0x4000 Shift.
const MapView::KeyBinding keys[] = {
    {0x205A, &MapView::undoCommand},       {0x1008, &MapView::undoCommand},
    {0x2058, &MapView::cutCommand},        {0x402E, &MapView::cutCommand},
    {0x2043, &MapView::copyCommand},       {0x202D, &MapView::copyCommand},
    {0x2056, &MapView::pasteCommand},      {0x402D, &MapView::pasteCommand},
    {0x002E, &MapView::deleteCommand},     {0x00BD, &MapView::collapseSelection},
    {0x006D, &MapView::collapseSelection}, {0x00BB, &MapView::expandSelection},
    {0x40BB, &MapView::expandSelection},   {0x006B, &MapView::expandSelection},
    {0x20BB, &MapView::expandAll},         {0x60BB, &MapView::expandAll},
    {0x206B, &MapView::expandAll},         {0x2053, &MapView::saveCommand},
    {0x2050, &MapView::printCommand},      {0x0074, &MapView::checkConsistency},
    {0x2074, &MapView::showLastErrors},    {0x0078, &MapView::recalculateCommand},
    {0x2042, &MapView::editBusProcess},    {0x2057, &MapView::editObject},
    {0x2054, &MapView::editCycleTimes},    {0x2055, &MapView::editValues},
    {0x2059, &MapView::editPhaseStyles},
};

// The map's buttons on the application tool bar: slot, command and operation (none: the
// main window's Font command).
struct BarSlot {
    int16_t slot;
    int16_t command;
    int16_t (MapView::*operation)();
};

// Slots 13 to 15 are bound here but left alone by updateCommands. Every other slot's command needs
// a row in the states table there, because a command that isn't found counts as disabled and loses
// its binding.
const BarSlot barSlots[] = {
    {3, CMD_CUT, &MapView::cutCommand},
    {4, CMD_COPY, &MapView::copyCommand},
    {5, CMD_PASTE, &MapView::pasteCommand},
    {6, CMD_DELETE, &MapView::deleteCommand},
    {7, CMD_ZOOM_IN, &MapView::zoomIn},
    {8, CMD_ZOOM_OUT, &MapView::zoomOut},
    {9, CMD_WORKFLOW_DEFINITION, &MapView::editObject},
    {10, CMD_CYCLE_TIMES, &MapView::editCycleTimes},
    {11, CMD_VALUES, &MapView::editValues},
    {12, CMD_PHASE_STYLES, &MapView::editPhaseStyles},
    {13, CMD_SHOW_CYCLE_TIMES, &MapView::showCycleTimes},
    {14, CMD_SHOW_VALUES, &MapView::showValues},
    {15, CMD_SHOW_NO_DATA, &MapView::showNoData},
    {16, CMD_FONT, nullptr},
    {17, CMD_COLLAPSE, &MapView::collapseSelection},
    {18, CMD_EXPAND, &MapView::expandSelection},
    {19, CMD_RECALCULATE, &MapView::recalculateCommand},
};

// Slots bound only while their command is enabled; the data-display slots always are.
bool followsEnabling(int16_t slot) {
    return slot < 13 || slot > 15;
}

WfComponent* componentOf(MapShape* s) {
    return s ? s->getComponent() : nullptr;
}

// A null shape, or one without a component, counts as not hidden, so firstVisibleSelected can
// return a shape that has no component.
bool isHidden(MapShape* s) {
    WfComponent* c = componentOf(s);
    return c && c->hidden;
}

// The first selected shape whose component is not hidden, or null.
MapShape* firstVisibleSelected(const VOrdCollect& selected) {
    for (VObject* o : selected) {
        auto* s = static_cast<MapShape*>(o);
        if (!isHidden(s))
            return s;
    }
    return nullptr;
}

} // namespace

// ---- keys and tool-bar bindings

std::span<const MapView::KeyBinding> MapView::keyTable() {
    return keys;
}

// Registers the keys under this view, and removeKeyTable withdraws them by the same pair of view
// and code. The keys lead straight to the operations, past the menu and the tool bar, so an
// operation that must respect a disabled command has to test that itself.
void MapView::setKeyTable() {
    for (const KeyBinding& k : keys)
        notifier().setKey(this, k.code, k.operation);
}

void MapView::removeKeyTable() {
    for (const KeyBinding& k : keys)
        notifier().removeKey(this, k.code);
}

// Turning on binds every slot, whatever the command states are; the next updateCommands takes away
// those whose command is disabled. Turning off clears all the slots, the data-display ones
// included.
void MapView::bindToolBar(bool on) {
    if (!toolBar)
        return;
    for (const BarSlot& b : barSlots) {
        if (!on)
            toolBar->bindButton(b.slot, nullptr, nullptr);
        else if (!b.operation)
            toolBar->bindButton(b.slot, appView, &KelvoView::fontCommand);
        else
            toolBar->bindButton(b.slot, this, b.operation);
    }
}

// ---- command states

int16_t MapView::updateCommands(int16_t) {
    VOrdCollect selected;
    selectedShapes(&selected);
    const int32_t n = selected.count();
    int32_t hiddenCount = 0;
    bool anyLoop = false, collapsedLoop = false, expandedLoop = false, hasPrimary = false;
    // Both start false for an empty selection; otherwise the loop, finding no counterexample,
    // would report that nothing selected is all links.
    bool allLinks = n > 0, allDiamondsOrLinks = n > 0;
    for (VObject* o : selected) {
        auto* s = static_cast<MapShape*>(o);
        if (isHidden(s))
            ++hiddenCount;
        if (isLoop(s)) {
            anyLoop = true;
            // A loop whose component is not a workflow still sets anyLoop but neither of the
            // collapsed flags, so it enables neither Collapse nor Expand.
            if (auto* w = dynamic_cast<WfWorkflow*>(componentOf(s))) {
                (w->collapsed ? collapsedLoop : expandedLoop) = true;
                hasPrimary = hasPrimary || w->primary;
            }
        }
        if (!isLink(s))
            allLinks = false;
        // Passes links and anchors that are not loops. Anything else, such as a loop or a text,
        // clears the flag and so makes Font available.
        if (!isLink(s) && (!isAnchor(s) || isLoop(s)))
            allDiamondsOrLinks = false;
    }
    // One shape, or one visible shape along with hidden ones: a collapsed loop selected with three
    // hidden shapes gives n = 4 and hiddenCount = 3, which qualifies. With nothing selected the
    // count test fails, so first() is not called on an empty list.
    const bool oneWorkflow = (n == 1 || (hiddenCount > 0 && n == hiddenCount + 1)) &&
                             isLoop(static_cast<MapShape*>(selected.first()));
    const bool some = n > 0;
    struct State {
        int16_t command;
        bool on;
    };
    // Zoom levels run from 1 to 7 with 4 as the original size, so zooming in is offered up to 6
    // and zooming out from 2. A selection of links alone can be deleted but not cut or copied, and
    // a primary workflow in the selection blocks both Cut and Delete. Expand All goes by
    // collapsedCount and not by the selection.
    const State states[] = {
        {CMD_PASTE, appView && appView->clipboardFormat &&
                        IsClipboardFormatAvailable(appView->clipboardFormat)},
        {CMD_RECALCULATE, process && process->recalcNeeded},
        {CMD_LAST_ERRORS, process && process->findings && !process->findings->empty()},
        {CMD_ZOOM_IN, zoomLevel <= 6},
        {CMD_ZOOM_OUT, zoomLevel >= 2},
        {CMD_ORIGINAL_SIZE, zoomLevel != 4},
        {CMD_CUT, some && !hasPrimary && !allLinks},
        {CMD_DELETE, some && !hasPrimary},
        {CMD_COPY, some && !allLinks},
        {CMD_WORKFLOW_DEFINITION, some && oneWorkflow},
        {CMD_CYCLE_TIMES, some && oneWorkflow},
        {CMD_VALUES, some && oneWorkflow},
        {CMD_PHASE_STYLES, some && oneWorkflow},
        {CMD_FONT, some && !allDiamondsOrLinks},
        {CMD_EXPAND, anyLoop && collapsedLoop},
        {CMD_COLLAPSE, anyLoop && expandedLoop},
        {CMD_EXPAND_ALL, collapsedCount != 0},
    };
    if (appView)
        for (const State& s : states)
            appView->enableCommand(s.command, s.on ? 1 : 0);
    if (toolBar) {
        for (const BarSlot& b : barSlots) {
            if (!followsEnabling(b.slot))
                continue;
            // A disabled command's button is unbound rather than merely ignored, and binding it
            // again has to repeat the choice made in bindToolBar: Font goes to the main window,
            // the rest to this view.
            bool on = false;
            for (const State& s : states)
                if (s.command == b.command)
                    on = s.on;
            if (!on)
                toolBar->bindButton(b.slot, nullptr, nullptr);
            else if (!b.operation)
                toolBar->bindButton(b.slot, appView, &KelvoView::fontCommand);
            else
                toolBar->bindButton(b.slot, this, b.operation);
        }
    }
    if (appView) {
        VString label;
        // menuText supplies both the label and, as its result, whether Undo is enabled; without an
        // undo manager the command is disabled.
        const int16_t undoable = undo ? undo->menuText(&label) : 0;
        appView->setCommandLabel(CMD_UNDO, label.gets());
        appView->enableCommand(CMD_UNDO, undoable);
        appView->showStatus(statusText());
    }
    return 1;
}

// ---- Edit

int16_t MapView::undoCommand() {
    if (undo)
        undo->undo();
    return 1;
}

// The Delete key comes here directly, hence the test of the command state. The deletion itself is
// left to the current tool. A refused command returns 1, just like one with nothing to do.
int16_t MapView::deleteCommand() {
    if (appView && !appView->isCommandEnabled(CMD_DELETE))
        return 1;
    return tool ? tool->deleteSelection() : 1;
}

// ---- View: filters, data display, zoom

namespace {

const int16_t filterCommandList[] = {CMD_SHOW_ALL, CMD_SHOW_NORMAL, CMD_SHOW_EXCEPTION,
                                     CMD_SHOW_MISSING};

} // namespace

// Has no early return when already checked, unlike the other three filters, so it can also be used
// to force the filter back to 0 and redraw.
int16_t MapView::showAllFlows() {
    if (appView)
        for (int16_t c : filterCommandList)
            appView->checkCommand(c, c == CMD_SHOW_ALL ? 1 : 0);
    viewFilter = 0;
    filterCommand = CMD_SHOW_ALL;
    update();
    return 1;
}

namespace {

// Shared by the three filters other than Show All. Choosing the one already checked does nothing.
// The filter must be set before update(), which redraws the map, and each beginWait needs its
// endWait.
int16_t applyFilter(MapView& view, KelvoView* app, int16_t command, int16_t filter) {
    if (app && app->isCommandChecked(command))
        return 1;
    notifier().beginWait();
    if (app)
        for (int16_t c : filterCommandList)
            if (c != command)
                app->checkCommand(c, 0);
    view.viewFilter = filter;
    if (app)
        app->checkCommand(command, 1);
    view.filterCommand = command;
    view.update();
    notifier().endWait();
    return 1;
}

} // namespace

int16_t MapView::showNormalFlow() {
    return applyFilter(*this, appView, CMD_SHOW_NORMAL, 1);
}

int16_t MapView::showExceptionFlow() {
    return applyFilter(*this, appView, CMD_SHOW_EXCEPTION, 2);
}

int16_t MapView::showMissingInformation() {
    return applyFilter(*this, appView, CMD_SHOW_MISSING, 3);
}

namespace {

// The display number indexes both tables below and is not range-checked, so it must be 0 (no
// data), 1 (cycle times) or 2 (values). With 1, for example, CMD_SHOW_CYCLE_TIMES gets the check
// mark and slot 13 is pressed.
void showData(MapView& view, KelvoView* app, ToolBar* bar, int16_t display) {
    static const int16_t commands[3] = {CMD_SHOW_NO_DATA, CMD_SHOW_CYCLE_TIMES, CMD_SHOW_VALUES};
    static const int16_t slots[3] = {15, 13, 14};
    if (app)
        for (int16_t c : commands)
            app->checkCommand(c, c == commands[display] ? 1 : 0);
    view.dataDisplay = display;
    AppSettings.WorkflowValueDisplay = display;
    if (bar)
        bar->setPressed(1, slots[display]);
    WfBusProcess* process = view.businessProcess();
    // Figures are brought up to date only when they are about to be shown; switching to no data
    // leaves recalcNeeded as it is. The mouse stays captured during the calculation, and the
    // command states are refreshed afterwards because Recalculate depends on recalcNeeded.
    if (display != 0 && process && process->recalcNeeded) {
        notifier().beginWait();
        view.captureMouse();
        if (app)
            app->showCheckingNotice();
        process->checkAndRecalculate(1);
        view.invalidateBounds();
        view.updateCommands(0);
        view.releaseMouse();
        notifier().endWait();
    }
    if (app && app->model)
        app->model->saveDisplaySettings();
    if (app)
        app->showPrompt(-1);
    // The choice is kept with the process as well as in the settings, so changing the display
    // marks the process as modified.
    if (process) {
        process->dataDisplay = display;
        process->modified = 1;
    }
    view.invalidateBounds();
    view.update();
}

} // namespace

int16_t MapView::showCycleTimes() {
    showData(*this, appView, toolBar, 1);
    return 1;
}

int16_t MapView::showValues() {
    showData(*this, appView, toolBar, 2);
    return 1;
}

int16_t MapView::showNoData() {
    showData(*this, appView, toolBar, 0);
    return 1;
}

// ---- Collapse and expand

namespace {

WfWorkflow* workflowOf(MapShape* s) {
    return s ? dynamic_cast<WfWorkflow*>(s->getComponent()) : nullptr;
}

} // namespace

// Walks its own list of the selected shapes, so the select() calls can't disturb the loop. The
// hidden flag is read when a shape's turn comes, so one that an earlier collapse has just hidden
// is skipped.
int16_t MapView::collapseSelection() {
    if (!process || (appView && !appView->isCommandEnabled(CMD_COLLAPSE)))
        return 1;
    VOrdCollect selected;
    selectedShapes(&selected);
    bool changed = false;
    for (VObject* o : selected) {
        auto* s = static_cast<MapShape*>(o);
        WfComponent* c = s->getComponent();
        if (!isAnchor(s) || !c || c->hidden)
            continue;
        notifier().beginWait();
        // Only a workflow hides what it starts.
        if (WfWorkflow* w = workflowOf(s); w && process->setCollapsed(w, 1)) {
            ++collapsedCount;
            changed = true;
        }
        s->select(1);
        notifier().endWait();
        updateCommands();
    }
    if (changed)
        update();
    return 1;
}

// Returns the outcome for the last collapsed shape handled, not for all of them: if two of three
// expand and the last one fails, the count falls by 2 and the result is 0. With no collapsed shape
// in the selection the result is 1.
int16_t MapView::expandSelection() {
    if (!process || (appView && !appView->isCommandEnabled(CMD_EXPAND)))
        return 1;
    notifier().beginWait();
    VOrdCollect selected;
    selectedShapes(&selected);
    int16_t result = 1;
    for (VObject* o : selected) {
        auto* s = static_cast<MapShape*>(o);
        WfComponent* c = s->getComponent();
        if (!c || !c->collapsed)
            continue;
        s->select(0);
        WfWorkflow* w = workflowOf(s);
        result = w ? process->setCollapsed(w, 0) : 0;
        if (result)
            --collapsedCount;
        s->select(1);
    }
    if (!selected.empty())
        update();
    // Comes after the loop because the Expand All state reads the collapsedCount lowered there.
    updateCommands();
    notifier().endWait();
    return result;
}

// Goes through all shapes, not just the selected ones, and does not test for hidden, so a
// collapsed workflow inside another collapsed one is expanded in the same pass. Unlike
// expandSelection it leaves the expanded shapes deselected, and it resets the count in one step
// instead of lowering it.
int16_t MapView::expandAll() {
    if (!process || collapsedCount == 0)
        return 1;
    notifier().beginWait();
    for (VObject* o : shapes) {
        auto* s = static_cast<MapShape*>(o);
        WfComponent* c = s->getComponent();
        if (!c || !c->collapsed)
            continue;
        s->select(0);
        if (WfWorkflow* w = workflowOf(s))
            process->setCollapsed(w, 0);
    }
    collapsedCount = 0;
    if (!shapes.empty())
        update();
    updateCommands();
    notifier().endWait();
    return 1;
}

// At level 7 only the command states are refreshed. Zooming in from 6 reaches 7, and
// updateCommands then disables the command; zoomOut mirrors this at level 1.
int16_t MapView::zoomIn() {
    if (zoomLevel < 7) {
        ++zoomLevel;
        invalidateBounds();
        applyZoom();
    }
    updateCommands(0);
    return 1;
}

int16_t MapView::zoomOut() {
    if (zoomLevel > 1) {
        --zoomLevel;
        invalidateBounds();
        applyZoom();
    }
    updateCommands(0);
    return 1;
}

int16_t MapView::originalSize() {
    zoomLevel = 4;
    invalidateBounds();
    applyZoom();
    updateCommands(0);
    return 1;
}

// ---- Tools

int16_t MapView::usePointerTool() {
    if (appView)
        appView->checkCommand(CMD_POINTER, 0);
    setTool(new MapTool(this), CMD_POINTER, 0);
    setLinkTool(nullptr);
    return 1;
}

int16_t MapView::useLoopTool() {
    setTool(new LoopTool(this), CMD_WORKFLOW_TOOL, 1);
    setLinkTool(nullptr);
    return 1;
}

int16_t MapView::useDiamondTool() {
    setTool(new DiamondTool(this), CMD_CONDITIONAL_TOOL, 2);
    setLinkTool(nullptr);
    return 1;
}

int16_t MapView::useTextTool() {
    setTool(new TextTool(this), CMD_TEXT_TOOL, 5);
    setLinkTool(nullptr);
    return 1;
}

// Linking uses a plain MapTool with a LinkTool set beside it. Both link commands build the
// LinkTool with the same arguments, so the kind is carried by AppSettings.linkKind, 0 for normal
// and 2 for exception flow, which is set before the tool is created.
int16_t MapView::useNormalLinkTool() {
    setTool(new MapTool(this), CMD_NORMAL_FLOW, 3);
    AppSettings.linkKind = 0;
    setLinkTool(new LinkTool(this, 0));
    return 1;
}

int16_t MapView::useExceptionLinkTool() {
    setTool(new MapTool(this), CMD_EXCEPTION_FLOW, 4);
    AppSettings.linkKind = 2;
    setLinkTool(new LinkTool(this, 0));
    return 1;
}

// ---- object dialogs

int16_t MapView::editObject() {
    VOrdCollect selected;
    selectedShapes(&selected);
    if (MapShape* s = firstVisibleSelected(selected)) {
        s->editProperties(0);
        return 1;
    }
    return editBusProcess();
}

namespace {

// The page number picks the part of the workflow's dialog: 0 definition, 1 cycle times, 2 values,
// 3 phase styles. The loop test is still needed after the command check, since that check is
// skipped when there is no main window.
int16_t editWorkflowPage(MapView& view, KelvoView* app, int16_t command, int16_t page) {
    if (app && !app->isCommandEnabled(command))
        return 1;
    VOrdCollect selected;
    view.selectedShapes(&selected);
    MapShape* s = firstVisibleSelected(selected);
    if (s && MapView::isLoop(s))
        s->editProperties(page);
    return 1;
}

} // namespace

int16_t MapView::editWorkflow() {
    return editWorkflowPage(*this, appView, CMD_WORKFLOW_DEFINITION, 0);
}

int16_t MapView::editCycleTimes() {
    return editWorkflowPage(*this, appView, CMD_CYCLE_TIMES, 1);
}

int16_t MapView::editValues() {
    return editWorkflowPage(*this, appView, CMD_VALUES, 2);
}

int16_t MapView::editPhaseStyles() {
    return editWorkflowPage(*this, appView, CMD_PHASE_STYLES, 3);
}

int16_t MapView::editBusProcess() {
    if (!process)
        return 1;
    if (appView)
        appView->enterModal();
    int16_t ok = 0;
    {
        BusProcessDlg dialog(this, process);
        ok = dialog.status();
    }
    if (appView)
        appView->leaveModal();
    // Only a non-zero status marks the process as modified and releases the undo manager's record;
    // the redraw and the prompt below happen after a cancel too.
    if (ok) {
        process->modified = 1;
        if (undo)
            undo->release();
        if (appView)
            appView->showPrompt(-1);
    }
    update();
    if (appView)
        appView->showPrompt(-1);
    return 1;
}

// ---- analysis, saving and printing

int16_t MapView::recalculateCommand() {
    return appView ? appView->recalculateMap() : 1;
}

int16_t MapView::saveCommand() {
    return appView ? appView->saveMap() : 1;
}

int16_t MapView::printCommand() {
    return appView ? appView->printMap() : 1;
}
