/*
 * Covers single stored items: how each numeric kind converts to the others, and how records look
 * on disk, alone or inside a sequence. The conversion tests work in memory, while the record tests
 * write to a scratch directory, then inspect the bytes or read them back. Injected write faults
 * show that an incomplete record is reported as a failure.
 */
#include "foundation/SeqItem.h"
#include "foundation/StorageSeq.h"

#include "TestFiles.h"

#include <cmath>

// Conversions between the numeric kinds, as readers of older and newer files rely on them.
TEST(ItemConversions, IntegerWidthsAreCutToTheirLowBits) {
    IntItem i300(INT_ITEM, 1, 300);
    // 300 is 0x12C, and its low byte 0x2C is 44.
    EXPECT_EQ(i300.getChar(), 44);
    i300.setLong(70000);
    // 70000 - 65536 = 4464.
    EXPECT_EQ(i300.getInt(), 4464);
    IntItem neg(INT_ITEM, 1, -2);
    EXPECT_EQ(neg.getLong(), -2);
    CharItem c(CHAR_ITEM, 1, int8_t(0xC8));
    // 0xC8 is 200 unsigned but -56 as a signed byte, and widening keeps the sign.
    EXPECT_EQ(c.getInt(), -56);
    LongItem l(LONG_ITEM, 1, 0x12345678);
    EXPECT_EQ(l.getInt(), 0x5678);
    EXPECT_EQ(l.getChar(), 0x78);
}

struct RealCase {
    double value;
    int16_t asInt;
    int32_t asLong;
};

class RealToInteger : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealToInteger, TruncatesTowardZeroThenCuts) {
    const RealCase& c = GetParam();
    // 65537.5 is first cut to 65537, whose low 16 bits are 1. NaN and values beyond the integer
    // range give 0.
    DoubleItem d(DOUBLE_ITEM, 1, c.value);
    EXPECT_EQ(d.getInt(), c.asInt);
    EXPECT_EQ(d.getLong(), c.asLong);
    FloatItem f(FLOAT_ITEM, 1, float(c.value));
    // Also skips NaN, for which this comparison is false.
    if (std::fabs(c.value) < 1e6) {
        EXPECT_EQ(f.getInt(), c.asInt);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, RealToInteger,
                         ::testing::Values(RealCase{2.9, 2, 2}, RealCase{-2.9, -2, -2},
                                           RealCase{65537.5, 1, 65537}, RealCase{NAN, 0, 0},
                                           RealCase{1e300, 0, 0}),
                         [](const ::testing::TestParamInfo<RealCase>& info) {
                             // Test names may not contain dots or minus signs, so the index is
                             // used instead of the value.
                             return "case" + std::to_string(info.index);
                         });

TEST(ItemConversions, TextAndBytesHaveNoNumericValue) {
    StrItem s(STR_ITEM, 5, "abc");
    EXPECT_EQ(s.getInt(), 0);
    EXPECT_EQ(s.getDouble(), 0);
    EXPECT_STREQ(s.getString(), "abc");
    IntItem i(INT_ITEM, 1, 7);
    // An item without text gives null, not an empty string.
    EXPECT_EQ(i.getString(), nullptr);
    DoubleItem d(DOUBLE_ITEM, 1, 0);
    d.setFloat(1.5f);
    EXPECT_EQ(d.getDouble(), 1.5);
    FloatItem f(FLOAT_ITEM, 1, 0);
    f.setDouble(0.1);
    // 0.1 is rounded to float precision when stored, so it is compared with 0.1f.
    EXPECT_EQ(f.getFloat(), 0.1f);
}

class ItemRecords : public ScratchDir {};

TEST_F(ItemRecords, TextRecordLayout) {
    StrItem s(STR_ITEM, -2, "abc");
    EXPECT_EQ(s.id, -2);
    // Ten header bytes plus three characters; the terminator is not stored.
    EXPECT_EQ(s.recordSize(), 13u);
    OFSTRUCT of;
    HFILE h = OpenFile(at("s").c_str(), &of, OF_CREATE | OF_WRITE);
    EXPECT_EQ(s.writeFile(h), 1);
    _lclose(h);
    // Little-endian: two bytes of type, four of id (-2 is FE FF FF FF), four of length, then the
    // text.
    std::vector<uint8_t> want = {0xED, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(bytesOf("s"), want);
}

TEST_F(ItemRecords, EmptyTextIsTenBytesAndReadsBackEmpty) {
    StorageSeq seq;
    seq.add("", 7);
    EXPECT_EQ(seq.contentSize, 10u);
    OFSTRUCT of;
    HFILE h = OpenFile(at("e").c_str(), &of, OF_CREATE | OF_WRITE);
    seq.writeFile(h, 0);
    _lclose(h);
    h = OpenFile(at("e").c_str(), &of, OF_READ);
    // The constructor reads the contents in, so the handle can be closed before get is called.
    StorageSeq back(h, 0);
    _lclose(h);
    VString text("x");
    EXPECT_EQ(back.get(text, 7), 1);
    EXPECT_STREQ(text.gets(), "");
    EXPECT_FALSE(back.damaged());
}

TEST_F(ItemRecords, ShortWriteFails) {
    StrItem s(STR_ITEM, 1, "abcdef");
    OFSTRUCT of;
    HFILE h = OpenFile(at("s").c_str(), &of, OF_CREATE | OF_WRITE);
    // Enough for the header and two of the six characters, so the fault strikes inside the text.
    dosFile::failWritesAfter(12);
    EXPECT_EQ(s.writeFile(h), -1);
    _lclose(h);
}

TEST_F(ItemRecords, PayloadOver64KiBIsWrittenWhole) {
    // A payload of exactly 65536 bytes has 0 in its low 16 bits; the whole count is checked.
    StorageSeq seq;
    seq.add(std::string(65536, 'q').c_str(), 9);
    OFSTRUCT of;
    HFILE h = OpenFile(at("big").c_str(), &of, OF_CREATE | OF_WRITE);
    // Sequence header, item header and 100 payload bytes get through before writing fails.
    dosFile::failWritesAfter(10 + 10 + 100);
    EXPECT_EQ(seq.writeFile(h, 0), -1);
    dosFile::clearFaults();
    // Starts again at offset 0 over the partial record and returns the total written, both headers
    // included.
    EXPECT_EQ(seq.writeFile(h, 0), 10 + 10 + 65536);
    _lclose(h);
    h = OpenFile(at("big").c_str(), &of, OF_READ);
    StorageSeq back(h, 0);
    _lclose(h);
    VString text;
    back.get(text, 9);
    EXPECT_EQ(text.size(), 65536u);
}
