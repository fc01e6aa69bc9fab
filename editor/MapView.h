// The window of one open map: it owns the business process it shows, one shape per
// component, its port, its tools, its tool palette and its undo store, and draws the map
// area of 4 x 4 printed pages at one of seven zoom levels.
#pragma once

#include "platform/base/VOrdCollect.h"
#include "platform/views/VMdiView.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class KelvoView;
class LinkTool;
class MapFont;
class MapMetafile;
class MapPort;
class MapShape;
class MapTool;
class ToolBar;
class ToolBox;
class UndoMgr;
class VBrush;
class VDisplay;
class VLocation;
class VRectangle;
class VString;
class WfBusProcess;
class WfComponent;

// The number of map windows that exist.
extern uint16_t openMapCount;

// Texts of the map window's status line.
constexpr int16_t TXT_INCONSISTENT_MAP = 9905;
constexpr int16_t TXT_PRESS_F9 = 9906;
constexpr int16_t TXT_WARNINGS_FOUND = 9907;
constexpr int16_t TXT_ERRORS_FOUND = 9908;

// The map commands, by their menu numbers.
enum MapCommand : int16_t {
    CMD_UNDO = 200,
    CMD_CUT = 201,
    CMD_COPY = 202,
    CMD_PASTE = 203,
    CMD_DELETE = 204,
    CMD_SHOW_ALL = 301,
    CMD_SHOW_NORMAL = 302,
    CMD_SHOW_EXCEPTION = 303,
    CMD_SHOW_MISSING = 304,
    CMD_COLLAPSE = 311,
    CMD_EXPAND = 312,
    CMD_EXPAND_ALL = 313,
    CMD_ZOOM_IN = 321,
    CMD_ZOOM_OUT = 322,
    CMD_ORIGINAL_SIZE = 323,
    CMD_SHOW_CYCLE_TIMES = 324,
    CMD_SHOW_VALUES = 325,
    CMD_SHOW_NO_DATA = 326,
    CMD_LAST_ERRORS = 343,
    CMD_POINTER = 401,
    CMD_WORKFLOW_TOOL = 402,
    CMD_CONDITIONAL_TOOL = 403,
    CMD_TEXT_TOOL = 404,
    CMD_NORMAL_FLOW = 411,
    CMD_EXCEPTION_FLOW = 412,
    CMD_OBJECT_ATTRIBUTES = 421,
    CMD_CYCLE_TIMES = 425,
    CMD_VALUES = 426,
    CMD_PHASE_STYLES = 430,
    CMD_WORKFLOW_DEFINITION = 431,
    CMD_CHECK_CONSISTENCY = 467,
    CMD_RECALCULATE = 468,
    CMD_FONT = 532,
};

class MapView : public VMdiView {
    V_DECLARE_CLASS(MapView)
public:
    MapView();
    MapView(KelvoView* appView, WfBusProcess* process);
    ~MapView() override;

    // Puts the map buttons on the application's tool bar, once.
    static void addButtons(KelvoView* appView);

    // Window events.
    int16_t paint() override;
    void update(VRectangle* rect, bool erase) override;
    using VWindow::update;
    int16_t erased() override;
    int16_t resized(int16_t width, int16_t height) override;
    int16_t close() override;
    int16_t quit() override;
    int16_t activate(VMdiView* previous) override;
    int16_t deactivate(VMdiView* next) override;
    int16_t mouseDn(int16_t x, int16_t y, int16_t keys) override;
    int16_t mouseMv(int16_t x, int16_t y, int16_t keys) override;
    int16_t mouseUp(int16_t x, int16_t y, int16_t keys) override;
    int16_t mouseDbl(int16_t x, int16_t y) override;
    int16_t rmouseDn(int16_t x, int16_t y, int16_t keys) override;
    int16_t rmouseUp(int16_t x, int16_t y, int16_t keys) override;
    int16_t key(int16_t code, int16_t ch) override;

    // Shape kinds, by the shape's class.
    static bool isLink(const MapShape* shape);
    static bool isLoop(const MapShape* shape);
    static bool isAnchor(const MapShape* shape);

