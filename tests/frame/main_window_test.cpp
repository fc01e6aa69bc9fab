// The main window: the command table and its prompts, the command states in both menus, the
// map commands bound to the active map window, the map-dependent commands and tool-bar
// buttons with and without a printer, the printer read again when the Windows settings
// change, closing and quitting with the save question, the status line on two screen
// heights, F1 in an open menu, the first map from the command line, a first map window, a
// tool bar, a font or the printer that cannot be made, a new map that cannot be made, a
// recent file reopened through the lower-cased list, the recent-file items and their labels,
// a start from a settings file of hostile values, the prompts of disabled tool-bar buttons,
// a change of WIN.INI heard by the main window, and what the frame shows: its grey client
// area and tool bar and the map windows' icon.
#include "FrameTestSupport.h"

#include "editor/MapFont.h"
#include "editor/MapView.h"
#include "frame/BarButton.h"
#include "frame/CommandTable.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "frame/RecentFileLabel.h"
#include "frame/StatusBar.h"
#include "frame/ToolBar.h"
#include "model/WfFreeText.h"
#include "model/WfWorkflow.h"
#include "platform/base/Profile.h"
#include "platform/base/VirtualKeys.h"
#include "platform/testing/Snapshot.h"
#include "platform/views/VMdiClient.h"
#include "platform/views/VMenu.h"
#include "platform/views/VNotifier.h"
#include "platform/win/Help.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"
#include "platform/win/Printing.h"
#include "platform/win/Testing.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinIni.h"
#include "platform/win/Window.h"
#include "reports/MapPrinter.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <vector>

// One nothrow allocation of the armed size fails, as an exhausted heap would refuse it.
namespace {
// Zero means nothing is armed. A test sets it to the sizeof of the class whose creation should
// fail, and it falls back to zero when the failure has happened, so a later check for zero proves
// that the allocation was really attempted.
std::size_t failingAllocation = 0;
} // namespace

