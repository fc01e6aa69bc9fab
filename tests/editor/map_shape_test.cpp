// The shape base on its own: the bounds sentinel, the drag protocol and its undo, the font
// and its undo, and the two text operations on window-like and metafile ports.
#include "editor/MapFont.h"
#include "editor/MapMetafile.h"
#include "editor/MapPort.h"
#include "editor/MapShape.h"
#include "model/WfComponent.h"
#include "platform/base/VPointArray.h"
#include "platform/testing/GuiTest.h"
#include "platform/views/VBitMap.h"
#include "platform/views/VBrush.h"
#include "platform/win/GdiInternal.h"
#include "tests/platform/gui/MetafileRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A shape that adds nothing to its extent and outlines itself as a 20 x 10 frame around its
// component's location, noting every outline it draws.
class BareShape : public MapShape {
public:
    using MapShape::MapShape;
    void editProperties(int16_t) override {}
    // Notes the location and the rule before it draws, so the order of the entries shows which
    // call draws a new outline and which one removes an old one. It reads the component without a
    // null test, so a shape built without a component must not be outlined.
    int16_t drawOutline(MapPort* port) override {
        outlines.push_back({component->location.x(), component->location.y(), port->rule()});
        VRectangle frame(CenterDim, component->location.x(), component->location.y(), 20, 10);
        port->frameRect(&frame);
        return 1;
    }
    // The defaulted comparison lets a test check position and rule of an entry in one expectation.
    struct Outline {
        int16_t x, y, rule;
        bool operator==(const Outline&) const = default;
    };
    std::vector<Outline> outlines;
};

// Gives each test a fresh component, shape, bitmap and port. The shape points at the component and
// the port at the bitmap, so the order of the members matters: each one is declared after the one
// it points at and is therefore destroyed before it.
class ShapeTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object is constructed. SetUp would be too late for the
    // bitmap and the port, which are members and already exist when it is called.
    static void SetUpTestSuite() { guitest::start(); }
    void SetUp() override {
        component.location.set(50, 40);
        clear();
        port.open();
    }
    void TearDown() override { port.close(); }
    // Opaque white in each pixel, the background against which the tests look for drawn pixels.
    void clear() { image().fill(0xFFFFFFFFu); }
    // Refers to the live image behind the bitmap, not to a snapshot. A test that compares before
    // and after has to take a copy() first.
    QImage& image() { return gdi::bitmap(bitmap.bitmapHandle())->image; }

    WfComponent component{"shape", KIND_FREE_TEXT};
    BareShape shape{nullptr, &component};
    VBitMap bitmap{200, 120};
    MapPort port{&bitmap};
};

// Left and top start at 30000 and right and bottom at 0, so the rectangle is inverted and cannot
// be mistaken for a real extent. A shape that contributes nothing hands this start value back
// unchanged, and the call still reports 1.
TEST_F(ShapeTest, AShapeThatAddsNothingHasTheInvertedSentinelBounds) {
    VRectangle b;
    EXPECT_EQ(shape.bounds(&b), 1);
    EXPECT_EQ(b.left(), 30000);
    EXPECT_EQ(b.top(), 30000);
    EXPECT_EQ(b.right(), 0);
    EXPECT_EQ(b.bottom(), 0);
    // Only the loop caches its extent.
    EXPECT_EQ(shape.hasValidBounds(), 0);
}

TEST_F(ShapeTest, APressAndReleaseWithoutAMoveDrawsAndMovesNothing) {
    VLocation at(50, 40), handleWord;
    // Starts at 7 so that the 0 expected below must have been written by mouseDn.
    int16_t handle = 7;
    EXPECT_EQ(shape.mouseDn(&at, &port, &handle), 1);
    EXPECT_EQ(handle, 0);
    shape.mouseUp(&at, &port);
    EXPECT_TRUE(shape.outlines.empty());
    EXPECT_EQ(component.location.x(), 50);
    EXPECT_EQ(component.location.y(), 40);
}

