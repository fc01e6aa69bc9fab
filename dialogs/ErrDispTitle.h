// The column header above the findings list: its caption "/&Rule/Component:" split at its
// first two slashes and written over the mark, code and component columns of the rows.
#pragma once

#include "platform/views/VTextBox.h"

#include <cstdint>
#include <string>

class ErrDispTitle : public VTextBox {
    V_DECLARE_CLASS(ErrDispTitle)
public:
    ErrDispTitle() = default;
    ErrDispTitle(int16_t id, VWindow* parent) : VTextBox(id, parent) {}

    int16_t paint() override;

    // The three headings of a caption: before the first "/", between, and the rest.
    struct Headings {
        std::string mark, code, component;
        bool hasCode{false}, hasComponent{false};
    };
    static Headings split(const std::string& caption);
};
