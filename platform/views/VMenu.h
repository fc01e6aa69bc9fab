// A menu bar from the program's MENU resource, its items bound to operations of a client
// through a command table (ids ending in 65535, operations at the same index). A chosen
// item, or an accelerator's command, calls its operation with the item's id.
#pragma once

#include "platform/base/VObject.h"
#include "platform/views/VBinding.h"
#include "platform/win/WinDef.h"

#include <cstdint>
#include <map>

class VString;
class VWindow;

class VMenu : public VObject {
    V_DECLARE_CLASS(VMenu)
public:
    static constexpr uint16_t endOfTable = 65535;

    VMenu();
    VMenu(const char* resourceName, const uint16_t* ids, const VMethod* methods, VObject* client);
    // A menu already made; the object owns it from now on.
    VMenu(HMENU made, const uint16_t* ids, const VMethod* methods, VObject* client);
    // Destroys the menu, taking it off the window that shows it.
    ~VMenu() override;
    VMenu(const VMenu&) = delete;
    VMenu& operator=(const VMenu&) = delete;

    HMENU handle() const { return menu; }
    bool isValid() const;

    // Puts the menu on the window's menu bar and redraws the bar.
    void attach(VWindow* window);

    // The item operations find an item by id in every pop-up; false when there is none.
    bool has(uint16_t id) const;
    bool enable(uint16_t id, bool on);
    bool check(uint16_t id, bool on);
    bool isEnabled(uint16_t id) const;
    bool isChecked(uint16_t id) const;
    // The label, key text after a tab included; the item keeps its state.
    bool setLabel(uint16_t id, const char* text);
    bool getLabel(uint16_t id, VString* out) const;

    void bind(uint16_t id, VObject* client, VMethod method);
    // Another client for the item's operation.
    void setClient(uint16_t id, VObject* client);
    void unbind(uint16_t id);
    VObject* clientOf(uint16_t id) const;

    // Calls the item's operation; false when it has none.
    bool command(uint16_t id);

private:
    void bindTable(const uint16_t* ids, const VMethod* methods, VObject* client);

    HMENU menu{0};
    HWND shownOn{0};
    std::map<uint16_t, VBinding> bindings;
};
