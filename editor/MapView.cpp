/*
 * Runs the window of one open process map: it turns the process's components into shapes, finds
 * and selects those shapes, and hands mouse and key input to the current tool. Input goes through
 * toTool, whose count of running calls decides whether a given-up tool is freed at once or only
 * after the call returns. Drawing a link makes linkTool current and parks the earlier tool in
 * savedTool, so these pointers and releasedTools have to stay in step. Activation rewrites the
 * main window's menu checks and button bindings for this map, and deactivation lets the tool-bar
 * bindings go.
 */
#include "editor/MapView.h"

#include "editor/LinkTool.h"
#include "editor/MapDiamond.h"
#include "editor/MapFont.h"
#include "editor/MapFreeText.h"
#include "editor/MapLink.h"
#include "editor/MapLoop.h"
#include "editor/MapPort.h"
#include "editor/MapShape.h"
#include "editor/MapTool.h"
#include "editor/ToolBox.h"
#include "editor/UndoMgr.h"
#include "foundation/AppError.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "frame/ToolBar.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfFreeText.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"
#include "platform/base/Resources.h"
#include "platform/base/VLocation.h"
#include "platform/base/VRectangle.h"
#include "platform/base/VString.h"
#include "platform/views/VBrush.h"
#include "platform/views/VMdiAppView.h"
#include "platform/views/VMdiClient.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Icon.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <new>

V_DEFINE_CLASS(MapView, VMdiView)

uint16_t openMapCount = 0;

namespace {

constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr const char* MODULE = "mapview";

// The six tool buttons of the palette, by palette index.
struct PaletteTool {
    const char* names[4];
    int16_t command;
    int16_t ownRow;
    int16_t (MapView::*operation)();
};

// The order here is the palette index: the constructor adds the buttons and bindPalette binds them
// by position, and toolDone passes 0 for the pointer. Moving a row therefore changes the index
// that setTool has to be given for that tool.
const PaletteTool paletteTools[] = {
    {{"PTR_UP", "PTR_DN", "PTR_DA", "PTR_DP"}, CMD_POINTER, 1, &MapView::usePointerTool},
    {{"WFT_UP", "WFT_DN", "WFT_DA", "WFT_DP"}, CMD_WORKFLOW_TOOL, 0, &MapView::useLoopTool},
    {{"CND_UP", "CND_DN", "CND_DA", "CND_DP"}, CMD_CONDITIONAL_TOOL, 0, &MapView::useDiamondTool},
    {{"NRM_UP", "NRM_DN", "NRM_DA", "NRM_DP"}, CMD_NORMAL_FLOW, 0, &MapView::useNormalLinkTool},
    {{"EXC_UP", "EXC_DN", "EXC_DA", "EXC_DP"},
     CMD_EXCEPTION_FLOW,
     0,
     &MapView::useExceptionLinkTool},
    {{"TXT_UP", "TXT_DN", "TXT_DA", "TXT_DP"}, CMD_TEXT_TOOL, 1, &MapView::useTextTool},
};

// These lists are the sets handed to checkOnly, so that one command of each set is checked at a
// time. The order does not matter and differs from the palette's; a new tool command must be added
// here too, or its check mark would stay when another tool is chosen.
const int16_t toolCommands[] = {CMD_POINTER,   CMD_WORKFLOW_TOOL, CMD_CONDITIONAL_TOOL,
                                CMD_TEXT_TOOL, CMD_NORMAL_FLOW,   CMD_EXCEPTION_FLOW};
const int16_t filterCommands[] = {CMD_SHOW_ALL, CMD_SHOW_NORMAL, CMD_SHOW_EXCEPTION,
                                  CMD_SHOW_MISSING};
const int16_t dataCommands[] = {CMD_SHOW_CYCLE_TIMES, CMD_SHOW_VALUES, CMD_SHOW_NO_DATA};

// The data-display command and tool-bar slot of a data display (1 cycle times, 2 values,
// anything else none).
int16_t dataCommandOf(int16_t display) {
    return display == 1 ? CMD_SHOW_CYCLE_TIMES : display == 2 ? CMD_SHOW_VALUES : CMD_SHOW_NO_DATA;
}

// Tests the tool's runtime class by name; a null tool or a name that VClass does not find gives
// false.
bool isToolOf(const MapTool* tool, const char* className) {
    const VClass* c = VClass::find(className);
    return tool && c && tool->iam()->isA(c);
}

} // namespace

