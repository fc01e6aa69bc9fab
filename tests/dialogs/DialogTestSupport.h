// Shared parts of the dialog tests: the offscreen screen with the controls library loaded,
// the compiled templates' sizes, and pictures of dialogs for looking at.
#pragma once

#include "platform/base/MessageBoxService.h"
#include "platform/mcl/McListBox.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/Snapshot.h"
#include "platform/win/Dialog.h"
#include "platform/win/Module.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

// The controls library with its multi-column list and spin box, loaded once as the program
// loads it at start.
inline void loadControlsLibrary() {
    static const HINSTANCE loaded = LoadLibrary("MCL.DLL");
    (void)loaded;
}

// Message boxes answered from a queue (the default button once it is empty), installed
// over the one a fixture put in place.
class Answers : public MessageBoxService {
public:
    void install() { previous = setMessageBoxService(this); }
    void uninstall() { setMessageBoxService(previous); }
    int show(HANDLE, const char* text, const char* caption, UINT flags) override {
        texts.push_back(text ? text : "");
        captions.push_back(caption ? caption : "");
        if (answers.empty())
            return defaultAnswer(flags);
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<int> answers;
    std::vector<std::string> texts, captions;

private:
    MessageBoxService* previous{nullptr};
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        loadControlsLibrary();
        guitest::pump();
    }
    void TearDown() override { guitest::pump(); }
};

// With TESSALY_SNAPSHOTS naming a folder, the window's picture goes there as name.png.
inline void snapshot(HWND hwnd, const std::string& name) {
    const char* folder = std::getenv("TESSALY_SNAPSHOTS");
    if (folder && *folder)
        guitest::saveSnapshot(hwnd, (std::string(folder) + "/" + name + ".png").c_str());
}

// The client size in pixels of a dialog of cx by cy dialog units.
inline SIZE dialogUnitsToPixels(HWND dialog, int cx, int cy) {
    RECT r{0, 0, int16_t(cx), int16_t(cy)};
    MapDialogRect(dialog, &r);
    return SIZE{r.right, r.bottom};
}

// The text of a dialog's control.
inline std::string itemText(HWND dialog, int16_t id) {
    char buffer[512] = "";
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}