// The component's location follows the pointer during the drag, and drawing the same outline a
// second time with RULE_OUTLINE takes it away again. The entries are therefore (60, 45) drawn,
// (60, 45) removed, (70, 50) drawn, and at the release (70, 50) removed. The release point (75,
// 52) is never outlined; it just becomes the final location.
TEST_F(ShapeTest, TheFirstMoveErasesNothingAndTheReleaseErasesTheLastOutline) {
    const QImage blank = image().copy();
    VLocation press(50, 40), first(60, 45), second(70, 50), release(75, 52);
    int16_t handle = 0;
    shape.mouseDn(&press, &port, &handle);
    shape.mouseMv(&first, &port);
    ASSERT_EQ(shape.outlines.size(), 1u);
    EXPECT_EQ(shape.outlines[0], (BareShape::Outline{60, 45, RULE_OUTLINE}));
    // Proves that the outline reached the pixels. Without this, the last comparison with the blank
    // image would also pass if nothing had ever been drawn.
    EXPECT_NE(image(), blank);
    shape.mouseMv(&second, &port);
    ASSERT_EQ(shape.outlines.size(), 3u);
    EXPECT_EQ(shape.outlines[1], (BareShape::Outline{60, 45, RULE_OUTLINE})); // removed
    EXPECT_EQ(shape.outlines[2], (BareShape::Outline{70, 50, RULE_OUTLINE}));
    shape.mouseUp(&release, &port);
    ASSERT_EQ(shape.outlines.size(), 4u);
    EXPECT_EQ(shape.outlines[3], (BareShape::Outline{70, 50, RULE_OUTLINE}));
    EXPECT_EQ(port.rule(), RULE_COPY);
    EXPECT_EQ(image(), blank);
    EXPECT_EQ(component.location.x(), 75);
    EXPECT_EQ(component.location.y(), 52);
    // The start of the drag is kept, not the last outlined place; this is the position undoMove
    // goes back to.
    EXPECT_EQ(shape.positionBeforeMove().x(), 50);
    EXPECT_EQ(shape.positionBeforeMove().y(), 40);
}

// undoMove exchanges the current and the remembered position, so a second call acts as a redo:
// (80, 30) becomes (50, 40) and then (80, 30) again.
TEST_F(ShapeTest, TwoUndoMovesLeaveTheShapeMoved) {
    VLocation press(50, 40), to(80, 30);
    int16_t handle = 0;
    shape.mouseDn(&press, &port, &handle);
    shape.mouseMv(&to, &port);
    shape.mouseUp(&to, &port);
    shape.undoMove();
    EXPECT_EQ(component.location.x(), 50);
    EXPECT_EQ(component.location.y(), 40);
    shape.undoMove();
    EXPECT_EQ(component.location.x(), 80);
    EXPECT_EQ(component.location.y(), 30);
}

// The remembered position may be replaced only when a move really happens. If the plain click
// stored the location too, it would remember (80, 30), and the undo would leave the shape where it
// is.
TEST_F(ShapeTest, AClickAfterAMoveKeepsTheUndoOfTheMove) {
    VLocation press(50, 40), to(80, 30);
    int16_t handle = 0;
    shape.mouseDn(&press, &port, &handle);
    shape.mouseMv(&to, &port);
    shape.mouseUp(&to, &port);
    // A click that moves nothing.
    shape.mouseDn(&to, &port, &handle);
    shape.mouseUp(&to, &port);
    shape.undoMove();
    EXPECT_EQ(component.location.x(), 50);
    EXPECT_EQ(component.location.y(), 40);
}

// The shape is moved by the distance from the press, not to the pointer. Here that is 32000 +
// (32000 - 100) = 63900, beyond the 16-bit limit of 32767. Stored unchecked, it would wrap to
// -1636 and throw the shape off the left side.
TEST_F(ShapeTest, AMoveNearTheEndOfTheRangeStopsThere) {
    component.location.set(32000, 40);
    VLocation press(100, 40), to(32000, 40);
    int16_t handle = 0;
    shape.mouseDn(&press, &port, &handle);
    shape.mouseMv(&to, &port);
    shape.mouseUp(&to, &port);
    EXPECT_EQ(component.location.x(), INT16_MAX);
}

// A default-constructed shape has no component to write to, and moveTo reports that with 0 instead
// of failing.
TEST_F(ShapeTest, MoveToWithoutAComponentChangesNothing) {
    BareShape lone;
    EXPECT_EQ(lone.moveTo(3, 4), 0);
    EXPECT_EQ(shape.moveTo(3, 4), 1);
    EXPECT_EQ(component.location.x(), 3);
}

TEST_F(ShapeTest, EraseOfAShapeThatDrawsNothingLeavesTheImage) {
    // Black instead of the usual white, so that an erase which painted background would show up in
    // the comparison.
    image().fill(0xFF000000u);
    const QImage before = image().copy();
    EXPECT_EQ(shape.erase(&port), 1);
    EXPECT_EQ(image(), before);
}

// ---- Fonts ----------------------------------------------------------------------------

void expectFont(const VFont* f, const char* face, int16_t size, bool bold, bool underline) {
    // An ASSERT in a helper leaves just the helper; it protects the lines below from a null font,
    // while the calling test carries on.
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->face(), face);
    EXPECT_EQ(f->pointSize(), size);
    EXPECT_EQ(f->bold(), bold);
    EXPECT_EQ(f->underline(), underline);
}

