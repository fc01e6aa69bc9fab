// Shared set-up of the model tests: the settings record at its start values, the act and
// state catalogs built, and a settings folder of the test's own, so that WIN.INI holds
// only what a test writes into it.
#pragma once

#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "platform/base/Profile.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppSettings = AppSettingsRecord();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("tessaly_model_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        initActStateTables();
        buildActStateCatalogs();
    }
    void TearDown() override {
        freeActStateCatalogs();
        ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
        AppSettings = AppSettingsRecord();
    }
    static void intl(const char* key, const char* value) { WriteProfileString("intl", key, value); }
    std::string at(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};