// ---- construction and destruction

MapView::MapView() = default;

// Builds the window in steps that depend on each other, and returns early, leaving later members
// null, when the port, the tool or the window itself cannot be made. The destructor must therefore
// cope with a partly built object.
MapView::MapView(KelvoView* app, WfBusProcess* map) : VMdiView(app), appView(app), process(map) {
    VMdiClient* client = appView ? appView->client() : nullptr;
    VMdiView* active = client ? client->activeChild() : nullptr;
    // Has to be read before the count goes up: the first map opens maximized, and later ones
    // follow the state of the active map window. With one unzoomed map open, the count is 1 and
    // the new window is not maximized.
    const bool maximized = openMapCount == 0 || (active && active->isZoomed());
    // Counted from here on, so that the destructor of an unfinished window balances it.
    ++openMapCount;
    counted = true;

    background = new VBrush(RGB(255, 255, 255), RGB(255, 255, 255));
    setBackground(background);

    port = new (std::nothrow) MapPort(this);
    if (!port) {
        AppError::report(MSG_NO_MEMORY, MODULE, __LINE__);
        return;
    }
    dataDisplay = process ? process->dataDisplay : 0;
    // A paste from a record without an input model converts nothing.
    pasteInputModel = process ? process->inputModel : 1;
    toolBar = appView ? appView->toolBar : nullptr;

    if (process) {
        // The record's font is used only when it has a face name and a size other than 0 and
        // applyWorkflowFont accepts it. Otherwise workflowFont stays null and fallbackWorkflowFont
        // supplies one.
        MapDefaultFont chosen{"Arial", 10, 0, 0};
        if (!process->workflowFont.face.empty() && process->workflowFont.pointSize != 0 &&
            process->applyWorkflowFont(&chosen))
            setWorkflowFont(new MapFont(chosen.face.gets(), chosen.pointSize, chosen.bold,
                                        chosen.italic, 0, 0));
        // Reset to the defaults, so that nothing the workflow font left in chosen carries over
        // into the text font.
        chosen = MapDefaultFont{"Arial", 10, 0, 0};
        if (!process->textFont.face.empty() && process->textFont.pointSize != 0 &&
            process->applyTextFont(&chosen))
            setTextFont(new MapFont(chosen.face.gets(), chosen.pointSize, chosen.bold,
                                    chosen.italic, 0, 0));
    }

    tool = new (std::nothrow) MapTool(this);
    if (!tool) {
        AppError::report(MSG_NO_MEMORY, MODULE, __LINE__);
        return;
    }
    tool->useCursor();

    HWND frameWindow = appView ? appView->hwnd() : 0;
    // Redrawing of the main window is held back while the new window is opened and then maximized,
    // so the intermediate size is not shown. Each path after this point must switch it on again,
    // the failed open included.
    if (maximized && frameWindow)
        SendMessage(frameWindow, WM_SETREDRAW, FALSE, 0);
    undo = new UndoMgr(this, process);

    if (!open(process ? process->title() : "", WS_CLIPCHILDREN)) {
        // Unbuilt: the main window reports it and discards the window.
        if (maximized && frameWindow)
            SendMessage(frameWindow, WM_SETREDRAW, TRUE, 0);
        return;
    }
    // Map windows show the map icon (their class's).
    if (HICON icon = LoadIcon(notifier().instance(), "iconWfMap"))
        SetClassWord(hwnd(), GCW_HICON, icon);
    track(true);
    setKeyTable();
    horizontal()->hide();
    vertical()->hide();
    if (maximized) {
        maximize();
        if (frameWindow) {
            SendMessage(frameWindow, WM_SETREDRAW, TRUE, 0);
            appView->update();
        }
    }
    initScrolling();

    // The display options start from the application settings and are then held per window.
    showCustomerPerformer = AppSettings.ShowCustPerf;
    showFormLabel = AppSettings.ShowFormLabel;
    showTotal = AppSettings.ShowTotal;
    showQuadrants = AppSettings.ShowQuads;
    workflowTitle = AppSettings.WorkflowTitle;

    toolBox = new ToolBox(this, 0, 0);
    toolBox->bindAll(appView, &KelvoView::toolNotice);
    toolBox->newGroup(0, 1);
    int16_t index = 0;
    // The running index numbers the buttons 0 to 5, the same numbers that bindPalette counts
    // through.
    for (const PaletteTool& t : paletteTools)
        toolBox->addButton(t.names, t.command, index++, 10, t.ownRow);
    bindPalette();
    toolBox->pressButton(1, 0);
    int16_t w = 0, h = 0;
    sizeOfImage(&w, &h);
    resized(w, h);

    // shapesBuilt stays 0 when there is no process or when a component got no shape, so isBuilt
    // tells whether the whole map is represented.
    if (buildShapes())
        shapesBuilt = 1;
    update();
    updateCommands(0);
}

