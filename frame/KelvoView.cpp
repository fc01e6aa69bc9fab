// The main window: its construction, status line, raw messages, quit, layout and
// destruction.
#include "frame/KelvoView.h"

#include "editor/MapFont.h"
#include "editor/MapPort.h"
#include "editor/MapView.h"
#include "foundation/AppError.h"
#include "frame/AboutBox.h"
#include "frame/CommandTable.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/StatusBar.h"
#include "frame/ToolBar.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/Resources.h"
#include "platform/views/VBrush.h"
#include "platform/views/VMenu.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VPort.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"
#include "reports/MapPrinter.h"

#include <cstring>
#include <new>

// Builds the main window, keeps its status line and layout current, reacts to raw window messages
// and takes everything down again. The constructor sets up bars, menus, fonts and printer before
// it opens a map window, because the map window relies on them; the destructor frees the map
// windows before those same objects. Status text is kept in statusText, which the status bar reads
// back through copyStatusText, so a change shows only after the bar is updated. Every size change
// goes through resized, which divides the frame between tool bar, client area and status bar. The
// position and the shown bars are kept in the shared AppSettings, which the model saves when the
// window goes.
V_DEFINE_CLASS(KelvoView, VMdiAppView)

namespace {

constexpr const char* MODULE = "kelvoviw";
constexpr int16_t MSG_NO_MEMORY = 4010;
constexpr UINT TXT_TITLE = 1007;
constexpr UINT TXT_CHECKING = 9900;
constexpr uint32_t FRAME_GREY = 0xFFC0C0C0;
constexpr int16_t BUTTON_STYLE = 10;
// Added to a virtual key code to form one accelerator number. The destructor must build the same
// number to remove the entry again.
constexpr int16_t SHIFT = 0x4000;
// Commands that need a printer.
constexpr int16_t printCommands[] = {141, 142, 145, 144};

// Folds only the letters A to Z, so other characters must match exactly. The loop stops at the
// shorter string's end, and the last comparison is true only when both ended there: "INTL" matches
// "intl", but "intl" does not match "intl2".
bool sameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z')
            x = char(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char(y + 32);
        if (x != y)
            return false;
    }
    return *a == *b;
}

// The main window's own three buttons, before the map window adds its own.
struct FrameButton {
    const char* names[4];
    int16_t commandId;
};
// The order matters: the 141 entry stands at index 2, the number winDispatch passes to bindButton
// for printMap.
const FrameButton frameButtons[] = {
    {{"OPN_UP", "OPN_DN", "OPN_DA", "OPN_DN"}, 112},
    {{"SAV_UP", "SAV_DN", "SAV_DA", "SAV_DN"}, 121},
    {{"PMP_UP", "PMP_DN", "PMP_DA", "PMP_DN"}, 141},
};

} // namespace

KelvoView::KelvoView() = default;

