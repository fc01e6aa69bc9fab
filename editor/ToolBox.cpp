#include "editor/ToolBox.h"

V_DEFINE_CLASS(ToolBox, VView)

ToolBox::ToolBox() = default;
ToolBox::ToolBox(VWindow*, int16_t, int16_t) {}
ToolBox::~ToolBox() = default;

void ToolBox::place(int16_t, int16_t) {}
void ToolBox::moveTo(int16_t, int16_t) {}
void ToolBox::newGroup(int16_t, int16_t) {}
int16_t ToolBox::addButton(const char* const*, int16_t, int16_t, int16_t, int16_t) { return 1; }
int16_t ToolBox::bindButton(int16_t, VObject*, VMethod) { return 1; }
int16_t ToolBox::pressButton(int16_t, int16_t) { return 1; }
void ToolBox::bindAll(VObject*, VMethod) {}
