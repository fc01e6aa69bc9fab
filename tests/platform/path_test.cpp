/*
 * Checks how a path splits into drive, directory, name and extension, for DOS and Unix separators,
 * and how suffix changes the extension.
 */
#include "platform/base/VPathString.h"

#include <gtest/gtest.h>

// The directory keeps its closing separator and the extension comes without its dot. Only a dot
// after the last separator counts, so MAPS.D\PLAN has no extension, and x.y.z splits at its last
// dot into x.y and z.
struct PathCase {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
    const char* withBak;
};

class PathSplit : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathSplit, SplitsAndReplacesExtension) {
    const PathCase& c = GetParam();
    VPathString p(c.path);
    EXPECT_EQ(p.drive(), c.drive);
    EXPECT_EQ(p.directory(), c.directory);
    EXPECT_EQ(p.name(), c.name);
    EXPECT_EQ(p.extension(), c.extension);
    // suffix replaces an extension or adds one where there is none, with the dot supplied: plan
    // becomes plan.bak.
    p.suffix("bak");
    EXPECT_STREQ(p.gets(), c.withBak);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathSplit,
                         ::testing::Values(PathCase{"C:\\MAPS\\PLAN.QZA", "C:", "\\MAPS\\", "PLAN",
                                                    "QZA", "C:\\MAPS\\PLAN.bak"},
                                           PathCase{"/tmp/maps/plan.qza", "", "/tmp/maps/", "plan",
                                                    "qza", "/tmp/maps/plan.bak"},
                                           PathCase{"C:\\MAPS.D\\PLAN", "C:", "\\MAPS.D\\", "PLAN",
                                                    "", "C:\\MAPS.D\\PLAN.bak"},
                                           PathCase{"plan", "", "", "plan", "", "plan.bak"},
                                           PathCase{"A:x.y.z", "A:", "", "x.y", "z", "A:x.y.bak"}));

TEST(PathString, FileNameFollowsLastSeparatorOrColon) {
    EXPECT_EQ(VPathString("C:\\A\\B.QZA").fileName(), "B.QZA");
    EXPECT_EQ(VPathString("C:B.QZA").fileName(), "B.QZA");
    EXPECT_TRUE(VPathString("c:\\a\\b.qza").sameAs("C:\\A\\B.QZA"));
}
