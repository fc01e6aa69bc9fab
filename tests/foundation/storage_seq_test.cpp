/*
 * Builds small sequences in memory, writes them out as an image in a file, a global memory block
 * or a byte vector, and reads them back to compare both the bytes and the items found. An image
 * starts with a 10-byte header (id, content size, item count) followed by the item records, and
 * the two layouts differ in where nested sequences go. One small tree, whose image takes 94 bytes,
 * serves most of the image tests, so their offsets can be checked against each other. The
 * remaining tests cover the lookup cursor, which searches and navigation share, and the limits on
 * memory images.
 */
#include "foundation/StorageSeq.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/GlobalMemory.h"

#include "TestFiles.h"

#include <cstring>

namespace {

// R holds A (16-bit), N1 (nested, one 16-bit item), B (the text xy), N2 (nested, empty).
StorageSeq* exampleTree() {
    // The caller owns the returned root, while addSeq hands the nested sequences over to it. The
    // root's records take 12 + 14 + 12 + 14 = 52 bytes: each has a 10-byte head, followed by 2
    // bytes for the number, 4 for a nested sequence's offset, or the two characters of the text
    // without a terminator.
    auto* r = new StorageSeq;
    r->add(int16_t(5), 100);
    auto* n1 = new StorageSeq;
    n1->add(int16_t(6), 101);
    r->addSeq(n1, 200);
    r->add("xy", 102);
    r->addSeq(new StorageSeq, 201);
    return r;
}

// The bytes are copied out while the block is locked, so the result stays valid after the block is
// unlocked or freed. The whole block is taken, which makes its size part of what the tests see.
std::vector<uint8_t> blockBytes(HGLOBAL h) {
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    std::vector<uint8_t> bytes(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return bytes;
}

// Reads little-endian at any position, aligned or not; four bytes must remain from pos on, since
// nothing checks the range.
uint32_t at32(const std::vector<uint8_t>& b, size_t pos) {
    return le::get32(&b[pos]);
}
uint16_t at16(const std::vector<uint8_t>& b, size_t pos) {
    return le::get16(&b[pos]);
}

} // namespace

// Opens files by their short name inside the scratch folder. The handle belongs to the caller, who
// closes it with _lclose before the file is read back.
class SeqImages : public ScratchDir {
protected:
    HFILE create(const char* name) {
        OFSTRUCT of;
        return OpenFile(at(name).c_str(), &of, OF_CREATE | OF_WRITE);
    }
    HFILE openRead(const char* name) {
        OFSTRUCT of;
        return OpenFile(at(name).c_str(), &of, OF_READ);
    }
};

TEST_F(SeqImages, EmptySequenceIsItsHeader) {
    StorageSeq s;
    HFILE h = create("e");
    EXPECT_EQ(s.writeFile(h, 0), 10);
    _lclose(h);
    // Id, content size and count are all 0 here, so the ten header bytes are zeros.
    EXPECT_EQ(bytesOf("e"), std::vector<uint8_t>(10, 0));
}

TEST_F(SeqImages, FileImageOfTheExampleTree) {
    std::unique_ptr<StorageSeq> r(exampleTree());
    EXPECT_EQ(r->contentSize, 52u);
    HFILE h = create("tree");
    // The result is the position after the image: 10 + 52 for the root, 10 + 12 for N1 and 10 for
    // the empty N2 make 94.
    EXPECT_EQ(r->writeFile(h, 0), 94);
    _lclose(h);
    auto b = bytesOf("tree");
    ASSERT_EQ(b.size(), 94u);
    EXPECT_EQ(at32(b, 2), 52u);   // R's content size
    EXPECT_EQ(at32(b, 6), 4u);    // R's item count
    EXPECT_EQ(at16(b, 22), 1006); // N1's record
    // In a file the root's records stay together and the nested sequences follow them, so N1's
    // record carries 62 (10 + 52) and N2's carries 84 (62 + 22). The offset sits 10 bytes into the
    // record, behind its head.
    EXPECT_EQ(at32(b, 22 + 10), 62u);
    EXPECT_EQ(at16(b, 36), 1005); // B
    EXPECT_EQ(at32(b, 48 + 10), 84u);
    EXPECT_EQ(at16(b, 62), 200);  // N1's header
    EXPECT_EQ(at16(b, 72), 1001); // N1's record
    EXPECT_EQ(at16(b, 84), 201);  // N2's header

    h = openRead("tree");
    StorageSeq back(h, 0);
    _lclose(h);
    EXPECT_FALSE(back.damaged());
    EXPECT_EQ(back.contentSize, 52u);
    int16_t v = 0;
    ASSERT_NE(back.getSeq(200), nullptr);
    EXPECT_EQ(back.getSeq(200)->get(v, 101), 1);
    EXPECT_EQ(v, 6);
    // The nested sequence learns its id from its own header, the 200 checked at byte 62 above.
    EXPECT_EQ(back.getSeq(200)->ownId, 200);
    EXPECT_EQ(back.getSeq(201)->count(), 0);
}

TEST_F(SeqImages, MemoryImageOfTheExampleTree) {
    std::unique_ptr<StorageSeq> r(exampleTree());
    HGLOBAL h = r->writeMemory();
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 94u);
    auto b = blockBytes(h);
    EXPECT_EQ(at16(b, 10), 1001); // A
    // In memory a nested sequence comes directly after the record that names it, before the
    // parent's next record. N1 therefore starts at 36 and takes 22 bytes, which pushes B to 58,
    // where the file image has it at 36.
    EXPECT_EQ(at16(b, 22), 1006); // N1's record carrying 36
    EXPECT_EQ(at32(b, 32), 36u);
    EXPECT_EQ(at16(b, 36), 200);  // N1's header
    EXPECT_EQ(at16(b, 46), 1001); // N1's record
    EXPECT_EQ(at16(b, 58), 1005); // B
    EXPECT_EQ(at16(b, 70), 1006); // N2's record carrying 84
    EXPECT_EQ(at32(b, 80), 84u);
    EXPECT_EQ(at16(b, 84), 201); // N2's header

