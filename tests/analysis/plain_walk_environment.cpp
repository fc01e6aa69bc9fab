// With TESSALY_PLAIN_WALK set, every analysis test runs the walk without its shortcuts, so
// that both ways are held to the same expected results.
#include "analysis/WalkSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class PlainWalk : public ::testing::Environment {
public:
    void SetUp() override { walkOptions.shortcuts = std::getenv("TESSALY_PLAIN_WALK") == nullptr; }
};

const auto* const plainWalk = ::testing::AddGlobalTestEnvironment(new PlainWalk);

} // namespace