// Replaces the global nothrow form for the whole test program, so code under test that uses new
// (std::nothrow) passes through here. Matching goes by size alone: the first nothrow request of
// exactly the armed size gets the null, whatever type it is for.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (failingAllocation && n == failingAllocation) {
        // Disarmed before returning, so the failure happens once and the code that reports it can
        // allocate again, even at the same size.
        failingAllocation = 0;
        return nullptr;
    }
    try {
        // Taking the memory from the ordinary operator new keeps it matched with the ordinary
        // operator delete that frees it. The catch turns a real bad_alloc into null, as a noexcept
        // function must not let it out.
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// The message the tests expect when a map window, a map, the tool bar, the font or the printer
// cannot be made. It is compared letter for letter with the text of the recorded message box.
constexpr const char* OUT_OF_MEMORY = "Cannot continue with application, out of memory";

// Adds to the shared fixture what these tests change outside the window: the armed allocation and
// the simulated printer. A test normally sets those first and then calls start(), because start()
// builds the window from them.
class MainWindow : public MainWindowTest {
protected:
    // The base class cleans up first, still under the printer setting of the test. Both values
    // outlive a single test, so leaving them set would carry a simulated printer or an armed
    // failure into the next one.
    void TearDown() override {
        MainWindowTest::TearDown();
        failingAllocation = 0;
        printing::setAvailabilityForTesting(printing::Availability::System);
    }
    // Answers false both for a disabled button and for an index without a button. It reads
    // view->toolBar unchecked, so it may be called only after a start() that made the bar.
    bool enabledButton(int16_t index) const {
        BarButton* b = view->toolBar->button(index);
        return b && b->isEnabled();
    }
    // A map whose Primary Workflow has a day entered for each phase, written into the
    // test's folder.
    std::string specifiedMap(const std::string& name) {
        // The name is appended to the folder as it stands, so a subfolder in it has to exist
        // already; the recent-file test creates "Maps" first. A failed write is recorded as a test
        // failure, but the path is returned all the same.
        WfBusProcess map("Sales", nullptr);
        if (WfWorkflow* primary = map.primaryWorkflow())
            for (CycleTime& phase : primary->cycleTimes.entries)
                phase = CycleTime(1, 0, 0, 1);
        const std::string path = folder + name;
        EXPECT_TRUE(writeMapFile(map, path));
        return path;
    }
};

// One expected line of the command table: the command id, the method that handles it and the
// prompt shown for it on the status line.
struct Row {
    uint16_t id;
    VMethod handler;
    const char* prompt;
};

// The order is part of the expectation, since row i is compared with entry i of the program's
// table. It is not numeric: 146 stands between 131 and 132. Rows 0 to 24 belong to the frame, rows
// 25 to 56 to the map window, and row 57, command 469, to the frame again. A new command needs its
// row at the matching place and a new count in the test below.
const Row commandRows[] = {
    {111, &KelvoView::newMapCommand, "Create a new map"},
    {112, &KelvoView::openCommand, "Open an existing map"},
    {113, &KelvoView::closeCommand, "Close current map"},
    {121, &KelvoView::saveMap, "Save the current map"},
    {122, &KelvoView::saveAsCommand, "Save the current map to another file name"},
    {131, &KelvoView::exportMetafileCommand, "Export the current map to a Windows metafile (.WMF)"},
    {146, &KelvoView::exportValuesCommand,
     "Export the cycle times and/or values of workflows in the business process to a file"},
    {132, &KelvoView::editBusProcessCommand, "Define information of the current business process"},
    {141, &KelvoView::printMap, "Print the current map"},
    {142, &KelvoView::printSummaryCommand,
     "Print a report summarizing the current business process"},
    {145, &KelvoView::printValuesCommand,
     "Print a report of the cycle times and values of workflows in the business process"},
    {143, &KelvoView::pageSetupCommand,
     "Change the default page settings for margins, header, and footer"},
    {144, &KelvoView::printSetupCommand, "Set printer options"},
    {191, &KelvoView::exitCommand, "Exit the program"},
    {520, &KelvoView::defaultsCommand, "Set Tessaly defaults"},
    {510, &KelvoView::displayOptionsCommand, "Set map display options"},
    {533, &KelvoView::preferencesCommand, "Set the application level options"},
    {525, &KelvoView::iconBarOptionsCommand, "Set Smart Icons Options"},
    {532, &KelvoView::fontCommand, "Set font for selected objects"},
    {701, &KelvoView::tileCommand, "Tile map windows"},
    {700, &KelvoView::cascadeCommand, "Cascade map windows"},
    {702, &KelvoView::arrangeIconsCommand, "Arrange icons in window area"},
    {910, &KelvoView::helpIndexCommand, "Start the help system"},
    {915, &KelvoView::tutorialCommand, "Start the training lessons"},
    {920, &KelvoView::aboutCommand, "View program information"},
    {200, &MapView::undoCommand, "Undo last operation"},
    {201, &MapView::cutCommand, "Cut the selected object(s) to the clipboard"},
    {202, &MapView::copyCommand, "Copy the selected object(s) to the clipboard"},
    {203, &MapView::pasteCommand, "Paste the current contents of the clipboard"},
    {204, &MapView::deleteCommand, "Delete the selected object(s)"},
    {301, &MapView::showAllFlows, "View normal flow and exception flow links"},
    {302, &MapView::showNormalFlow, "Suppress display of exception flow links"},
    {303, &MapView::showExceptionFlow, "Suppress display of normal flow links"},
    {304, &MapView::showMissingInformation, "Identify objects missing required information"},
    {324, &MapView::showCycleTimes, "Display workflow cycle times"},
    {325, &MapView::showValues, "Display workflow values"},
    {326, &MapView::showNoData, "Suppress display of cycle times and workflow values"},
    {311, &MapView::collapseSelection, "Hide all workflows subordinate to selected workflow"},
    {312, &MapView::expandSelection, "Display all workflows subordinate to selected workflow"},
    {313, &MapView::expandAll, "Display all workflows in business process"},
    {321, &MapView::zoomIn, "Zoom the current map inward"},
    {322, &MapView::zoomOut, "Zoom the current map outward"},
    {323, &MapView::originalSize, "Restore the view of the map to 100% size"},
    {401, &MapView::usePointerTool, "Set current tool to Pointer"},
    {402, &MapView::useLoopTool, "Set current tool to Workflow"},
    {403, &MapView::useDiamondTool, "Set current tool to Conditional Link"},
    {404, &MapView::useTextTool, "Set current tool to Text"},
    {411, &MapView::useNormalLinkTool, "Set current tool to Normal Flow link"},
    {412, &MapView::useExceptionLinkTool, "Set current tool to Exception Flow link"},
    {421, &MapView::editObject, "View and set attributes of the selected object"},
    {425, &MapView::editCycleTimes, "Specify cycle times of the selected workflow"},
    {426, &MapView::editValues, "Specify values of the selected workflow"},
    {467, &MapView::checkConsistency, "Check business process for adherence to map rules"},
    {343, &MapView::showLastErrors, "Redisplay last Check Consistency report"},
    {430, &MapView::editPhaseStyles,
     "Specify line styles and colors for phases of the selected workflow"},
    {431, &MapView::editWorkflow, "Define information for the selected workflow"},
    {468, &MapView::recalculateCommand,
     "Recalculate the cycle times and values for all workflows in the business process"},
    {469, &KelvoView::computeAllPhasesCommand,
     "Convert 'specified' cycle times and values of workflows to 'computed'"},
};

// Checks the parallel arrays of ids, methods and prompts against the rows above, entry by entry,
// and then the end mark.
TEST(CommandTable, HasItsFiftyEightCommandsInOrderEndedBy65535) {
    // Has to be an ASSERT: the loop below indexes commandRows up to COMMAND_COUNT and would run
    // past its end if the table had grown without it.
    ASSERT_EQ(std::size(commandRows), size_t(COMMAND_COUNT));
    EXPECT_EQ(COMMAND_COUNT, 58);
    // The arrays have one slot beyond the count, which holds 65535 as the id and an empty method.
    EXPECT_EQ(commandIds[COMMAND_COUNT], 65535);
    EXPECT_FALSE(commandMethods[COMMAND_COUNT]);
    loadCommandPrompts();
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        const Row& row = commandRows[i];
        EXPECT_EQ(commandIds[i], row.id) << i;
        EXPECT_TRUE(commandMethods[i] == row.handler) << row.id;
        // The search by id must lead back to the same position. This also rules out a repeated id,
        // because one search result cannot equal two positions.
        EXPECT_EQ(commandIndex(row.id), i);
        EXPECT_STREQ(commandPromptAt(i), row.prompt) << row.id;
    }
    // 192 is the first recent-file item. It is a menu id without an entry in the table, so the
    // search answers -1.
    EXPECT_EQ(commandIndex(192), -1);
    EXPECT_EQ(commandPromptAt(COMMAND_COUNT), nullptr);
}

TEST(CommandTable, TheThirtyTwoMapCommandsAreTheMapWindowsOwn) {
    // A set drops duplicates, so its size of 32 shows that the ids are distinct as well as how
    // many there are.
    const std::set<uint16_t> map(mapCommandIds, mapCommandIds + MAP_COMMAND_COUNT);
    EXPECT_EQ(map.size(), 32u);
    for (uint16_t id : map)
        EXPECT_GE(commandIndex(id), 25) << id; // the map window's handlers follow the frame's
    // 469 sits at position 57, behind the map window's commands, and would pass the position check
    // above. Only this loop shows that it is not one of them.
    for (uint16_t id : {111, 121, 141, 469, 532, 910})
        EXPECT_EQ(map.count(id), 0u) << id;
}

