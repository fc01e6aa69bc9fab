// Shared parts of the tests of the dialogs: the offscreen screen with the controls library's
// classes registered, a settings folder of the test's own (QZS.INI and WIN.INI hold only
// what the test writes), the settings record at its start values, and the act and state
// catalogs.
#pragma once

#include "DialogTestSupport.h"

#include "editor/MapLoop.h"
#include "editor/MapView.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "platform/base/MessageBoxService.h"
#include "platform/mcl/SpinControl.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VMdiClient.h"
#include "platform/views/VMdiView.h"
#include "platform/win/Dialog.h"
#include "platform/win/Message.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        AppSettings = AppSettingsRecord();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("tessaly_dialogs_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        ::setenv("TESSALY", (folder.string() + "/").c_str(), 1);
        mcl::registerSpinBoxClass(0);
        initActStateTables();
        buildActStateCatalogs();
        guitest::pump();
    }
    void TearDown() override {
        guitest::pump();
        freeActStateCatalogs();
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("TESSALY");
        std::filesystem::remove_all(folder);
        AppSettings = AppSettingsRecord();
    }

    std::filesystem::path folder;
};

// With a main window and one map window open, and message boxes answered by script.
class MapDialogsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        model = std::make_unique<KelvoModel>();
        app = std::make_unique<KelvoView>(model.get(), nullptr);
        app->show();
        guitest::pump();
        // The main window opens a new map of its own: the tests use it.
        std::vector<VMdiView*> children = app->client()->children();
        view = children.empty() ? nullptr : dynamic_cast<MapView*>(children.front());
        guitest::pump();
    }
    void TearDown() override {
        guitest::pump();
        app.reset();
        model.reset();
        guitest::pump();
        DialogsTest::TearDown();
    }
    WfBusProcess* map() const { return view ? view->businessProcess() : nullptr; }
    MapLoop* loopOf(WfComponent* component) const {
        return dynamic_cast<MapLoop*>(view ? view->shapeOf(component) : nullptr);
    }

    ScriptedMessageBoxes boxes;
    std::unique_ptr<KelvoModel> model;
    std::unique_ptr<KelvoView> app;
    MapView* view{nullptr};
};

// Takes the waiting messages as a dialog's modal loop takes them: the dialog's keys (Tab,
// Enter, Escape) go to the dialog manager first.
inline void pumpDialog(HWND dialog) {
    MSG m;
    for (int guard = 0; guard < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++guard)
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
}
