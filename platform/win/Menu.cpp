// Menu records with Win16 semantics, shown through QMenuBar and QMenu rebuilt from them.
#include "platform/win/Menu.h"

#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowImpl.h"

#include "platform/base/ByteReader.h"
#include "platform/base/Resources.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstring>
#include <map>

namespace win::detail {

namespace {

// Keeps menus as plain records in one map keyed by handle and builds Qt menus from them. The API
// functions change the records; changed, refreshAction and attachMenuBar carry the changes to Qt.
// When a pop-up opens, its owner gets the init messages first and the QMenu is rebuilt after them,
// so what the handlers change is seen. Commands go the other way: a triggered action finds its
// window through the parent links and posts WM_COMMAND. A record can vanish while a message is
// handled, so handles are looked up again rather than pointers kept.
struct Item {
    UINT flags{0};
    WORD id{0};
    // Set only together with MF_POPUP; such an item leaves id at 0.
    HMENU popup{0};
    std::string text;
};

struct MenuRec {
    std::vector<Item> items;
    bool popup{false};
    HWND owner{0};   // the window a bar belongs to
    HMENU parent{0}; // the menu a pop-up is an item of
    // Guarded pointers, which become null when Qt deletes the widget. Both are null until the menu
    // is first shown.
    QPointer<QMenu> qmenu;
    QPointer<QMenuBar> bar;
    // Runs parallel to items after a rebuild, with null where no action could be made. Empty
    // before the first one.
    std::vector<QPointer<QAction>> actions;
};

// Adding to a std::map leaves references to other records valid; only erasing a record ends
// pointers to it.
std::map<HMENU, MenuRec>& menus() {
    static std::map<HMENU, MenuRec> m;
    return m;
}

MenuRec* menuOf(HMENU h) {
    auto it = menus().find(h);
    return it == menus().end() ? nullptr : &it->second;
}

// Takes the lowest free handle from 0x10 up, so 0 always means no menu and the handle of a
// destroyed menu can come back. With 0x10 and 0x12 in use the next is 0x11.
HMENU newMenu(bool popup) {
    HMENU h = 0x10;
    while (menus().count(h))
        ++h;
    menus()[h].popup = popup;
    return h;
}

constexpr UINT stateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

bool isSeparator(const Item& i) {
    // An item with neither id nor text counts as a separator even without the flag.
    return (i.flags & MF_SEPARATOR) || (!(i.flags & MF_POPUP) && i.id == 0 && i.text.empty());
}

// The menu and position of an item, by command (searching pop-ups too) or by position.
bool locate(HMENU h, UINT item, UINT flags, HMENU& owner, size_t& index) {
    MenuRec* m = menuOf(h);
    if (!m)
        return false;
    // A position refers to this menu alone; pop-ups are not searched.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return false;
        owner = h;
        index = item;
        return true;
    }
    // The menu's own items are searched before its pop-ups, so on equal ids the outer item is
    // found. A pop-up item or separator never matches by command.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        if (!(it.flags & MF_POPUP) && !isSeparator(it) && it.id == item) {
            owner = h;
            index = i;
            return true;
        }
    }
    // owner comes back as the pop-up that holds the item, not the menu the search began in.
    for (size_t i = 0; i < m->items.size(); ++i)
        if ((m->items[i].flags & MF_POPUP) && locate(m->items[i].popup, item, flags, owner, index))
            return true;
    return false;
}

// The window whose menu this is: the bar's owner, up through the pop-ups.
HWND ownerOf(HMENU h) {
    // The limit ends the climb even if the parent links form a ring.
    for (int guard = 0; guard < 64; ++guard) {
        MenuRec* m = menuOf(h);
        if (!m)
            return 0;
        if (m->owner)
            return m->owner;
        h = m->parent;
    }
    return 0;
}

int indexInParent(HMENU h) {
    MenuRec* m = menuOf(h);
    MenuRec* p = m ? menuOf(m->parent) : nullptr;
    // 0 stands for a menu without a parent as well as for the first position.
    if (!p)
        return 0;
    for (size_t i = 0; i < p->items.size(); ++i)
        if (p->items[i].popup == h)
            return int(i);
    return 0;
}

QString itemText(const std::string& text) {
    return toQt(text);
}