TEST_F(ShapeTest, SetFontKeepsACopyAndWritesTheComponent) {
    EXPECT_EQ(shape.setFont(nullptr), 0);
    EXPECT_EQ(shape.getFont(), nullptr);
    // The arguments after the face are size, bold, italic, underline and strikeout, as the
    // expectations here and in the next test show.
    MapFont chosen("Times New Roman", 14, 1, 0, 1, 0);
    ASSERT_EQ(shape.setFont(&chosen), 1);
    // The shape must hold an object of its own, because the font passed in belongs to the caller
    // and may go away before the shape does.
    EXPECT_NE(shape.getFont(), &chosen);
    expectFont(shape.getFont(), "Times New Roman", 14, true, true);
    // Without a font of its own the shape's previous font is the default annotation font.
    expectFont(shape.getPreviousFont(), "Arial", 12, false, false);
    EXPECT_STREQ(component.fontFace.gets(), "Times New Roman");
    EXPECT_EQ(component.fontSize, 14);
    EXPECT_EQ(component.fontBold, 1);
    EXPECT_EQ(component.fontUnderline, 1);
}

// The undo swaps the current and the previous font and writes the result to the component too, so
// the stored size goes back from 16 to 10. Italic and strikeout are checked after the second call,
// because the second font differs from the first in them.
TEST_F(ShapeTest, UndoFontChangeSwapsBackAndASecondOneRedoes) {
    MapFont first("Arial", 10, 0, 0, 0, 0), second("Courier New", 16, 0, 1, 0, 1);
    shape.setFont(&first);
    shape.setFont(&second);
    shape.undoFontChange();
    expectFont(shape.getFont(), "Arial", 10, false, false);
    EXPECT_EQ(component.fontSize, 10);
    shape.undoFontChange();
    expectFont(shape.getFont(), "Courier New", 16, false, false);
    EXPECT_TRUE(shape.getFont()->italic());
    EXPECT_EQ(component.fontStrikeOut, 1);
}

// Passing the shape its own font must not replace the object, or the pointer the caller still
// holds would dangle. The size was changed through that pointer before the call, so the previous
// font is recorded with 20 and not with the original 10.
TEST_F(ShapeTest, SetFontWithItsOwnFontKeepsTheObject) {
    MapFont first("Arial", 10, 0, 0, 0, 0);
    shape.setFont(&first);
    MapFont* own = shape.getFont();
    own->pointSize(20);
    ASSERT_EQ(shape.setFont(own), 1);
    EXPECT_EQ(shape.getFont(), own);
    expectFont(shape.getPreviousFont(), "Arial", 20, false, false);
}

TEST_F(ShapeTest, UndoFontChangeWithoutAPreviousFontChangesNothing) {
    shape.undoFontChange();
    EXPECT_EQ(shape.getFont(), nullptr);
    EXPECT_EQ(component.fontSize, 0);
}

// The face array of a logical font includes the closing null, which leaves LF_FACESIZE - 1
// characters for the name. The shape's font and the component must both end up with the cut name.
TEST_F(ShapeTest, AFaceLongerThanALogicalFontHoldsIsCut) {
    const std::string longFace(100, 'F');
    MapFont chosen(longFace.c_str(), 12, 0, 0, 0, 0);
    shape.setFont(&chosen);
    EXPECT_EQ(std::string(shape.getFont()->face()), std::string(LF_FACESIZE - 1, 'F'));
    EXPECT_EQ(component.fontFace.size(), size_t(LF_FACESIZE - 1));
}

TEST_F(ShapeTest, InRectTakesAShapeWithACornerInside) {
    // The body of the bare shape is its sentinel bounds: no corner lies in a small area.
    VRectangle area(Corners, 0, 0, 100, 100);
    EXPECT_EQ(shape.inRect(&area), 1); // (0, 0) is the corner max of the sentinel
    // The corners of the sentinel combine the values 0 and 30000, and none of them lies between 10
    // and 100.
    VRectangle away(Corners, 10, 10, 100, 100);
    EXPECT_EQ(shape.inRect(&away), 0);
}

// ---- Text output ----------------------------------------------------------------------

constexpr uint16_t kTextOut = 0x0521;

struct TextRecord {
    std::string text;
    int16_t x, y;
};

