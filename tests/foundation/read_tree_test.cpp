// A tree read from an image: heap objects added to it are freed with it, lookups stay right
// after removals and reads anew, and a read into blocks an earlier tree left sees none of it.
#include "foundation/StorageSeq.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A root with numbers and texts under ids 1-20, one nested sequence (id 30) with a text.
std::vector<uint8_t> imageOfTree(const std::string& texts) {
    StorageSeq root;
    for (int16_t id = 1; id <= 20; ++id) {
        if (id % 2)
            root.add(int16_t(id * 10), id);
        else
            root.add((texts + std::to_string(id)).c_str(), id);
    }
    auto* nested = new StorageSeq;
    nested->add((texts + " nested").c_str(), 31);
    root.addSeq(nested, 30);
    std::vector<uint8_t> bytes;
    EXPECT_GT(root.writeFile(bytes, 0), 0);
    return bytes;
}

std::unique_ptr<StorageSeq> readTree(const std::vector<uint8_t>& bytes) {
    auto tree = std::make_unique<StorageSeq>();
    tree->readFile(bytes.data(), uint32_t(bytes.size()), 0);
    EXPECT_FALSE(tree->damaged());
    return tree;
}

std::string textOf(StorageSeq& seq, int16_t id) {
    VString text;
    return seq.get(text, id) ? text.str() : "(none)";
}

} // namespace

// Run under the leak checker: whatever the heap holds of the tree goes with it.
TEST(ReadTree, HeapObjectsAddedToATreeGoWithIt) {
    auto tree = readTree(imageOfTree("text"));
    StorageSeq* nested = tree->getSeq(30);
    ASSERT_NE(nested, nullptr);
    auto* extra = new StorageSeq;
    extra->add("on the heap", 41);
    nested->addSeq(extra, 40);
    nested->addItem(new StrItem(STR_ITEM, 42, "a heap item"));
    tree->addItem(new StrItem(STR_ITEM, 43, "another"));
    tree->add("in the blocks", 44);
    EXPECT_EQ(textOf(*nested->getSeq(40), 41), "on the heap");
    EXPECT_EQ(textOf(*nested, 42), "a heap item");
    EXPECT_EQ(textOf(*tree, 43), "another");
    EXPECT_EQ(textOf(*tree, 44), "in the blocks");
    // One heap item taken away again, the other kept.
    EXPECT_EQ(tree->remove(tree->findItem(43)), 1);
    tree.reset();
}

TEST(ReadTree, LookupsAfterRemovalsAndReadsAnew) {
    auto tree = readTree(imageOfTree("a"));
    EXPECT_EQ(textOf(*tree, 4), "a4");
    EXPECT_EQ(tree->removeAt(3), 1); // id 4
    EXPECT_EQ(textOf(*tree, 4), "(none)");
    EXPECT_EQ(textOf(*tree, 6), "a6");
    int16_t value = 0;
    EXPECT_EQ(tree->get(value, 19), 1);
    EXPECT_EQ(value, 190);
    EXPECT_EQ(tree->get(value, 99), 0);
    // A read anew finds what the new image holds, and nothing of the sequence before it.
    StorageSeq other;
    other.add(int16_t(5), 99);
    std::vector<uint8_t> bytes;
    ASSERT_GT(other.writeFile(bytes, 0), 0);
    tree->readFile(bytes.data(), uint32_t(bytes.size()), 0);
    EXPECT_EQ(tree->get(value, 99), 1);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(tree->get(value, 19), 0);
    EXPECT_EQ(textOf(*tree, 6), "(none)");
}

TEST(ReadTree, ATreeReadIntoBlocksOfAnEarlierOneHoldsOnlyItsOwn) {
    {
        auto first = readTree(imageOfTree(std::string(300, 'x')));
        EXPECT_EQ(textOf(*first->getSeq(30), 31), std::string(300, 'x') + " nested");
    }
    auto second = readTree(imageOfTree("y"));
    EXPECT_EQ(textOf(*second, 2), "y2");
    EXPECT_EQ(textOf(*second->getSeq(30), 31), "y nested");
    SeqItem* text = second->findItem(20);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->length, 3u);
    EXPECT_STREQ(text->getString(), "y20");
}

// A text item of a read tree writes the record it was read from, and reads one back.
TEST(ReadTree, ATextItemOfATreeWritesAndReadsItsRecord) {
    auto tree = readTree(imageOfTree("rec"));
    SeqItem* text = tree->findItem(8);
    ASSERT_NE(text, nullptr);
    std::vector<uint8_t> record(text->recordSize());
    MemCursor out{record.data(), uint32_t(record.size()), 0, false};
    EXPECT_EQ(text->writeMemory(out), 1);
    SeqItem* other = tree->findItem(10);
    ASSERT_NE(other, nullptr);
    MemCursor in{record.data(), uint32_t(record.size()), 0, false};
    EXPECT_EQ(other->readMemory(in), 1);
    EXPECT_EQ(other->id, 8);
    EXPECT_STREQ(other->getString(), "rec8");
    // A record cut short leaves the item empty.
    MemCursor cut{record.data(), uint32_t(record.size() - 1), 0, false};
    EXPECT_EQ(other->readMemory(cut), 0);
    EXPECT_EQ(other->length, 0u);
    EXPECT_STREQ(other->getString(), "");
}