// How many menus are open now. The first to open and the last to close mark the start and end of
// one use of the menu.
int& menuDepth() {
    static int depth = 0;
    return depth;
}

void rebuild(HMENU h);

QMenu* qmenuOf(HMENU h, QWidget* parent) {
    MenuRec* m = menuOf(h);
    if (!m)
        return nullptr;
    // Made once and kept in the record; on later calls the parent argument has no effect.
    if (!m->qmenu) {
        auto* q = new QMenu(parent);
        m->qmenu = q;
        // The handlers keep the handle, not the record, which may be gone by the time the signal
        // comes.
        QObject::connect(q, &QMenu::aboutToShow, q, [h] {
            HWND owner = ownerOf(h);
            // WM_INITMENU goes out once, for the first menu to open, and names the topmost menu
            // reached through the parent links.
            if (menuDepth()++ == 0 && owner) {
                HMENU top = h;
                while (menuOf(top) && menuOf(top)->parent)
                    top = menuOf(top)->parent;
                SendMessage(owner, WM_INITMENU, top, 0);
            }
            if (owner)
                SendMessage(owner, WM_INITMENUPOPUP, h,
                            LPARAM(MAKELONG(WORD(indexInParent(h)), 0)));
            // Comes after both messages, so that items the owner has just added, greyed or checked
            // are in the menu when it appears.
            rebuild(h);
        });
        QObject::connect(q, &QMenu::aboutToHide, q, [h] {
            // When the last menu closes, the owner gets WM_MENUSELECT with flags 0xFFFF and no
            // menu, the sign that the menu was left.
            if (menuDepth() > 0 && --menuDepth() == 0)
                if (HWND owner = ownerOf(h))
                    PostMessage(owner, WM_MENUSELECT, 0, LPARAM(MAKELONG(0xFFFF, 0)));
        });
        QObject::connect(q, &QMenu::hovered, q, [h](QAction* a) {
            MenuRec* m = menuOf(h);
            HWND owner = ownerOf(h);
            if (!m || !owner)
                return;
            // The action's place gives the item, as both lists share their indices.
            for (size_t i = 0; i < m->actions.size() && i < m->items.size(); ++i) {
                if (m->actions[i] != a)
                    continue;
                const Item& it = m->items[i];
                // A pop-up is reported by its handle, a plain item by its command id.
                WPARAM wp = (it.flags & MF_POPUP) ? it.popup : it.id;
                SendMessage(owner, WM_MENUSELECT, wp,
                            LPARAM(MAKELONG(WORD(it.flags & ~MF_END), h)));
                return;
            }
        });
    }
    return m->qmenu;
}

// Makes the action for one item that is not a separator. The menu must exist and the index be
// valid. Returns null when a pop-up item holds a dead handle.
QAction* makeAction(HMENU h, size_t index, QWidget* container) {
    MenuRec* m = menuOf(h);
    Item& it = m->items[index];
    QAction* a;
    if (it.flags & MF_POPUP) {
        QMenu* sub = qmenuOf(it.popup, container);
        if (!sub)
            return nullptr;
        // Sets the link that ownerOf follows from the pop-up up to its window.
        if (MenuRec* s = menuOf(it.popup))
            s->parent = h;
        sub->setTitle(itemText(it.text));
        a = sub->menuAction();
    } else {
        a = new QAction(itemText(it.text), container);
        // Copied, because the item may be changed or gone when the action is triggered.
        WORD id = it.id;
        QObject::connect(a, &QAction::triggered, a, [h, id] {
            // Posted rather than sent, so the program handles the command from its message loop
            // and not inside Qt's signal.
            if (HWND owner = ownerOf(h))
                PostMessage(owner, WM_COMMAND, id, 0);
        });
    }
    a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    // Only a checked item is checkable, so the others show no empty box.
    a->setCheckable(it.flags & MF_CHECKED);
    a->setChecked(it.flags & MF_CHECKED);
    a->setShortcut(QKeySequence());
    return a;
}

