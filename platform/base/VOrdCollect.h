// An ordered collection of object references; it owns its elements only where its owner
// says so (freeContents).
#pragma once

#include "platform/base/VObject.h"

#include <cstdint>
#include <vector>

class VOrdCollect : public VObject {
    V_DECLARE_CLASS(VOrdCollect)
public:
    VOrdCollect() = default;

    int32_t count() const { return int32_t(items.size()); }
    bool empty() const { return items.empty(); }
    VObject* add(VObject* obj);
    // Inserts before index; an index past the end appends.
    VObject* insertAt(int32_t index, VObject* obj);
    // The element at index, null outside the collection.
    VObject* idAt(int32_t index) const;
    VObject* first() const { return idAt(0); }
    VObject* last() const { return items.empty() ? nullptr : items.back(); }
    VObject* removeAt(int32_t index);
    // Takes the element out (by identity) without destroying it; null when absent.
    VObject* remove(VObject* obj);
    VObject* replaceAt(int32_t index, VObject* obj);
    // Index of the element (by identity), -1 when absent.
    int32_t indexOf(const VObject* obj) const;
    bool contains(const VObject* obj) const { return indexOf(obj) >= 0; }
    void removeAll() {
        items.clear();
        ++changeCount;
    }
    // Frees every element and empties the collection.
    void freeContents();
    // Ascending by the elements' compare; equal elements keep their order.
    void sort();
    void reset() override { removeAll(); }
    // Counts the changes of the elements or their order, so that an owner that keeps an index
    // of them can tell whether someone else changed them.
    uint32_t changes() const { return changeCount; }

    template <class T> T* at(int32_t index) const { return dynamic_cast<T*>(idAt(index)); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::vector<VObject*> items;
    uint32_t changeCount{0};
};