// Turns the text output records of a metafile into strings with their positions. Such a record
// holds the length, the characters packed two to a word, and then y before x.
std::vector<TextRecord> textsOf(const std::vector<MetaRecord>& records) {
    std::vector<TextRecord> out;
    for (const MetaRecord& r : recordsOf(records, kTextOut)) {
        const size_t n = size_t(r.at(0));
        std::string s;
        for (size_t i = 0; i < n; ++i) {
            // Even characters sit in the low byte and odd ones in the high byte: in "Label", 'L'
            // is the low half of words[1] and 'a' the high half.
            uint16_t w = r.words[1 + i / 2];
            s += char(i % 2 ? w >> 8 : w & 0xFF);
        }
        // The text is padded to whole words. For the 5 characters of "Label" it fills words 1 to
        // 3, so tail is 1 + 6 / 2 = 4, with y in word 4 and x in word 5.
        const size_t tail = 1 + (n + 1) / 2;
        out.push_back({s, r.at(tail + 1), r.at(tail)});
    }
    return out;
}

class TextOutput : public ShapeTest {
protected:
    // The texts a drawing on a metafile port records, measured on the bitmap.
    std::vector<TextRecord> recorded(const std::function<void(MapPort&)>& draw) {
        MapMetafile mf;
        MapPort meta(&mf, &bitmap);
        meta.setMetafileMode(1);
        meta.useFont(&font);
        meta.open();
        draw(meta);
        // The recording has to end before the metafile can be read. The records are then copied
        // into strings, so the result outlives both the port and the metafile.
        meta.close();
        meta.useFont(nullptr);
        return textsOf(metafileRecords(mf.metafile()));
    }
    // Width and height of a text in the font, as the reference display measures it.
    std::pair<int16_t, int16_t> measure(const char* text) {
        // Selects the font on the fixture's port just for the measurement and takes it off again,
        // so a test that draws on that port has to select it itself.
        port.useFont(&font);
        int16_t w = 0, h = 0;
        port.textSize(text, &w, &h);
        port.useFont(nullptr);
        return {w, h};
    }
    MapFont font{"Arial", 12, 0, 0, 0, 0};
};

struct PlaceCase {
    int16_t flags;
    // Where the text starts relative to the box centre, in halves of the text (tw, th) and
    // of the box (bw, bh): x = cx + ax * tw / 2 + bx * bw / 2.
    int ax, bx, ay, by;
};

