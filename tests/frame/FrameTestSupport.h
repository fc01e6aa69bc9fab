// Shared parts of the frame's tests: a settings folder of the test's own (TESSALY points
// at it), the settings record back at its defaults, scripted message boxes, the offscreen
// screen, and map files written for a test.
#pragma once

#include "editor/MapView.h"
#include "foundation/ArtFile.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/AppSettings.h"
#include "model/WfBusProcess.h"
#include "platform/base/MessageBoxService.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VMdiClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

// A test with the application model and the main window, as the program starts them.
class MainWindowTest : public FrameTest {
protected:
    void TearDown() override {
        view.reset();
        model.reset();
        guitest::pump();
        FrameTest::TearDown();
    }
    // The model and the main window anew, with the map of the path (a new one for none).
    void start(const char* path = nullptr) {
        view.reset();
        model.reset();
        model = std::make_unique<KelvoModel>();
        view = std::make_unique<KelvoView>(model.get(), path);
        guitest::pump();
    }
    std::vector<MapView*> maps() const {
        std::vector<MapView*> out;
        if (view && view->client())
            for (VMdiView* child : view->client()->children())
                if (auto* map = dynamic_cast<MapView*>(child))
                    out.push_back(map);
        return out;
    }
    std::unique_ptr<KelvoModel> model;
    std::unique_ptr<KelvoView> view;
};
