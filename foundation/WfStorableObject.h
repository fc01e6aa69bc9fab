// Base of every object that keeps itself in an item sequence. It lives beside StorageSeq,
// whose object operations call it, so that the storage layer needs nothing above it.
#pragma once

#include "platform/base/VObject.h"

class StorageSeq;

class WfStorableObject : public VObject {
    V_DECLARE_CLASS(WfStorableObject)
public:
    // Writes the object's fields as items with fixed ids into the sequence.
    virtual void store(StorageSeq&) {}
    // Reads the fields back by id; a field whose item is absent keeps its value.
    virtual void restore(StorageSeq&) {}
};
