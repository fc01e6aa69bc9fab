// A group box over radio buttons of which exactly one is checked: the current one.
#pragma once

#include "platform/views/VControl.h"

#include <vector>

class VRadioButton;

class VExclusiveGroup : public VControl {
    V_DECLARE_CLASS(VExclusiveGroup)
public:
    VExclusiveGroup() = default;
    VExclusiveGroup(int16_t id, VWindow* parent) : VControl(id, parent) {}
    ~VExclusiveGroup() override;

    // Entries are numbered in the order they are added.
    void add(VRadioButton* button);
    void remove(VRadioButton* button);
    int16_t count() const { return int16_t(buttons.size()); }
    VRadioButton* button(int16_t index) const;

    // The checked entry's number, -1 when none is checked.
    int16_t current() const;
    // Checks that entry and unchecks the others; an index outside the entries unchecks all.
    void setCurrent(int16_t index);
    void setCurrent(VRadioButton* button);

private:
    std::vector<VRadioButton*> buttons;
};