void rebuild(HMENU h) {
    MenuRec* m = menuOf(h);
    if (!m)
        return;
    QWidget* container = nullptr;
    // A bar takes precedence over a QMenu. A menu with neither has never been shown and needs no
    // work.
    if (m->bar) {
        m->bar->clear();
        container = m->bar;
    } else if (m->qmenu) {
        m->qmenu->clear();
        container = m->qmenu;
    } else {
        return;
    }
    m->actions.clear();
    for (size_t i = 0; i < m->items.size(); ++i) {
        // Looked up again for each item, so the loop ends if the menu has gone.
        if ((m = menuOf(h)) == nullptr)
            return;
        QAction* a;
        if (isSeparator(m->items[i])) {
            a = new QAction(container);
            a->setSeparator(true);
        } else {
            a = makeAction(h, i, container);
        }
        if (a)
            container->addAction(a);
        // A null is stored too; otherwise all later indices would shift against items.
        m->actions.push_back(a);
    }
}

// Carries the grey and check state of one item to its action without a rebuild. Does nothing while
// the action has not been made.
void refreshAction(HMENU h, size_t index) {
    MenuRec* m = menuOf(h);
    if (!m || index >= m->actions.size() || !m->actions[index])
        return;
    const Item& it = m->items[index];
    QAction* a = m->actions[index];
    a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    a->setCheckable(it.flags & MF_CHECKED);
    a->setChecked(it.flags & MF_CHECKED);
}

// A pop-up's contents changed: one that is shown follows at once, a bar waits for
// DrawMenuBar as on Windows.
void changed(HMENU h) {
    MenuRec* m = menuOf(h);
    if (m && m->qmenu && !m->bar)
        rebuild(h);
}

// Reads one level of the template into a menu and calls itself for each pop-up. False means that
// the data ended early or nested too deep; the caller then destroys the whole tree.
bool parseLevel(ByteReader& r, HMENU into, int depth) {
    if (depth > 16)
        return false;
    for (;;) {
        uint16_t flags;
        if (!r.word(flags))
            return false;
        Item it;
        it.flags = flags & ~MF_END;
        if (flags & MF_POPUP) {
            if (!r.text(it.text))
                return false;
            it.popup = newMenu(true);
            menus()[it.popup].parent = into;
            // Linked before its contents are read, so that destroyTree also finds a half-read
            // pop-up after a failure.
            menus()[into].items.push_back(it);
            if (!parseLevel(r, it.popup, depth + 1))
                return false;
        } else {
            uint16_t id;
            // Only plain items carry an id word; a pop-up item goes from its flags straight to its
            // text.
            if (!r.word(id) || !r.text(it.text))
                return false;
            it.id = id;
            if (it.id == 0 && it.text.empty())
                it.flags |= MF_SEPARATOR;
            menus()[into].items.push_back(it);
        }
        // Tested after a nested level has been read: MF_END on a pop-up item ends the level it
        // stands in, not the one inside it.
        if (flags & MF_END)
            return true;
    }
}

void destroyTree(HMENU h) {
    MenuRec* m = menuOf(h);
    if (!m)
        return;
    // The handles are copied out first, because erasing the record ends m. Erasing before going
    // down also stops the recursion if a menu is reached twice.
    std::vector<HMENU> subs;
    for (const Item& it : m->items)
        if (it.flags & MF_POPUP)
            subs.push_back(it.popup);
    QMenu* q = m->qmenu;
    menus().erase(h);
    for (HMENU s : subs)
        destroyTree(s);
    if (q)
        retireWidget(q);
}

// Shared by insert, append and modify. By command it may act in a pop-up below h, and the new item
// then goes into that pop-up.
bool placeItem(HMENU h, UINT position, UINT flags, UINT newId, LPCSTR text, bool replace) {
    MenuRec* m = menuOf(h);
    if (!m)
        return false;
    HMENU owner = h;
    size_t index = m->items.size();
    bool found = locate(h, position, flags & MF_BYPOSITION, owner, index);
    // A replacement needs an existing item; an insertion without one goes to the end of h.
    if (replace && !found)
        return false;
    if (!found) {
        owner = h;
        index = menuOf(h)->items.size();
    }
    MenuRec* o = menuOf(owner);
    Item it;
    // Flags that say how to act are dropped, and only those that describe the item are stored.
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE | MF_END);
    if (flags & MF_POPUP) {
        // For a pop-up item the id argument carries the menu handle.
        it.popup = HMENU(newId);
        if (MenuRec* sub = menuOf(it.popup))
            sub->parent = owner;
    } else if (!(flags & MF_SEPARATOR)) {
        it.id = WORD(newId);
    }
    // For these kinds text need not point to a string, so it is not read.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        it.text = text;
    if (replace) {
        Item& old = o->items[index];
        HMENU oldPopup = (old.flags & MF_POPUP) ? old.popup : 0;
        old = it;
        // The replaced pop-up goes with its item, unless the new item holds the same one again.
        if (oldPopup && oldPopup != it.popup)
            destroyTree(oldPopup);
    } else {
        o->items.insert(o->items.begin() + long(index), it);
    }
    changed(owner);
    return true;
}