// May stop early when memory runs out. The members made so far then stay set and the others null,
// which the destructor copes with. After beginWait, every way out has to call endWait, or the wait
// state would stay on.
KelvoView::KelvoView(KelvoModel* owner, const char* mapPath)
    : VMdiAppView(VFrame(0.05f, 0.05f, 0.9f, 0.9f)) {
    // The mask drops the top byte: 0xFFC0C0C0 becomes 0x00C0C0C0.
    frameBrush = new (std::nothrow) VBrush(FRAME_GREY & 0xFFFFFF, FRAME_GREY & 0xFFFFFF);
    if (client())
        client()->setBackground(frameBrush);
    // Windows gives every program that registers this name the same number, in the range 0xC000 to
    // 0xFFFF, so the narrowing to 16 bits loses nothing.
    clipboardFormat = uint16_t(RegisterClipboardFormat("ArtFileMemoryBlock"));
    statusText.clear();
    setHelpContext(0);
    model = owner;
    // Set before the menus and bars are built, so the model can already reach this window during
    // the rest of the construction.
    if (model)
        model->mainView = this;
    banner = new (std::nothrow) AboutBox(this, 0);
    if (AppSettings.StatusBar)
        createStatusBar();
    buildMenus();
    createToolBar();
    if (AppSettings.AppMaximized)
        maximize();
    else
        show();
    // Showing or maximizing the frame comes after the banner was made, so the banner has to be
    // raised again.
    if (banner)
        banner->bringToTop();
    setTitle(loadText(TXT_TITLE).c_str());
    if (HICON icon = LoadIcon(notifier().instance(), "iconApp"))
        SetClassWord(hwnd(), GCW_HICON, icon);
    notifier().setAccel(VK_F1, this, &KelvoView::helpIndexCommand);
    notifier().setAccel(int16_t(SHIFT | VK_F5), this, &KelvoView::cascadeCommand);
    notifier().setAccel(int16_t(SHIFT | VK_F4), this, &KelvoView::tileCommand);

    // Every font and the printer exist before anything uses them.
    defaultWorkflowFont = new (std::nothrow) MapFont("Arial", 10, 0, 0, 0, 0);
    if (defaultWorkflowFont && model)
        model->applyWorkflowFont(defaultWorkflowFont);
    printer = new (std::nothrow) MapPrinter(this);
    notifier().beginWait();
    if (printer && !printer->deviceValid)
        for (int16_t id : printCommands)
            enableCommand(id, 0);
    headerFont = new (std::nothrow) MapFont("Arial", 12, 1, 0, 0, 0);
    defaultTextFont = new (std::nothrow) MapFont("Arial", 12, 0, 0, 0, 0);
    if (defaultTextFont) {
        if (model)
            model->applyTextFont(defaultTextFont);
        MapPort port(this);
        if (port.open()) {
            port.useFont(defaultTextFont);
            port.close();
        }
        port.useFont(nullptr);
    }
    footerFont = new (std::nothrow) MapFont("Arial", 10, 0, 0, 0, 0);
    // One test covers all the allocations above. It comes before any map is opened, so no business
    // process has to be cleaned up here.
    if (!defaultWorkflowFont || !headerFont || !defaultTextFont || !footerFont || !printer ||
        !model) {
        AppError::report(MSG_NO_MEMORY, MODULE, 692);
        closeBanner();
        notifier().endWait();
        return;
    }

    WfBusProcess* process = nullptr;
    if (mapPath) {
        process = model->openMap(mapPath, 1);
        if (process) {
            // Checked and computed as every map that is opened.
            showCheckingNotice();
            process->checkAndRecalculate(1);
        }
    }
    // Reached with no path given as well as with a path that openMap could not read; both end with
    // a new map.
    if (!process)
        process = model->newMap();
    if (!process) {
        AppError::report(MSG_NO_MEMORY, MODULE, 716);
        closeBanner();
        notifier().endWait();
        return;
    }
    rebuildRecentFiles();
    // No map window exists yet, so this clears the checking notice to an empty line.
    showPrompt(-1);
    if (toolBar) {
        toolBar->beginGroup(0, 0);
        for (const FrameButton& b : frameButtons)
            toolBar->addButton(b.names, b.commandId, -1, BUTTON_STYLE);
        MapView::addButtons(this);
    }
    enableMapCommands(0);
    closeBanner();
    // On failure the message is already reported and the process is gone, so only the wait state
    // is left to end. The frame stays, without a map.
    if (!openMapWindow(process, 758, 767)) {
        notifier().endWait();
        return;
    }
    // The client rectangle starts at 0,0, so its right and bottom are the width and height that
    // resized expects.
    if (!isZoomed()) {
        RECT r;
        GetClientRect(hwnd(), &r);
        resized(int16_t(r.right), int16_t(r.bottom));
    }
    // Comes last because winDispatch works with the printer, the tool bar and the active map.
    notifier().dispatchRaw(this, true);
    if (statusBar)
        statusBar->setRedraw(1);
    // The map window exists now: the status line shows its text.
    showPrompt(-1);
    notifier().endWait();
}

