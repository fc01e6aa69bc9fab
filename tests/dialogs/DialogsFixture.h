// Shared parts of the tests of the dialogs: the offscreen screen with the controls library's
// classes registered, a settings folder of the test's own (QZS.INI and WIN.INI hold only
// what the test writes), the settings record at its start values, and the act and state
// catalogs.
#pragma once

#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "platform/mcl/SpinControl.h"
#include "platform/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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
