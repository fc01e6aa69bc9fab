/*
 * Keeps object pointers in order without copying the objects. Elements taken out or replaced are
 * handed back alive; freeContents alone destroys them. Changes to the list raise changeCount, even
 * a sort that moves nothing, while calls refused for a bad index leave it alone.
 */
#include "platform/base/VOrdCollect.h"

#include <algorithm>

V_DEFINE_CLASS(VOrdCollect, VObject)

VObject* VOrdCollect::add(VObject* obj) {
    ++changeCount;
    items.push_back(obj);
    return obj;
}

VObject* VOrdCollect::insertAt(int32_t index, VObject* obj) {
    ++changeCount;
    // A negative index appends too.
    if (index < 0 || index >= count())
        items.push_back(obj);
    else
        items.insert(items.begin() + index, obj);
    return obj;
}

VObject* VOrdCollect::idAt(int32_t index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return items[size_t(index)];
}

VObject* VOrdCollect::removeAt(int32_t index) {
    if (index < 0 || index >= count())
        return nullptr;
    VObject* obj = items[size_t(index)];
    items.erase(items.begin() + index);
    ++changeCount;
    return obj;
}

VObject* VOrdCollect::remove(VObject* obj) {
    // An absent object gives index -1, which removeAt answers with null.
    return removeAt(indexOf(obj));
}

VObject* VOrdCollect::replaceAt(int32_t index, VObject* obj) {
    if (index < 0 || index >= count())
        return nullptr;
    VObject* old = items[size_t(index)];
    items[size_t(index)] = obj;
    ++changeCount;
    return old;
}

int32_t VOrdCollect::indexOf(const VObject* obj) const {
    auto it = std::find(items.begin(), items.end(), obj);
    return it == items.end() ? -1 : int32_t(it - items.begin());
}

void VOrdCollect::freeContents() {
    std::vector<VObject*> doomed;
    // The list is emptied before the first free, so an element that looks back here while dying
    // finds no half-destroyed neighbours.
    doomed.swap(items);
    ++changeCount;
    for (VObject* obj : doomed)
        if (obj)
            obj->free();
}

void VOrdCollect::sort() {
    ++changeCount;
    // Elements must not be null here, since compare is called on them.
    std::stable_sort(items.begin(), items.end(),
                     [](const VObject* a, const VObject* b) { return a->compare(b) < 0; });
}