// Walks the whole command table over the map menu, then opens a second map and checks that the map
// commands have moved to it while a frame command has stayed with the frame.
TEST_F(MainWindow, TheMapCommandsGoToTheActiveMapWindowAndTheOthersToTheFrame) {
    start();
    ASSERT_EQ(maps().size(), 1u);
    MapView* first = maps()[0];
    const std::set<uint16_t> map(mapCommandIds, mapCommandIds + MAP_COMMAND_COUNT);
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        const uint16_t id = commandIds[i];
        // Ids without an item in the map menu have no client to compare and are passed over.
        if (!view->mdiMenu->has(id))
            continue;
        VObject* expected = map.count(id) ? static_cast<VObject*>(first) : view.get();
        EXPECT_EQ(view->mdiMenu->clientOf(id), expected) << id;
    }
    // The new window becomes the active one, so the items that pointed at the first map must now
    // point at the second.
    view->newMapCommand();
    guitest::pump();
    ASSERT_EQ(maps().size(), 2u);
    MapView* second = view->activeMap();
    ASSERT_NE(second, first);
    EXPECT_EQ(view->mdiMenu->clientOf(200), second);
    EXPECT_EQ(view->mdiMenu->clientOf(468), second);
    EXPECT_EQ(view->mdiMenu->clientOf(469), view.get());
    // Every prompt reaches the status line through its item.
    SendMessage(view->hwnd(), WM_MENUSELECT, 122, LPARAM(MAKELONG(MF_STRING, 0)));
    EXPECT_EQ(view->statusText.str(), "Save the current map to another file name");
}

// The frame keeps two menus, one for when no map is open and one for when a map is. A state set by
// id has to reach both where both have the item, and has to work where just one of them has it.
TEST_F(MainWindow, CommandStatesActOnEachMenuThatHasTheItem) {
    start();
    VMenu* menus[] = {view->mainMenu, view->mdiMenu};
    // New is in both menus, Workflow Cycle Times and Undo only in the map menu, 999 in neither.
    view->enableCommand(111, 0);
    for (VMenu* m : menus)
        EXPECT_FALSE(m->isEnabled(111));
    EXPECT_EQ(view->isCommandEnabled(111), 0);
    view->enableCommand(111, 1);
    EXPECT_EQ(view->isCommandEnabled(111), 1);
    // 324 is missing from the main menu, so the answer 1 shows that a menu without the item does
    // not hide the state kept in the other.
    view->checkCommand(324, 1);
    EXPECT_EQ(view->isCommandChecked(324), 1);
    view->checkCommand(324, 0);
    EXPECT_EQ(view->isCommandChecked(324), 0);
    view->setCommandLabel(200, "&Undo Move\tCtrl+Z");
    ASSERT_NE(view->commandLabel(200), nullptr);
    EXPECT_STREQ(view->commandLabel(200), "&Undo Move\tCtrl+Z");
    view->setCommandLabel(910, "&Contents\tF1");
    VString label;
    for (VMenu* m : menus) {
        ASSERT_TRUE(m->getLabel(910, &label));
        EXPECT_EQ(label.str(), "&Contents\tF1");
    }
    // An id that is in neither menu is accepted quietly: setting its state does nothing, and
    // asking for it gives 0 or a null label.
    view->enableCommand(999, 1);
    view->checkCommand(999, 1);
    view->setCommandLabel(999, "x");
    EXPECT_EQ(view->isCommandEnabled(999), 0);
    EXPECT_EQ(view->isCommandChecked(999), 0);
    EXPECT_EQ(view->commandLabel(999), nullptr);
}

// Two conditions are crossed: the flag given to enableMapCommands and whether there is a printer.
// Saving, exporting and page setup need the flag; printing needs both. In the row none_on, command
// 121 is therefore enabled and 141 is not.
TEST_F(MainWindow, MapCommandsAndButtonsFollowTheFlagAndThePrinter) {
    const struct {
        const char* name;
        printing::Availability printer;
        int16_t flag;
        bool map, print;
    } cases[] = {
        {"printer_on", printing::Availability::FileOnly, 1, true, true},
        {"printer_off", printing::Availability::FileOnly, 0, false, false},
        {"none_on", printing::Availability::None, 1, true, false},
        {"none_off", printing::Availability::None, 0, false, false},
    };
    for (const auto& c : cases) {
        // Set before start(), so that the window reads this row's printer while it is being built.
        // FileOnly counts as a printer here and makes the device valid.
        printing::setAvailabilityForTesting(c.printer);
        start();
        const bool hasPrinter = c.printer != printing::Availability::None;
        EXPECT_EQ(view->printer->deviceValid, hasPrinter ? 1 : 0) << c.name;
        view->enableMapCommands(c.flag);
        for (int16_t id : {121, 122, 131, 132, 143})
            EXPECT_EQ(view->isCommandEnabled(id), c.map ? 1 : 0) << c.name << " " << id;
        for (int16_t id : {141, 142, 145})
            EXPECT_EQ(view->isCommandEnabled(id), c.print ? 1 : 0) << c.name << " " << id;
        // Print Setup follows the printer alone; the values export is never disabled here.
        EXPECT_EQ(view->isCommandEnabled(144), hasPrinter ? 1 : 0) << c.name;
        EXPECT_EQ(view->isCommandEnabled(146), 1) << c.name;
        // Button 0 stays enabled without a map, button 1 follows the flag as command 121 does, and
        // button 2 follows the print commands.
        EXPECT_TRUE(enabledButton(0)) << c.name;
        EXPECT_EQ(enabledButton(1), c.map) << c.name;
        EXPECT_EQ(enabledButton(2), c.print) << c.name;
    }
}

