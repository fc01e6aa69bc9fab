/*
 * Checks the findings that a check of links reports: the text each LinkError builds, when two of
 * them count as equal, and how they sort. A finding carries a code, the component it concerns, a
 * mark and a list of arguments. The code selects a message through linkErrorMessageIds and
 * modelText, and the arguments fill that message's %s places in the order they were added. The
 * tests also walk both id tables, so that a code without a text shows up here.
 */
#include "model/LinkError.h"
#include "model/ModelText.h"
#include "model/WfComponent.h"
#include "platform/base/VOrdCollect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
// getMessage hands its caller a new VString, so it is held in a unique_ptr. The text is copied
// into the returned std::string before that pointer frees it.
std::string messageOf(const LinkError& e) {
    std::unique_ptr<VString> m(e.getMessage());
    return m->gets();
}
} // namespace

TEST(Findings, MessagesFilledWithTheirArguments) {
    WfComponent w("Order", KIND_WORKFLOW);
    LinkError plain7(7, &w, MARK_ERROR);
    EXPECT_EQ(messageOf(plain7),
              "Conditional Link is isolated. Either connect it to an existing path or remove it.");
    LinkError plain20(20, &w, MARK_WARNING);
    EXPECT_EQ(messageOf(plain20), "The condition for the Link is missing.");
    // Without arguments a message's %s stays as it is.
    LinkError bare6(6, &w, MARK_WARNING);
    EXPECT_EQ(messageOf(bare6),
              "Workflow '%s' is isolated. Either connect it to an existing path or remove it.");

    // The name argument is itself a model text, number 22042, so a finding can be filled with a
    // phrase instead of a name.
    LinkError noName(26, &w, MARK_WARNING);
    noName.addArgument(modelText(22042).gets());
    EXPECT_EQ(messageOf(noName), "There is no name specified for this workflow. Use Option 'Go "
                                 "to object' and specify a unique name.");

    LinkError two(13, &w, MARK_ERROR);
    two.addArgument("A")->addArgument("B");
    EXPECT_EQ(messageOf(two), "The Link from A to B has not been reached in any of the possible "
                              "paths. This may be caused by previous errors.");

    // An argument is text, never a pattern; a place without an argument stays empty.
    LinkError percent(6, &w, MARK_WARNING);
    percent.addArgument("100%s done");
    EXPECT_EQ(messageOf(percent), "Workflow '100%s done' is isolated. Either connect it to an "
                                  "existing path or remove it.");
    // With one argument for two places, the second %s turns into nothing and the blanks on both
    // sides of it remain, hence the two spaces after "to".
    LinkError short13(13, &w, MARK_ERROR);
    short13.addArgument("A");
    EXPECT_EQ(messageOf(short13), "The Link from A to  has not been reached in any of the "
                                  "possible paths. This may be caused by previous errors.");

    // Six arguments are the limit: a seventh makes the whole message empty instead of cutting the
    // list. With six, code 18 shows just the first "x" and the others go unused.
    LinkError many(18, nullptr, MARK_WARNING);
    for (int i = 0; i < 7; ++i)
        many.addArgument("x");
    EXPECT_EQ(messageOf(many), "");
    LinkError six(18, nullptr, MARK_WARNING);
    for (int i = 0; i < 6; ++i)
        six.addArgument("x");
    EXPECT_EQ(messageOf(six), "x");

    // A code outside the tables gives an empty text, even with an argument present, and must not
    // be used as an index.
    for (int16_t code : {int16_t(-1), int16_t(47), int16_t(500)}) {
        LinkError outside(code, nullptr, MARK_ERROR);
        outside.addArgument("x");
        EXPECT_EQ(messageOf(outside), "") << code;
    }
    // Code 28 lies inside the range but has no message, which is why the table test below skips it
    // for messages while still asking for its rule text.
    EXPECT_EQ(messageOf(LinkError(28, nullptr, MARK_WARNING)), "");
}