// Takes an item out. With destroy its pop-up goes too; without it the pop-up lives on with no
// parent, and the caller can use it again.
bool takeItem(HMENU h, UINT position, UINT flags, bool destroy) {
    HMENU owner = h;
    size_t index = 0;
    if (!locate(h, position, flags & MF_BYPOSITION, owner, index))
        return false;
    MenuRec* o = menuOf(owner);
    // A copy, since the erase below ends references into the list.
    Item it = o->items[index];
    o->items.erase(o->items.begin() + long(index));
    if (it.flags & MF_POPUP) {
        if (destroy)
            destroyTree(it.popup);
        else if (MenuRec* sub = menuOf(it.popup))
            sub->parent = 0;
    }
    changed(owner);
    return true;
}

QMenuBar* barOf(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->menuBar : nullptr;
}

} // namespace

void attachMenuBar(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return;
    // A menu that was on this window before lets go of the bar, otherwise a later rebuild of it
    // would overwrite the new menu's items.
    for (auto& [h, m] : menus())
        if (m.owner == hwnd && h != w->menu) {
            m.owner = 0;
            m.bar = nullptr;
            m.actions.clear();
        }
    if (!w->menu) {
        if (w->menuBar) {
            w->menuBar->clear();
            // Only hidden, so the same bar serves when a menu is set again.
            w->menuBar->hide();
        }
        return;
    }
    MenuRec* m = menuOf(w->menu);
    if (!m)
        return;
    if (!w->menuBar) {
        w->menuBar = new QMenuBar(w->frame);
        // Keeps the bar inside the window on platforms that have one shared menu bar.
        w->menuBar->setNativeMenuBar(false);
        w->menuBar->setFixedHeight(metrics::menu);
    }
    w->menuBar->show();
    m->owner = hwnd;
    m->bar = w->menuBar;
    // Also the point where earlier changes to a bar menu become visible, since changed leaves bars
    // alone.
    rebuild(w->menu);
}

void openMenuByMnemonic(HWND top, char c) {
    Window* w = find(top);
    MenuRec* m = w ? menuOf(w->menu) : nullptr;
    if (!m || !w->menuBar || !c)
        return;
    // Folds only the letters a to z, so other characters must match exactly.
    auto upper = [](char x) { return (x >= 'a' && x <= 'z') ? char(x - 32) : x; };
    for (size_t i = 0; i < m->items.size() && i < m->actions.size(); ++i) {
        const std::string& t = m->items[i].text;
        for (size_t k = 0; k + 1 < t.size(); ++k) {
            if (t[k] != '&')
                continue;
            // A doubled ampersand is a literal one and is passed over: "A&&B &C" answers to C, not
            // to B.
            if (t[k + 1] == '&') {
                ++k;
                continue;
            }
            if (upper(t[k + 1]) == upper(c) && m->actions[i] && m->actions[i]->isEnabled()) {
                w->menuBar->setActiveAction(m->actions[i]);
                return;
            }
            // Only the first mnemonic of a text counts.
            break;
        }
    }
}

} // namespace win::detail

using namespace win::detail;

HMENU CreateMenu() {
    return newMenu(false);
}

HMENU CreatePopupMenu() {
    return newMenu(true);
}

BOOL DestroyMenu(HMENU menu) {
    if (!menuOf(menu))
        return FALSE;
    // Windows that show this menu must forget its handle, because newMenu may give the same number
    // to another menu.
    if (MenuRec* m = menuOf(menu); m->bar) {
        m->bar->clear();
        for (HWND t : topLevelWindows())
            if (Window* w = find(t); w && w->menu == menu)
                w->menu = 0;
    }
    destroyTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return menuOf(menu) ? TRUE : FALSE;
}