    // The offset goes in as the start of the image and comes back as the position after it.
    uint32_t offset = 0;
    StorageSeq back(h, offset);
    EXPECT_EQ(offset, 94u);
    EXPECT_FALSE(back.damaged());
    VString text;
    EXPECT_EQ(back.get(text, 102), 1);
    EXPECT_STREQ(text.gets(), "xy");
    EXPECT_EQ(back.getSeq(200)->count(), 1);
    GlobalFree(h);
}

TEST(SeqLookup, FindItemWrapsAroundFromTheCursor) {
    StorageSeq s;
    s.add(int16_t(1), 3800);
    s.add(int16_t(2), 3805);
    s.add(int16_t(3), 3810);
    ASSERT_NE(s.findItem(3810), nullptr);
    // A hit leaves the cursor on the item found, here index 2, so the next search starts there and
    // has to wrap to reach index 0.
    EXPECT_EQ(s.cursor, 2);
    SeqItem* it = s.findItem(3800);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->getInt(), 1);
    EXPECT_EQ(s.cursor, 0);
    EXPECT_EQ(s.findItem(9999), nullptr);
    // A search that finds nothing goes all the way round and leaves the cursor where it was.
    EXPECT_EQ(s.cursor, 0);
}

TEST(SeqLookup, DuplicateIdsAndAbsentIds) {
    StorageSeq s;
    s.addSeq(new StorageSeq, 7);
    s.add(int16_t(1), 7);
    s.addSeq(new StorageSeq, 7);
    VOrdCollect seqs, items;
    // Both calls collect by id 7, but getSeqs skips the number between the two nested sequences,
    // giving 2 against 3.
    EXPECT_EQ(s.getSeqs(seqs, 7), 2);
    EXPECT_EQ(s.getItems(items, 7), 3);
    int16_t v = 42;
    EXPECT_EQ(s.get(v, 8), 0);
    // A failed get leaves the caller's variable untouched, so a default set beforehand survives.
    EXPECT_EQ(v, 42);
    // The first item with id 7 from the cursor is the nested one.
    EXPECT_NE(s.getSeq(7), nullptr);
    // A lookup that lands on an item that is not a nested sequence gives none.
    s.itemAt(1);
    // itemAt(1) has moved the cursor to the number. The search begins at the cursor itself, so it
    // stops there and does not go on to the nested sequence at index 2.
    EXPECT_EQ(s.getSeq(7), nullptr);
}

TEST(SeqLookup, IdsAreSixteenBitsSignExtended) {
    StorageSeq s;
    s.add(int16_t(5), int32_t(-1));
    // 65535 does not fit in 16 signed bits and becomes -1, so both items carry the same id and the
    // lookup below gives the first, 5.
    s.add(int16_t(6), int32_t(65535));
    int16_t v = 0;
    EXPECT_EQ(s.get(v, int16_t(-1)), 1);
    EXPECT_EQ(v, 5);
}

