// The tool that draws a normal or exception link from an act position of one anchor to one
// of another, with bend points, and that moves the target end of an existing link.
#pragma once

#include "editor/MapTool.h"
#include "platform/base/VRectangle.h"

#include <memory>

class MapAnchor;
class MapCurve;
class MapLink;

class LinkTool : public MapTool {
    V_DECLARE_CLASS(LinkTool)
public:
    LinkTool();
    // oneShot: the tool is dropped by its window once its one gesture ends.
    LinkTool(MapView* view, int16_t oneShot);
    ~LinkTool() override;

    int16_t mouseDbl(int16_t x, int16_t y) override;
    int16_t mouseDn(int16_t x, int16_t y, int16_t keys) override;
    int16_t mouseMv(int16_t x, int16_t y, int16_t keys) override;
    int16_t mouseUp(int16_t x, int16_t y, int16_t keys, int16_t finish) override;
    int16_t rmouseDn(int16_t x, int16_t y, int16_t keys) override;
    int16_t rmouseUp(int16_t x, int16_t y, int16_t keys) override;
    int16_t deleteSelection() override;
    int16_t escapeKey() override;
    virtual int16_t createLink(MapAnchor* target, VLocation* point);
    virtual int16_t relink(MapAnchor* target, VLocation* point);

    // Starts a new link from the anchor's act position under the point, or a relink of a
    // link shape; 1 when the gesture began.
    int16_t beginLink(MapShape* shape, VLocation* point);
    // A press while a link is in progress: 1 while it goes on.
    int16_t pointClicked(MapShape* anchor, VLocation* point);
    // A gesture that another tool cuts short: nothing is made or moved, the rubber curve
    // goes, the mouse is released and what the gesture covered is drawn afresh. The window
    // puts its previous tool back itself.
    void abandonLink();
    int16_t isOneShot() const { return oneShot; }

    // The gesture, for the window's tests: the rubber curve (null when none runs) and the
    // link whose end moves.
    MapCurve* rubberCurve() const { return curve; }
    MapLink* linkMoved() const { return relinkedLink; }

private:
    // The anchor the link starts from: the new link's, or the moved link's origin.
    MapShape* originAnchor() const;
    // The anchor under the point that a link may end at (not the origin anchor); null when
    // none is there.
    MapAnchor* targetAt(VLocation* point);
    // The rubber curve drawn inverting, or taken away again by the same drawing.
    void invertRubber();
    // A bend point added or removed: the rubber curve is drawn anew.
    template <class Change> void reshape(Change change);
    // Ends the gesture: the window gets its previous tool back and a one-shot tool goes.
    void endLink();
    // What every end of a gesture does: the mouse released, the covered area repainted and
    // the gesture's state cleared.
    void clearGesture();
    // The rubber curve's present bounds, or an area, join what the gesture has covered.
    void noteCovered();
    void cover(const VRectangle& area);
    // The shape becomes the only selected one; the shapes that changed are repainted.
    void selectAlone(MapShape* shape);

    int16_t dragHandle{0};
    MapCurve* curve{nullptr};
    std::unique_ptr<MapCurve> ownCurve;
    MapLink* relinkedLink{nullptr};
    int16_t oneShot{0};
    // The rubber curve is on the window.
    bool rubberShown{false};
    // What the rubber curve has covered during the gesture, repainted when it ends.
    VRectangle covered;
    bool coveredAny{false};
};