KelvoView::~KelvoView() {
    // Raw messages stop first, so winDispatch is not called while the objects it uses are being
    // deleted.
    notifier().dispatchRaw(this, false);
    hide();
    notifier().removeAccel(VK_F1);
    notifier().removeAccel(int16_t(SHIFT | VK_F5));
    notifier().removeAccel(int16_t(SHIFT | VK_F4));
    // Map windows still open go, with their business processes, before the bars and fonts
    // they use; the model keeps no pointer to them.
    if (client())
        for (VMdiView* child : client()->children()) {
            // The process leaves the model's list before its window is freed, since the window
            // deletes the process with itself.
            if (auto* map = dynamic_cast<MapView*>(child); map && model)
                model->openMaps.remove(map->businessProcess());
            child->free();
        }
    delete printer;
    printer = nullptr;
    if (hwnd()) {
        // A maximized frame keeps the last normal rectangle in AppRect and only sets the flag,
        // which the constructor reads at the next start. This must happen before
        // saveWindowSettings below.
        if (!isZoomed()) {
            getAbs(&AppSettings.AppRect[0], &AppSettings.AppRect[1], &AppSettings.AppRect[2],
                   &AppSettings.AppRect[3]);
            AppSettings.AppMaximized = 0;
        } else {
            AppSettings.AppMaximized = 1;
        }
    }
    delete toolBar;
    toolBar = nullptr;
    if (model) {
        model->saveWindowSettings();
        model->mainView = nullptr;
    }
    // The loop runs over the addresses of the members, so each member itself is set to null. Ports
    // must forget a font before it is deleted, or they would keep a dangling pointer.
    for (MapFont** font : {&defaultWorkflowFont, &headerFont, &defaultTextFont, &footerFont}) {
        VPort::forgetEverywhere(*font);
        delete *font;
        *font = nullptr;
    }
    // The client area lets go of the brush before the brush is deleted.
    if (client())
        client()->setBackground(nullptr);
    VPort::forgetEverywhere(frameBrush);
    delete frameBrush;
    frameBrush = nullptr;
    quitHelp();
    delete statusBar;
    statusBar = nullptr;
    closeBanner();
    delete mainMenu;
    delete mdiMenu;
    mainMenu = mdiMenu = nullptr;
}

// Can be called repeatedly: the pointer is cleared, and deleting null does nothing. The
// constructor closes the banner on its way, and the destructor calls this again for any path that
// did not.
void KelvoView::closeBanner() {
    delete banner;
    banner = nullptr;
}

// Null also when the active child is some other kind of window than a MapView.
MapView* KelvoView::activeMap() const {
    return client() ? dynamic_cast<MapView*>(client()->activeChild()) : nullptr;
}

// Takes the process off the model's list but does not delete it; that stays with the caller.
void KelvoView::dropProcess(WfBusProcess* process) {
    if (model)
        model->openMaps.remove(process);
}

// Takes over the process: on success the returned window owns it, on failure it is deleted. The
// two line numbers only tell the error report which caller and which step failed.
MapView* KelvoView::openMapWindow(WfBusProcess* process, int16_t noWindowLine, int16_t failedLine) {
    auto* view = new (std::nothrow) MapView(this, process);
    if (!view) {
        // Nothing owns the business process: it leaves the open maps and goes.
        AppError::report(MSG_NO_MEMORY, MODULE, noWindowLine);
        dropProcess(process);
        delete process;
        return nullptr;
    }
    if (!view->isBuilt()) {
        // The window deletes its business process with itself.
        AppError::report(MSG_NO_MEMORY, MODULE, failedLine);
        dropProcess(process);
        // Deleting the view deletes the process too, so a separate delete here would free it
        // twice.
        delete view;
        return nullptr;
    }
    return view;
}

// ---- status line

const char* KelvoView::commandPrompt(int16_t commandId) {
    return commandPromptAt(commandIndex(commandId));
}

// -1 stands for no command. That, an unknown command and an empty prompt all fall back to the
// active map's own text, or to an empty line without a map.
int16_t KelvoView::showPrompt(int16_t commandId) {
    const char* prompt = commandId == -1 ? nullptr : commandPrompt(commandId);
    if (prompt && *prompt) {
        statusText.puts(prompt);
    } else {
        MapView* map = activeMap();
        statusText.puts(map ? map->statusText() : "");
    }
    if (statusBar)
        statusBar->update();
    return 1;
}

