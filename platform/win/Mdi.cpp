// MDICLIENT over QMdiArea with the Win16 activation rules, the Window menu's child list,
// tile / cascade / arrange, maximised children, DefFrameProc and DefMDIChildProc.
#include "platform/win/Mdi.h"

#include "platform/win/ControlsImpl.h"
#include "platform/win/GdiInternal.h"
#include "platform/win/IconImpl.h"
#include "platform/win/Menu.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include <map>

namespace win::detail {

namespace {

// Keeps the MDI state that QMdiArea does not hold: the active child, the Window menu and the list
// of children shown in it. A child enters through mdiAdopt, is shown by mdiShowChild and leaves
// through mdiChildGoing. Messages to the client arrive in mdiClientProc, while DefFrameProc and
// DefMDIChildProc turn frame and child messages into calls on the same state. Activation from
// these paths and from Qt's own signal meets in activateChild, which sends the messages and
// refreshes the menu. Sent messages can destroy windows, so handles are looked up again after
// them.
class MdiClientControl : public ControlBase {
public:
    using ControlBase::ControlBase;
    QMdiArea* area{nullptr};
    // Zero while no child is active.
    HWND active{0};
    HMENU windowMenu{0};
    // Command id of the first listed child; this id and the nine after it are taken as the list's
    // own.
    UINT firstChild{0};
    // Above zero while this code itself drives the area, so that the activation signal is not
    // taken for a user's choice. It is a count because such calls can nest.
    int guard{0};
    // Window-menu items of the children, in the order the children were made.
    std::vector<HWND> listed;
    // Tells refreshWindowMenu that the separator before the list is its own and may be deleted.
    bool separatorAdded{false};
};

// Null when the window is gone or is of another kind, so it also serves as the test that the
// client is still alive.
MdiClientControl* clientOf(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->cls->kind != Kind::MdiClient)
        return nullptr;
    return static_cast<MdiClientControl*>(w->control.get());
}

// A sub-window is what marks an MDI child; other windows give 0.
HWND clientOfChild(HWND child) {
    Window* w = find(child);
    return w && w->subWindow ? w->parent : 0;
}

// The child list at the end of the Window menu: a separator and "&1 title" ... by id.
void refreshWindowMenu(HWND client) {
    MdiClientControl* c = clientOf(client);
    if (!c || !c->windowMenu || !IsMenu(c->windowMenu))
        return;
    HMENU menu = c->windowMenu;
    // Goes backwards from the end and stops at the first item outside the id range, so the
    // program's own items stay. Going backwards also keeps the remaining positions valid after
    // each deletion.
    for (int16_t i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        UINT id = GetMenuItemID(menu, i);
        if (id == UINT(-1) || id < c->firstChild || id >= c->firstChild + 10)
            break;
        DeleteMenu(menu, UINT(i), MF_BYPOSITION);
    }
    // With the list gone, the separator added last time is now the final item.
    int16_t last = int16_t(GetMenuItemCount(menu) - 1);
    if (c->separatorAdded && last >= 0 &&
        (GetMenuState(menu, UINT(last), MF_BYPOSITION) & MF_SEPARATOR))
        DeleteMenu(menu, UINT(last), MF_BYPOSITION);
    c->separatorAdded = false;
    std::vector<HWND> alive;
    for (HWND h : c->listed)
        if (IsWindow(h))
            alive.push_back(h);
    c->listed = alive;
    // Without children the menu ends with the program's own items, with no separator left over.
    if (alive.empty())
        return;
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    c->separatorAdded = true;
    // Only nine children get an item, one digit each. With firstChild 100 the third child shows as
    // "&3 title" and has id 102.
    for (size_t i = 0; i < alive.size() && i < 9; ++i) {
        char title[128];
        GetWindowText(alive[i], title, sizeof title);
        std::string text = "&" + std::to_string(i + 1) + " " + title;
        AppendMenu(menu, MF_STRING | (alive[i] == c->active ? MF_CHECKED : 0),
                   c->firstChild + UINT(i), text.c_str());
    }
}

// Changes the active child. The old child is told first, then the new one; both get the new child
// in the low word of lParam and the old one in the high word. A child of 0 only deactivates.
void activateChild(HWND client, HWND child) {
    MdiClientControl* c = clientOf(client);
    if (!c || c->active == child)
        return;
    HWND old = c->active;
    // Stored before any message goes out, so a nested call for the same child, for example from
    // its WM_SETFOCUS, returns at once.
    c->active = child;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, FALSE, LPARAM(MAKELONG(child, old)));
    }
    // The old child's handlers may have destroyed the client.
    if (!(c = clientOf(client)))
        return;
    if (child && IsWindow(child)) {
        Window* w = find(child);
        if (w && w->subWindow) {
            // Without the guard the area's signal would come back here during the call.
            ++c->guard;
            c->area->setActiveSubWindow(w->subWindow);
            --c->guard;
        }
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, TRUE, LPARAM(MAKELONG(child, old)));
        HWND focus = GetFocus();
        // The focus moves only when it is not already in the child, and only while the client's
        // top-level window is the active one. Activating a child in a background frame therefore
        // does not pull the focus over.
        if (IsWindow(child) && (!focus || !(focus == child || IsChild(child, focus))) &&
            GetActiveWindow() == topLevelOf(client))
            SetFocus(child);
    }
    // Moves the check mark to the new active child.
    refreshWindowMenu(client);
}