// Owned objects go before what they refer to: the shapes hold components and the undo store was
// given the process, so the process is freed last.
MapView::~MapView() {
    // A window made by the default constructor never raised the count and must not lower it.
    if (counted)
        --openMapCount;
    removeKeyTable();
    delete workflowFont;
    delete textFont;
    delete ownFallback;
    // The window lets go of the brush before the brush is freed.
    setBackground(nullptr);
    delete background;
    if (port)
        port->useFont(nullptr);
    delete port;
    port = nullptr;
    // Every tool the window still holds, each freed once.
    std::vector<MapTool*> tools{tool, linkTool, savedTool};
    // The same tool can sit in several of these places, for instance as tool and linkTool while a
    // link is drawn. Sorting brings equal pointers together so that unique can drop the repeats,
    // and a second delete of one tool is avoided.
    tools.insert(tools.end(), releasedTools.begin(), releasedTools.end());
    std::sort(tools.begin(), tools.end());
    tools.erase(std::unique(tools.begin(), tools.end()), tools.end());
    // Cleared before the deletes, so that code reached from a tool's destructor finds no tool in
    // the window.
    tool = linkTool = nullptr;
    savedTool = nullptr;
    releasedTools.clear();
    for (MapTool* t : tools)
        delete t;
    delete toolBox;
    toolBox = nullptr;
    delete undo;
    undo = nullptr;
    while (!shapes.empty()) {
        VObject* first = shapes.first();
        first->free();
        // A shape that did not take itself out must not be met again.
        shapes.remove(first);
    }
    delete process;
    process = nullptr;
}

void MapView::addButtons(KelvoView* app) {
    ToolBar* bar = app ? app->toolBar : nullptr;
    if (!bar)
        return;
    struct Button {
        const char* names[4];
        int16_t command;
        int16_t slot;
        int16_t group; // a new group starts here: 1 plain, 2 radio
    };
    // The slot is a fixed identity, separate from the order of adding: recalculation has slot 19
    // but is added before slots 17 and 18. activate presses slots 13, 14 and 15 by number, so
    // these must keep matching the data-display commands.
    static const Button buttons[] = {
        {{"CUT_UP", "CUT_DN", "CUT_DA", "CUT_DN"}, CMD_CUT, 3, 1},
        {{"CPY_UP", "CPY_DN", "CPY_DA", "CPY_DN"}, CMD_COPY, 4, 0},
        {{"PST_UP", "PST_DN", "PST_DA", "PST_DN"}, CMD_PASTE, 5, 0},
        {{"DEL_UP", "DEL_DN", "DEL_DA", "DEL_DN"}, CMD_DELETE, 6, 0},
        {{"ZIN_UP", "ZIN_DN", "ZIN_DA", "ZIN_DN"}, CMD_ZOOM_IN, 7, 1},
        {{"ZOT_UP", "ZOT_DN", "ZOT_DA", "ZOT_DN"}, CMD_ZOOM_OUT, 8, 0},
        {{"GRL_UP", "GRL_DN", "GRL_DA", "GRL_DN"}, CMD_WORKFLOW_DEFINITION, 9, 1},
        {{"CYC_UP", "CYC_DN", "CYC_DA", "CYC_DN"}, CMD_CYCLE_TIMES, 10, 0},
        {{"VAL_UP", "VAL_DN", "VAL_DA", "VAL_DN"}, CMD_VALUES, 11, 0},
        {{"STY_UP", "STY_DN", "STY_DA", "STY_DN"}, CMD_PHASE_STYLES, 12, 0},
        {{"VWCYC", nullptr, nullptr, nullptr}, CMD_SHOW_CYCLE_TIMES, 13, 2},
        {{"VWVAL", nullptr, nullptr, nullptr}, CMD_SHOW_VALUES, 14, 0},
        {{"VWNONE", nullptr, nullptr, nullptr}, CMD_SHOW_NO_DATA, 15, 0},
        {{"FONT", nullptr, nullptr, nullptr}, CMD_FONT, 16, 1},
        {{"RECALC", nullptr, nullptr, nullptr}, CMD_RECALCULATE, 19, 1},
        {{"COL_UP", "COL_DN", "COL_DA", "COL_DN"}, CMD_COLLAPSE, 17, 1},
        {{"EXP_UP", "EXP_DN", "EXP_DA", "EXP_DN"}, CMD_EXPAND, 18, 0},
    };
    for (const Button& b : buttons) {
        // A row with group 0 joins the group begun above it. Slots 13 to 15 thus share one radio
        // group, which ends where the font button begins a plain one.
        if (b.group)
            bar->beginGroup(0, b.group == 2 ? 1 : 0);
        bar->addButton(b.names, b.command, b.slot, 10);
    }
}

