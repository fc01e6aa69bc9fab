// The one-level undo store of a map window: one record of the last operation, holding the
// shapes it touched; deleted and cut shapes wait in it until it is given up, and created or
// pasted shapes that were taken back wait there too.
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class MapShape;
class MapView;
class VString;
class WfBusProcess;

class UndoMgr : public VObject {
    V_DECLARE_CLASS(UndoMgr)
public:
    // The operation codes of a record; each is also the number of its Undo label.
    enum Operation : int16_t {
        Delete = 5600,
        Cut = 5605,
        Paste = 5610,
        Create = 5615,
        Move = 5620,
        FontChange = 5630,
        Resize = 5635,
        Relink = 5640,
        LinkHandle = 5645,
    };
    // The labels without a record and after an Undo.
    static constexpr int16_t NothingLabel = 5654;
    static constexpr int16_t UndoUndoLabel = 5655;

    UndoMgr();
    UndoMgr(MapView* view, WfBusProcess* process);
    // Destroys what only the record still holds: the objects of a deletion that stands and
    // those of a creation that was taken back.
    ~UndoMgr() override;
    UndoMgr(const UndoMgr&) = delete;
    UndoMgr& operator=(const UndoMgr&) = delete;

    // Starts a pending record; one still pending is given up first.
    void begin(int16_t operation);
    // A bracketed code adds the shape to the pending record (refused, 0, without one); a
    // single-step code makes and files a record of its own. 1 when the shape was recorded.
    int16_t record(int16_t operation, MapShape* shape);
    // Files the pending record under the code (an empty one is dropped) and refreshes the
    // map window's commands.
    void commit(int16_t operation);
    void release(int16_t = 0);
    void undo();
    // The Undo menu label; 1 when there is a record to take back or bring back.
    int16_t menuText(VString* out);

    void reinsert(MapShape* shape);
    void remove(MapShape* shape);
    void destroyObjects();

    bool hasRecord() const { return history != nullptr; }
    bool isPending() const { return pending != nullptr; }
    int16_t isUndone() const { return undone; }
    int16_t recordCode() const { return history ? history->operation : 0; }
    // The shapes of the filed record, in recorded order.
    const std::vector<MapShape*>& recordedShapes() const;

    static bool isBracketed(int16_t operation);
    static bool isSingleStep(int16_t operation);

private:
    // One record: its operation code and the shapes it names, in recorded order.
    struct Record {
        int16_t operation{0};
        std::vector<MapShape*> shapes;
    };

    // Whether giving up the record destroys its objects: they are out of the map then.
    bool ownsObjects(const Record& r, int16_t recordUndone) const;
    void destroy(Record& r);
    void file(std::unique_ptr<Record> r);
    void refreshCommands();

    std::unique_ptr<Record> history;
    std::unique_ptr<Record> pending;
    int16_t undone{0};
    MapView* view{nullptr};
    WfBusProcess* process{nullptr};
};
