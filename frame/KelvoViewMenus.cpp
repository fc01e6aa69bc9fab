// The main window's menus: the two menus bound through the command table, the command
// states in both, the switch between them, the map-dependent commands and the recent-file
// items of the File menus.
#include "editor/MapView.h"
#include "frame/CommandTable.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "frame/RecentFileLabel.h"
#include "frame/ToolBar.h"
#include "platform/base/Resources.h"
#include "platform/base/VPathString.h"
#include "platform/views/VMenu.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "reports/MapPrinter.h"

#include <cstring>

namespace {

// Positions count from zero, so 5 is the sixth pop-up and 0 the first. Reordering the menus in the
// resources means changing these too.
constexpr int16_t WINDOW_POPUP = 5;
constexpr int16_t FILE_POPUP = 0;
// The recent item with index i gets this id plus i: the third file has 194.
constexpr uint16_t FIRST_RECENT_ID = 192;
constexpr UINT MSG_TOO_MANY_MAPS = 7004;
// The map-dependent commands of the File and Data menus, and those that need a printer.
constexpr int16_t mapFileCommands[] = {121, 122, 131, 132, 143};
constexpr int16_t mapPrintCommands[] = {141, 142, 145};

// Gives 0 for a menu that is absent or has no handle, which the rebuilding of the recent files
// tests for.
HMENU filePopup(VMenu* menu) {
    return menu && menu->handle() ? GetSubMenu(menu->handle(), FILE_POPUP) : HMENU(0);
}

} // namespace

// Both menus share one command table and this window as their first client. The main menu is
// attached at once, and shownMenu must agree with that, because selectMenu skips a switch to the
// menu it believes is shown.
void KelvoView::buildMenus() {
    mainMenu = new VMenu("MAIN", commandIds, commandMethods, this);
    mdiMenu = new VMenu("MDI", commandIds, commandMethods, this);
    mainMenu->attach(this);
    shownMenu = 0;
    // The MDI client lists the map windows in the map menu's Window pop-up.
    if (client() && mdiMenu->handle()) {
        SendMessage(client()->hwnd(), WM_MDISETMENU, FALSE,
                    LPARAM(MAKELONG(0, GetSubMenu(mdiMenu->handle(), WINDOW_POPUP))));
    }
    loadCommandPrompts();
    // Counted before any recent file is appended. rebuildRecentFiles trims the pop-ups back to
    // these lengths, so counting later would make old file items permanent.
    mainFileItemCount = GetMenuItemCount(filePopup(mainMenu));
    mdiFileItemCount = GetMenuItemCount(filePopup(mdiMenu));
    rebuildRecentFiles();
}

// Changes both menus, the hidden one as well, so the state is already right when selectMenu swaps
// them.
void KelvoView::enableCommand(int16_t commandId, int16_t on) {
    for (VMenu* menu : {mainMenu, mdiMenu})
        if (menu)
            menu->enable(uint16_t(commandId), on != 0);
}

void KelvoView::checkCommand(int16_t commandId, int16_t on) {
    for (VMenu* menu : {mainMenu, mdiMenu})
        if (menu)
            menu->check(uint16_t(commandId), on != 0);
}

// The first menu that has the command answers, the main menu before the map menu; a command in
// neither reads as unchecked.
int16_t KelvoView::isCommandChecked(int16_t commandId) {
    for (VMenu* menu : {mainMenu, mdiMenu})
        if (menu && menu->has(uint16_t(commandId)))
            return menu->isChecked(uint16_t(commandId)) ? 1 : 0;
    return 0;
}

// Looks in the menus in the same order; an unknown command counts as disabled, so commands that
// ask here first do nothing.
int16_t KelvoView::isCommandEnabled(int16_t commandId) {
    for (VMenu* menu : {mainMenu, mdiMenu})
        if (menu && menu->has(uint16_t(commandId)))
            return menu->isEnabled(uint16_t(commandId)) ? 1 : 0;
    return 0;
}

// Searches the map menu first. The text returned lies in the labelText member, so the next call
// can overwrite it; copy it to keep it longer. Null means neither menu has a label for the id.
const char* KelvoView::commandLabel(int16_t commandId) {
    for (VMenu* menu : {mdiMenu, mainMenu})
        if (menu && menu->getLabel(uint16_t(commandId), &labelText))
            return labelText.gets();
    return nullptr;
}

void KelvoView::setCommandLabel(int16_t commandId, const char* label) {
    for (VMenu* menu : {mainMenu, mdiMenu})
        if (menu)
            menu->setLabel(uint16_t(commandId), label);
}