// Only null falls back to the map's text; an empty string is shown as it is and blanks the line.
int16_t KelvoView::showStatus(const char* text) {
    if (text) {
        statusText.puts(text);
    } else {
        MapView* map = activeMap();
        statusText.puts(map ? map->statusText() : "");
    }
    if (statusBar)
        statusBar->update();
    return 1;
}

int16_t KelvoView::showCheckingNotice() {
    return showStatus(loadText(TXT_CHECKING).c_str());
}

// A text wins over the command, even an empty one; commandId counts only when text is null.
int16_t KelvoView::toolNotice(const char* text, int16_t commandId) {
    return text ? showStatus(text) : showPrompt(commandId);
}

int16_t KelvoView::copyStatusText(char* buffer) {
    if (!buffer)
        return 0;
    // The buffer must hold STATUS_TEXT_SIZE bytes. Longer text is cut to one less, which leaves
    // room for the closing zero.
    const size_t n = std::min(statusText.size(), STATUS_TEXT_SIZE - 1);
    std::memcpy(buffer, statusText.gets(), n);
    buffer[n] = 0;
    return 0;
}

// ---- raw messages

int16_t KelvoView::winDispatch(VEvent& event) {
    switch (event.message) {
    case WM_ACTIVATE:
        if (event.wParam == WA_ACTIVE)
            if (MapView* map = activeMap())
                map->updateCommands(0);
        break;
    case WM_WININICHANGE: {
        const auto* section = reinterpret_cast<const char*>(event.lParam);
        // Windows names the changed section in lParam. "windows" is where the default printer is
        // kept; a null name doesn't say what changed, so the printer is read again then too.
        if (!section || sameIgnoringCase(section, "windows")) {
            if (printer && printer->readDeviceCaps(0) == 1)
                update();
            // Read after readDeviceCaps, so the commands follow the printer's new state. A missing
            // printer counts as invalid.
            const bool valid = printer && printer->deviceValid;
            for (int16_t id : printCommands)
                enableCommand(id, valid ? 1 : 0);
            if (toolBar) {
                // The button asks for more than the menu commands do: a valid printer and an
                // active map. Otherwise its handler is taken away.
                if (valid && activeMap())
                    toolBar->bindButton(2, this, &KelvoView::printMap);
                else
                    toolBar->bindButton(2, nullptr, nullptr);
            }
        } else if (sameIgnoringCase(section, "intl") && client()) {
            // Regional settings affect how the maps' figures are written, so each map window drops
            // its bounds and its process looks at the currency settings again.
            for (VMdiView* child : client()->children())
                if (auto* map = dynamic_cast<MapView*>(child)) {
                    map->invalidateBounds();
                    if (WfBusProcess* process = map->businessProcess())
                        process->checkCurrencySettings();
                    update();
                }
        }
        break;
    }
    case WM_MENUSELECT: {
        const UINT flags = LOWORD(DWORD(event.lParam));
        // For a submenu wParam is no command number, so -1 is used. When a menu closes, Windows
        // sends flags of 0xFFFF; these contain MF_POPUP as well, so the line returns to the map's
        // text.
        showPrompt((flags & MF_POPUP) ? int16_t(-1) : int16_t(event.wParam));
        break;
    }
    default:
        break;
    }
    return 0;
}

int16_t KelvoView::quit() {
    while (client()) {
        // The list is fetched anew on each round because freeing a window changes it. The loop
        // ends only because a freed child leaves that list.
        std::vector<VMdiView*> children = client()->children();
        if (children.empty())
            break;
        VMdiView* first = children.front();
        // A nonzero result is a refusal and stops at once; the windows closed before it stay
        // closed.
        if (first->close())
            return 1;
        first->free();
    }
    return 0;
}

int16_t KelvoView::setChildFocus(VWindow* child) {
    focusChild = child;
    return 0;
}

// ---- layout

void KelvoView::sizeOfImage(int16_t* width, int16_t* height) {
    // The base class gives the size first; the status bar's height then comes off, so child
    // windows are not placed under it. Either bar or height may be null.
    VMdiAppView::sizeOfImage(width, height);
    if (statusBar && height)
        *height = int16_t(*height - statusBar->barHeight());
}

