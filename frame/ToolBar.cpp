/*
 * Holds each button in a flat list that gives it its index and, once a group has been begun, in
 * that group's list, which gives its place on the bar and its radio partners. Set-up runs
 * beginGroup(), then addButton() for the group's members, then bindButton() to connect and enable
 * them. setPosition() only records the edge and moves the buttons inside the bar; the owner calls
 * layout() afterwards to move the bar itself. The buttons share the bar's background brush, so
 * they are freed before it.
 */
#include "frame/ToolBar.h"

#include "foundation/AppError.h"
#include "frame/BarButton.h"
#include "platform/views/VBrush.h"
#include "platform/views/VPort.h"

#include <new>

V_DEFINE_CLASS(ToolBar, VView)

namespace {

constexpr uint32_t BAR_GREY = 0x7F7F7F;
constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr int16_t PARKED = 2000;

} // namespace

ToolBar::ToolBar() = default;

ToolBar::ToolBar(VWindow* ownerWindow, int16_t position)
    : VView(VFrame(PARKED, PARKED, 0, 0), ownerWindow, vstyle::Border), owner(ownerWindow) {
    background = std::make_unique<VBrush>(BAR_GREY, BAR_GREY);
    setBackground(background.get());
    setPosition(position);
}

// The buttons go first because they erase with the brush. The lists are emptied after their
// objects are freed so that no freed pointer stays in them, and the base view lets go of the brush
// before the member is destroyed.
ToolBar::~ToolBar() {
    for (VObject* b : buttons)
        b->free();
    buttons.removeAll();
    for (VObject* g : groups)
        g->free();
    groups.removeAll();
    setBackground(nullptr);
    VPort::forgetEverywhere(background.get());
}

BarButton* ToolBar::button(int16_t index) const {
    return buttons.at<BarButton>(index);
}

VOrdCollect* ToolBar::groupOf(const BarButton* b) const {
    for (VObject* g : groups)
        if (auto* group = dynamic_cast<VOrdCollect*>(g); group && group->contains(b))
            return group;
    return nullptr;
}

// The first argument is ignored. The gap is only noted here and is added by the next addButton(),
// while the radio setting holds for the buttons that follow until the next beginGroup().
void ToolBar::beginGroup(int16_t, int16_t radio) {
    newGroup = 1;
    if (auto* group = new (std::nothrow) VOrdCollect)
        groups.add(group);
    radioGroup = radio;
}

int16_t ToolBar::addButton(const char* const* names, int16_t commandId, int16_t index,
                           int16_t style) {
    if (index < 0)
        index = int16_t(buttons.count());
    if (newGroup) {
        // A coordinate still at 0 means no button stands before the group, so the bar does not
        // begin with a gap. On a horizontal bar two buttons stand at 0 and 28, nextX is 56, and
        // the next group begins at 64.
        if (nextX != 0)
            nextX = int16_t(nextX + horizontalGap);
        if (nextY != 0)
            nextY = int16_t(nextY + verticalGap);
        newGroup = 0;
    }
    const int16_t x = vertical() ? int16_t(0) : nextX;
    const int16_t y = vertical() ? nextY : int16_t(0);
    auto* b = new (std::nothrow) BarButton(x, y, names, this, style, background.get());
    if (!b) {
        AppError::report(MSG_NO_MEMORY, "toolbar", 218);
        return 0;
    }
    b->setCommand(commandId);
    // Hands on the target known so far; setNoticeTarget() passes a later one to the buttons
    // already there.
    b->setNoticeTarget(notice.client(), notice.method());
    buttons.insertAt(index, b);
    if (radioGroup)
        b->setRadio(1);
    if (horizontal())
        nextX = int16_t(nextX + buttonSize);
    else if (vertical())
        nextY = int16_t(nextY + buttonSize);
    // A new button stays disabled until bindButton() gives it a client and a method.
    b->enableBool(false);
    // The group lists its buttons in the order they were added, whatever index was asked for, and
    // setPosition() places them in that order.
    if (auto* group = dynamic_cast<VOrdCollect*>(groups.last()))
        group->add(b);
    return 1;
}

