// DefWindowProc: what a window does with the messages its own procedure leaves.
#include "platform/win/Window.h"

#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Paint.h"
#include "platform/win/WindowTable.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <cstring>

using namespace win::detail;

// Answers by message alone, mostly by sending further messages, so that the window's own procedure
// can step in at each stage. An unknown handle and an unlisted message both give 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The caption goes through WM_SETTEXT instead of straight into the window, so a procedure
        // that handles that message sees the first text as well.
        if (cs && cs->lpszName)
            SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(cs->lpszName));
        return TRUE;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // A null pointer clears the text. The title of the Qt window has to follow here, since it
        // holds its own copy.
        w->text = text ? text : "";
        if (w->subWindow)
            w->subWindow->setWindowTitle(toQt(w->text));
        else if (isTopLevel(*w) && w->frame)
            w->frame->setWindowTitle(toQt(w->text));
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam counts the terminating zero: with 4 and the text "Hello", "Hel" is copied and 3
        // returned. Zero had to be refused above, as wParam - 1 would wrap round.
        size_t n = std::min(w->text.size(), size_t(wParam - 1));
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair marks the window as painted. Without it WM_PAINT would
        // keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return eraseBackground(hwnd, HDC(wParam));
    case WM_SETREDRAW:
        setRedraw(*w, wParam != 0);
        return 0;
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE && !w->minimized)
            SetFocus(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of its number: 0xF063 is still
        // SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            if (!(w->cls->style & CS_NOCLOSE))
                SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        case SC_KEYMENU:
            openMenuByMnemonic(topLevelOf(hwnd), char(lParam));
            return 0;
        default:
            return 0;
        }
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam, 0x2000 in its high word, says that Alt is down. The close is posted,
        // so this key message is finished before the window goes.
        if (wParam == 0x73 && (HIWORD(DWORD(lParam)) & 0x2000)) { // Alt+F4
            PostMessage(topLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        return 0;
    case WM_SYSCHAR:
        // The menu belongs to the top-level window, so a child passes the letter up. There it
        // becomes SC_KEYMENU with the letter in lParam.
        if (w->style & WS_CHILD)
            return SendMessage(topLevelOf(hwnd), WM_SYSCHAR, wParam, lParam);
        if (wParam != ' ' && wParam != 0x1B)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_SETCURSOR:
        // The parent is asked first, and its TRUE keeps the child from setting the cursor of its
        // class.
        if ((w->style & WS_CHILD) && w->parent &&
            SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(DWORD(lParam)) == HTCLIENT && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && w->parent) {
            // A nonzero answer from the parent stands. Otherwise 1 activates the window and lets
            // the click through.
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_CTLCOLOR:
        return defaultControlColour(HDC(wParam), HIWORD(DWORD(lParam)));
    case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        if (mmi) {
            QRect s = screenRect();
            mmi->ptMaxSize = POINT{int16_t(s.width()), int16_t(s.height())};
            mmi->ptMaxPosition = POINT{0, 0};
            mmi->ptMinTrackSize = POINT{100, 27};
            mmi->ptMaxTrackSize = POINT{int16_t(s.width()), int16_t(s.height())};
        }
        return 0;
    }
    case WM_SETFONT:
        // Just the handle is kept, so the font must live as long as the window uses it.
        w->font = HFONT(wParam);
        return 0;
    case WM_GETFONT:
        return w->font;
    default:
        return 0;
    }
}