TEST(SeqLookup, BoundedCopyFollowsStrncpy) {
    StorageSeq s;
    s.add("abcdef", 1);
    char buf[8];
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(s.get(buf, 1, 4), 1);
    // With a limit of 4 only abcd is copied and no terminator is added, so the z at index 4 is
    // still there. A limit of 8 leaves room for the six characters and their terminator.
    EXPECT_EQ(std::string(buf, 5), "abcdz");
    EXPECT_EQ(s.get(buf, 1, 8), 1);
    EXPECT_STREQ(buf, "abcdef");
}

TEST(SeqEditing, RemovalKeepsSizeAndCursorValid) {
    StorageSeq s;
    s.add(int16_t(1), 1);
    s.add("abc", 2);
    s.add(int16_t(3), 3);
    EXPECT_EQ(s.contentSize, 12u + 13u + 12u);
    s.findItem(3);
    EXPECT_EQ(s.removeAt(2), 1);
    EXPECT_EQ(s.contentSize, 25u);
    // The cursor stood on index 2, the item just removed; it must move back below the new count of
    // 2, or the next search would start outside the sequence.
    EXPECT_LT(s.cursor, s.count());
    EXPECT_NE(s.findItem(1), nullptr);
    EXPECT_EQ(s.removeAt(5), 0);
    EXPECT_EQ(s.remove(s.findItem(2)), 1);
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(s.remove(nullptr), 0);
}

TEST(SeqEditing, Navigation) {
    StorageSeq s;
    EXPECT_EQ(s.first(), nullptr);
    s.add(int16_t(1), 1);
    s.add(int16_t(2), 2);
    EXPECT_EQ(s.first()->getInt(), 1);
    EXPECT_EQ(s.next()->getInt(), 2);
    // Stepping past either end gives null but keeps the cursor on the last valid item, so going
    // back works at once.
    EXPECT_EQ(s.next(), nullptr);
    EXPECT_EQ(s.cursor, 1);
    EXPECT_EQ(s.previous()->getInt(), 1);
    EXPECT_EQ(s.previous(), nullptr);
    EXPECT_EQ(s.cursor, 0);
    EXPECT_EQ(s.last()->getInt(), 2);
    EXPECT_EQ(s.itemAt(2), nullptr);
}

TEST_F(SeqImages, UnknownTypeCodeEndsItsSequenceOnly) {
    // Root: nested N1 holding [int, 999-record], then nested N2 holding one int.
    StorageSeq root;
    auto* n1 = new StorageSeq;
    n1->add(int16_t(1), 10);
    n1->add(int16_t(2), 11);
    root.addSeq(n1, 1);
    auto* n2 = new StorageSeq;
    n2->add(int16_t(3), 12);
    root.addSeq(n2, 2);
    HFILE h = create("u");
    ASSERT_GT(root.writeFile(h, 0), 0);
    _lclose(h);
    auto b = bytesOf("u");
    // N1's header follows root's two records (10 + 28); its second record starts 22 further.
    size_t second = 38 + 10 + 12;
    ASSERT_EQ(at16(b, second), 1001);
    // Only the type code is overwritten, so the record's length and the offsets around it still
    // hold. N1 ends after its first item, while N2 is still found through the offset in the root's
    // record, and the root reports the damage.
    le::put16(&b[second], 999);
    writeBytes("u", b);
    h = openRead("u");
    StorageSeq back(h, 0);
    _lclose(h);
    EXPECT_EQ(back.getSeq(1)->count(), 1);
    ASSERT_NE(back.getSeq(2), nullptr);
    EXPECT_EQ(back.getSeq(2)->count(), 1);
    EXPECT_TRUE(back.damaged());
}

TEST(SeqMemory, GrowsBeforeAnyRecordWouldPassTheBlock) {
    // Several long texts in one sequence need more than one growth step on the way.
    StorageSeq s;
    std::string text(20000, 'a');
    for (int i = 0; i < 3; ++i)
        s.add(text.c_str(), int16_t(i));
    HGLOBAL h = s.writeMemory();
    ASSERT_NE(h, 0);
    // The finished block is exactly as long as the image, 60040 bytes, with nothing left over from
    // growing.
    EXPECT_EQ(GlobalSize(h), 10u + 3 * 20010u);
    uint32_t end = 0;
    StorageSeq back(h, end);
    EXPECT_EQ(back.count(), 3);
    EXPECT_FALSE(back.damaged());
    GlobalFree(h);
}

TEST(SeqMemory, ImagePast65535BytesIsRefused) {
    StorageSeq s;
    std::string text(30000, 'a');
    for (int i = 0; i < 3; ++i)
        s.add(text.c_str(), int16_t(i));
    // The image would need 10 + 3 * 30010 = 90040 bytes. Comparing the live blocks before and
    // after shows that the refused call leaves no working block behind.
    int before = globalMemory::liveBlocks();
    EXPECT_EQ(s.writeMemory(), 0);
    EXPECT_EQ(globalMemory::liveBlocks(), before);
}

