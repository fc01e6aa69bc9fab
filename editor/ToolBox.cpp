/*
 * Builds and runs a palette of picture buttons laid out in two columns. newGroup starts a group
 * and decides whether the buttons added after it are radio buttons, so it is called before
 * addButton. A new button stays disabled until bindButton gives it a click target, and pressButton
 * keeps one button latched per radio group. The row and column members carry the next free cell
 * from one addButton to the next.
 */
#include "editor/ToolBox.h"

#include "foundation/AppError.h"
#include "frame/BarButton.h"
#include "platform/views/VBrush.h"

V_DEFINE_CLASS(ToolBox, VView)

namespace {

constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr uint32_t PaletteGrey = RGB(128, 128, 128);

} // namespace

ToolBox::ToolBox() = default;

// Made off-screen first, then put in its place.
ToolBox::ToolBox(VWindow* owner, int16_t px, int16_t py)
    : VView(VFrame(2000, 2000, 0, 0), owner), parent(owner) {
    background = new VBrush(PaletteGrey, PaletteGrey);
    setBackground(background);
    place(px, py);
}

ToolBox::~ToolBox() {
    // The buttons are freed once, through this list. The groups hold the same pointers, so only
    // the group lists themselves are deleted below.
    buttons.freeContents();
    for (VObject* g : groups)
        delete g;
    groups.removeAll();
    // The view must let go of the brush before it is deleted.
    setBackground(nullptr);
    delete background;
}

void ToolBox::place(int16_t px, int16_t py) {
    x = px;
    y = py;
    move(x, y, Width, Height);
    update();
}

void ToolBox::moveTo(int16_t px, int16_t py) {
    place(px, py);
    resize(Width, Height);
}

void ToolBox::newGroup(int16_t, int16_t radio) {
    groups.add(new VOrdCollect);
    radioGroup = radio ? 1 : 0;
}

BarButton* ToolBox::button(int16_t index) const {
    return index < 0 ? nullptr : buttons.at<BarButton>(index);
}

VOrdCollect* ToolBox::groupOf(const BarButton* b) const {
    for (VObject* o : groups) {
        auto* g = static_cast<VOrdCollect*>(o);
        if (g->contains(b))
            return g;
    }
    return nullptr;
}

int16_t ToolBox::addButton(const char* const* names, int16_t commandId, int16_t index,
                           int16_t style, int16_t ownRow) {
    if (index < 0)
        index = int16_t(buttons.count());
    // A button with its own row does not share a half-filled one, so it moves down first.
    if (ownRow && column != 0) {
        column = 0;
        ++row;
    }
    auto* b =
        new BarButton(int16_t(column * Cell), int16_t(row * Cell), names, this, style, background);
    if (!b->hwnd()) {
        delete b;
        AppError::report(MSG_NO_MEMORY, "toolbox", __LINE__);
        return 0;
    }
    b->setCommand(commandId);
    // Passes on the hover receiver that bindAll stored, so buttons added later get it too.
    b->bind(hoverClient, hoverMethod);
    buttons.insertAt(index, b);
    if (radioGroup)
        b->setRadio(1);
    // Ordinary buttons land at 0, 0, then 24, 0, then 0, 24. A button with its own row counts as
    // two columns, which pushes the next one down.
    column = int16_t(column + (ownRow ? 2 : 1));
    if (column >= 2) {
        column = 0;
        ++row;
    }
    // Disabled until its click is bound.
    b->enable(false);
    if (auto* g = static_cast<VOrdCollect*>(groups.last()))
        g->add(b);
    return 1;
}

int16_t ToolBox::bindButton(int16_t index, VObject* client, VMethod method) {
    BarButton* b = button(index);
    if (!b)
        return 0;
    if (client) {
        b->uponClick(client, method);
        b->enable(bool(method));
    } else {
        b->uponClick(this, &ToolBox::ignoreClick);
        b->enable(false);
    }
    b->update();
    return 1;
}

int16_t ToolBox::pressButton(int16_t on, int16_t index) {
    BarButton* b = button(index);
    if (!b)
        return 0;
    if (!on) {
        b->setLatched(0);
        b->setState(BarButton::NormalState);
        return 1;
    }
    // Latching a radio button first releases any other latched button of its group. A disabled or
    // ordinary button only changes its picture.
    if (b->isEnabled() && b->isRadio()) {
        if (VOrdCollect* g = groupOf(b)) {
            for (VObject* o : *g) {
                auto* other = static_cast<BarButton*>(o);
                if (other != b && other->isLatched()) {
                    other->setLatched(0);
                    other->setState(BarButton::NormalState);
                }
            }
        }
        b->setLatched(1);
    }
    b->setState(BarButton::PressedState);
    return 1;
}

void ToolBox::bindAll(VObject* client, VMethod method) {
    hoverClient = client;
    hoverMethod = method;
    for (VObject* o : buttons)
        static_cast<BarButton*>(o)->bind(client, method);
}
