// The main window: the MDI frame with its two menus, tool bar and status line, the printer
// service, the program's default fonts, and the services the map windows call.
#pragma once

#include "platform/base/VString.h"
#include "platform/views/VBinding.h"
#include "platform/views/VMdiAppView.h"

#include <cstdint>

class KelvoModel;
class MapFont;
class MapPrinter;
class MapView;
class StatusBar;
class ToolBar;
class VBrush;
class VMenu;

class KelvoView : public VMdiAppView {
    V_DECLARE_CLASS(KelvoView)
public:
    KelvoView();
    KelvoView(KelvoModel* model, const char* mapPath);
    ~KelvoView() override;

    // Menu items of both frame menus, by command number.
    void enableCommand(int16_t commandId, int16_t on);
    void checkCommand(int16_t commandId, int16_t on);
    int16_t isCommandChecked(int16_t commandId);
    int16_t isCommandEnabled(int16_t commandId);
    void setCommandLabel(int16_t commandId, const char* label);
    const char* commandLabel(int16_t commandId);
    // 0: the menu without maps; 1: the map menu.
    void selectMenu(int16_t mapMenu);
    void bindMapCommands(MapView* view);
    void enableMapCommands(int16_t on);

    // The status line.
    int16_t showPrompt(int16_t commandId);
    int16_t showStatus(const char* text);
    int16_t showCheckingNotice();
    // The bars' hover notices: a text is shown, else the prompt of the command.
    int16_t toolNotice(const char* text, int16_t commandId);

    int16_t mapWindowClosing();
    int16_t recalculateMap();
    int16_t saveMap();
    int16_t printMap();
    int16_t fontCommand();
    void enterModal() {}
    void leaveModal() {}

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
};