// Moves and sizes that QMdiArea makes (tile, cascade, the user) reach the child's record.
class SubWindowWatch : public QObject {
public:
    // Belongs to the sub-window it watches and goes with it.
    SubWindowWatch(HWND child, QObject* sub) : QObject(sub), child(child) {}
    bool eventFilter(QObject*, QEvent* e) override {
        Window* w = win::detail::find(child);
        if (!w)
            return false;
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Changes made while settingGeometry is nonzero, or before the window is created, are
            // not passed on.
            if (w->settingGeometry == 0 && w->created)
                frameGeometryChanged(*w);
            return false;
        case QEvent::Close:
            // Qt must not close the sub-window by itself. The request is posted as SC_CLOSE, so
            // the child's window procedure decides, and returning true keeps the event from the
            // sub-window.
            e->ignore();
            PostMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        default:
            return false;
        }
    }

private:
    HWND child;
};

} // namespace

// The client's background is what its WM_ERASEBKGND paints (the frame's brush when the
// program set one, else the class's), painted before the area draws its children.
class ClientErase : public QObject {
public:
    // The area is the parent, so the filter lives as long as the area does.
    ClientErase(HWND client, QObject* parent) : QObject(parent), client(client) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* viewport = qobject_cast<QWidget*>(watched);
        if (e->type() != QEvent::Paint || !viewport || !IsWindow(client))
            return false;
        QImage image(viewport->size(), QImage::Format_RGB32);
        // Whatever the erase message leaves unpainted stays white.
        image.fill(Qt::white);
        if (HDC hdc = gdi::createImageDC(&image)) {
            SendMessage(client, WM_ERASEBKGND, WPARAM(hdc), 0);
            DeleteDC(hdc);
        }
        QPainter(viewport).drawImage(0, 0, image);
        // The event goes on to the viewport, which draws over this background.
        return false;
    }

private:
    HWND client;
};

std::unique_ptr<Control> makeMdiClient(Window& w, const CREATESTRUCT& cs) {
    auto c = std::make_unique<MdiClientControl>(w.hwnd);
    HWND hwnd = w.hwnd;
    auto* area = new QMdiArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // With a brush of its own the area would paint over what ClientErase has drawn.
    area->setBackground(Qt::NoBrush);
    // The filter sits on the viewport because a scroll area receives its paint events there.
    area->viewport()->installEventFilter(new ClientErase(hwnd, area));
    // Without a create structure there is no Window menu, and the child list stays hidden until
    // WM_MDISETMENU supplies one.
    if (auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs.lpCreateParams)) {
        c->windowMenu = ccs->hWindowMenu;
        c->firstChild = ccs->idFirstChild;
    }
    // The lambda keeps the handle and looks the control up at each signal, so a signal that comes
    // after the client has gone does nothing.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [hwnd](QMdiSubWindow* sub) {
        MdiClientControl* mc = clientOf(hwnd);
        // Qt reports a null window when the frame loses the focus (a dialog, another
        // program): that is no change of the active child.
        if (!mc || mc->guard || !sub)
            return;
        HWND child = owningWindow(sub->widget());
        if (child && child != mc->active)
            activateChild(hwnd, child);
    });
    c->area = area;
    c->qtWidget = area;
    return c;
}