// The steps run on one window and build on each other. In other_section and intl_section the
// printer is already gone, yet the print commands stay enabled, because a change of another
// section does not make the window look. The next step passes no section name, which may mean any
// section, and there the loss is noticed. The last step shows that the case of the section name
// does not matter.
TEST_F(MainWindow, AChangeOfTheWindowsSectionReadsThePrinterAgain) {
    printing::setAvailabilityForTesting(printing::Availability::None);
    start();
    EXPECT_EQ(view->isCommandEnabled(141), 0);
    EXPECT_FALSE(enabledButton(2));
    const struct {
        const char* name;
        printing::Availability printer;
        const char* section;
        bool print;
    } steps[] = {
        {"printer_added", printing::Availability::FileOnly, "Windows", true},
        {"other_section", printing::Availability::None, "Colors", true},
        {"intl_section", printing::Availability::None, "intl", true},
        {"printer_gone_no_section", printing::Availability::None, nullptr, false},
        {"back", printing::Availability::FileOnly, "windows", true},
    };
    for (const auto& s : steps) {
        printing::setAvailabilityForTesting(s.printer);
        SendMessage(view->hwnd(), WM_WININICHANGE, 0, LPARAM(s.section));
        guitest::pump();
        EXPECT_EQ(view->printer->deviceValid, s.print ? 1 : 0) << s.name;
        for (int16_t id : {141, 142, 145, 144})
            EXPECT_EQ(view->isCommandEnabled(id), s.print ? 1 : 0) << s.name << " " << id;
        EXPECT_EQ(enabledButton(2), s.print) << s.name;
    }
}

// Follows the bar through a map's life: which data button is down while the map is open, which
// buttons remain once it is closed, and their return with the next map.
TEST_F(MainWindow, TheBarsButtonsFollowTheActiveMapWindow) {
    start();
    ASSERT_NE(view->toolBar, nullptr);
    ASSERT_EQ(view->toolBar->buttonCount(), 20);
    for (int16_t i : {0, 1, 2})
        EXPECT_TRUE(enabledButton(i)) << i;
    // A new map shows no workflow data: the third data button is down.
    EXPECT_EQ(view->toolBar->button(15)->isLatched(), 1);
    EXPECT_EQ(view->toolBar->button(13)->isLatched(), 0);
    // The click goes through the button's own window, so it takes the user's path. Buttons 13 and
    // 15 exclude each other: latching one must release the other.
    guitest::click(view->toolBar->button(13)->hwnd(), 5, 5);
    guitest::pump();
    EXPECT_EQ(view->toolBar->button(13)->isLatched(), 1);
    EXPECT_EQ(view->toolBar->button(15)->isLatched(), 0);
    boxes.answers = {IDNO}; // the display changed the map: closed without saving
    view->closeCommand();
    guitest::pump();
    ASSERT_TRUE(maps().empty());
    EXPECT_TRUE(enabledButton(0));
    // Without a map, button 0 alone stays usable out of the twenty.
    for (int16_t i = 1; i < 20; ++i)
        EXPECT_FALSE(enabledButton(i)) << i;
    view->newMapCommand();
    guitest::pump();
    EXPECT_TRUE(enabledButton(1));
    EXPECT_TRUE(enabledButton(2));
}

// Closing the last map must also leave the frame tidy: the list of open maps is empty, the menu
// without map commands is back and the status line is blank.
TEST_F(MainWindow, AMapThatWasNotModifiedClosesWithoutAQuestion) {
    start();
    view->closeCommand();
    guitest::pump();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(maps().empty());
    EXPECT_EQ(model->openMaps.count(), 0);
    EXPECT_EQ(GetMenu(view->hwnd()), view->mainMenu->handle());
    EXPECT_EQ(view->statusText.str(), "");
}

TEST_F(MainWindow, AModifiedNewMapAsksWhetherToSaveItsChanges) {
    start();
    // The flag is set directly, in place of an edit, because the question depends on it.
    maps()[0]->businessProcess()->modified = 1;
    // Answers are used up in order: Cancel for the first attempt to close, No for the second. The
    // list of shown boxes keeps growing, so the second attempt brings it to two.
    boxes.answers = {IDCANCEL, IDNO};
    view->closeCommand();
    guitest::pump();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Save changes to new1.qza ?");
    EXPECT_EQ(boxes.shown[0].caption, "Close");
    EXPECT_EQ(maps().size(), 1u); // Cancel keeps it
    view->closeCommand();
    guitest::pump();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(maps().empty()); // No closes it unsaved
    EXPECT_EQ(model->openMaps.count(), 0);
}