    // Shape registry and searches (map units).
    void addShape(MapShape* shape);
    void removeShape(MapShape* shape);
    MapShape* makeShape(WfComponent* component);
    int16_t buildShapes();
    MapShape* shapeOf(WfComponent* component) const;
    MapShape* shapeAt(VLocation* point, int16_t kind, MapShape* excluded);
    MapShape* anchorAt(VLocation* point, int16_t kind, MapShape* excluded);
    MapShape* findShape(VLocation* point, int16_t kind, MapShape* excluded, int16_t anchorsOnly);
    int16_t shapesInRect(VRectangle* rect, VOrdCollect* out);
    int16_t selectedShapes(VOrdCollect* out);
    int16_t selectShape(MapShape* shape, int16_t extend, VOrdCollect* changed);
    void selectAll(int16_t on);
    void outgoingLinks(MapShape* anchor, VOrdCollect* out);
    void incomingLinks(MapShape* anchor, VOrdCollect* out);
    int16_t invalidateBounds();
    int16_t contentBounds(VRectangle* out);

    // Geometry.
    void pageSize(int16_t* width, int16_t* height);
    void mapArea(VRectangle* out);
    MapMetafile* makeMetafile(VDisplay* reference, VRectangle* bounds);

    // Zoom and scrolling. zoomExtents gives the window and viewport extents of a level (any
    // level outside 1 to 7 counts as 4).
    static void zoomExtents(int16_t level, int16_t* windowExtent, int16_t* viewportExtent);
    void applyZoom();
    void initScrolling();
    int16_t resizeScrollBars(int16_t width, int16_t height);
    void scrollHorizontal();
    void scrollVertical();

    // Tools.
    int16_t setTool(MapTool* tool, int16_t commandId, int16_t paletteIndex);
    void setLinkTool(LinkTool* tool);
    void switchToLinkTool();
    void restoreTool();
    void toolDone();

    // Default fonts.
    void setWorkflowFont(MapFont* font);
    void setTextFont(MapFont* font);
    // The font of labels drawn without a font of their own: the window's default, else the
    // main window's, else a plain "Arial" of the window's own; never null.
    MapFont* fallbackWorkflowFont();

    // The status-line text: its fields separated by tabs. Valid until the next call.
    const char* statusText();

    // The 32 map commands of the command table, and the commands' bookkeeping.
    int16_t undoCommand();
    int16_t cutCommand();
    int16_t copyCommand();
    int16_t pasteCommand();
    int16_t deleteCommand();
    int16_t showAllFlows();
    int16_t showNormalFlow();
    int16_t showExceptionFlow();
    int16_t showMissingInformation();
    int16_t showCycleTimes();
    int16_t showValues();
    int16_t showNoData();
    int16_t collapseSelection();
    int16_t expandSelection();
    int16_t expandAll();
    int16_t zoomIn();
    int16_t zoomOut();
    int16_t originalSize();
    int16_t usePointerTool();
    int16_t useLoopTool();
    int16_t useDiamondTool();
    int16_t useTextTool();
    int16_t useNormalLinkTool();
    int16_t useExceptionLinkTool();
    int16_t editObject();
    int16_t editCycleTimes();
    int16_t editValues();
    int16_t checkConsistency();
    int16_t showLastErrors();
    int16_t editPhaseStyles();
    int16_t editWorkflow();
    int16_t recalculateCommand();
    int16_t editBusProcess();
    int16_t saveCommand();
    int16_t printCommand();
    int16_t updateCommands(int16_t = 0);
    // Makes the shape the only selected one and scrolls it into view.
    int16_t showShape(MapShape* shape);
    // The findings dialog on the map's findings and the object of the finding chosen there;
    // with shapeNeeded a component without a shape in this window is reported.
    int16_t showFindings(int16_t shapeNeeded);
    // The window's key table in the notifier, put in and taken out.
    void setKeyTable();
    void removeKeyTable();
    // Ends a link gesture that is running, unmade, and gives back the tool it put aside;
    // false when none runs.
    bool abandonLinkGesture();
    // The entries of the key table: a key code and the operation it calls, in table order.
    struct KeyBinding {
        int16_t code;
        int16_t (MapView::*operation)();
    };
    static std::span<const KeyBinding> keyTable();