// ---- shape kinds and the registry

bool MapView::isLink(const MapShape* shape) {
    return dynamic_cast<const MapLink*>(shape) != nullptr;
}

bool MapView::isLoop(const MapShape* shape) {
    return dynamic_cast<const MapLoop*>(shape) != nullptr;
}

bool MapView::isAnchor(const MapShape* shape) {
    return dynamic_cast<const MapAnchor*>(shape) != nullptr;
}

void MapView::addShape(MapShape* shape) {
    if (shape)
        shapes.add(shape);
}

void MapView::removeShape(MapShape* shape) {
    shapes.remove(shape);
}

// Both the class and the stored kind must match before a shape is made. The new shape is not
// registered here; the caller has to pass it to addShape. Null can mean an unsuitable component or
// a lack of memory, and only the latter is reported.
MapShape* MapView::makeShape(WfComponent* component) {
    if (!component)
        return nullptr;
    // A kind outside 0-3, or a component not of its kind's class, has no shape and no message.
    MapShape* shape = nullptr;
    bool made = true;
    if (auto* w = dynamic_cast<WfWorkflow*>(component); w && w->kind == KIND_WORKFLOW)
        shape = new (std::nothrow) MapLoop(this, w);
    else if (auto* l = dynamic_cast<WfLink*>(component); l && l->kind == KIND_LINK)
        shape = new (std::nothrow) MapLink(this, l, 1);
    else if (auto* c = dynamic_cast<WfConditional*>(component); c && c->kind == KIND_CONDITIONAL)
        shape = new (std::nothrow) MapDiamond(this, c);
    else if (auto* t = dynamic_cast<WfFreeText*>(component); t && t->kind == KIND_FREE_TEXT)
        shape = new (std::nothrow) MapFreeText(this, t);
    else
        made = false;
    if (made && !shape)
        AppError::report(MSG_NO_MEMORY, MODULE, __LINE__);
    return shape;
}

// Adds the shapes in the order of the process's components, which is also the order in which
// searches meet them. It stops at the first component without a shape and gives 0, but the shapes
// added until then stay registered.
int16_t MapView::buildShapes() {
    if (!process)
        return 0;
    for (VObject* o : process->components) {
        MapShape* shape = makeShape(static_cast<WfComponent*>(o));
        if (!shape)
            return 0;
        addShape(shape);
        VRectangle b;
        shape->bounds(&b);
        update(&b, true);
    }
    return 1;
}

MapShape* MapView::shapeOf(WfComponent* component) const {
    if (!component)
        return nullptr;
    for (VObject* o : shapes) {
        auto* s = static_cast<MapShape*>(o);
        if (s->getComponent() == component)
            return s;
    }
    return nullptr;
}

