// A scroll bar: one of a window's own two bars, or a SCROLLBAR control. Setting its range or
// position calls nothing; a user action (or scroll) moves it to the new position and then
// calls the change binding with the bar and the position.
#pragma once

#include "platform/views/VBinding.h"
#include "platform/views/VControl.h"

#include <cstdint>

class VScrollBar : public VControl {
    V_DECLARE_CLASS(VScrollBar)
public:
    VScrollBar() = default;
    // The window's own bar, SB_HORZ or SB_VERT.
    VScrollBar(VWindow* window, int16_t bar);
    // A SCROLLBAR control of a dialog.
    VScrollBar(int16_t id, VWindow* parent);
    ~VScrollBar() override;

    void uponChange(VObject* client, VMethod method) { change.set(client, method); }

    // A range with max below min is taken as empty at min.
    void setRange(int16_t min, int16_t max);
    void getRange(int16_t* min, int16_t* max) const;
    void setPos(int16_t pos);
    int16_t getPos() const;
    void setLineStep(int16_t step) { line = step; }
    void setPageStep(int16_t step) { page = step; }
    int16_t lineStep() const { return line; }
    int16_t pageStep() const { return page; }

    // A window's bar: showing or hiding it gives the window's client area to it or back.
    void showBool(bool show, bool update) override;
    bool isShown() const;

    // A scroll action (SB_LINEUP ... SB_BOTTOM; thumb the position of SB_THUMBPOSITION and
    // SB_THUMBTRACK): the bar takes the new position, then the change binding is called.
    void scroll(WPARAM code, int16_t thumb = 0);

private:
    friend class VWindow;
    HWND barWindow() const;
    int16_t barKind() const;

    VWindow* window{nullptr};
    int16_t which{0};
    int16_t line{1};
    int16_t page{10};
    bool shown{true};
    VBinding change;
};