// Wraps the frame widget of a new child in a sub-window of its parent's area. Does nothing when
// the parent is not an MDI client.
void mdiAdopt(Window& w) {
    MdiClientControl* c = clientOf(w.parent);
    if (!c)
        return;
    auto* sub = new QMdiSubWindow;
    sub->setWidget(w.frame);
    sub->setWindowIcon(shownPicture(w.cls->icon));
    // The sub-window's lifetime follows the window record, not a close in Qt.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->installEventFilter(new SubWindowWatch(w.hwnd, sub));
    // Adding a sub-window can activate it in Qt; the real activation comes later, when the child
    // is shown.
    ++c->guard;
    c->area->addSubWindow(sub);
    --c->guard;
    sub->hide();
    w.subWindow = sub;
    c->listed.push_back(w.hwnd);
}

// Takes a child out while its record can still be found: first off the list, then activation
// passes on, and last its sub-window leaves the area.
void mdiChildGoing(HWND child) {
    HWND client = clientOfChild(child);
    MdiClientControl* c = clientOf(client);
    if (!c)
        return;
    // Off the list before activation moves, since activateChild rebuilds the menu from the list.
    c->listed.erase(std::remove(c->listed.begin(), c->listed.end(), child), c->listed.end());
    if (c->active == child) {
        HWND next = 0;
        Window* cw = find(client);
        // Picks the first visible child that is not itself being destroyed.
        for (HWND h : cw ? cw->children : std::vector<HWND>())
            if (h != child && IsWindowVisible(h) && !get(h).destroying)
                next = next ? next : h;
        if (next) {
            activateChild(client, next);
        } else {
            // The last one goes: it is told with 0 as the new child, and no child is active any
            // more.
            c->active = 0;
            SendMessage(child, WM_MDIACTIVATE, FALSE, LPARAM(MAKELONG(0, child)));
        }
    }
    // The messages above may have destroyed the client or the child.
    if ((c = clientOf(client))) {
        if (Window* w = find(child); w && w->subWindow) {
            ++c->guard;
            c->area->removeSubWindow(w->subWindow);
            --c->guard;
        }
        refreshWindowMenu(client);
    }
}

void mdiShowChild(HWND hwnd, int16_t command) {
    Window* w = find(hwnd);
    if (!w || !w->subWindow)
        return;
    QMdiSubWindow* sub = w->subWindow;
    // The state flags are set before the Qt call because its resize events can reach
    // frameGeometryChanged through SubWindowWatch during the call.
    switch (command) {
    case SW_SHOWMAXIMIZED:
        w->maximized = true;
        w->minimized = false;
        sub->showMaximized();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        w->minimized = true;
        w->maximized = false;
        sub->showMinimized();
        break;
    default:
        w->maximized = false;
        w->minimized = false;
        sub->showNormal();
        break;
    }
    if ((w = find(hwnd)))
        frameGeometryChanged(*w);
}

