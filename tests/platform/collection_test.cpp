/*
 * Checks how VOrdCollect stores, finds, removes and sorts objects. It works with pointers to
 * strings on the stack, so the list must not delete its elements; they are declared before the
 * list and therefore outlive it.
 */
#include "platform/base/VOrdCollect.h"
#include "platform/base/VString.h"

#include <gtest/gtest.h>

TEST(OrdCollect, IndexesAndRemovesByIdentity) {
    VString a("a"), b("b"), c("c");
    VOrdCollect list;
    list.add(&a);
    list.add(&c);
    list.insertAt(1, &b);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.idAt(1), &b);
    EXPECT_EQ(list.idAt(3), nullptr);
    EXPECT_EQ(list.idAt(-1), nullptr);
    // Has the same text as b but is another object, so indexOf, which compares addresses, does not
    // find it.
    VString other("b");
    EXPECT_EQ(list.indexOf(&other), -1);
    EXPECT_EQ(list.remove(&b), &b);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.remove(&b), nullptr);
}

TEST(OrdCollect, SortIsStable) {
    // Equal texts keep the order in which they were added.
    VString x1("x"), y("y"), x2("x"), w("w");
    VOrdCollect list;
    for (VString* s : {&x1, &y, &x2, &w})
        list.add(s);
    list.sort();
    EXPECT_EQ(list.idAt(0), &w);
    EXPECT_EQ(list.idAt(1), &x1);
    EXPECT_EQ(list.idAt(2), &x2);
    EXPECT_EQ(list.idAt(3), &y);
}