// Five passes, so that links and small shapes win over the loops they lie on.
MapShape* MapView::shapeAt(VLocation* point, int16_t kind, MapShape* excluded) {
    if (!point)
        return nullptr;
    // Within one pass the first hit in registry order wins. The excluded shape is passed over in
    // each pass.
    auto search = [&](auto wanted) -> MapShape* {
        for (VObject* o : shapes) {
            auto* s = static_cast<MapShape*>(o);
            if (s != excluded && wanted(s) && s->hitTest(point, kind))
                return s;
        }
        return nullptr;
    };
    if (MapShape* s = search([](MapShape* s) { return isLink(s) && s->isSelected(); }))
        return s;
    if (MapShape* s = search([](MapShape* s) { return isLink(s) && !s->isSelected(); }))
        return s;
    // Shapes that are neither links nor loops are tried whatever their selection.
    if (MapShape* s = search([](MapShape* s) { return !isLink(s) && !isLoop(s); }))
        return s;
    // What can still hit here is a selected loop, since the other shapes that are not links were
    // tried above. Of two overlapping loops the selected one is therefore found, even if it stands
    // later in the registry.
    if (MapShape* s = search([](MapShape* s) { return !isLink(s) && s->isSelected(); }))
        return s;
    return search([](MapShape* s) { return !isLink(s); });
}

// Runs over the registry twice, first for selected anchors and then for the others, so a selected
// anchor wins where two overlap. In pass 0 the comparison skips unselected shapes, in pass 1
// selected ones.
MapShape* MapView::anchorAt(VLocation* point, int16_t kind, MapShape* excluded) {
    if (!point)
        return nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        for (VObject* o : shapes) {
            auto* s = static_cast<MapShape*>(o);
            if (s == excluded || !isAnchor(s) || (s->isSelected() != 0) != (pass == 0))
                continue;
            if (s->hitTest(point, kind))
                return s;
        }
    }
    return nullptr;
}

MapShape* MapView::findShape(VLocation* point, int16_t kind, MapShape* excluded,
                             int16_t anchorsOnly) {
    return anchorsOnly ? anchorAt(point, kind, excluded) : shapeAt(point, kind, excluded);
}

// The result list is emptied before the rectangle is checked, so a null rectangle leaves it empty
// rather than stale. Gives 1 when at least one shape was found.
int16_t MapView::shapesInRect(VRectangle* rect, VOrdCollect* out) {
    if (!out)
        return 0;
    out->removeAll();
    if (!rect)
        return 0;
    for (VObject* o : shapes)
        if (static_cast<MapShape*>(o)->inRect(rect))
            out->add(o);
    return out->empty() ? 0 : 1;
}

int16_t MapView::selectedShapes(VOrdCollect* out) {
    if (!out)
        return 0;
    out->removeAll();
    for (VObject* o : shapes)
        if (static_cast<MapShape*>(o)->isSelected())
            out->add(o);
    return out->empty() ? 0 : 1;
}

// A null shape clears the selection. An unselected shape is selected, alone unless extend is set;
// a selected one is switched off with extend and otherwise left as it is, together with the rest
// of the selection. With A and B selected, choosing C without extend reports A, B and C as
// changed, provided selecting C affects no others.
int16_t MapView::selectShape(MapShape* shape, int16_t extend, VOrdCollect* changed) {
    VOrdCollect scratch;
    VOrdCollect& out = changed ? *changed : scratch;
    out.removeAll();
    // Selecting an anchor may select the shapes hidden under it: compare states afterwards.
    std::vector<int16_t> before;
    before.reserve(size_t(shapes.count()));
    for (VObject* o : shapes)
        before.push_back(static_cast<MapShape*>(o)->isSelected());
    if (!shape) {
        for (VObject* o : shapes) {
            auto* s = static_cast<MapShape*>(o);
            if (s->isSelected())
                s->select(0);
        }
    } else if (!shape->isSelected()) {
        if (!extend)
            for (VObject* o : shapes) {
                auto* s = static_cast<MapShape*>(o);
                if (s != shape && s->isSelected())
                    s->select(0);
            }
        shape->select(1);
    } else if (extend) {
        shape->select(0);
    }
    // The old states are matched to shapes by position, so selecting must not reorder the
    // registry. The size check leaves out shapes added at the end meanwhile, which have no earlier
    // state.
    int32_t i = 0;
    for (VObject* o : shapes) {
        auto* s = static_cast<MapShape*>(o);
        if (size_t(i) < before.size() && (s->isSelected() != 0) != (before[size_t(i)] != 0))
            out.add(s);
        ++i;
    }
    return out.empty() ? 0 : 1;
}

