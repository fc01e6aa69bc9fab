#include "frame/AboutBox.h"

V_DEFINE_CLASS(AboutBox, VDialog)

// The box's templates and pictures are not there yet: neither form shows anything.
AboutBox::AboutBox() = default;
AboutBox::AboutBox(VWindow*, int16_t) {}
AboutBox::~AboutBox() = default;

void AboutBox::bringToTop() {}
