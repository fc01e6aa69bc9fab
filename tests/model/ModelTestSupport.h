// Shared set-up of the model tests: the settings record at its start values.
#pragma once

#include "model/AppSettings.h"

#include <gtest/gtest.h>

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { AppSettings = AppSettingsRecord(); }
    void TearDown() override { AppSettings = AppSettingsRecord(); }
};