// Three modified maps but only two answers, as the third map must not be asked at all. The first
// closes unsaved, the second is cancelled and stops the quitting, so two maps remain open.
TEST_F(MainWindow, QuitStopsAtTheMapWhoseQuestionIsCancelled) {
    start();
    view->newMapCommand();
    view->newMapCommand();
    guitest::pump();
    ASSERT_EQ(maps().size(), 3u);
    for (MapView* m : maps())
        m->businessProcess()->modified = 1;
    boxes.answers = {IDNO, IDCANCEL};
    EXPECT_EQ(view->quit(), 1); // the program goes on
    guitest::pump();
    ASSERT_EQ(boxes.shown.size(), 2u);
    std::set<std::string> open;
    for (MapView* m : maps())
        open.insert(m->businessProcess()->path.str());
    EXPECT_EQ(open.size(), 2u);
    const std::string first = boxes.shown[0].text, second = boxes.shown[1].text;
    // The order in which the maps are asked is not assumed but read from the first box. If it says
    // "Save changes to new2.qza ?", then new2.qza must be gone while new1.qza and new3.qza are
    // still open.
    for (const std::string name : {"new1.qza", "new2.qza", "new3.qza"}) {
        // The map asked first closed unsaved; the one asked second and the one not asked
        // stay open.
        const bool askedFirst = first == "Save changes to " + name + " ?";
        EXPECT_EQ(open.count(name), askedFirst ? 0u : 1u) << name;
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(model->openMaps.count(), 2);
}

TEST_F(MainWindow, TheStatusLineFitsTheScreenHeight) {
    // This test also runs on a screen 768 pixels high (see the CMake file).
    const int16_t screen = GetSystemMetrics(SM_CYSCREEN);
    // The expected bar and font heights for the two screen heights the test runs on; on another
    // height the ASSERT below stops it.
    const struct {
        int16_t screenHeight, barHeight, fontHeight;
    } rows[] = {{600, 22, 8}, {768, 24, 10}};
    const auto* row = std::find_if(std::begin(rows), std::end(rows),
                                   [&](const auto& r) { return r.screenHeight == screen; });
    ASSERT_NE(row, std::end(rows)) << screen;
    AppSettings.StatusBar = 1;
    start();
    ASSERT_NE(view->statusBar, nullptr);
    EXPECT_EQ(view->statusBar->barHeight(), row->barHeight);
    view->showStatus("Sales\tready");
    guitest::pump();
    HWND bar = view->statusBar->hwnd();
    RECT r;
    GetClientRect(bar, &r);
    EXPECT_EQ(r.bottom, row->barHeight);
    // The second field is twenty capital A of the bar's font wide, plus 6.
    HDC dc = GetDC(bar);
    // Made with the same height and face as the bar's font, so that the measured width can be
    // compared with what the bar has drawn.
    HFONT font = CreateFont(row->fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    HGDIOBJ old = SelectObject(dc, font);
    const DWORD extent = GetTextExtent(dc, "AAAAAAAAAAAAAAAAAAAA", 20);
    // The font has to be deselected before it is deleted, since GDI objects must not be deleted
    // while selected into a device context.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(bar, dc);
    // With a client width of 800 and a text extent of 200, the field is 206 wide and its box
    // begins at 800 - 206 + 3 = 597. The pixel at 598 is then grey, and the white right edge of
    // the first field lies at 590.
    const int fieldWidth = LOWORD(extent) + 6;
    const int second = r.right - fieldWidth + 3; // its box's left edge, drawn black
    const int y = row->barHeight / 2;
    EXPECT_EQ(guitest::pixel(bar, second, y), 0x000000u);
    EXPECT_EQ(guitest::pixel(bar, second + 1, y), 0xC0C0C0u);
    EXPECT_EQ(guitest::pixel(bar, second - 7, y), 0xFFFFFFu); // the first field's right edge
    EXPECT_EQ(guitest::pixel(bar, 3, y), 0x000000u);
}

// F1 pressed while a menu is open must close the menu and ask for help exactly once, on the main
// topic.
TEST_F(MainWindow, F1InAnOpenMenuClosesItAndOpensTheMainTopic) {
    start();
    installHelpHook(view->hwnd(), notifier().instance());
    guitest::expose(view->hwnd());
    // A context other than zero is set on purpose. The help call must still carry 0, which shows
    // that the open menu takes precedence over the current context.
    setHelpContext(5043);
    win::clearHelpCalls();
    guitest::key('F', false, false, true);
    guitest::pump();
    ASSERT_TRUE(guitest::menuOpen());
    guitest::key(VK_F1);
    guitest::pump();
    EXPECT_FALSE(guitest::menuOpen());
    ASSERT_EQ(win::helpCalls().size(), 1u);
    EXPECT_EQ(win::helpCalls()[0].command, HELP_CONTEXT);
    EXPECT_EQ(win::helpCalls()[0].data, 0u);
    EXPECT_EQ(win::helpCalls()[0].hwnd, view->hwnd());
    // The hook and the context are set through free functions, not through the fixture, so the
    // test undoes them itself.
    removeHelpHook();
    setHelpContext(0);
}

// The map file is written with cycle times but without totals. After the start the total has been
// computed, no recalculation is pending, and the file stands first among the recent files.
TEST_F(MainWindow, AMapFromTheCommandLineIsCheckedComputedAndListed) {
    const std::string path = specifiedMap("Plan.qza");
    start(path.c_str());
    ASSERT_EQ(maps().size(), 1u);
    WfBusProcess* map = maps()[0]->businessProcess();
    EXPECT_EQ(map->recalcNeeded, 0);
    EXPECT_GT(map->computedTotalTime.days, 0); // computed: 0 before
    const char* label = view->commandLabel(192);
    ASSERT_NE(label, nullptr);
    std::string lower = path;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(std::string(label), recentFileLabel(1, lower.c_str()));
}

// Runs once for the new map of a plain start and once for a file named on the command line. Both
// have to undo the map they had already created when its window fails.
TEST_F(MainWindow, AFirstMapWindowThatCannotBeMadeLeavesNoMapBehind) {
    const std::string path = specifiedMap("plan.qza");
    for (const char* given : {static_cast<const char*>(nullptr), path.c_str()}) {
        boxes.shown.clear();
        // The window of the previous round is destroyed first, and the open map count must be back
        // at zero, or the later check would measure the wrong round.
        view.reset();
        ASSERT_EQ(openMapCount, 0);
        // While this is set, creating a window of the map windows' class fails. It is switched off
        // right after the start, so the rest of the test sees normal behaviour.
        win::failWindowsOfClass(VNotifier::childClass, 1);
        start(given);
        win::failWindowsOfClass(VNotifier::childClass, 0);
        EXPECT_TRUE(maps().empty());
        EXPECT_EQ(model->openMaps.count(), 0);
        EXPECT_EQ(openMapCount, 0);
        ASSERT_FALSE(boxes.shown.empty());
        // The last box is the one compared; how many came before it is left open.
        EXPECT_EQ(boxes.shown.back().text, OUT_OF_MEMORY);
    }
}

// Covers the same failure twice: for the map opened by the start, and for a later New while a map
// is already open. newMapCommand answers 1 when the map is made and 0 when it is not, and the map
// already open is left alone.
TEST_F(MainWindow, ANewMapThatCannotBeMadeIsReported) {
    failingAllocation = sizeof(WfBusProcess);
    start();
    EXPECT_EQ(failingAllocation, 0u);
    EXPECT_TRUE(maps().empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, OUT_OF_MEMORY);
    boxes.shown.clear();
    EXPECT_EQ(view->newMapCommand(), 1);
    ASSERT_EQ(maps().size(), 1u);
    failingAllocation = sizeof(WfBusProcess);
    EXPECT_EQ(view->newMapCommand(), 0);
    EXPECT_EQ(failingAllocation, 0u);
    EXPECT_EQ(maps().size(), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, OUT_OF_MEMORY);
}

// Tries each bar position and compares the frame's client area as x, y, width and height. The
// status bar's height comes off the bottom in all of them.
TEST_F(MainWindow, TheClientAreaSharesOneLineOfPixelsWithTheBar) {
    start();
    RECT r;
    GetClientRect(view->hwnd(), &r);
    const int16_t width = int16_t(r.right);
    const int16_t height = int16_t(r.bottom - view->statusBar->barHeight());
    // A docked bar takes 29 pixels from its side. In an area 800 wide and 578 high, Top gives 0,
    // 29, 800, 549, while Bottom keeps the origin and loses only the height. Floating and Off
    // leave the full area.
    const struct {
        int16_t position;
        int16_t client[4];
    } cases[] = {
        {ToolBar::Top, {0, 29, width, int16_t(height - 29)}},
        {ToolBar::Bottom, {0, 0, width, int16_t(height - 29)}},
        {ToolBar::Left, {29, 0, int16_t(width - 29), height}},
        {ToolBar::Right, {0, 0, int16_t(width - 29), height}},
        {ToolBar::Floating, {0, 0, width, height}},
        {ToolBar::Off, {0, 0, width, height}},
    };
    for (const auto& c : cases) {
        view->layoutBars(c.position, 0);
        int16_t f[4];
        view->client()->getRel(&f[0], &f[1], &f[2], &f[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f[i], c.client[i]) << c.position << " part " << i;
    }
}

// A missing tool bar is reported but does not stop the start: the map still opens.
TEST_F(MainWindow, WithoutItsToolBarTheWindowGoesOnAndShowsItsMap) {
    failingAllocation = sizeof(ToolBar);
    start();
    EXPECT_EQ(failingAllocation, 0u);
    EXPECT_EQ(view->toolBar, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, OUT_OF_MEMORY);
    ASSERT_EQ(maps().size(), 1u);
    // The client area takes the place of the bar.
    int16_t x = -1, y = -1, w = 0, h = 0;
    // The position starts at -1, so a call that wrote nothing could not pass for the expected 0.
    view->client()->getRel(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Enabling the map commands also deals with the bar's buttons, so this shows that it copes
    // with a null tool bar.
    view->enableMapCommands(1);
    EXPECT_EQ(view->isCommandEnabled(121), 1);
}

// Unlike a missing tool bar, a missing font or printer keeps the first map from opening. The frame
// remains with its main menu, and a map can still be opened by hand afterwards.
TEST_F(MainWindow, AFontOrPrinterThatCannotBeMadeLeavesTheWindowWithoutMap) {
    for (const std::size_t size : {sizeof(MapFont), sizeof(MapPrinter)}) {
        boxes.shown.clear();
        failingAllocation = size;
        start();
        EXPECT_EQ(failingAllocation, 0u) << size;
        EXPECT_TRUE(maps().empty()) << size;
        EXPECT_EQ(model->openMaps.count(), 0) << size;
        ASSERT_EQ(boxes.shown.size(), 1u) << size;
        EXPECT_EQ(boxes.shown[0].text, OUT_OF_MEMORY);
        EXPECT_EQ(GetMenu(view->hwnd()), view->mainMenu->handle());
        // The menu's commands still answer: a new map opens with the fonts there are.
        boxes.shown.clear();
        EXPECT_EQ(view->newMapCommand(), 1) << size;
        guitest::pump();
        EXPECT_EQ(maps().size(), 1u) << size;
        // Ends the round, so the next size is tried on a window built from nothing.
        view.reset();
    }
}

// One path appears in three spellings: Maps/Plan.QZA on disk, maps/plan.qza in the recent list and
// MAPS/PLAN.QZA in the opened map. The file system here tells case apart, so the reopening has to
// find the file although the listed name does not exist.
TEST_F(MainWindow, ARecentFileReopensThroughItsLowerCasedEntry) {
    std::filesystem::create_directories(folder + "Maps");
    const std::string path = specifiedMap("Maps/Plan.QZA");
    start(path.c_str());
    view->closeCommand();
    guitest::pump();
    ASSERT_TRUE(maps().empty());
    auto* entry = model->recentFiles.at<VPathString>(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->str(), path); // stored in lower case, which names no file here
    EXPECT_FALSE(std::filesystem::exists(entry->str()));
    // 192 is the id of the first recent-file item, so it stands for entry 0 of the list.
    EXPECT_EQ(view->openRecentFile(192), 1);
    ASSERT_EQ(maps().size(), 1u);
    WfBusProcess* map = maps()[0]->businessProcess();
    EXPECT_EQ(map->components.count(), 1);
    std::string upper = path;
    for (char& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(map->path.str(), upper);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, TheFrameShowsItsGreysAndTheMapWindowsItsIcon) {
    start();
    guitest::expose(view->hwnd());
    ASSERT_EQ(maps().size(), 1u);
    HWND map = maps()[0]->hwnd();
    // Checked first, because a failed load would give 0 on both sides of the next comparison and
    // pass unnoticed.
    EXPECT_NE(win::windowIcon(map), 0);
    EXPECT_EQ(win::windowIcon(map), LoadIcon(notifier().instance(), "iconWfMap"));
    // The map window is restored and shrunk to 120 by 100 in the upper left corner, so the lower
    // right corner of the client area is uncovered and its background can be read there.
    ShowWindow(map, SW_RESTORE);
    MoveWindow(map, 0, 0, 120, 100, TRUE);
    guitest::pump();
    HWND client = view->client()->hwnd();
    RECT r;
    GetClientRect(client, &r);
    EXPECT_EQ(guitest::shownPixel(client, r.right - 20, r.bottom - 20), 0xC0C0C0u);
    HWND bar = view->toolBar->hwnd();
    GetClientRect(bar, &r);
    EXPECT_EQ(guitest::pixel(bar, r.right - 10, r.bottom / 2), 0x7F7F7Fu);
}

// Up to two folders are shown in full; with three or more, those between the first and the last
// become "...". So c:\a\b\x.qza stays whole, while c:\a\b\c\x.qza loses its b. The path's own
// separator, slash or backslash, is kept, and the ampersand makes the number the item's access
// key.
TEST(RecentFiles, ALabelKeepsTheFirstAndLastFolderOfALongPath) {
    const struct {
        int number;
        const char* path;
        const char* label;
    } cases[] = {
        {1, "c:\\maps\\project\\sub\\file.qza", "&1. c:\\maps\\...\\sub\\file.qza"},
        {2, "c:\\maps\\file.qza", "&2. c:\\maps\\file.qza"},
        {3, "c:\\a\\b\\x.qza", "&3. c:\\a\\b\\x.qza"},
        {4, "c:\\a\\b\\c\\x.qza", "&4. c:\\a\\...\\c\\x.qza"},
        {1, "/home/ann/maps/sub/plan.qza", "&1. /home/.../sub/plan.qza"},
        {1, "/tmp/plan.qza", "&1. /tmp/plan.qza"},
        {1, "plan.qza", "&1. plan.qza"},
        // A component longer than a DOS name is cut to twelve characters.
        {1, "c:\\averyveryverylongname\\x\\lastcomponent99\\f.qza",
         "&1. c:\\averyveryver\\...\\lastcomponen\\f.qza"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recentFileLabel(c.number, c.path), c.label) << c.path;
}

// Adds five files to a list that holds four. The newest comes first, so e.qza takes number 1, the
// others move down, and a.qza, the oldest, drops out.
TEST_F(MainWindow, AFifthRecentFileTakesTheOldestOutOfBothFileMenus) {
    start();
    const auto recentItems = [&](VMenu* menu) {
        std::vector<std::string> labels;
        HMENU file = GetSubMenu(menu->handle(), 0);
        for (int i = 0; i < GetMenuItemCount(file); ++i) {
            const UINT id = GetMenuItemID(file, i);
            char text[300] = "";
            // The id range picks out the recent files. Separators and submenus report other ids
            // and are skipped.
            if (id >= 192 && id < 196 && GetMenuString(file, id, text, sizeof text, MF_BYCOMMAND))
                labels.push_back(text);
        }
        return labels;
    };
    const char* const files[] = {"c:\\a.qza", "c:\\b.qza", "c:\\c.qza", "c:\\d.qza",
                                 "c:\\maps\\project\\sub\\e.qza"};
    for (const char* f : files) {
        model->addRecentFile(f);
        // Adding changes the list in the model; this call carries it into the menus, and the test
        // makes it after each file.
        view->rebuildRecentFiles();
    }
    const std::vector<std::string> expected{"&1. c:\\maps\\...\\sub\\e.qza", "&2. c:\\d.qza",
                                            "&3. c:\\c.qza", "&4. c:\\b.qza"};
    EXPECT_EQ(recentItems(view->mainMenu), expected);
    EXPECT_EQ(recentItems(view->mdiMenu), expected);
    // Behind Exit, after a separator, in both menus.
    for (VMenu* menu : {view->mainMenu, view->mdiMenu}) {
        HMENU file = GetSubMenu(menu->handle(), 0);
        const int n = GetMenuItemCount(file);
        // The last four positions are the recent files, with the separator before them and Exit
        // before that. In a menu of 20 items, Exit is at 14, the separator at 15 and the files at
        // 16 to 19.
        EXPECT_EQ(GetMenuItemID(file, n - 6), 191u);
        EXPECT_EQ(GetMenuState(file, UINT(n - 5), MF_BYPOSITION) & MF_SEPARATOR,
                  UINT(MF_SEPARATOR));
    }
    EXPECT_EQ(setting("LastFiles"), "4");
}

// Feeds the start malformed lines, numbers out of range, overlong texts and a foreign section.
// Each bad value has to be replaced or cut to fit, and the start must still end with a map and
// both bars.
TEST_F(MainWindow, AStartFromASettingsFileOfHostileValuesOpensWithTheValuesHeld) {
    // Lines another program could have slipped in, then a section of another program.
    writeSettings("MapAuthor=Ann\nno equals sign here\n=nameless\nHoursPerDay=0\n"
                  "AppRect=99999,-99999,70000,5,9,9\nIconBar=Middle\nIconBarSet=" +
                  std::string(300, 'x') + "\nFontFace=" + std::string(300, 'F') +
                  "\nFontSize=5000\nTextFontSize=-4\nFontCharSet=300\nTopMargin=-50\n"
                  "StatusBar=ON\nLastFiles=1000\n"
                  "LastFile1=c:\\a.qza\nLastFile2=c:\\b.qza\nLastFile3=c:\\c.qza\n"
                  "LastFile4=c:\\d.qza\nLastFile5=c:\\e.qza\n[Other]\nStatusBar=OFF\n"
                  "IconBar=Left\n");
    start();
    // The program opens normally: its map, its bars, its menus.
    ASSERT_EQ(maps().size(), 1u);
    ASSERT_NE(view->toolBar, nullptr);
    // "Middle" names no position, so the bar falls back to the top. The IconBar=Left in the
    // section [Other] must not count either.
    EXPECT_EQ(view->toolBar->position(), ToolBar::Top);
    EXPECT_NE(view->statusBar, nullptr);
    EXPECT_EQ(view->toolBar->buttonCount(), 20);
    // Only the margin held to the page is reported.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Margin Selection must be between 0 and 3 inches");
    // The margin of -50 is held to the lower limit, 0, and the hours per day are raised from 0 to
    // 1.
    EXPECT_EQ(AppSettings.TopMargin, 0.0f);
    EXPECT_EQ(AppSettings.HoursPerDay, 1);
    // The 300 characters are cut to 79.
    EXPECT_EQ(std::strlen(AppSettings.IconBarSet), 79u);
    // Sizes and character sets out of range are replaced with defaults: 5000 becomes 8, the
    // character set 300 becomes 1, and the text font's -4 becomes 12.
    EXPECT_EQ(model->workflowFont.size, 8);
    EXPECT_EQ(model->workflowFont.charSet, 1);
    EXPECT_EQ(model->textFont.size, 12);
    EXPECT_EQ(model->MapAuthor.str(), "Ann");
    EXPECT_EQ(maps()[0]->businessProcess()->mapAuthor.str(), "Ann");
    // The file claims 1000 entries and lists five, but the list stops at four. The ids 192 to 195
    // therefore have labels and 196 has none.
    EXPECT_EQ(model->recentFiles.count(), 4);
    for (int16_t id = 192; id < 196; ++id)
        EXPECT_NE(view->commandLabel(id), nullptr) << id;
    EXPECT_EQ(view->commandLabel(196), nullptr);
    // Destroying the window comes before the file is read again, so that the settings it writes on
    // its way out are included.
    view.reset();
    // What goes back into the file fits its fields.
    EXPECT_EQ(setting("IconBarSet"), std::string(79, 'x'));
    // The value in use was raised to 1, but the file keeps the 0 it came with.
    EXPECT_EQ(setting("HoursPerDay"), "0");
    EXPECT_EQ(setting("LastFiles"), "1000"); // written only when the list changes
}

// The prompt must appear after a short rest of the mouse and vanish when the mouse leaves,
// although the button is disabled because no map is open.
TEST_F(MainWindow, ADisabledToolBarButtonShowsItsPromptWhileTheMouseRestsOnIt) {
    start();
    view->closeCommand();
    guitest::pump();
    ASSERT_TRUE(maps().empty());
    ASSERT_FALSE(enabledButton(1));
    guitest::expose(view->hwnd());
    HWND bar = view->toolBar->hwnd();
    int16_t x = 0, y = 0, w = 0, h = 0;
    view->toolBar->button(1)->getRel(&x, &y, &w, &h);
    // The button's position is relative to the bar, so the point is converted through the bar's
    // window to get screen coordinates for the cursor.
    POINT p{int16_t(x + 5), int16_t(y + 5)};
    ClientToScreen(bar, &p);
    SetCursorPos(p.x, p.y);
    // A disabled button receives no mouse messages: the bar passes the entry on.
    guitest::mouseMove(bar, x + 5, y + 5);
    guitest::pump();
    EXPECT_TRUE(view->toolBar->button(1)->hovering());
    // The prompt is delayed: after 120 the status line is still empty, and after 370 in all it
    // shows the text. The delay has to stay between those two for this test to hold.
    guitest::pumpFor(120);
    EXPECT_EQ(view->statusText.str(), "");
    guitest::pumpFor(250);
    EXPECT_EQ(view->statusText.str(), "Save the current map");
    // Only the cursor is moved away, with no mouse message sent to the bar by the test. The button
    // must still stop hovering and clear its prompt.
    SetCursorPos(0, 0);
    guitest::pumpFor(250);
    EXPECT_FALSE(view->toolBar->button(1)->hovering());
    EXPECT_EQ(view->statusText.str(), "");
}

// Here the message is not sent by hand as in the earlier printer test; it has to come from the
// write to WIN.INI itself.
TEST_F(MainWindow, AWriteOfTheWindowsSectionOfWinIniReachesTheMainWindow) {
    printing::setAvailabilityForTesting(printing::Availability::None);
    start();
    EXPECT_EQ(view->isCommandEnabled(141), 0);
    win::announceWinIniChanges();
    // The printer appears after the start, but the window does not know of it until the write
    // below. The key written has nothing to do with printers; the name of its section is what
    // makes the window look again.
    printing::setAvailabilityForTesting(printing::Availability::FileOnly);
    ASSERT_TRUE(WriteProfileString("windows", "Beep", "yes"));
    guitest::pump();
    EXPECT_EQ(view->isCommandEnabled(141), 1);
    EXPECT_TRUE(enabledButton(2));
    // A map window's popup title shows the map's own status text.
    SendMessage(view->hwnd(), WM_MENUSELECT, 0, LPARAM(MAKELONG(MF_POPUP, 0)));
    EXPECT_EQ(view->statusText.str(), maps()[0]->statusText());
}

} // namespace
