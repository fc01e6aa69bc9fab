// A picture button: an owner-drawn button showing a bitmap at its top left corner. Over a
// template control that is not owner-drawn, its window is made again as one.
#pragma once

#include "platform/views/VButton.h"

#include <memory>

class VBitMap;

class VPicButton : public VButton {
    V_DECLARE_CLASS(VPicButton)
public:
    VPicButton();
    // The control's text, when it names a bitmap resource, gives the picture.
    VPicButton(int16_t id, VWindow* parent);
    ~VPicButton() override;

    // The picture (not owned), or the bitmap resource of that name (owned).
    void setPicture(VBitMap* bitmap);
    void setPicture(const char* resourceName);
    VBitMap* picture() const { return bitmap; }

    // Draws the picture; 0 without one.
    int16_t paint() override;
    int16_t notify(int16_t code) override;

private:
    VBitMap* bitmap{nullptr};
    std::unique_ptr<VBitMap> own;
};
