/*
 * Checks run-time class records: they are found by name, create objects and follow base classes in
 * isA. It also checks the length limit on formatted strings.
 */
#include "platform/base/VObject.h"
#include "platform/base/VString.h"

#include <gtest/gtest.h>

namespace {

class Shape : public VObject {
    V_DECLARE_CLASS(Shape)
};
class Loop : public Shape {
    V_DECLARE_CLASS(Loop)
};
// An abstract class is registered and can be found, but its create returns null; only Loop can be
// made by name.
V_DEFINE_ABSTRACT_CLASS(Shape, VObject)
V_DEFINE_CLASS(Loop, Shape)

} // namespace

TEST(ClassRegistry, FindsClassesByNameAndCreatesThem) {
    VClass* cls = VClass::find("Loop");
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name(), "Loop");
    VObject* obj = cls->create();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->iam(), &Loop::classRecord());
    EXPECT_TRUE(obj->free());
}

TEST(ClassRegistry, AbstractClassMakesNoInstance) {
    ASSERT_NE(VClass::find("Shape"), nullptr);
    EXPECT_EQ(VClass::find("Shape")->create(), nullptr);
    EXPECT_EQ(VClass::find("NoSuchClass"), nullptr);
}

TEST(ClassRegistry, IsATestFollowsBases) {
    Loop loop;
    EXPECT_TRUE(loop.isA(Loop::classRecord()));
    EXPECT_TRUE(loop.isA(Shape::classRecord()));
    EXPECT_TRUE(loop.isA(VObject::classRecord()));
    EXPECT_FALSE(loop.isA(VString::classRecord()));
}

TEST(VStringTest, FillIsBoundedTo1024Characters) {
    VString s;
    std::string big(3000, 'x');
    // Of the 3000 characters 1024 are kept, and the next prints replaces the text instead of
    // adding to it.
    s.prints("%s", big.c_str());
    EXPECT_EQ(s.size(), 1024u);
    s.prints("%d-%s", 7, "a");
    EXPECT_STREQ(s.gets(), "7-a");
}
