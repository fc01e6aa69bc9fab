// The MDI client area of a frame: its children (the MDI views), the active one, tile,
// cascade and arrange, and the frame menu with the pop-up that lists the children.
#pragma once

#include "platform/views/VWindow.h"

#include <vector>

class VMdiAppView;
class VMdiView;
class VMenu;

class VMdiClient : public VWindow {
    V_DECLARE_CLASS(VMdiClient)
public:
    VMdiClient() = default;
    // The client area of the frame, filling its client area.
    explicit VMdiClient(VMdiAppView* frame);

    VMdiView* activeChild() const;
    // The MDI views in z-order, the top one first.
    std::vector<VMdiView*> children() const;
    void tile();
    void cascade();
    void arrange();
    // The menu on the frame, its pop-up at windowPopup listing the children; redrawn.
    void setMenu(VMenu* menu, int16_t windowPopup);
};