int16_t KelvoView::resized(int16_t width, int16_t height) {
    // The status bar's height comes off first. With 800 by 600, a status bar of 20 and a top tool
    // bar 30 high, h is 580, y is 29 and ch is 551, so the client area ends at 580, right above
    // the status bar. A left bar 40 wide gives x 39 and w 761, which again reach 800.
    const int16_t h = int16_t(height - (statusBar ? statusBar->barHeight() : 0));
    int16_t x = 0, y = 0, w = width, ch = h;
    if (toolBar) {
        // The tool bar is laid out before its frame is read, since the sizes below depend on the
        // result.
        toolBar->layout(width, h);
        int16_t tx = 0, ty = 0, tw = 0, th = 0;
        toolBar->getFrame(&tx, &ty, &tw, &th);
        // The bar and the client area share one line of pixels.
        switch (toolBar->position()) {
        case ToolBar::Top:
            y = int16_t(th - 1);
            ch = int16_t(h - th + 1);
            break;
        case ToolBar::Bottom:
            ch = int16_t(h - th + 1);
            break;
        case ToolBar::Left:
            x = int16_t(tw - 1);
            w = int16_t(width - tw + 1);
            break;
        case ToolBar::Right:
            w = int16_t(width - tw + 1);
            break;
        default:
            break;
        }
    }
    if (client()) {
        client()->move(x, y, w, ch);
        client()->update();
    }
    if (statusBar) {
        statusBar->layout();
        statusBar->update();
    }
    // Skipped while maximized, so that AppRect keeps the normal position and size.
    if (hwnd() && !isZoomed())
        getAbs(&AppSettings.AppRect[0], &AppSettings.AppRect[1], &AppSettings.AppRect[2],
               &AppSettings.AppRect[3]);
    return 1;
}

int16_t KelvoView::moved(int16_t x, int16_t y) {
    // Only the position changes here; the size in the other two entries is kept up by resized.
    if (hwnd() && !isZoomed()) {
        AppSettings.AppRect[0] = x;
        AppSettings.AppRect[1] = y;
    }
    return 1;
}

// A failure is not reported: the window runs on without the bar, and the code that uses statusBar
// tests it for null.
int16_t KelvoView::createStatusBar() {
    auto* bar = new (std::nothrow) StatusBar(this);
    if (!bar)
        return 0;
    statusBar = bar;
    bar->setTextSource(this, &KelvoView::copyStatusText);
    bar->show();
    return 1;
}

int16_t KelvoView::createToolBar() {
    // AppSettings.IconBar is the bar's position, the same value that statusBarSettingChanged later
    // hands to layoutBars.
    toolBar = new (std::nothrow) ToolBar(this, AppSettings.IconBar);
    if (!toolBar) {
        AppError::report(MSG_NO_MEMORY, MODULE, 1217);
        return 0;
    }
    toolBar->setNoticeTarget(this, &KelvoView::toolNotice);
    return 1;
}

// The second parameter is not used. The layout is redone even without a tool bar, which is what
// statusBarSettingChanged relies on.
int16_t KelvoView::layoutBars(int16_t position, int16_t) {
    if (toolBar)
        toolBar->setPosition(position);
    RECT r;
    GetClientRect(hwnd(), &r);
    return resized(int16_t(r.right), int16_t(r.bottom));
}

int16_t KelvoView::statusBarSettingChanged() {
    bool made = false;
    // Acts only when the bar and the setting disagree; if they agree, just the layout and the
    // redraw below run.
    if (statusBar && !AppSettings.StatusBar) {
        delete statusBar;
        statusBar = nullptr;
    } else if (!statusBar && AppSettings.StatusBar) {
        made = createStatusBar() != 0;
    }
    layoutBars(AppSettings.IconBar, AppSettings.IconBarRes);
    // A new bar gets its redraw switched on only after the layout has placed it, in the same order
    // as in the constructor.
    if (made && statusBar)
        statusBar->setRedraw(1);
    update();
    return 1;
}
