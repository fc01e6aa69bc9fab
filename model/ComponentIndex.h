// The components of a map by id, kept beside its component list, so that looking a component
// up and adding one cost the same in a map of any size. An id that several components hold
// (only a damaged map or an undo can bring that about) is looked up in the list itself, which
// keeps the answer the list's first holder.
#pragma once

#include <cstdint>
#include <unordered_map>

class VOrdCollect;
class WfComponent;

class ComponentIndex {
public:
    // Holds every component of the list, and takes note of the list's change count.
    void rebuild(const VOrdCollect& components);
    // Whether the list changed since the index last followed it.
    bool followed(const VOrdCollect& components) const;
    // The list changed in step with the index (the caller told the index): no rebuild.
    void caughtUp(const VOrdCollect& components);

    void add(WfComponent* component);
    // The component left the list; it still holds the id it was indexed under.
    void remove(WfComponent* component);
    // The component, still in the list, now holds another id.
    void renumbered(WfComponent* component, int16_t oldId);

    // Whether the component is indexed under the id: one of the list's that holds it.
    bool indexedUnder(const WfComponent* component, int16_t id,
                      const VOrdCollect& components) const;

    // The first component of the list that holds the id; null when none does.
    WfComponent* find(int16_t id, const VOrdCollect& components) const;

private:
    struct Entry {
        WfComponent* component{nullptr}; // the holder when it is the only one
        int32_t holders{0};
    };
    void take(WfComponent* component, int16_t id);
    void drop(WfComponent* component, int16_t id);

    // Mutable: a lookup notes which component is left holding an id that two held.
    mutable std::unordered_map<int16_t, Entry> entries;
    uint32_t listChanges{0};
    bool built{false};
};
