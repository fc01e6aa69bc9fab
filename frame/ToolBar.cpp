#include "frame/ToolBar.h"

V_DEFINE_CLASS(ToolBar, VView)

ToolBar::ToolBar() = default;
ToolBar::~ToolBar() = default;

void ToolBar::beginGroup(int16_t, int16_t) {}
int16_t ToolBar::addButton(const char* const*, int16_t, int16_t, int16_t) { return 1; }
int16_t ToolBar::bindButton(int16_t, VObject*, VMethod) { return 0; }
int16_t ToolBar::setPressed(int16_t, int16_t) { return 0; }