class DrawTextPlace : public TextOutput, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(DrawTextPlace, OnAMetafileTheTextIsPlacedOnceOnOneLine) {
    const PlaceCase& k = GetParam();
    VRectangle box(Corners, 100, 50, 300, 90); // centre (200, 70), 200 x 40
    auto [tw, th] = measure("Label");
    auto texts = recorded([&](MapPort& p) { shape.drawText(&p, "Label", &box, k.flags); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Label");
    // With a text 40 wide, the case 0x0002 gives 200 - 40 + 100 = 260, so the text ends on the
    // right edge at 300. An odd width is rounded toward zero: with 41 and ax = -1 the start is 200
    // - 20 = 180.
    EXPECT_EQ(texts[0].x, 200 + (k.ax * tw) / 2 + k.bx * 100);
    EXPECT_EQ(texts[0].y, 70 + (k.ay * th) / 2 + k.by * 20);
}

INSTANTIATE_TEST_SUITE_P(Flags, DrawTextPlace,
                         ::testing::Values(PlaceCase{0x0000, 0, -1, 0, -1},
                                           PlaceCase{0x0001, -1, 0, 0, -1},
                                           PlaceCase{0x0002, -2, 1, 0, -1},
                                           PlaceCase{0x0805, -1, 0, -1, 0},
                                           PlaceCase{0x0004, 0, -1, -1, 0}));

TEST_F(TextOutput, OnAMetafileATextWiderThanTheBoxGoesBeyondIt) {
    VRectangle box(Corners, 100, 50, 110, 60);
    auto texts = recorded([&](MapPort& p) { shape.drawText(&p, "A long label", &box, 0x0001); });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "A long label");
    // Centred on x = 105 in a box just 10 wide, the text has to start left of the box; it is
    // neither cut nor moved to fit.
    EXPECT_LT(texts[0].x, 100);
}

TEST_F(TextOutput, OnAWindowPortTheTextIsClippedToTheBox) {
    VRectangle box(Corners, 20, 20, 40, 60);
    port.useFont(&font);
    shape.drawText(&port, "WWWWWWWWWWWW", &box, 0x0800);
    port.useFont(nullptr);
    // Guards against an empty result: if the text were not drawn at all, the loop would find no
    // pixel outside the box and the test would pass.
    bool inside = false;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            if ((image().pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                continue;
            EXPECT_TRUE(box.contains(x, y)) << x << "," << y;
            inside = true;
        }
    EXPECT_TRUE(inside);
}

TEST_F(TextOutput, AWrappedBlockNeverWritesBelowTheBoxNorALineTwice) {
    const char* text = "one two three four five six seven eight nine ten eleven twelve";
    auto [tw, th] = measure(text);
    auto [aw, ah] = measure("x");
    (void)ah;
    (void)aw;
    // Room for two whole lines and a half.
    VRectangle box(Corners, 10, 10, 10 + tw / 3, 10 + th * 5 / 2);
    auto texts = recorded([&](MapPort& p) { shape.drawTextBlock(&p, text, &box, 0x0810); });
    // The width forces at least three lines, but the height takes two. With a line height of 16
    // the box ends at 50, the lines end at 26 and 42, and a third would end at 58, so it is left
    // out whole.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].y, 10);
    EXPECT_EQ(texts[1].y, 10 + th);
    EXPECT_NE(texts[0].text, texts[1].text);
    // rfind with position 0 tests for a prefix: the first line must be the beginning of the text.
    EXPECT_EQ(std::string(text).rfind(texts[0].text, 0), 0u);
    for (auto& t : texts) {
        EXPECT_LE(t.y + th, box.bottom());
        EXPECT_EQ(t.x, 10);
    }
}

TEST_F(TextOutput, AWrappedBlockThatFitsIsWrittenWhole) {
    const char* text = "alpha beta gamma delta epsilon zeta eta theta";
    auto [tw, th] = measure(text);
    VRectangle box(Corners, 0, 0, tw / 2, th * 10);
    auto texts = recorded([&](MapPort& p) { shape.drawTextBlock(&p, text, &box, 0x0810); });
    // Putting one space back at each break must give the original text, which shows that a break
    // swallows exactly that space and loses no word.
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        joined += (i ? " " : "") + texts[i].text;
        if (i) {
            EXPECT_GT(texts[i].y, texts[i - 1].y);
        }
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextOutput, AWrappedBlockBreaksAtCarriageReturns) {
    const char* text = "first line here\r\nsecond";
    auto [tw, th] = measure(text);
    VRectangle box(Corners, 0, 0, tw - 1, th * 4);
    auto texts = recorded([&](MapPort& p) { shape.drawTextBlock(&p, text, &box, 0x0810); });
    // The first line may itself be wrapped, so the number of lines is open. The carriage return
    // shows in the last line, which holds "second" alone.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.back().text, "second");
    for (auto& t : texts)
        EXPECT_EQ(t.text.find('\r'), std::string::npos);
}

TEST_F(TextOutput, AnUnwrappedBlockKeepsTheLinesThatFit) {
    const char* text = "a first line\r\nthe second\r\nand a third";
    auto [tw, th] = measure(text);
    VRectangle box(Corners, 0, 0, tw / 2, th * 2 + th / 2);
    auto texts = recorded([&](MapPort& p) { shape.drawTextBlock(&p, text, &box, 0x0802); });
    // The box has room for two and a half lines, so the third line is dropped as a whole and not
    // cut through.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "a first line");
    EXPECT_EQ(texts[1].text, "the second");
    // Right-aligned, each line by its own width.
    EXPECT_EQ(texts[1].x, tw / 2 - measure("the second").first);
}

TEST_F(TextOutput, ABlockInABoxWithoutHeightWritesNothing) {
    const char* text = "some words that do not fit";
    VRectangle box(Corners, 0, 0, 5, 0);
    EXPECT_TRUE(recorded([&](MapPort& p) { shape.drawTextBlock(&p, text, &box, 0x0810); }).empty());
    // The bottom edge lies above the top one, so the height is negative; this must count as no
    // room, just as height 0 does.
    VRectangle inverted(Corners, 0, 10, 5, 0);
    EXPECT_TRUE(
        recorded([&](MapPort& p) { shape.drawTextBlock(&p, text, &inverted, 0x0800); }).empty());
}

// A word without spaces offers no place to break, so it is cut between characters. The pieces are
// joined without a separator, and the box is 20 lines high so that none is lost for lack of
// height.
TEST_F(TextOutput, ALongWordIsCutAndGoesOn) {
    const std::string word(60, 'm');
    auto [tw, th] = measure(word.c_str());
    VRectangle box(Corners, 0, 0, tw / 4, th * 20);
    auto texts = recorded([&](MapPort& p) { shape.drawTextBlock(&p, word.c_str(), &box, 0x0810); });
    std::string joined;
    for (auto& t : texts)
        joined += t.text;
    EXPECT_EQ(joined, word);
    EXPECT_GT(texts.size(), 1u);
}

} // namespace