void MapView::selectAll(int16_t on) {
    for (VObject* o : shapes)
        static_cast<MapShape*>(o)->select(on);
}

namespace {

// The shapes, in the process's order, of the links that the process's query gives for the
// anchor's component; links without a shape are skipped.
void linkShapesOf(MapView& view, WfBusProcess* process, MapShape* anchor, VOrdCollect* out,
                  int16_t (WfBusProcess::*query)(WfComponent*, VOrdCollect&) const) {
    if (!out)
        return;
    // Emptied before the anchor is checked, so a missing anchor, process or component yields an
    // empty list.
    out->removeAll();
    if (!anchor || !process || !anchor->getComponent())
        return;
    VOrdCollect links;
    (process->*query)(anchor->getComponent(), links);
    for (VObject* l : links)
        if (MapShape* s = view.shapeOf(static_cast<WfComponent*>(l)))
            out->add(s);
}

} // namespace

void MapView::outgoingLinks(MapShape* anchor, VOrdCollect* out) {
    linkShapesOf(*this, process, anchor, out, &WfBusProcess::linksFrom);
}

void MapView::incomingLinks(MapShape* anchor, VOrdCollect* out) {
    linkShapesOf(*this, process, anchor, out, &WfBusProcess::linksTo);
}

int16_t MapView::invalidateBounds() {
    for (VObject* o : shapes)
        static_cast<MapShape*>(o)->invalidateBounds();
    return 1;
}

// ---- tools

void MapView::releaseTool(MapTool* old) {
    if (!old)
        return;
    if (toolCalls > 0)
        releasedTools.push_back(old);
    else
        delete old;
}

// Runs after each tool call but frees only once the outermost call has ended, because an inner
// call may have been started from a tool that is now in the queue. A tool queued twice is freed
// once.
void MapView::freeReleasedTools() {
    if (toolCalls > 0)
        return;
    // A tool that is still the window's waits until it is not.
    std::vector<MapTool*> keep, gone;
    for (MapTool* t : releasedTools)
        (t == tool || t == savedTool || t == linkTool ? keep : gone).push_back(t);
    releasedTools.swap(keep);
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (MapTool* t : gone)
        delete t;
}

// Clears the whole list and then checks the one command; 0 leaves none checked. The command should
// be in the list, or the next call would not clear it.
void MapView::checkOnly(const int16_t* commands, int count, int16_t on) {
    if (!appView)
        return;
    for (int i = 0; i < count; ++i)
        appView->checkCommand(commands[i], 0);
    if (on)
        appView->checkCommand(on, 1);
}

// Takes over newTool in each case: if the command is already checked, the new tool is released,
// the present one stays and the result is 1. The menu check thus decides whether a switch happens,
// which is why activate must keep it true to this window.
int16_t MapView::setTool(MapTool* newTool, int16_t commandId, int16_t paletteIndex) {
    if (appView && appView->isCommandChecked(commandId)) {
        releaseTool(newTool);
        return 1;
    }
    if (!newTool)
        return 0;
    // A tool chosen while a link is being drawn ends that link unmade first; the tool the
    // link put aside comes back, with the window's keys.
    if (abandonLinkGesture())
        setKeyTable();
    checkOnly(toolCommands, int(std::size(toolCommands)), commandId);
    MapTool* old = tool;
    tool = newTool;
    // A tool that linkTool or savedTool still refers to is left to that pointer; releasing it here
    // would leave it dangling.
    if (old != linkTool && old != savedTool)
        releaseTool(old);
    tool->useCursor();
    if (toolBox)
        toolBox->pressButton(1, paletteIndex);
    return 1;
}

// Takes over the new link tool. An old one that is still current or put aside is queued even when
// no tool call is running, and freeReleasedTools keeps it until no pointer names it.
void MapView::setLinkTool(LinkTool* newTool) {
    if (linkTool == newTool)
        return;
    LinkTool* old = linkTool;
    linkTool = newTool;
    if (old == tool || old == savedTool)
        releasedTools.push_back(old);
    else
        releaseTool(old);
}

void MapView::switchToLinkTool() {
    // Without the second test, a repeated call would store the link tool in savedTool and lose the
    // tool that was put aside.
    if (!linkTool || tool == linkTool)
        return;
    savedTool = tool;
    tool = linkTool;
    tool->useCursor();
    // The window's key table is out while a link is drawn; restoreTool, or setTool after an
    // abandoned link, puts it back.
    removeKeyTable();
}

