#include "editor/UndoMgr.h"

V_DEFINE_CLASS(UndoMgr, VObject)

UndoMgr::UndoMgr() = default;
UndoMgr::UndoMgr(MapView*, WfBusProcess*) {}
UndoMgr::~UndoMgr() = default;

void UndoMgr::begin(int16_t) {}
void UndoMgr::record(int16_t, MapShape*) {}
void UndoMgr::commit(int16_t) {}
void UndoMgr::release(int16_t) {}
void UndoMgr::undo() {}
int16_t UndoMgr::menuText(VString*) { return 0; }