int16_t ToolBar::bindButton(int16_t index, VObject* client, VMethod method) {
    BarButton* b = button(index);
    if (!b)
        return 0;
    if (client) {
        b->uponClick(client, method);
        // A client with an empty method leaves the button disabled.
        b->enableBool(bool(method));
    } else {
        b->uponClick(this, nullptr);
        b->enableBool(false);
    }
    return 1;
}

int16_t ToolBar::setPressed(int16_t pressed, int16_t index) {
    BarButton* b = button(index);
    if (!b)
        return 0;
    if (!pressed) {
        b->setLatched(0);
        b->setState(BarButton::NormalState);
        return 1;
    }
    if (b->isEnabled() && b->isRadio()) {
        // At most one button of a radio group stays latched, so the others are released before
        // this one latches. A disabled or ordinary button skips this and only gets the pressed
        // look.
        if (VOrdCollect* group = groupOf(b))
            for (VObject* item : *group)
                if (auto* other = dynamic_cast<BarButton*>(item);
                    other && other != b && other->isLatched()) {
                    other->setLatched(0);
                    other->setState(BarButton::NormalState);
                }
        b->setLatched(1);
    }
    b->setState(BarButton::PressedState);
    return 1;
}

int16_t ToolBar::setPosition(int16_t position) {
    if (position == pos)
        return 0;
    pos = position;
    if (position == Off)
        return 1;
    // Both coordinates advance together and the orientation picks the one that is used. Groups of
    // two and one buttons stand at 0, 28 and 64 across, or at 0, 28 and 62 down. Floating counts
    // as not vertical and gives a row.
    int16_t x = 0, y = 0;
    for (VObject* g : groups) {
        auto* group = dynamic_cast<VOrdCollect*>(g);
        if (!group)
            continue;
        if (x != 0)
            x = int16_t(x + horizontalGap);
        if (y != 0)
            y = int16_t(y + verticalGap);
        for (VObject* item : *group) {
            auto* b = dynamic_cast<BarButton*>(item);
            if (!b)
                continue;
            if (vertical())
                b->move(0, y, buttonSize, buttonSize);
            else
                b->move(x, 0, buttonSize, buttonSize);
            x = int16_t(x + buttonSize);
            y = int16_t(y + buttonSize);
        }
    }
    return 1;
}

int16_t ToolBar::layout(int16_t width, int16_t height) {
    // The bar reaches one pixel beyond the owner's area on its outer sides. For Bottom with height
    // 400, y is 371 and the 30 pixels end at 401; with width 640 the bar is 642 wide from -1.
    switch (pos) {
    case Top:
        move(-1, -1, int16_t(width + 2), thickness);
        break;
    case Bottom:
        move(-1, int16_t(height - (thickness - 1)), int16_t(width + 2), thickness);
        break;
    case Left:
        move(-1, -1, thickness, int16_t(height + 1));
        break;
    case Right:
        move(int16_t(width - (thickness - 1)), -1, thickness, int16_t(height + 1));
        break;
    default:
        move(PARKED, PARKED, 0, 0);
        break;
    }
    return 1;
}

int16_t ToolBar::getFrame(int16_t* x, int16_t* y, int16_t* width, int16_t* height) {
    getRel(x, y, width, height);
    return 1;
}

void ToolBar::setNoticeTarget(VObject* client, VMethod method) {
    notice.set(client, method);
    for (VObject* item : buttons)
        if (auto* b = dynamic_cast<BarButton*>(item))
            b->setNoticeTarget(client, method);
}

int16_t ToolBar::runOptions(int16_t*, int16_t*) {
    return 0;
}

int16_t ToolBar::mouseMv(int16_t x, int16_t y, int16_t keys) {
    for (VObject* item : buttons) {
        auto* b = dynamic_cast<BarButton*>(item);
        // Enabled buttons are left out, and so is one that already hovers, so that moving within a
        // button does not enter it again.
        if (!b || b->isEnabled() || b->hovering())
            continue;
        int16_t bx = 0, by = 0, bw = 0, bh = 0;
        b->getRel(&bx, &by, &bw, &bh);
        // The right and lower edges are excluded, so a point on the border of two adjoining
        // buttons enters just one: x 28 belongs to the second, not the first.
        if (x >= bx && x < bx + bw && y >= by && y < by + bh)
            b->mouseEnter(keys);
    }
    return 1;
}
