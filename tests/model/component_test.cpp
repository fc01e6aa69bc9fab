/*
 * Checks what WfComponent and WfAnchor do on their own: labels, start values, the items they
 * store, and their class records. The objects stand alone without a map, so no owner takes part.
 * Storing is checked by the ids and order of the items, then by restoring into a second object;
 * partial and empty sequences show that restore changes only what it finds.
 */
#include "foundation/StorageSeq.h"
#include "model/WfAnchor.h"
#include "model/WfComponent.h"

#include "ModelTestSupport.h"

namespace {
// An anchor that can be made, for the tests of the anchor's own operations.
class TestAnchor : public WfAnchor {
public:
    TestAnchor() = default;
    TestAnchor(const char* name, int16_t kind) : WfAnchor(name, kind) {}
};
} // namespace

using Components = ModelTest;

TEST_F(Components, Labels) {
    // The field own is what getLabel returns: 1 if the label is the component's name, even an
    // empty one, and 0 if a fixed text replaced it. A conditional always shows the fixed text
    // here, whatever its name or the placeholder flag.
    struct Case {
        const char* name;
        int16_t kind, placeholder;
        const char* label;
        int16_t own;
    } cases[] = {
        {"", KIND_FREE_TEXT, 1, "Text", 0},
        {"", KIND_FREE_TEXT, 0, "", 1},
        {"Notes", KIND_FREE_TEXT, 1, "Notes", 1},
        {"Decide", KIND_CONDITIONAL, 0, "Conditional Link", 0},
        {"", KIND_CONDITIONAL, 1, "Conditional Link", 0},
    };
    for (const auto& c : cases) {
        WfComponent comp(c.name, c.kind);
        VString out;
        EXPECT_EQ(comp.getLabel(out, c.placeholder), c.own) << c.name;
        EXPECT_STREQ(out.gets(), c.label);
        EXPECT_STREQ(comp.labelText(c.placeholder), c.label);
    }
}

TEST_F(Components, ConstructionDefaults) {
    WfComponent plain;
    EXPECT_STREQ(plain.name.gets(), "Undefined");
    EXPECT_EQ(plain.kind, KIND_UNDEFINED);
    EXPECT_EQ(plain.id, 0);
    EXPECT_EQ(plain.owner, nullptr);
    EXPECT_EQ(plain.isDeletable(), 1);
    EXPECT_EQ(plain.isExceptionFlow(), 0);
    EXPECT_EQ(plain.width(), 0);
    // A plain component has no size: setWidth stores nothing and returns 0, while an anchor
    // returns the width it now has.
    EXPECT_EQ(plain.setWidth(5), 0);
    VString unused;
    EXPECT_EQ(plain.hasMissingInfo(unused, 1), 0);
    TestAnchor anchor("A", KIND_CONDITIONAL);
    EXPECT_EQ(anchor.width(), 100);
    EXPECT_EQ(anchor.height(), 40);
    EXPECT_EQ(anchor.setWidth(70), 70);
    EXPECT_EQ(anchor.width(), 70);
    EXPECT_EQ(anchor.isExceptionFlow(), 0);
}

TEST_F(Components, StoreAndRestoreTheBaseAndAnchorItems) {
    TestAnchor a("Order", KIND_WORKFLOW);
    a.id = 7;
    a.location = VLocation(-20, 300);
    // The flags after the size begin with bold, italic and underline, so this font is bold and
    // underlined.
    a.setFont("Arial", 12, 1, 0, 1, 0);
    a.setHeight(55);
    a.hidden = 1;
    StorageSeq seq;
    a.store(seq);
    // The order is checked along with the ids, so an item added or moved in store shows up here.
    const int16_t ids[] = {3200, 3205, 3210, 3215, 3216, 3415, 3420,
                           3425, 3430, 3435, 3440, 3500, 3505};
    ASSERT_EQ(seq.count(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(seq.itemAt(i)->id, ids[i]);
    EXPECT_EQ(seq.itemAt(2)->type, STR_ITEM);

    TestAnchor b;
    b.restore(seq);
    EXPECT_EQ(b.id, 7);
    EXPECT_EQ(b.kind, KIND_WORKFLOW);
    EXPECT_STREQ(b.name.gets(), "Order");
    EXPECT_TRUE(VLocation(-20, 300).isEqual(&b.location));
    EXPECT_STREQ(b.fontFace.gets(), "Arial");
    EXPECT_EQ(b.fontSize, 12);
    EXPECT_EQ(b.fontBold, 1);
    EXPECT_EQ(b.fontUnderline, 1);
    // The width was never set and comes back as the anchor's default of 100; only the height was
    // changed, to 55.
    EXPECT_EQ(b.width(), 100);
    EXPECT_EQ(b.height(), 55);
    EXPECT_EQ(b.hidden, 0); // not stored
}

TEST_F(Components, RestoreLeavesFieldsWhoseItemsAreMissing) {
    WfComponent c("Keep", KIND_FREE_TEXT);
    c.setFont("Courier", 9, 0, 1, 0, 1);
    c.location = VLocation(4, 5);
    StorageSeq seq;
    seq.add("Fresh", ID_COMPONENT_NAME);
    // Only the y item is present, so the two coordinates are restored independently: (4, 5)
    // becomes (4, 33).
    seq.add(int16_t(33), ID_LOCATION_Y);
    c.restore(seq);
    EXPECT_STREQ(c.name.gets(), "Fresh");
    EXPECT_STREQ(c.fontFace.gets(), "Courier");
    EXPECT_EQ(c.fontItalic, 1);
    EXPECT_TRUE(VLocation(4, 33).isEqual(&c.location));
    StorageSeq empty;
    c.restore(empty);
    EXPECT_STREQ(c.name.gets(), "Fresh");
    EXPECT_EQ(c.kind, KIND_FREE_TEXT);
}

TEST_F(Components, RegisteredClasses) {
    VClass* anchor = VClass::find("WfAnchor");
    ASSERT_NE(anchor, nullptr);
    // The class can be found by name but not created from its record, so callers must expect null
    // from create.
    EXPECT_EQ(anchor->create(), nullptr);
    VClass* comp = VClass::find("WfComponent");
    ASSERT_NE(comp, nullptr);
    EXPECT_TRUE(comp->isA(&WfStorableObject::classRecord()));
}
