// The one-level undo store of a map window: one record of the last operation, holding the
// shapes it touched; deleted and cut shapes wait in it until it is given up.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>

class MapShape;
class MapView;
class VString;
class WfBusProcess;

class UndoMgr : public VObject {
    V_DECLARE_CLASS(UndoMgr)
public:
    UndoMgr();
    UndoMgr(MapView* view, WfBusProcess* process);
    ~UndoMgr() override;

    void begin(int16_t operation);
    void record(int16_t operation, MapShape* shape);
    void commit(int16_t operation);
    void release(int16_t = 0);
    void undo();
    // The Undo menu label; 1 when there is a record to take back or bring back.
    int16_t menuText(VString* out);
};