void MapView::restoreTool() {
    if (!savedTool)
        return;
    tool = savedTool;
    // Cleared before toolDone, since setTool would otherwise take the restored tool for one still
    // put aside and not release it.
    savedTool = nullptr;
    tool->useCursor();
    setKeyTable();
    toolDone();
}

// Returns to the pointer after a tool has done its work, unless the settings keep tools in use.
// The pointer replaces the current tool first, so that the link tool is usually no longer current
// when it is dropped. If the pointer command is already checked, setTool releases the new MapTool
// at once.
void MapView::toolDone() {
    if (AppSettings.KeepTools)
        return;
    setTool(new MapTool(this), CMD_POINTER, 0);
    setLinkTool(nullptr);
}

// ---- mouse and keys go to the current tool

template <class Call> int16_t MapView::toTool(Call call) {
    if (!tool)
        return 0;
    ++toolCalls;
    const int16_t r = call(tool);
    --toolCalls;
    // Has to follow the decrement, as nothing is freed while the count is above zero.
    freeReleasedTools();
    return r;
}

int16_t MapView::mouseDn(int16_t x, int16_t y, int16_t keys) {
    return toTool([&](MapTool* t) { return t->mouseDn(x, y, keys); }) ? 1 : 0;
}

int16_t MapView::mouseMv(int16_t x, int16_t y, int16_t keys) {
    return toTool([&](MapTool* t) { return t->mouseMv(x, y, keys); }) ? 1 : 0;
}

int16_t MapView::mouseUp(int16_t x, int16_t y, int16_t keys) {
    return toTool([&](MapTool* t) { return t->mouseUp(x, y, keys, 1); });
}

int16_t MapView::mouseDbl(int16_t x, int16_t y) {
    return toTool([&](MapTool* t) { return t->mouseDbl(x, y); });
}

int16_t MapView::rmouseDn(int16_t x, int16_t y, int16_t keys) {
    return toTool([&](MapTool* t) { return t->rmouseDn(x, y, keys); });
}

int16_t MapView::rmouseUp(int16_t x, int16_t y, int16_t keys) {
    return toTool([&](MapTool* t) { return t->rmouseUp(x, y, keys); });
}

// Enter (13), Escape (27) and Insert (45) have their own tool operations and count as handled
// whatever the tool does. Other keys go on with the character cut to its low byte, and the tool
// decides the result.
int16_t MapView::key(int16_t code, int16_t ch) {
    return toTool([&](MapTool* t) -> int16_t {
        switch (code) {
        case 13:
            t->enterKey();
            return 1;
        case 27:
            t->escapeKey();
            return 1;
        case 45:
            t->insertKey();
            return 1;
        default:
            return t->key(code, char(ch & 0xFF));
        }
    });
}

// ---- fonts

void MapView::setWorkflowFont(MapFont* font) {
    if (!font)
        return;
    if (workflowFont != font) {
        // The port must let go of the old font before it is deleted, as it would otherwise keep a
        // dangling pointer.
        if (port && port->font() == workflowFont)
            port->useFont(nullptr);
        delete workflowFont;
    }
    workflowFont = font;
    if (port)
        port->useFont(font);
}

void MapView::setTextFont(MapFont* font) {
    if (!font)
        return;
    if (textFont != font)
        delete textFont;
    textFont = font;
}

MapFont* MapView::fallbackWorkflowFont() {
    if (workflowFont)
        return workflowFont;
    if (appView && appView->defaultWorkflowFont)
        return appView->defaultWorkflowFont;
    // Made on first need and held apart from workflowFont, so a later setWorkflowFont does not
    // delete it while labels may still use it. The main window's font is only borrowed and is not
    // freed here.
    if (!ownFallback)
        ownFallback = new MapFont("Arial", 10, 0, 0, 0, 0);
    return ownFallback;
}

// ---- status line