HMENU loadMenuTemplate(const void* menuTemplate, size_t size) {
    if (!menuTemplate)
        return 0;
    ByteReader r(static_cast<const uint8_t*>(menuTemplate), size);
    uint16_t version, offset;
    // The second word tells how many further header bytes to pass over before the items.
    if (!r.word(version) || !r.word(offset) || !r.skip(offset))
        return 0;
    HMENU h = newMenu(false);
    if (!parseLevel(r, h, 0)) {
        // Removes what was read so far, so a failure leaves no partial menu behind.
        destroyTree(h);
        return 0;
    }
    return h;
}

HMENU LoadMenuIndirect(const void* menuTemplate) {
    // The caller gives no size, so 0xFFFF is just an upper limit; the MF_END flags end the
    // reading.
    return loadMenuTemplate(menuTemplate, 0xFFFF);
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResource(instance, name, RT_MENU);
    if (!res)
        return 0;
    HGLOBAL loaded = LoadResource(instance, res);
    const void* bytes = LockResource(loaded);
    // The texts are copied into the records, so the resource can be released right after.
    HMENU menu = bytes ? loadMenuTemplate(bytes, SizeofResource(instance, res)) : 0;
    if (loaded) {
        UnlockResource(loaded);
        FreeResource(loaded);
    }
    return menu;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = find(hwnd);
    // Child windows have no menu bar. A zero menu is allowed and takes the present one away.
    if (!w || (w->style & WS_CHILD) || (menu && !menuOf(menu)))
        return FALSE;
    // Measured before the change, as a bar that appears or goes alters the client area's height.
    QSize before = clientInWindow(*w).size();
    w->menu = menu;
    attachMenuBar(hwnd);
    if (!(w = find(hwnd)))
        return TRUE;
    layoutWindow(*w);
    QSize after = clientInWindow(*w).size();
    // The window gets WM_SIZE only when its client area really changed, not when one bar replaces
    // another of equal height. The image is resized first, so a handler that draws has the new
    // size.
    if (after != before) {
        resizeImage(*w);
        SendMessage(hwnd, WM_SIZE, w->maximized ? 2 : 0,
                    LPARAM(MAKELONG(WORD(after.width()), WORD(after.height()))));
    }
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = find(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

void DrawMenuBar(HWND hwnd) {
    Window* w = find(hwnd);
    if (w && w->menu)
        attachMenuBar(hwnd);
}

HMENU GetSubMenu(HMENU menu, int16_t position) {
    MenuRec* m = menuOf(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return 0;
    const Item& it = m->items[size_t(position)];
    return (it.flags & MF_POPUP) ? it.popup : 0;
}

int16_t GetMenuItemCount(HMENU menu) {
    MenuRec* m = menuOf(menu);
    return m ? int16_t(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int16_t position) {
    MenuRec* m = menuOf(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return UINT(-1);
    const Item& it = m->items[size_t(position)];
    // A pop-up gives -1 and a separator 0, so callers can tell both from an item with a command.
    return (it.flags & MF_POPUP) ? UINT(-1) : (isSeparator(it) ? 0 : it.id);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    HMENU owner;
    size_t index;
    if (!locate(menu, item, flags, owner, index))
        return UINT(-1);
    const Item& it = menuOf(owner)->items[index];
    UINT state = it.flags & (stateBits | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK |
                             MF_BITMAP | MF_OWNERDRAW | MF_HELP);
    if (isSeparator(it))
        state |= MF_SEPARATOR;
    if (it.flags & MF_POPUP) {
        MenuRec* sub = menuOf(it.popup);
        // A pop-up reports its item count in the high byte: five items with only MF_POPUP set give
        // 0x0510. Flags above the low byte are lost.
        state = UINT(((sub ? sub->items.size() : 0) & 0xFF) << 8) | (state & 0xFF);
    }
    return state;
}

int16_t GetMenuString(HMENU menu, UINT item, char* buffer, int16_t size, UINT flags) {
    HMENU owner;
    size_t index;
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so a missing item leaves an empty string.
    buffer[0] = 0;
    if (!locate(menu, item, flags, owner, index))
        return 0;
    const std::string& t = menuOf(owner)->items[index].text;
    // One byte is kept for the closing zero: with size 5, "&File" gives "&Fil" and the result is
    // 4.
    size_t n = std::min(t.size(), size_t(size - 1));
    std::memcpy(buffer, t.data(), n);
    buffer[n] = 0;
    return int16_t(n);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    HMENU owner;
    size_t index;
    // The one argument holds both the lookup mode and the new state. -1 means that there is no
    // such item, while 0 means that it was enabled before.
    if (!locate(menu, item, enable, owner, index))
        return -1;
    Item& it = menuOf(owner)->items[index];
    BOOL previous = BOOL(it.flags & (MF_GRAYED | MF_DISABLED));
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    // Shows at once, on a bar as well, without waiting for DrawMenuBar.
    refreshAction(owner, index);
    return previous;
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT check) {
    HMENU owner;
    size_t index;
    if (!locate(menu, item, check, owner, index))
        return -1;
    Item& it = menuOf(owner)->items[index];
    BOOL previous = BOOL(it.flags & MF_CHECKED);
    it.flags = (it.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    refreshAction(owner, index);
    return previous;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT newId, LPCSTR text) {
    return placeItem(menu, position, flags, newId, text, true) ? TRUE : FALSE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newId, LPCSTR text) {
    return placeItem(menu, position, flags, newId, text, false) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT newId, LPCSTR text) {
    MenuRec* m = menuOf(menu);
    if (!m)
        return FALSE;
    // The position equals the item count, so locate finds nothing and placeItem adds at the end.
    return placeItem(menu, UINT(m->items.size()), flags | MF_BYPOSITION, newId, text, false)
               ? TRUE
               : FALSE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return takeItem(menu, position, flags, true) ? TRUE : FALSE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return takeItem(menu, position, flags, false) ? TRUE : FALSE;
}

BOOL HiliteMenuItem(HWND, HMENU menu, UINT item, UINT hilite) {
    HMENU owner;
    size_t index;
    if (!locate(menu, item, hilite, owner, index))
        return FALSE;
    Item& it = menuOf(owner)->items[index];
    // Only the record changes; GetMenuState reports the flag, and the Qt action stays as it is.
    it.flags = (it.flags & ~MF_HILITE) | (hilite & MF_HILITE);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT, int16_t x, int16_t y, int16_t, HWND owner, const RECT*) {
    MenuRec* m = menuOf(menu);
    if (!m || !IsWindow(owner))
        return FALSE;
    // A free pop-up has no parent to lead to a window, so it gets the owner itself for as long as
    // it is open.
    m->owner = owner;
    QMenu* q = qmenuOf(menu, nullptr);
    if (q)
        q->exec(QPoint(x, y));
    // exec returns after the menu has closed. A handler may have destroyed the menu by then, hence
    // the new lookup.
    if ((m = menuOf(menu)))
        m->owner = 0;
    return TRUE;
}

BOOL chooseMenuItem(HWND hwnd, UINT id) {
    HMENU owner;
    size_t index;
    HMENU bar = GetMenu(hwnd);
    // Searches the window's whole menu tree by command and posts the same message as a click
    // would. Greyed or disabled items are refused.
    if (!locate(bar, id, MF_BYCOMMAND, owner, index))
        return FALSE;
    const Item& it = menuOf(owner)->items[index];
    if (it.flags & (MF_GRAYED | MF_DISABLED))
        return FALSE;
    PostMessage(hwnd, WM_COMMAND, it.id, 0);
    return TRUE;
}

BOOL openMenuBarPopup(HWND hwnd, int16_t position) {
    HMENU popup = GetSubMenu(GetMenu(hwnd), position);
    QMenuBar* bar = barOf(hwnd);
    if (!popup || !bar)
        return FALSE;
    QMenu* q = qmenuOf(popup, bar);
    if (!q)
        return FALSE;
    // Opens below the left end of the bar, whatever the position. popup returns at once, unlike
    // the exec in TrackPopupMenu.
    q->popup(bar->mapToGlobal(QPoint(0, bar->height())));
    return TRUE;
}

void closeMenus() {
    // Closes the active pop-up again and again, so nested menus go one after another until none is
    // open.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

BOOL hoverMenuItem(HMENU popup, int16_t position) {
    MenuRec* m = menuOf(popup);
    // The actions exist only after a rebuild, so the pop-up must have been opened before.
    if (!m || !m->qmenu || position < 0 || size_t(position) >= m->actions.size() ||
        !m->actions[size_t(position)])
        return FALSE;
    m->qmenu->setActiveAction(m->actions[size_t(position)]);
    return TRUE;
}
