// The shape of a workflow: an ellipse of four quadrant arcs in the phases' colours and line
// styles, each with its arrowhead, the labels around and inside it, five act positions where
// links attach, and moving and resizing by the corner handles of its bounds.
#pragma once

#include "editor/MapAnchor.h"
#include "editor/MapBox.h"

#include <cstdint>

class KelvoView;
class VFont;
class VPointArray;
class VString;
class WfWorkflow;

// Act positions of a loop, numbered as the loop positions of link ends.
constexpr int16_t LOOP_ACT_COUNT = 5;
// The phase flag of a phase before the workflow's start: it has no label.
constexpr int16_t PHASE_BEFORE_START = 0x4000;

class MapLoop : public MapAnchor {
    V_DECLARE_CLASS(MapLoop)
public:
    MapLoop();
    MapLoop(MapView* view, WfWorkflow* workflow);
    ~MapLoop() override;

    int16_t drawOutline(MapPort* port) override;
    void undoResize() override;
    void editProperties(int16_t page) override;
    // The ring box, the phase labels and the customer and performer boxes.
    int16_t extent(VLocation* min, VLocation* max) override;
    // The ellipse rectangle.
    void bodyRect(VRectangle* out) override;
    int16_t hitTest(VLocation* point, int16_t kind) override;
    int16_t hitPart(VLocation* point) override;
    int16_t paintIn(MapPort* port, VRectangle* area) override;
    int16_t draw(MapPort* port) override;
    int16_t mouseDn(VLocation* point, MapPort* port, int16_t* handle) override;
    int16_t mouseMv(VLocation* point, MapPort* port) override;
    int16_t mouseUp(VLocation* point, MapPort* port) override;

    WfPosition* positionAt(int16_t x, int16_t y, int16_t originEnd) override;
    int16_t endPoints(WfPosition* position, VLocation* incoming, VLocation* outgoing) override;
    // Always 1: every point maps to one of the five act positions.
    int16_t positionTypeAt(VLocation* point, VLocation* incoming, VLocation* outgoing,
                           int16_t* type) override;
    VMouseCursor* cursorFor(int16_t type) override;

    // Geometry in map units, centred on the workflow's location.
    MapBox ellipse() const;
    MapBox ringBox() const;
    MapBox innerArea() const;
    MapBox attachmentRing() const;
    // The three corners of a phase's arrowhead.
    void arrowhead(int16_t phase, VPointArray* out) const;
    // The 7 x 7 handle square at a corner of the bounds: 0 top-left, 1 bottom-left,
    // 2 top-right, 3 bottom-right.
    MapBox handleSquare(int16_t corner);

    // Labels. The box operations measure at a 1:1 mapping on port in its current font, or
    // without a port on the map window's in the loop's font; 1 when out was set, 0 (out
    // untouched) for an empty text.
    void drawLabels(MapPort* port);
    int16_t phaseBox(int16_t phase, VRectangle* out, MapPort* port, const char* text);
    // A null text is the workflow's customer (performer, conditions of satisfaction).
    int16_t customerBox(VRectangle* out, MapPort* port, const char* text);
    int16_t performerBox(VRectangle* out, MapPort* port, const char* text);
    int16_t conditionsBox(VRectangle* out, MapPort* port, const char* text);
    // These two measure nothing and always give 1.
    int16_t nameBox(VRectangle* out, MapPort* port = nullptr, const char* text = nullptr);
    int16_t totalBox(VRectangle* out, MapPort* port = nullptr, const char* text = nullptr);
    // The phases' label texts (the entered ones after "»") and flags; 0 when the data
    // display shows neither cycle times nor values.
    int16_t phaseTexts(VString texts[4], int16_t flags[4]);
    // The workflow total the data display shows; 0 when it shows neither.
    int16_t totalText(VString* out);

    WfWorkflow* getWorkflow() const { return workflow; }
    // The number of loops that exist (the act cursors live while it is above 0).
    static int16_t count() { return loopCount; }

private:
    // What the map window shows of the loops.
    struct Display {
        int16_t title;
        int16_t showTotal;
        int16_t showQuadrants;
        int16_t showCustomerPerformer;
        int16_t data;
        int16_t filter;
    };
    Display display() const;
    void join();
    void render(MapPort* port, bool missingMark);
    void drawArcs(MapPort* port);
    void drawArrowheads(MapPort* port);
    void drawMissingMark(MapPort* port);
    void drawFocusFrame(MapPort* port);
    void drawHandles(MapPort* port);
    void resizeStep(const VLocation& point, MapPort* port);
    // The width a resize step asks for, after the minimum and the map area; -1 refused.
    int32_t resizedWidth(const VLocation& point);
    // The port labels are measured on.
    MapPort* measuringPort(MapPort* port) const;
    // The font to measure in: the loop's own on the window's port, the port's otherwise.
    VFont* measuringFont(MapPort* port) const;
    void moneyText(double value, VString* out) const;

    MapView* mapView{nullptr};
    WfWorkflow* workflow{nullptr};
    KelvoView* appView{nullptr};

    static int16_t loopCount;
};