// Menus without the command are passed over, so an id may exist in just one of them.
void KelvoView::setCommandClient(int16_t commandId, VObject* client) {
    for (VMenu* menu : {mainMenu, mdiMenu})
        if (menu && menu->has(uint16_t(commandId)))
            menu->setClient(uint16_t(commandId), client);
}

// Sends the whole set of map commands to one view, in both menus.
void KelvoView::bindMapCommands(MapView* view) {
    for (uint16_t id : mapCommandIds)
        setCommandClient(int16_t(id), view);
}

void KelvoView::selectMenu(int16_t mapMenu) {
    // Any nonzero argument counts as 1, so the comparison with shownMenu works for all callers.
    const int16_t wanted = mapMenu ? 1 : 0;
    if (wanted == shownMenu)
        return;
    shownMenu = wanted;
    if (wanted && mdiMenu && client())
        client()->setMenu(mdiMenu, WINDOW_POPUP);
    else if (!wanted && mainMenu)
        mainMenu->attach(this);
}

void KelvoView::enableMapCommands(int16_t on) {
    // Printing needs a map, a printer object and a valid device together; losing one of them
    // disables the print commands while the file commands follow the map alone.
    const bool printing = on && printer && printer->deviceValid;
    for (int16_t id : mapFileCommands)
        enableCommand(id, on ? 1 : 0);
    for (int16_t id : mapPrintCommands)
        enableCommand(id, printing ? 1 : 0);
    if (!toolBar)
        return;
    // Opening works without a map, so button 0 is bound in both states. Buttons 1 and 2 lose their
    // target when saving or printing isn't possible.
    toolBar->bindButton(0, this, &KelvoView::openCommand);
    if (on)
        toolBar->bindButton(1, this, &KelvoView::saveMap);
    else
        toolBar->bindButton(1, nullptr, nullptr);
    if (printing)
        toolBar->bindButton(2, this, &KelvoView::printMap);
    else
        toolBar->bindButton(2, nullptr, nullptr);
}

int16_t KelvoView::mapWindowClosing() {
    // The closing window is still counted: with two children one map remains and the commands stay
    // on, with one they go off.
    if (!client() || client()->children().size() < 2)
        enableMapCommands(0);
    return 1;
}

void KelvoView::rebuildRecentFiles() {
    const std::pair<VMenu*, int16_t> files[] = {{mainMenu, mainFileItemCount},
                                                {mdiMenu, mdiFileItemCount}};
    // Nonzero means the last rebuild added items. Deleting at position keep moves the later items
    // up, so the position stays the same. With 12 fixed items and two files there are 15, and
    // three deletions, the separator included, bring back 12.
    if (recentItemCount != 0)
        for (auto [menu, keep] : files)
            if (HMENU popup = filePopup(menu))
                while (GetMenuItemCount(popup) > keep)
                    DeleteMenu(popup, UINT(keep), MF_BYPOSITION);
    recentItemCount = model ? int16_t(model->recentFiles.count()) : int16_t(0);
    if (recentItemCount == 0)
        return;
    for (auto [menu, keep] : files) {
        HMENU popup = filePopup(menu);
        if (!popup)
            continue;
        // Reached with at least one file, so no separator is left standing without items below it.
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        for (int16_t i = 0; i < recentItemCount; ++i) {
            auto* path = model->recentFiles.at<VPathString>(i);
            const std::string label = recentFileLabel(i + 1, path ? path->gets() : "");
            const uint16_t id = uint16_t(FIRST_RECENT_ID + i);
            AppendMenu(popup, MF_STRING, id, label.c_str());
            // The new id is outside the command table's binding done in buildMenus, so each item
            // is bound to its handler here.
            menu->bind(id, this, &KelvoView::openRecentFile);
        }
    }
}

int16_t KelvoView::openRecentFile(int16_t itemId) {
    if (openMapCount >= MAP_WINDOW_LIMIT) {
        MessageBox(hwnd(), loadText(MSG_TOO_MANY_MAPS).c_str(), nullptr, MB_OK);
        return 0;
    }
    const char* label = commandLabel(itemId);
    // The label looks like "&3. c:...", so its second character is the file's number and '3' - '1'
    // gives index 2. The length is tested before that character is read, and anything but 1 to 4
    // is refused.
    if (!label || std::strlen(label) < 2 || label[1] < '1' || label[1] > '4')
        return 0;
    auto* entry = model ? model->recentFiles.at<VPathString>(label[1] - '1') : nullptr;
    if (!entry)
        return 0;
    // The path is put in a local string before openFile runs, so the call doesn't rely on a list
    // entry that opening may move. The upper-casing is done on this string.
    VString path(entry->gets());
    path.upper();
    const int16_t opened = openFile(path.gets(), 0);
    rebuildRecentFiles();
    return opened;
}
