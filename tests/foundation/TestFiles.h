// A scratch folder per test and whole-file helpers.
#pragma once

#include "platform/base/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep test processes that run at the same time apart.
        dir = std::filesystem::temp_directory_path() /
              ("tessaly_" + std::to_string(::getpid()) + "_" + info->name());
        // Leftovers of an earlier run under the same id would show up in files(), so the folder
        // starts empty.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Injected faults are global; without this, a test that ends early would pass them on to
        // the next one.
        dosFile::clearFaults();
        std::filesystem::remove_all(dir);
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    std::vector<uint8_t> bytesOf(const std::string& name) const {
        // A file that cannot be opened gives an empty vector, not an error.
        std::ifstream in(at(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(at(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before tests compare
        // them.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path dir;
};
