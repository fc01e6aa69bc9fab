// Shared parts of the frame's tests: a settings folder of the test's own (TESSALY points
// at it), the settings record back at its defaults, scripted message boxes, the offscreen
// screen, and map files written for a test.
#pragma once

#include "foundation/ArtFile.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/MessageBoxService.h"
#include "platform/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Writes the map as a map file at path; false when it could not be written.
inline bool writeMapFile(WfBusProcess& map, const std::string& path) {
    ArtFile out(path.c_str(), ART_WRITE);
    out.open();
    if (out.errorFlag || !out.root())
        return false;
    out.root()->addObject(&map);
    const bool written = out.writeRoot() > 0;
    out.close();
    return out.commit(written) == 1 && written;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::start();
        const char* base = std::getenv("TESSALY_TEST_DATA");
        folder = std::string(base ? base : "/tmp") + "/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("TESSALY", folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        AppSettings = AppSettingsRecord{};
    }
    void TearDown() override { ::unsetenv("TESSALY"); }

    std::string settingsPath() const { return folder + "QZS.INI"; }
    void writeSettings(const std::string& lines) const {
        std::ofstream out(settingsPath(), std::ios::trunc);
        out << "[Ostrelle Tessaly]\n" << lines;
    }
    std::string settingsText() const {
        std::ifstream in(settingsPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The value of a key in the settings file as written; empty when absent.
    std::string setting(const std::string& key) const {
        std::ifstream in(settingsPath());
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        }
        return "";
    }

    std::string folder;
    ScriptedMessageBoxes boxes;
};