TEST(SeqMemory, ImageOfExactly65535BytesIsKept) {
    StorageSeq s;
    // The 20 bytes taken off are the header and the record head, 10 each, so the image lands on
    // the limit itself.
    s.add(std::string(65535 - 20, 'a').c_str(), 1);
    HGLOBAL h = s.writeMemory();
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 65535u);
    GlobalFree(h);
}

TEST(SeqMemory, FailedAllocationGivesNoBlock) {
    StorageSeq s;
    s.add(int16_t(1), 1);
    globalMemory::setLimitForTesting(100);
    EXPECT_EQ(s.writeMemory(), 0);
    // The limit outlives this test, so it has to be lifted again or later allocations would fail
    // too.
    globalMemory::setLimitForTesting(0);
}

TEST_F(SeqImages, AnImagePutTogetherInBytesIsTheFileImage) {
    std::unique_ptr<StorageSeq> r(exampleTree());
    r->add(std::string(300, 'q').c_str(), 103);
    HFILE h = create("tree");
    const int32_t end = r->writeFile(h, 0);
    _lclose(h);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(r->writeFile(bytes, 0), end);
    EXPECT_EQ(bytes, bytesOf("tree"));
    EXPECT_EQ(bytes.size(), size_t(end));
    std::vector<uint8_t> none;
    // A negative start position is answered with -1.
    EXPECT_EQ(r->writeFile(none, -1), -1);
}

// The items of a sequence read from an image live with the image; taking some away, adding
// others and reading the sequence anew work as on a sequence built in memory.
TEST_F(SeqImages, ASequenceReadFromAnImageCanBeEdited) {
    std::unique_ptr<StorageSeq> r(exampleTree());
    std::vector<uint8_t> bytes;
    ASSERT_EQ(r->writeFile(bytes, 0), 94);
    auto back = std::make_unique<StorageSeq>();
    back->readFile(bytes.data(), uint32_t(bytes.size()), 0);
    EXPECT_FALSE(back->damaged());
    EXPECT_EQ(back->remove(back->findItem(102)), 1); // the text xy
    EXPECT_EQ(back->removeAt(0), 1);
    back->add("added", 104);
    StorageSeq* n1 = back->getSeq(200);
    ASSERT_NE(n1, nullptr);
    // n1 still belongs to back, so it is not deleted here, and it must not be used after back is
    // read anew further down.
    n1->add(int32_t(7), 105);
    EXPECT_EQ(back->count(), 3);
    std::vector<uint8_t> again;
    const int32_t end = back->writeFile(again, 0);
    ASSERT_GT(end, 0);
    StorageSeq reread;
    reread.readFile(again.data(), uint32_t(again.size()), 0);
    EXPECT_FALSE(reread.damaged());
    VString text;
    EXPECT_EQ(reread.get(text, 104), 1);
    EXPECT_STREQ(text.gets(), "added");
    int32_t seven = 0;
    EXPECT_EQ(reread.getSeq(200)->get(seven, 105), 1);
    EXPECT_EQ(seven, 7);
    // A second read into the same sequence replaces what the first one made.
    back->readFile(bytes.data(), uint32_t(bytes.size()), 0);
    EXPECT_EQ(back->count(), 4);
    back.reset();
}

// A tree built in blocks of its own is written as any other, and read into anew.
TEST_F(SeqImages, ATreeBuiltInBlocksIsTheSameTree) {
    std::unique_ptr<StorageSeq> plain(exampleTree());
    StorageSeq inBlocks{StorageSeq::InBlocks{}};
    inBlocks.add(int16_t(5), 100);
    auto* n1 = new StorageSeq;
    n1->add(int16_t(6), 101);
    inBlocks.addSeq(n1, 200);
    inBlocks.add("xy", 102);
    inBlocks.addSeq(new StorageSeq, 201);
    std::vector<uint8_t> a, b;
    ASSERT_EQ(plain->writeFile(a, 0), 94);
    ASSERT_EQ(inBlocks.writeFile(b, 0), 94);
    EXPECT_EQ(a, b);
    // An item is taken out before the read so that the count of 4 and the equal bytes afterwards
    // can only come from the image.
    EXPECT_EQ(inBlocks.remove(inBlocks.findItem(102)), 1);
    inBlocks.readFile(a.data(), uint32_t(a.size()), 0);
    EXPECT_EQ(inBlocks.count(), 4);
    std::vector<uint8_t> c;
    EXPECT_EQ(inBlocks.writeFile(c, 0), 94);
    EXPECT_EQ(c, a);
}
