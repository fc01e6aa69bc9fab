/*
 * Wraps a Windows menu and a map from item ids to bindings. Enabled state, check marks and labels
 * live in the menu itself and are reached after has confirms the item, while command looks only at
 * the map. The constructors register the menu with the notifier and the destructor takes it out
 * again.
 */
#include "platform/views/VMenu.h"

#include "platform/base/VString.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VWindow.h"
#include "platform/win/Menu.h"

#include <string>

V_DEFINE_CLASS(VMenu, VObject)

VMenu::VMenu() {
    notifier().addMenu(this);
}

VMenu::VMenu(const char* resourceName, const uint16_t* ids, const VMethod* methods, VObject* client)
    : VMenu(LoadMenu(notifier().instance(), resourceName), ids, methods, client) {}

VMenu::VMenu(HMENU made, const uint16_t* ids, const VMethod* methods, VObject* client)
    : menu(made) {
    notifier().addMenu(this);
    bindTable(ids, methods, client);
}

void VMenu::bindTable(const uint16_t* ids, const VMethod* methods, VObject* client) {
    if (!menu || !ids)
        return;
    // The two arrays run in parallel and ids must end with endOfTable. An id without an item is
    // skipped along with its method: for ids 10, 11, 12 with 11 missing from the menu, methods 0
    // and 2 are bound.
    for (size_t i = 0; ids[i] != endOfTable; ++i)
        if (has(ids[i]))
            bind(ids[i], client, methods ? methods[i] : VMethod());
}

VMenu::~VMenu() {
    notifier().removeMenu(this);
    // Taken off the window only if it still shows this menu; one set there since then stays.
    if (shownOn && IsWindow(shownOn) && GetMenu(shownOn) == menu)
        SetMenu(shownOn, 0);
    // Windows destroys a menu together with the window that shows it, so the handle may be stale
    // by now.
    if (menu && IsMenu(menu))
        DestroyMenu(menu);
}

bool VMenu::isValid() const {
    return menu && IsMenu(menu);
}

void VMenu::attach(VWindow* window) {
    if (!window || !window->hwnd() || !menu)
        return;
    shownOn = window->hwnd();
    SetMenu(shownOn, menu);
    DrawMenuBar(shownOn);
}

bool VMenu::has(uint16_t id) const {
    // The state is -1 when no item has the id; a search by command looks into the pop-ups too.
    return menu && GetMenuState(menu, id, MF_BYCOMMAND) != UINT(-1);
}

bool VMenu::enable(uint16_t id, bool on) {
    return has(id) && EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)) != -1;
}

bool VMenu::check(uint16_t id, bool on) {
    return has(id) &&
           CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)) != -1;
}

bool VMenu::isEnabled(uint16_t id) const {
    return has(id) && !(GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

bool VMenu::isChecked(uint16_t id) const {
    return has(id) && (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED);
}

bool VMenu::setLabel(uint16_t id, const char* text) {
    if (!has(id))
        return false;
    // ModifyMenu replaces the item's flags as well as its text, so the grayed and checked state is
    // read first and passed back.
    UINT keep = GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    return ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING | keep, id, text ? text : "");
}

bool VMenu::getLabel(uint16_t id, VString* out) const {
    if (out)
        out->clear();
    if (!has(id) || !out)
        return false;
    // Longer labels are cut to 255 characters and the null.
    char buffer[256];
    GetMenuString(menu, id, buffer, int16_t(sizeof buffer), MF_BYCOMMAND);
    out->puts(buffer);
    return true;
}

void VMenu::bind(uint16_t id, VObject* client, VMethod method) {
    // Binding an id again replaces its earlier client and method.
    bindings[id] = VBinding(client, method);
}

void VMenu::setClient(uint16_t id, VObject* client) {
    auto it = bindings.find(id);
    // Only an existing binding changes; an unknown id does not get an entry.
    if (it != bindings.end())
        it->second.set(client, it->second.method());
}

void VMenu::unbind(uint16_t id) {
    bindings.erase(id);
}

VObject* VMenu::clientOf(uint16_t id) const {
    auto it = bindings.find(id);
    return it == bindings.end() ? nullptr : it->second.client();
}

bool VMenu::command(uint16_t id) {
    auto it = bindings.find(id);
    if (it == bindings.end() || it->second.empty())
        return false;
    // Performed from a copy, since the method may unbind this id or delete the menu, and the map
    // entry would vanish during the call.
    VBinding call = it->second;
    call.perform(id);
    return true;
}
