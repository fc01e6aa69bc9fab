// The main window: the MDI frame with its two menus, command table, tool bar and status
// line, the printer service, the program's default fonts, and the services the map windows
// call.
#pragma once

#include "platform/base/VString.h"
#include "platform/views/VBinding.h"
#include "platform/views/VMdiAppView.h"

#include <cstdint>

class AboutBox;
class KelvoModel;
class MapFont;
class MapPrinter;
class MapView;
class StatusBar;
class ToolBar;
class VBrush;
class VFont;
class VMenu;
class WfBusProcess;

// The most map windows open at once.
constexpr uint16_t MAP_WINDOW_LIMIT = 16;

class KelvoView : public VMdiAppView {
    V_DECLARE_CLASS(KelvoView)
public:
    // The registry's empty window.
    KelvoView();
    // Builds the frame, its menus and bars, and opens the map of the path (a new one when
    // there is none or it cannot be read) in its window.
    KelvoView(KelvoModel* model, const char* mapPath);
    // Saves the window settings.
    ~KelvoView() override;

    // Window operations.
    void sizeOfImage(int16_t* width, int16_t* height) override;
    int16_t resized(int16_t width, int16_t height) override;
    int16_t moved(int16_t x, int16_t y) override;
    // Asks every map window to close, the first first; 1 (the program goes on) when one
    // refuses.
    int16_t quit() override;
    int16_t setChildFocus(VWindow* child) override;
    int16_t winDispatch(VEvent& event) override;

    // Menu items of both frame menus, by command number.
    void enableCommand(int16_t commandId, int16_t on);
    void checkCommand(int16_t commandId, int16_t on);
    int16_t isCommandChecked(int16_t commandId);
    int16_t isCommandEnabled(int16_t commandId);
    // The label of the item in the map menu, else the other; null when neither has it.
    const char* commandLabel(int16_t commandId);
    void setCommandLabel(int16_t commandId, const char* label);
    void setCommandClient(int16_t commandId, VObject* client);
    // 0: the menu without maps; 1: the map menu.
    void selectMenu(int16_t mapMenu);
    void buildMenus();
    void bindMapCommands(MapView* view);
    void enableMapCommands(int16_t on);
    int16_t mapWindowClosing();
    void rebuildRecentFiles();
    // The recent-file item of that command number.
    int16_t openRecentFile(int16_t itemId);

    // The status line.
    int16_t showPrompt(int16_t commandId);
    int16_t showStatus(const char* text);
    int16_t showCheckingNotice();
    // The prompt of the command; null for a number outside the command table.
    const char* commandPrompt(int16_t commandId);
    // The bars' hover notices: a text is shown, else the prompt of the command.
    int16_t toolNotice(const char* text, int16_t commandId);
    // The status line's text source.
    int16_t copyStatusText(char* buffer);
    void enterModal() {}
    void leaveModal() {}

    // Bars.
    int16_t createStatusBar();
    int16_t createToolBar();
    int16_t layoutBars(int16_t position, int16_t resolution);
    int16_t statusBarSettingChanged();

    // Commands of the command table.
    int16_t newMapCommand();
    int16_t openCommand();
    int16_t closeCommand();
    int16_t saveMap();
    int16_t saveAsCommand();
    int16_t exportMetafileCommand();
    int16_t exportValuesCommand();
    int16_t editBusProcessCommand();
    int16_t printMap();
    int16_t printSummaryCommand();
    int16_t printValuesCommand();
    int16_t pageSetupCommand();
    int16_t printSetupCommand();
    int16_t exitCommand();
    int16_t defaultsCommand();
    int16_t displayOptionsCommand();
    int16_t preferencesCommand();
    int16_t iconBarOptionsCommand();
    int16_t fontCommand();
    int16_t tileCommand();
    int16_t cascadeCommand();
    int16_t arrangeIconsCommand();
    int16_t helpIndexCommand();
    int16_t tutorialCommand();
    int16_t aboutCommand();
    int16_t computeAllPhasesCommand();
    // Opens a map (null: asks for the file) in a new map window; 1 when one opened.
    int16_t openFile(const char* path, int16_t flag);
    int16_t recalculateMap();
    // 1 when the user accepted a font, which then is in font.
    int16_t chooseFont(VWindow* owner, VFont* font, int16_t minSize, int16_t maxSize);
    int16_t runTutorial(const char* relativePath, const char* arguments);

    // The active map window; null when none.
    MapView* activeMap() const;

    MapPrinter* printer{nullptr};
    ToolBar* toolBar{nullptr};
    StatusBar* statusBar{nullptr};
    KelvoModel* model{nullptr};
    VBrush* frameBrush{nullptr};
    VMenu* mainMenu{nullptr};
    VMenu* mdiMenu{nullptr};
    VString statusText;
    uint16_t clipboardFormat{0};
    int16_t mdiFileItemCount{0};
    int16_t mainFileItemCount{0};
    int16_t recentItemCount{0};
    MapFont* defaultWorkflowFont{nullptr};
    MapFont* headerFont{nullptr};
    MapFont* defaultTextFont{nullptr};
    MapFont* footerFont{nullptr};

private:
    // The map window of a new or opened business process; null (4010 reported at the
    // lines given, the business process gone with it) when it cannot be made.
    MapView* openMapWindow(WfBusProcess* process, int16_t noWindowLine, int16_t failedLine);
    // The model gives up a business process whose window could not be made.
    void dropProcess(WfBusProcess* process);
    void closeBanner();
    // A printed report of the kind on the active map.
    int16_t printReportOf(int16_t kind);

    VWindow* focusChild{nullptr};
    AboutBox* banner{nullptr};
    // The menu on the frame: 0 "MAIN", 1 "MDI", -1 none yet.
    int16_t shownMenu{-1};
    VString labelText;
};
