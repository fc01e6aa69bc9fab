/*
 * Runs icon bars whose windows belong to a library loaded at run time. The first bar loads the
 * library and creates one host window, which all bars share along with the callback table and the
 * busy flag; the last joined bar to go destroys both. After construction, open creates the bar
 * window, and requests then travel as messages to the host or bar window. In the other direction
 * the library calls IB_MESSAGEPROC, which finds the bar by its owner's window and lets message
 * turn the code into button operations, client calls or answers about the bar's state.
 */
#include "frame/IconBar.h"

#include "foundation/AppError.h"
#include "frame/IconButton.h"
#include "platform/base/GlobalMemory.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VWindow.h"
#include "platform/win/Message.h"
#include "platform/win/Module.h"
#include "platform/win/WinGdi.h"

#include <cstring>
#include <new>
#include <string>

V_DEFINE_CLASS(IconBar, VObject)

namespace {

constexpr UINT MSG_NO_MEMORY = 4010;
constexpr const char* MODULE = "iconbar";
constexpr int16_t PATH_ROOM = 127;
constexpr WPARAM FOLDER_KIND = 19;
constexpr DWORD FLOATING_FLAG = 0x10;
constexpr int16_t TITLE_ROOM = 80;
// The letters of the icon libraries by resolution 1 to 3: TESSICNe, TESSICNv, TESSICNs.
constexpr char RESOLUTION_LETTERS[] = "evs";

std::string& directory() {
    static std::string dir;
    return dir;
}

// The program file's folder with its separator, from the module's own file name.
void findProgramDirectory() {
    if (!directory().empty())
        return;
    // The array is zero-filled and one byte longer than the size passed on, so a path that fills
    // the room is still terminated.
    char path[PATH_ROOM + 1] = "";
    GetModuleFileName(notifier().instance(), path, PATH_ROOM);
    std::string p = path;
    size_t cut = p.find_last_of("\\/");
    // "C:\APP\PROG.EXE" has its last separator at position 6, which gives "C:\APP\". File names
    // can then be appended directly.
    directory() = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}

// The first match wins, so messages for an owner window reach one bar only. Bars without an owner
// are skipped.
IconBar* barOf(HWND owner) {
    for (VObject* o : IconBar::iconBars()) {
        auto* bar = static_cast<IconBar*>(o);
        if (bar->owner && bar->owner->hwnd() == owner)
            return bar;
    }
    return nullptr;
}

// A flag held while a call is on.
class Holding {
public:
    explicit Holding(int16_t& flag) : held(flag), before(flag) { held = 1; }
    // Restoring the earlier value rather than 0 keeps the flag set through nested holds until the
    // outermost one ends.
    ~Holding() { held = before; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    int16_t& held;
    int16_t before;
};

} // namespace

int16_t IconBar::barCount = 0;
HINSTANCE IconBar::library = 0;
HWND IconBar::hostWindow = 0;
// The library is given the address of this table, so it is static and outlives each single bar.
IconBarCallbacks IconBar::callbackTable;
// Set while message itself sends a press or release to the host, so that the resulting code 8 is
// not taken for a user's click.
int16_t IconBar::busy = 0;

VOrdCollect& IconBar::iconBars() {
    static VOrdCollect bars;
    return bars;
}

const char* IconBar::programDirectory() {
    findProgramDirectory();
    return directory().c_str();
}

HGLOBAL IB_MEMORYALLOC(DWORD size) {
    // A moveable block is known by its handle; it has to go through IB_MEMORYLOCK before its bytes
    // can be used.
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

HGLOBAL IB_MEMORYREALLOC(HGLOBAL block, DWORD size) {
    // Zero-init applies to the bytes added when the block grows.
    return GlobalReAlloc(block, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
}

void* IB_MEMORYLOCK(HGLOBAL block) {
    return GlobalLock(block);
}

BOOL IB_MEMORYUNLOCK(HGLOBAL block) {
    // GlobalUnlock returns 0 when the last lock is gone, so its result would read as failure here.
    GlobalUnlock(block);
    return 1;
}

DWORD IB_MEMORYSIZE(HGLOBAL block) {
    return GlobalSize(block);
}

BOOL IB_MEMORYFREE(HGLOBAL block) {
    // GlobalFree returns a null handle on success, the opposite sense of this BOOL.
    GlobalFree(block);
    return 1;
}

LRESULT IB_MESSAGEPROC(HWND owner, HWND host, WORD, WORD, WORD code, LPARAM a, LPARAM b) {
    IconBar* bar = barOf(owner);
    return bar ? bar->message(host, code, a, b) : 0;
}

IconBar::IconBar(VWindow* ownerWindow, uint8_t res, uint8_t place, const VRectangle* r,
                 VObject* target, VMethod operation)
    : owner(ownerWindow), resolution(res), requestedResolution(res), placement(place),
      client(target), method(operation) {
    findProgramDirectory();
    const std::string dir = directory();
    if (barCount == 0 && !hostWindow) {
        library = LoadLibrary((dir + ICON_BAR_LIBRARY).c_str());
        // 16-bit LoadLibrary reports errors as values below 32. They are replaced by 0 so that no
        // later step frees them as a module.
        if (library < 32) {
            library = 0;
        } else {
            hostWindow = CreateWindow(ICON_BAR_HOST_CLASS, "", WS_POPUP, 0, 0, 0, 0,
                                      owner ? owner->hwnd() : 0, 0, notifier().instance(), nullptr);
        }
    }
    // Without a host window the bar stays unjoined: it is not counted or listed, open returns 0,
    // and the destructor leaves the shared state alone.
    if (!hostWindow) {
        if (barCount == 0 && library) {
            FreeLibrary(library);
            library = 0;
        }
        return;
    }
    ++barCount;
    joined = true;
    callbackTable.alloc = MakeProcInstance(&IB_MEMORYALLOC, notifier().instance());
    callbackTable.realloc = MakeProcInstance(&IB_MEMORYREALLOC, notifier().instance());
    callbackTable.lock = MakeProcInstance(&IB_MEMORYLOCK, notifier().instance());
    callbackTable.unlock = MakeProcInstance(&IB_MEMORYUNLOCK, notifier().instance());
    callbackTable.size = MakeProcInstance(&IB_MEMORYSIZE, notifier().instance());
    callbackTable.free = MakeProcInstance(&IB_MEMORYFREE, notifier().instance());
    callbackTable.message = MakeProcInstance(&IB_MESSAGEPROC, notifier().instance());
    // Listed before the host learns the callbacks, because IB_MESSAGEPROC searches this list and
    // answers 0 for a bar it does not find.
    iconBars().add(this);
    const std::string table = dir + "tessaly.tbl";
    std::string folder = dir;
    // The folder is sent without its closing separator: "C:\APP\" becomes "C:\APP".
    if (!folder.empty())
        folder.pop_back();
    hostSend(iconbar::SET_CALLBACKS, 0, LPARAM(&callbackTable));
    hostSend(iconbar::SET_TABLE, 0, LPARAM(table.c_str()));
    hostSend(iconbar::SET_FOLDER, FOLDER_KIND, LPARAM(folder.c_str()));
    // Stored before START, so a request with code 16 can already be answered with this rectangle.
    if (r)
        setRect(r);
    hostSend(iconbar::START, 0, 0);
}

IconBar::~IconBar() {
    // A bar counts from the moment it joined the host window, opened or not, so that the
    // last one to go gives the library back.
    if (joined) {
        // Once off the list, the bar can no longer be reached by callbacks sent while the host
        // window is being destroyed.
        iconBars().remove(this);
        if (--barCount == 0) {
            // The host is owned by the first bar's owner window and Windows destroys it along with
            // that one, so it may be gone already. It must go before the library, which holds its
            // window procedure.
            if (hostWindow && IsWindow(hostWindow))
                DestroyWindow(hostWindow);
            hostWindow = 0;
            if (library)
                FreeLibrary(library);
            library = 0;
        }
    }
    barId = 0;
    // Each grouped button is listed in buttons too, so the groups go first, while the buttons they
    // point to still exist.
    groups.freeContents();
    buttons.freeContents();
}

LRESULT IconBar::hostSend(UINT message, WPARAM wParam, LPARAM lParam) const {
    return hostWindow ? SendMessage(hostWindow, message, wParam, lParam) : 0;
}

// Before open has created the bar window this sends nothing and returns 0, which callers see as an
// empty answer.
LRESULT IconBar::barSend(UINT message, WPARAM wParam, LPARAM lParam) const {
    return barWindow ? SendMessage(barWindow, message, wParam, lParam) : 0;
}

int16_t IconBar::open(const char* file) {
    if (!hostWindow || !owner)
        return 0;
    // While this is held, code 4 does not reach the client, so opening and showing the bar does
    // not trigger its operation.
    Holding hold(barBusy);
    DWORD opened = DWORD(hostSend(iconbar::OPEN_BAR, 0, LPARAM(owner->hwnd())));
    // The result packs two 16-bit values: 0x12340003 means bar id 3 and window 0x1234. Id 0 means
    // that no bar was opened.
    barId = LOWORD(opened);
    barWindow = HWND(HIWORD(opened));
    if (!barId)
        return 0;
    if (file) {
        hostSend(iconbar::LOAD_FILE, barId, LPARAM(file));
    } else {
        const std::string smi = directory() + "Tessaly.SMI";
        hostSend(iconbar::LOAD_DEFAULT, barId, LPARAM(smi.c_str()));
    }
    barSend(iconbar::SHOW_BAR, barId, 0);
    if (placement != iconbar::FLOATING) {
        barSend(iconbar::SHOW_DOCKED, barId, 0);
        barSend(iconbar::SHOW_LAST, barId, 0);
    }
    return 1;
}

int16_t IconBar::setResolution(uint8_t value) {
    // The range also guards the letter lookup below, where value 1 reads index 0 and value 3 index
    // 2.
    if (value < 1 || value > 3)
        return 0;
    const uint8_t old = resolution;
    // Set before the send, so a code 9 arriving during the call gets the new value; it is put back
    // when the host refuses the icons.
    resolution = value;
    if (!hostWindow)
        return 1;
    const std::string icons = directory() + "TESSICN" + RESOLUTION_LETTERS[value - 1] + ".dll";
    if (!hostSend(iconbar::SET_ICONS, 1, LPARAM(icons.c_str()))) {
        resolution = old;
        return 0;
    }
    return 1;
}

int16_t IconBar::changeResolution(uint8_t value) {
    // A refused resolution ends here, without a redraw.
    if (!setResolution(value))
        return 0;
    return refresh();
}

int16_t IconBar::setPlacement(uint8_t value) {
    // Kept even without a bar window, when the result is 0; open reads it later to decide whether
    // to dock the bar.
    placement = value;
    if (!barWindow)
        return 0;
    barSend(iconbar::SET_PLACEMENT, value, 0);
    if (value == iconbar::FLOATING) {
        barSend(iconbar::SHOW_FLOATING, barId, 0);
    } else {
        barSend(iconbar::SHOW_DOCKED, barId, 0);
        barSend(iconbar::SHOW_LAST, barId, 0);
    }
    return 1;
}

int16_t IconBar::refresh() {
    if (!hostWindow)
        return 0;
    hostSend(iconbar::REFRESH, barId, 0);
    return 1;
}

int16_t IconBar::getExtent(VRectangle* out) {
    RECT r{};
    barSend(iconbar::GET_EXTENT, barId, LPARAM(&r));
    if (out)
        out->set(Corners, r.left, r.top, r.right, r.bottom);
    // 1 means floating, 2 not floating. Before open the flags read as 0, so the result is 2 with
    // an empty rectangle.
    return (DWORD(barSend(iconbar::GET_FLAGS, barId, 0)) & FLOATING_FLAG) ? 1 : 2;
}

int16_t IconBar::getRect(VRectangle* out) const {
    // The rectangle is copied even when the result is 0; the caller has to check the result before
    // using it.
    if (out)
        *out = rect;
    return rectValid;
}

void IconBar::setRect(const VRectangle* value) {
    if (!value)
        return;
    rect = *value;
    rectValid = 1;
}

void IconBar::setTitle(const char* text) {
    std::strncpy(title, text ? text : "", TITLE_ROOM);
    // strncpy adds no terminator when the text has 80 characters or more, so the byte after them
    // is set here.
    title[TITLE_ROOM] = 0;
}

void IconBar::setNotice(VObject* target, VMethod operation) {
    noticeClient = target;
    noticeMethod = operation;
}

// Opens a new group; addButton puts later buttons into the newest one.
int16_t IconBar::beginGroup() {
    auto* group = new (std::nothrow) VOrdCollect;
    if (!group) {
        AppError::report(MSG_NO_MEMORY, MODULE, __LINE__);
        return 0;
    }
    groups.add(group);
    return 1;
}

IconButton* IconBar::addButton(int16_t index, int16_t latching, int16_t latched) {
    auto* b = new (std::nothrow) IconButton(index, latching, latched);
    if (!b) {
        AppError::report(MSG_NO_MEMORY, MODULE, __LINE__);
        return nullptr;
    }
    // The bar owns the button from here and frees it in its destructor; the caller gets a pointer
    // for use only.
    buttons.add(b);
    if (auto* group = static_cast<VOrdCollect*>(groups.last()))
        group->add(b);
    return b;
}

IconButton* IconBar::button(int16_t index) const {
    for (VObject* o : buttons)
        if (static_cast<IconButton*>(o)->index == index)
            return static_cast<IconButton*>(o);
    return nullptr;
}

int16_t IconBar::bindButton(int16_t index, VObject* target, VMethod operation) {
    IconButton* b = button(index);
    if (!b)
        return 0;
    b->bind(target, operation);
    return 1;
}

int16_t IconBar::bindToggle(int16_t index, VObject* target, VMethod operation) {
    IconButton* b = button(index);
    if (!b)
        return 0;
    b->bindToggle(target, operation);
    return 1;
}

int16_t IconBar::select(int16_t index) {
    if (!hostWindow || !button(index))
        return 0;
    // The host counts buttons from 1, so index 4 is sent as 5. That leaves 0 free to mean no
    // button in clickedButton.
    hostSend(iconbar::PRESS, barId, LPARAM(index + 1));
    hostSend(iconbar::PRESSED, barId, 0);
    return 1;
}

int16_t IconBar::enable(int16_t on) {
    if (!barWindow)
        return 0;
    barSend(on ? iconbar::ENABLE : iconbar::DISABLE, barId, 0);
    return 1;
}

int16_t IconBar::setButtonState(int16_t index, int16_t state) {
    IconButton* b = button(index);
    if (!b)
        return 0;
    b->enabled = state ? 1 : 0;
    // The low word holds the host's button number and the high word the state: index 4 enabled
    // gives 0x00010005.
    hostSend(iconbar::UPDATE_BUTTON, barId, LPARAM(MAKELONG(WORD(index + 1), WORD(b->enabled))));
    return 1;
}

int16_t IconBar::buttonState(int16_t index) const {
    IconButton* b = button(index);
    // An unknown index gives 0, the same as a disabled button.
    return b ? b->enabled : 0;
}

int16_t IconBar::query(int16_t* placementOut, int16_t* resolutionOut) {
    // An open bar may have been moved by the user, so its placement is read afresh; otherwise the
    // last known one is reported and the result is 0.
    if (barWindow) {
        barSend(iconbar::GET_PLACEMENT, barId, 0);
        placement = uint8_t(barSend(iconbar::QUERY_PLACEMENT, barId, 0));
    }
    if (placementOut)
        *placementOut = placement == iconbar::FLOATING ? 5 : placement;
    if (resolutionOut)
        *resolutionOut = resolution;
    return barWindow ? 1 : 0;
}

int16_t IconBar::clickedButton(HWND host) const {
    // A set low bit means there is no click to report. Otherwise the result is the host's number,
    // from which callers take 1 to get the index.
    if (DWORD(SendMessage(host, iconbar::GET_CLICK_STATE, barId, 0)) & 1)
        return 0;
    return int16_t(SendMessage(host, iconbar::GET_CLICKED, barId, 0));
}

void IconBar::notice(const char* text) {
    perform(noticeClient, noticeMethod, this, text);
}

LRESULT IconBar::message(HWND host, WORD code, LPARAM a, LPARAM b) {
    switch (code) {
    case 2:
    case 7: {
        int16_t number = clickedButton(host);
        IconButton* pressed = number > 0 ? button(int16_t(number - 1)) : nullptr;
        if (!pressed)
            return 0;
        if (pressed->enabled) {
            // An enabled button runs its operation. A disabled one is released again on code 7,
            // with busy held so that a code 8 caused by the release is ignored.
            pressed->fire();
        } else if (code == 7) {
            Holding hold(busy);
            hostSend(iconbar::RELEASE, barId, LPARAM(number));
        }
        return 1;
    }
    case 3:
        notice(reinterpret_cast<const char*>(b));
        return 1;
    case 4:
        // Skipped while open is still at work on this bar.
        if (!barBusy)
            perform(client, method, this);
        return 1;
    case 5: {
        auto* r = reinterpret_cast<RECT*>(b);
        if (!r)
            return 0;
        // Without an owner the rectangle comes back empty, but still counts as answered.
        int16_t w = 0, h = 0;
        if (owner)
            owner->sizeOfImage(&w, &h);
        *r = RECT{0, 0, w, h};
        return 1;
    }
    case 6:
        notice("");
        return 1;
    case 8: {
        // The press sent below can come back as another code 8; without this check it would be
        // handled again.
        if (busy)
            return 0;
        int16_t number = clickedButton(host);
        IconButton* pressed = number > 0 ? button(int16_t(number - 1)) : nullptr;
        if (!pressed)
            return 0;
        // A latching button that is not latched is pressed again through the host, while a latched
        // one runs its toggle operation. Other buttons need nothing here.
        if (pressed->latching && !pressed->latched) {
            Holding hold(busy);
            hostSend(iconbar::PRESS, barId, LPARAM(number));
            hostSend(iconbar::PRESSED, barId, 0);
        } else if (pressed->latched) {
            pressed->fireToggle();
        }
        return 1;
    }
    case 9:
        return resolution;
    case 10:
        return setResolution(uint8_t(a));
    case 12:
        if (owner)
            owner->takeFocus();
        return 1;
    case 15: {
        // Takes over the bar's present rectangle, placement, title and resolution, which codes 16
        // to 18 and the getters hand out afterwards.
        RECT r{};
        barSend(iconbar::GET_RECT, barId, LPARAM(&r));
        rect.set(Corners, r.left, r.top, r.right, r.bottom);
        rectValid = 1;
        placement = uint8_t(barSend(iconbar::QUERY_PLACEMENT, barId, 0));
        // Emptied first, so a bar without a title does not keep an older one.
        title[0] = 0;
        if (barSend(iconbar::HAS_TITLE, barId, 0))
            SendMessage(host, iconbar::GET_TITLE, TITLE_ROOM + 1, LPARAM(title));
        title[TITLE_ROOM] = 0;
        requestedResolution = resolution;
        return 1;
    }
    case 16: {
        auto* r = reinterpret_cast<RECT*>(a);
        if (r)
            *r = RECT{rect.left(), rect.top(), rect.right(), rect.bottom()};
        // Tells the library whether the rectangle just filled in was ever set.
        return rectValid;
    }
    case 17:
        return placement == iconbar::FLOATING ? 5 : placement;
    case 18:
        // This is the resolution given to the constructor or taken over by the last code 15, so it
        // can differ from the one in use after setResolution.
        return requestedResolution;
    case 19:
        return a;
    default:
        return 0;
    }
}