    // Deletion and the clipboard. deleteSelection asks first with confirm; deleteShape asks
    // about the one shape with confirm. Both record into the undo record begun by the caller.
    int16_t deleteSelection(int16_t confirm);
    int16_t deleteShape(MapShape* shape, int16_t confirm);
    // The picture of the shapes (and of the links between them) added to the clipboard.
    void copyPicture(VDisplay* reference, VOrdCollect* shapes);
    // The components of the clipboard record, restored into out (the caller's).
    enum ClipboardResult : int16_t {
        ClipboardDamaged = -1,
        ClipboardNothing = 0,
        ClipboardTaken = 1
    };
    int16_t readClipboard(VOrdCollect* out);
    // Pastes the components read from a clipboard record (taken over by the map, or freed)
    // as one undoable paste at the top-left corner of the visible area.
    int16_t pasteRestored(VOrdCollect* restored);
    // Moves the pasted shapes' top-left corner to the target, kept inside the map area.
    void placePasted(VOrdCollect* pasted, VLocation* target);

    // Fields the rest of the program reads.
    WfBusProcess* businessProcess() const { return process; }
    KelvoView* mainWindow() const { return appView; }
    UndoMgr* undoManager() const { return undo; }
    MapPort* mapPort() const { return port; }
    MapTool* currentTool() const { return tool; }
    LinkTool* currentLinkTool() const { return linkTool; }
    ToolBox* palette() const { return toolBox; }
    VBrush* backgroundBrush() const { return background; }
    MapFont* defaultWorkflowFont() const { return workflowFont; }
    MapFont* defaultTextFont() const { return textFont; }
    const VOrdCollect& allShapes() const { return shapes; }
    int16_t isBuilt() const { return shapesBuilt; }
    MapTool* toolPutAside() const { return savedTool; }

    int16_t scrollReady{0};
    int16_t viewFilter{0};
    int16_t zoomLevel{4};
    int16_t zoomWindowExtent{1};
    int16_t zoomViewportExtent{1};
    int16_t scrollY{0};
    int16_t scrollX{-50};
    int16_t pixelsPerInchX{96};
    int16_t pixelsPerInchY{96};
    int16_t collapsedCount{0};
    int16_t pasteInputModel{0};
    int16_t cutting{0};
    int16_t showCustomerPerformer{1};
    int16_t showFormLabel{1};
    int16_t showTotal{1};
    int16_t showQuadrants{1};
    int16_t workflowTitle{1};
    int16_t filterCommand{301};
    int16_t dataDisplay{0};

protected:
    // A tool given up while one of its own operations runs is freed when that returns.
    void releaseTool(MapTool* old);
    void freeReleasedTools();
    // Calls the current tool; a tool given up meanwhile is freed once the call is over.
    template <class Call> int16_t toTool(Call call);
    // Binds the map buttons of the tool bar (slots 3-19) to this window, or unbinds them.
    void bindToolBar(bool on);
    void bindPalette();
    void checkOnly(const int16_t* commands, int count, int16_t on);
    // Repaints the bounds of every shape of the list.
    void repaintShapes(const VOrdCollect& list, bool erase);
    // Empties the clipboard and puts the record of the shapes' components on it; 1 when the
    // record is there. A record that cannot be made or put is reported; opened tells
    // whether the clipboard was emptied (it then holds no earlier record beside the picture
    // that may follow).
    int16_t putClipboardRecord(const VOrdCollect& selected, bool* opened);
    // The selected loop showing the Primary Workflow reports 7003 and gives 1.
    int16_t refusesPrimary(const VOrdCollect& selected);
    void convertToMap(VRectangle* deviceRect);
    void drawMetafile(MapMetafile* metafile, VDisplay* reference, VRectangle& area);

    ToolBox* toolBox{nullptr};
    ToolBar* toolBar{nullptr};
    VBrush* background{nullptr};
    KelvoView* appView{nullptr};
    MapFont* workflowFont{nullptr};
    MapFont* textFont{nullptr};
    MapPort* port{nullptr};
    MapTool* tool{nullptr};
    LinkTool* linkTool{nullptr};
    MapTool* savedTool{nullptr};
    WfBusProcess* process{nullptr};
    UndoMgr* undo{nullptr};
    VOrdCollect shapes;
    int16_t shapesBuilt{0};

private:
    // This object was counted in openMapCount.
    bool counted{false};
    int toolCalls{0};
    std::vector<MapTool*> releasedTools;
    std::string status;
    MapFont* ownFallback{nullptr};
};
