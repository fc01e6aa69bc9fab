/*
 * Keeps a hash map from id to component beside a component list, so that an id with one holder is
 * normally found without walking the list. The owner reports changes through add(), remove() or
 * renumbered() and then calls caughtUp(); when followed() is false, rebuild() starts afresh. Each
 * entry counts the holders of its id and keeps a pointer only while there is a single known one.
 */
#include "model/ComponentIndex.h"

#include "model/WfComponent.h"
#include "platform/base/VOrdCollect.h"

void ComponentIndex::rebuild(const VOrdCollect& components) {
    entries.clear();
    entries.reserve(size_t(components.count()));
    for (VObject* o : components)
        add(static_cast<WfComponent*>(o));
    caughtUp(components);
}

bool ComponentIndex::followed(const VOrdCollect& components) const {
    // The built flag keeps a new index, whose noted count is 0, from passing as up to date with a
    // list whose count is also 0.
    return built && listChanges == components.changes();
}

void ComponentIndex::caughtUp(const VOrdCollect& components) {
    listChanges = components.changes();
    built = true;
}

void ComponentIndex::add(WfComponent* component) {
    take(component, component->id);
}

void ComponentIndex::remove(WfComponent* component) {
    drop(component, component->id);
}

void ComponentIndex::renumbered(WfComponent* component, int16_t oldId) {
    // The component already carries its new id here, so the old one has to come from the caller.
    drop(component, oldId);
    take(component, component->id);
}

void ComponentIndex::take(WfComponent* component, int16_t id) {
    Entry& e = entries[id];
    // The first holder is noted and a second clears the pointer: from then on the order of the
    // list decides who is found.
    e.component = ++e.holders == 1 ? component : nullptr;
}

void ComponentIndex::drop(WfComponent* component, int16_t id) {
    auto found = entries.find(id);
    if (found == entries.end())
        return;
    Entry& e = found->second;
    if (--e.holders <= 0)
        entries.erase(found);
    else if (e.component == component)
        e.component = nullptr; // the list says which of the others holds it now
}

bool ComponentIndex::indexedUnder(const WfComponent* component, int16_t id,
                                  const VOrdCollect& components) const {
    auto found = entries.find(id);
    if (found == entries.end())
        return false;
    if (found->second.holders == 1)
        return find(id, components) == component;
    // Several hold the id: the component is one of them when it is in the list.
    for (VObject* o : components)
        if (o == component)
            return true;
    return false;
}

WfComponent* ComponentIndex::find(int16_t id, const VOrdCollect& components) const {
    auto found = entries.find(id);
    if (found == entries.end())
        return nullptr;
    Entry& e = found->second;
    if (e.component)
        return e.component;
    for (VObject* o : components) {
        auto* c = static_cast<WfComponent*>(o);
        if (c->id == id) {
            // Once two holders have shrunk to one, the first lookup walks the list and notes the
            // one left, so later lookups are direct. With several holders nothing is noted.
            if (e.holders == 1)
                e.component = c;
            return c;
        }
    }
    return nullptr;
}
