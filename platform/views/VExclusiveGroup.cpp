/*
 * Keeps an ordered list of radio buttons and a back pointer in each, changed together so that a
 * button belongs to one group at most. Which one is checked is not stored here: current and
 * setCurrent go to the buttons themselves.
 */
#include "platform/views/VExclusiveGroup.h"

#include "platform/views/VRadioButton.h"

#include <algorithm>

V_DEFINE_CLASS(VExclusiveGroup, VControl)

VExclusiveGroup::~VExclusiveGroup() {
    // The buttons are not owned and can outlive the group, so none may keep pointing at it.
    for (VRadioButton* b : buttons)
        b->group = nullptr;
}

void VExclusiveGroup::add(VRadioButton* b) {
    if (!b || std::find(buttons.begin(), buttons.end(), b) != buttons.end())
        return;
    if (b->group)
        b->group->remove(b);
    b->group = this;
    buttons.push_back(b);
}

void VExclusiveGroup::remove(VRadioButton* b) {
    auto it = std::find(buttons.begin(), buttons.end(), b);
    if (it == buttons.end())
        return;
    b->group = nullptr;
    buttons.erase(it);
}

VRadioButton* VExclusiveGroup::button(int16_t index) const {
    return index >= 0 && index < count() ? buttons[size_t(index)] : nullptr;
}

int16_t VExclusiveGroup::current() const {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->checked())
            return int16_t(i);
    return -1;
}

void VExclusiveGroup::setCurrent(int16_t index) {
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->check(int16_t(i) == index);
}

void VExclusiveGroup::setCurrent(VRadioButton* b) {
    auto it = std::find(buttons.begin(), buttons.end(), b);
    // A button outside the group, null included, becomes -1, which unchecks all.
    setCurrent(it == buttons.end() ? int16_t(-1) : int16_t(it - buttons.begin()));
}