const char* MapView::statusText() {
    status.clear();
    if (!process)
        return status.c_str();
    const int16_t errors = process->countErrors();
    const int16_t warnings = process->countWarnings();
    VString notice;
    // A due recalculation hides the counts. With errors present the number includes the warnings,
    // so 2 errors and 3 warnings show 5, while 3 warnings alone show 3.
    if (process->recalcNeeded)
        notice.puts(loadText(TXT_PRESS_F9).c_str());
    else if (errors >= 1)
        notice.prints(loadText(TXT_ERRORS_FOUND).c_str(), int(errors) + int(warnings));
    else if (warnings >= 1)
        notice.prints(loadText(TXT_WARNINGS_FOUND).c_str(), int(warnings));
    VString total;
    // With errors, a text stands in place of the computed total; when no data is displayed, the
    // field stays empty.
    if ((dataDisplay == 1 || dataDisplay == 2) && errors >= 1)
        total.puts(loadText(TXT_INCONSISTENT_MAP).c_str());
    else if (dataDisplay == 1)
        process->computedTotalTime.format(total);
    else if (dataDisplay == 2)
        process->formatMoney(process->computedTotalValue.value, total);
    status = process->name();
    status += '\t';
    status += notice.str();
    status += '\t';
    status += total.str();
    return status.c_str();
}

// ---- activation and closing

void MapView::bindPalette() {
    if (!toolBox)
        return;
    int16_t index = 0;
    for (const PaletteTool& t : paletteTools)
        toolBox->bindButton(index++, this, t.operation);
}

// Points the shared menus, tool bar and commands of the main window at this map, then sets their
// checks from this window's own state, as another map may have left different ones. Without a main
// window there is nothing to set up.
int16_t MapView::activate(VMdiView*) {
    if (!appView)
        return 1;
    appView->selectMenu(1);
    appView->bindMapCommands(this);
    bindPalette();
    bindToolBar(true);
    if (toolBar)
        toolBar->setPressed(1, dataDisplay == 1 ? 13 : dataDisplay == 2 ? 14 : 15);
    appView->enableMapCommands(1);
    appView->showPrompt(-1);
    updateCommands(0);
    checkOnly(filterCommands, int(std::size(filterCommands)), filterCommand);
    checkOnly(dataCommands, int(std::size(dataCommands)), dataCommandOf(dataDisplay));
    int16_t current = CMD_POINTER;
    // Asked first because a link tool can exist while another tool is current between two links.
    // The kind of link comes from the application settings, where 0 means normal flow.
    if (linkTool)
        current = AppSettings.linkKind == 0 ? CMD_NORMAL_FLOW : CMD_EXCEPTION_FLOW;
    else if (isToolOf(tool, "LoopTool"))
        current = CMD_WORKFLOW_TOOL;
    else if (isToolOf(tool, "DiamondTool"))
        current = CMD_CONDITIONAL_TOOL;
    else if (isToolOf(tool, "TextTool"))
        current = CMD_TEXT_TOOL;
    // setTool trusts this check: one left over from another map would make it discard a newly
    // chosen tool here.
    checkOnly(toolCommands, int(std::size(toolCommands)), current);
    track(true);
    setKeyTable();
    update();
    return 1;
}

// Acts only while the link tool is current and another tool is put aside. It swaps the pointers
// but leaves the cursor and the key table to the caller, and linkTool itself stays for the next
// link.
bool MapView::abandonLinkGesture() {
    if (!savedTool || !linkTool || tool != linkTool)
        return false;
    linkTool->abandonLink();
    tool = savedTool;
    savedTool = nullptr;
    return true;
}

int16_t MapView::deactivate(VMdiView* next) {
    // A link being drawn when another window takes over ends unmade: the mouse is let go.
    abandonLinkGesture();
    // With another map window next, the menu is left for that window's activate to choose; with
    // none, the map menu is given up and the status line is cleared.
    if (appView && !next)
        appView->selectMenu(0);
    bindToolBar(false);
    removeKeyTable();
    track(false);
    if (appView) {
        if (next)
            appView->showPrompt(-1);
        else
            appView->showStatus("");
    }
    return 1;
}

int16_t MapView::close() {
    return quit();
}

// Gives 1 when the model's closeMap answers false, and the main window is then not told of a
// closing. Otherwise, or when there is no model to ask, mapWindowClosing is called and the result
// is 0.
int16_t MapView::quit() {
    KelvoModel* model = appView ? appView->model : nullptr;
    if (model && !model->closeMap(process))
        return 1;
    if (appView)
        appView->mapWindowClosing();
    return 0;
}
