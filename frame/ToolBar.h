// The application's tool bar: square picture buttons in groups along one edge of the main
// window, a group behaving like radio buttons where it was begun so. Every button tells the
// bar's notice target which command it stands for while the mouse rests on it.
#pragma once

#include "platform/base/VOrdCollect.h"
#include "platform/views/VBinding.h"
#include "platform/views/VView.h"

#include <cstdint>
#include <memory>

class BarButton;
class VBrush;

class ToolBar : public VView {
    V_DECLARE_CLASS(ToolBar)
public:
    // Edges, as the IconBar setting gives them; others park the bar out of sight.
    enum Position : int16_t { Off = 0, Top = 1, Bottom = 2, Left = 3, Right = 4, Floating = 5 };
    static constexpr int16_t buttonSize = 28;
    static constexpr int16_t thickness = 30;
    static constexpr int16_t horizontalGap = 8;
    static constexpr int16_t verticalGap = 6;

    ToolBar();
    ToolBar(VWindow* owner, int16_t position);
    ~ToolBar() override;

    // The next button added starts a new group after a gap.
    void beginGroup(int16_t, int16_t radio);
    // names: the bitmap resource first. index < 0 appends. 0 when the button cannot be made.
    int16_t addButton(const char* const* names, int16_t commandId, int16_t index, int16_t style);
    // A null client unbinds the button and shows it disabled. 0 when there is no button.
    int16_t bindButton(int16_t index, VObject* client, VMethod method);
    int16_t setPressed(int16_t pressed, int16_t index);
    // 0 when it is the current position; else the buttons are placed anew.
    int16_t setPosition(int16_t position);
    // Places the bar along its edge of an owner area of width x height; 1.
    int16_t layout(int16_t width, int16_t height);
    int16_t getFrame(int16_t* x, int16_t* y, int16_t* width, int16_t* height);
    void setNoticeTarget(VObject* client, VMethod method);
    // The bar has no options of its own: 0, nothing changed.
    int16_t runOptions(int16_t* position, int16_t* resolution);
    // Disabled buttons under the mouse get its entry, so that they show their prompts too.
    int16_t mouseMv(int16_t x, int16_t y, int16_t keys) override;

    int16_t position() const { return pos; }
    int32_t buttonCount() const { return buttons.count(); }
    BarButton* button(int16_t index) const;

private:
    bool vertical() const { return pos == Left || pos == Right; }
    bool horizontal() const { return pos == Top || pos == Bottom; }
    VOrdCollect* groupOf(const BarButton* button) const;

    int16_t pos{Off};
    VWindow* owner{nullptr};
    int16_t nextY{0};
    int16_t nextX{0};
    int16_t newGroup{0};
    int16_t radioGroup{0};
    // Lives as long as the bar and its buttons, which erase with it.
    std::unique_ptr<VBrush> background;
    VBinding notice;
    // The buttons, owned, by index; the groups, owned, each listing its buttons.
    VOrdCollect buttons;
    VOrdCollect groups;
};
