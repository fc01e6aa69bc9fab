// Bindings: a client object and a member operation, called through perform with the
// caller's arguments converted to the operation's parameters; never called with a null half.
#include "platform/views/VBinding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each operation notes its arguments in the fields, so a test can tell a converted argument from a
// lost one. The operations differ in parameter count, width and return type to put the conversion
// to work.
class Client : public VObject {
public:
    int calls{0};
    long lastA{0}, lastB{0};
    VObject* lastObject{nullptr};
    std::string lastText;

    int none() {
        ++calls;
        return 7;
    }
    int one(long a) {
        ++calls;
        lastA = a;
        return 1;
    }
    short two(VObject* control, short index) {
        ++calls;
        lastObject = control;
        lastB = index;
        return index;
    }
    void text(const char* t, long id) {
        ++calls;
        lastText = t ? t : "(null)";
        lastA = id;
    }
    unsigned widened(unsigned id) {
        ++calls;
        lastA = long(id);
        return id;
    }
    // Being const, this covers binding a const operation, and it cannot count itself in calls.
    int inspect() const { return 42; }
};

class Derived : public Client {};
class Other : public VObject {};

TEST(Binding, CallsTheOperationWithTheCallersArguments) {
    Client c;
    Other control;
    EXPECT_EQ(perform(&c, &Client::none), 7);
    EXPECT_EQ(perform(&c, &Client::one, 123L), 1);
    EXPECT_EQ(c.lastA, 123);
    // The int -1 has to pass through a short parameter and a short result and keep its sign.
    EXPECT_EQ(perform(&c, &Client::two, &control, -1), -1);
    EXPECT_EQ(c.lastObject, &control);
    EXPECT_EQ(c.lastB, -1);
    perform(&c, &Client::text, "hello", 532);
    EXPECT_EQ(c.lastText, "hello");
    EXPECT_EQ(c.lastA, 532);
    EXPECT_EQ(perform(&c, &Client::inspect), 42);
    // Five calls were performed, but inspect does not count, which leaves none, one, two and text.
    EXPECT_EQ(c.calls, 4);
}

TEST(Binding, ExtraArgumentsAreDroppedAndMissingOnesAreZero) {
    Client c;
    Other control;
    // A selection method bound without the control takes the first argument only.
    perform(&c, &Client::one, 5, 6, 7);
    EXPECT_EQ(c.lastA, 5);
    perform(&c, &Client::two, &control);
    EXPECT_EQ(c.lastB, 0);
    perform(&c, &Client::text);
    // With both arguments missing, the pointer arrives as null, which text records as "(null)".
    EXPECT_EQ(c.lastText, "(null)");
}

TEST(Binding, AnUnsignedItemIdStaysPositive) {
    Client c;
    // Had the id gone through a signed 16-bit value on its way, 65535 would have turned into -1
    // before reaching the unsigned parameter.
    perform(&c, &Client::widened, uint16_t(65535));
    EXPECT_EQ(c.lastA, 65535);
}

TEST(Binding, WithEitherHalfNullNothingIsCalled) {
    Client c;
    VBinding noMethod(&c, nullptr);
    VBinding noClient(nullptr, &Client::none);
    // A binding made without arguments has both halves null and must behave like the two
    // half-filled ones.
    VBinding unset;
    EXPECT_TRUE(noMethod.empty());
    EXPECT_TRUE(noClient.empty());
    EXPECT_TRUE(unset.empty());
    EXPECT_EQ(noMethod.perform(), 0);
    EXPECT_EQ(noClient.perform(), 0);
    EXPECT_EQ(unset.perform(1, 2), 0);
    EXPECT_EQ(c.calls, 0);
}

TEST(Binding, AClientOfAnotherClassIsNotCalled) {
    Other other;
    Derived derived;
    // VMethod does not carry the class in its type, so the fit between client and operation is
    // decided when the call is made. Other shares only the VObject base with Client and gets 0;
    // Derived inherits from Client and is called.
    VMethod m(&Client::none);
    EXPECT_EQ(perform(&other, m), 0);
    EXPECT_EQ(perform(&derived, m), 7);
    EXPECT_EQ(derived.calls, 1);
}

TEST(Binding, CanBeBoundAgainAfterConstruction) {
    Client first, second;
    VBinding b(&first, &Client::none);
    b.perform();
    // Both halves are replaced together, which is why first stays at one call while second
    // receives the 9.
    b.set(&second, &Client::one);
    b.perform(9);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.lastA, 9);
    // After clearing, perform gives 0 as for a binding never set, and second keeps its count of 1.
    b.clear();
    EXPECT_EQ(b.perform(), 0);
    EXPECT_EQ(second.calls, 1);
}

TEST(Binding, MethodsCompareByOperation) {
    EXPECT_TRUE(VMethod(&Client::none) == VMethod(&Client::none));
    EXPECT_FALSE(VMethod(&Client::none) == VMethod(&Client::one));
    EXPECT_FALSE(bool(VMethod()));
}

} // namespace