LRESULT mdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MdiClientControl* c = clientOf(hwnd);
    if (!c)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MDICREATE: {
        auto* mcs = reinterpret_cast<const MDICREATESTRUCT*>(lParam);
        if (!mcs)
            return 0;
        // These styles are added whatever the program asks for, so each child has a caption, a
        // system menu and a sizing frame.
        DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                      WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        // A new child opens maximised when the active one is maximised.
        bool maximize = (style & WS_MAXIMIZE) || IsZoomed(c->active);
        RECT area{};
        GetClientRect(hwnd, &area);
        int16_t x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
        int n = int(c->listed.size());
        // Default places step by 24 pixels and start again after eight: with three children listed
        // the next is at 72, 72, with eight at 0, 0. A default x also replaces y.
        if (x == CW_USEDEFAULT) {
            x = int16_t((n % 8) * 24);
            y = int16_t((n % 8) * 24);
        }
        // Two thirds of the client area: 600 by 300 gives 400 by 200.
        if (cx == CW_USEDEFAULT) {
            cx = int16_t(area.right * 2 / 3);
            cy = int16_t(area.bottom * 2 / 3);
        }
        UINT id = c->firstChild + UINT(n);
        HWND child =
            CreateWindow(mcs->szClass, mcs->szTitle, style & ~(WS_VISIBLE | WS_MAXIMIZE), x, y, cx,
                         cy, hwnd, HMENU(id), mcs->hOwner, const_cast<MDICREATESTRUCT*>(mcs));
        if (!child)
            return 0;
        ShowWindow(child, maximize ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        activateChild(hwnd, child);
        return child;
    }
    case WM_MDIDESTROY:
        DestroyWindow(HWND(wParam));
        return 0;
    case WM_MDIACTIVATE:
        // A handle that is not a child of this client is ignored.
        if (clientOfChild(HWND(wParam)) == hwnd)
            activateChild(hwnd, HWND(wParam));
        return 0;
    case WM_MDIGETACTIVE:
        // The child is in the low word; the high word is 1 when it is maximised.
        return LRESULT(MAKELONG(c->active, IsZoomed(c->active) ? 1 : 0));
    case WM_MDINEXT: {
        Window* w = find(hwnd);
        std::vector<HWND> kids;
        for (HWND h : w->children)
            if (IsWindowVisible(h))
                kids.push_back(h);
        if (kids.size() < 2)
            return 0;
        HWND from = wParam ? HWND(wParam) : c->active;
        auto at = std::find(kids.begin(), kids.end(), from);
        size_t i = at == kids.end() ? 0 : size_t(at - kids.begin());
        // A nonzero lParam steps backwards: of three children, index 0 goes to 2. An unknown
        // starting window counts as index 0.
        size_t next = lParam ? (i + kids.size() - 1) % kids.size() : (i + 1) % kids.size();
        activateChild(hwnd, kids[next]);
        return 0;
    }
    case WM_MDIMAXIMIZE:
        ShowWindow(HWND(wParam), SW_SHOWMAXIMIZED);
        return 0;
    case WM_MDIRESTORE:
        ShowWindow(HWND(wParam), SW_RESTORE);
        return 0;
    case WM_MDITILE:
    case WM_MDICASCADE: {
        // Arranging shows every child in its normal size first, as Windows does.
        Window* w = find(hwnd);
        for (HWND h : w->children)
            if (Window* cw = find(h); cw && cw->maximized)
                ShowWindow(h, SW_RESTORE);
        if ((c = clientOf(hwnd))) {
            // Activation signals that arranging causes in Qt must not change the active child.
            ++c->guard;
            if (message == WM_MDITILE)
                c->area->tileSubWindows();
            else
                c->area->cascadeSubWindows();
            --c->guard;
        }
        return TRUE;
    }
    case WM_MDIICONARRANGE:
        return 0;
    case WM_MDISETMENU: {
        HWND frame = GetParent(hwnd);
        HMENU old = GetMenu(frame);
        HMENU frameMenu = HMENU(LOWORD(DWORD(lParam)));
        HMENU windowMenu = HMENU(HIWORD(DWORD(lParam)));
        // A nonzero wParam leaves both menus as they are and only refreshes the list. Otherwise a
        // zero handle in either half of lParam keeps the present menu.
        if (!wParam) {
            if (c->windowMenu && windowMenu != c->windowMenu) {
                // The list leaves the old Window menu.
                std::vector<HWND> keep = c->listed;
                // With an empty list refreshWindowMenu only deletes its items and separator. The
                // children are put back afterwards for the new menu.
                c->listed.clear();
                refreshWindowMenu(hwnd);
                if ((c = clientOf(hwnd)))
                    c->listed = keep;
            }
            if (c) {
                if (frameMenu)
                    SetMenu(frame, frameMenu);
                if (windowMenu)
                    c->windowMenu = windowMenu;
            }
        }
        refreshWindowMenu(hwnd);
        return old;
    }
    case WM_SETFOCUS:
        // The client passes the focus on to its active child.
        if (c->active && IsWindow(c->active))
            SetFocus(c->active);
        return 0;
    case WM_GETDLGCODE:
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::detail

using namespace win::detail;

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
    MdiClientControl* c = clientOf(client);
    switch (message) {
    case WM_COMMAND:
        // The whole range of ten ids ends here, even where no child stands behind one. With
        // firstChild 100, command 101 activates the second listed child.
        if (c && wParam >= c->firstChild && wParam < c->firstChild + 10) {
            size_t i = wParam - c->firstChild;
            if (i < c->listed.size())
                activateChild(client, c->listed[i]);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (IsWindow(client))
            SetFocus(client);
        return 0;
    case WM_SIZE:
        // The client fills the frame's client area. A frame that keeps room for other controls
        // must place the client itself and not pass WM_SIZE on.
        if (IsWindow(client)) {
            RECT r{};
            GetClientRect(frame, &r);
            MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProc(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND client = clientOfChild(child);
    switch (message) {
    // activateChild returns at once for the child already active, so the focus changes it makes do
    // not loop.
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
        if (client)
            activateChild(client, child);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF032 counts as 0xF030.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            ShowWindow(child, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(child, SW_RESTORE);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(child, SW_MINIMIZE);
            return 0;
        case SC_NEXTWINDOW:
            // Steps forward from this child, since lParam is 0.
            if (client)
                SendMessage(client, WM_MDINEXT, child, 0);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(child, message, wParam, lParam);
}