TEST(Findings, EveryCodeHasItsTexts) {
    // Codes start at 1 and the last one is included, so both tables are indexed directly by code
    // and need LINK_ERROR_CODES + 1 entries.
    for (int16_t code = 1; code <= LINK_ERROR_CODES; ++code) {
        if (code != 28) {
            EXPECT_FALSE(modelText(int16_t(linkErrorMessageIds[code])).empty()) << code;
        }
        EXPECT_FALSE(modelText(int16_t(linkErrorRuleTextIds[code])).empty()) << code;
    }
    EXPECT_EQ(linkErrorMessageIds[18], 21099);
    EXPECT_EQ(linkErrorRuleTextIds[46], 22152);
    EXPECT_STREQ(modelText(21203).gets(),
                 "Links to or from a conditional link must connect to a workflow.  Two "
                 "conditional links cannot be directly connected.");
    EXPECT_STREQ(modelText(21217).gets(),
                 "Links of mixed types (State-based  and Act-based) must return to a common "
                 "Workflow state.");
    EXPECT_STREQ(modelText(22132).gets(),
                 "It is recommended that the cycle time of a phase should either be set as "
                 "\"computed\" or specified as equal to the cycle time of the longest concurrent "
                 "subprocess.");
}

TEST(Findings, Equality) {
    // Both components have the same name and kind, so the "another component" case can differ by
    // nothing but which object is meant.
    WfComponent a("A", KIND_WORKFLOW), b("A", KIND_WORKFLOW);
    struct Case {
        const char* what;
        LinkError* x;
        LinkError* y;
        bool equal;
    };
    auto make = [](int16_t code, WfComponent* c, int16_t mark, const char* arg) {
        auto* e = new LinkError(code, c, mark);
        // A null arg adds no argument at all, which is not the same as adding one: the second case
        // expects these two to be unequal.
        if (arg)
            e->addArgument(arg);
        return e;
    };
    Case cases[] = {
        {"mark kinds differ", make(19, &a, 0, "t"), make(19, &a, 1, "t"), true},
        {"one without arguments", make(19, &a, 0, nullptr), make(19, &a, 0, "t"), false},
        {"both without", make(7, &a, 1, nullptr), make(7, &a, 1, nullptr), true},
        {"no component", make(18, nullptr, 0, "t"), make(18, nullptr, 0, "t"), true},
        {"another component", make(19, &a, 0, "t"), make(19, &b, 0, "t"), false},
        {"case counts", make(19, &a, 0, "t"), make(19, &a, 0, "T"), false},
        {"codes differ", make(19, &a, 0, "t"), make(18, &a, 0, "t"), false},
    };
    // Each pair is compared both ways round, since equality has to be symmetric.
    for (auto& c : cases) {
        EXPECT_EQ(c.x->isEqual(c.y), c.equal) << c.what;
        EXPECT_EQ(c.y->isEqual(c.x), c.equal) << c.what;
        c.x->free();
        c.y->free();
    }
    LinkError e(1, nullptr, 1);
    e.addArgument("x");
    LinkError f(1, nullptr, 1);
    // The arguments of e are a prefix of those of f, so comparing just the shared ones would
    // wrongly call them equal.
    f.addArgument("x")->addArgument("y");
    EXPECT_FALSE(e.isEqual(&f));
}

TEST(Findings, SortErrorsFirstAndUnreachedLinksLast) {
    // Code 13, the unreached link, goes last although it is marked as an error. The others follow
    // their marks: error 5, warning 19, information 40.
    VOrdCollect list;
    list.add(new LinkError(13, nullptr, MARK_ERROR));
    list.add(new LinkError(40, nullptr, MARK_INFORMATION));
    list.add(new LinkError(19, nullptr, MARK_WARNING));
    list.add(new LinkError(5, nullptr, MARK_ERROR));
    list.sort();
    const int16_t expected[] = {5, 19, 40, 13};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.at<LinkError>(i)->code, expected[i]);
    EXPECT_LT(LinkError(5, nullptr, 1).compare(list.at<LinkError>(3)), 0);
    // The list holds findings made with new, so they are released here, after the last use of its
    // entries.
    list.freeContents();
}
