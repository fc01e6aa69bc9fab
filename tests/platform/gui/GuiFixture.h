// Shared parts of the window-layer tests: a fixture on the offscreen screen and a window
// class that records the messages it receives.
#pragma once

#include "platform/testing/GuiTest.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message a "Recorder" window receives, in order.
inline std::vector<Logged>& messageLog() {
    static std::vector<Logged> log;
    return log;
}

// Messages that only show the layer at work (activation, cursor, hit tests) are left out of
// the log unless a test asks for them.
inline bool& logEverything() {
    static bool all = false;
    return all;
}

inline LRESULT recorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT quiet[] = {WM_SETCURSOR,     WM_NCHITTEST,     WM_NCACTIVATE,
                                 WM_GETMINMAXINFO, WM_MOUSEACTIVATE, WM_GETDLGCODE};
    if (logEverything() ||
        std::find(std::begin(quiet), std::end(quiet), message) == std::end(quiet))
        messageLog().push_back({hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline void registerRecorder() {
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = recorderProc;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "Recorder";
    RegisterClass(&wc);
    WNDCLASS plain = wc;
    plain.style = 0;
    plain.lpszClassName = "PlainRecorder";
    RegisterClass(&plain);
}

// The messages of the log with these numbers, in order.
inline std::vector<UINT> logged(std::initializer_list<UINT> wanted, HWND only = 0) {
    std::vector<UINT> out;
    for (const Logged& l : messageLog())
        if ((!only || l.hwnd == only) &&
            std::find(wanted.begin(), wanted.end(), l.message) != wanted.end())
            out.push_back(l.message);
    return out;
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        registerRecorder();
        guitest::pump();
        messageLog().clear();
        logEverything() = false;
    }
    void TearDown() override {
        for (HWND h : made)
            if (IsWindow(h))
                DestroyWindow(h);
        guitest::pump();
    }
    HWND make(LPCSTR cls, DWORD style, int x, int y, int w, int h, HWND parent = 0, WORD id = 0,
              LPCSTR text = "") {
        HWND hwnd = CreateWindow(cls, text, style, int16_t(x), int16_t(y), int16_t(w), int16_t(h),
                                 parent, id, 0, nullptr);
        if (!parent)
            made.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> made;
};
