/*
 * Feeds cut, flipped and patched images of a stored sequence tree to the reader and checks that it
 * stays within bounds and reports damage. The fixture writes one rich tree to a file and to a
 * memory block, and each test alters a copy of those bytes. readFileImage and readMemoryImage then
 * read the copy, walk every item and return the damaged flag. Further tests compare reading whole
 * with reading record by record, and build trees that are too deep or that share a nested
 * sequence.
 */
#include "foundation/ArtFile.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/GlobalMemory.h"

#include "TestFiles.h"

#include <cstring>
#include <string>

namespace {

// A tree with every item kind and two levels of nesting, as maps have.
std::unique_ptr<StorageSeq> richTree() {
    auto root = std::make_unique<StorageSeq>();
    root->ownId = 1302;
    // These two records and the process record are as long as in a saved map, 16, 12 and 14 bytes,
    // and the offsets patched further down depend on that.
    root->add("QZSART", 32010);
    root->add(int16_t(512), 32000);
    auto* process = new StorageSeq;
    process->add("Order to cash", 2100);
    process->add(int8_t(3), 2101);
    process->add(int32_t(70000), 2102);
    process->add(1.5f, 2103);
    process->add(2.25, 2104);
    VByteArray bytes(reinterpret_cast<const uint8_t*>("\x01\x02\x03"), 3);
    process->add(bytes, 2105);
    // Several workflows alike make sure that damage in one can also reach the siblings behind it.
    for (int i = 0; i < 3; ++i) {
        auto* workflow = new StorageSeq;
        workflow->add(int16_t(i), 3200);
        workflow->add("Approve", 3201);
        auto* times = new StorageSeq;
        times->add(int16_t(8), 3800);
        workflow->addSeq(times, 3300);
        process->addSeq(workflow, 3000);
    }
    root->addSeq(process, 1004);
    return root;
}

// A record that holds a nested sequence counts as one item, and the items inside it are added.
size_t itemsIn(StorageSeq& s) {
    size_t n = size_t(s.count());
    for (int32_t k = 0; k < s.count(); ++k)
        if (StorageSeq* nested = s.itemAt(k)->nested())
            n += itemsIn(*nested);
    return n;
}

// Everything that was read, as text: sequences with their headers, items with their values.
std::string dumpOf(StorageSeq& s) {
    // The header values and the damage mark are included, so two reads that kept the same items
    // but judged the file differently still give different texts.
    std::string out = "seq " + std::to_string(s.ownId) + " " + std::to_string(s.count()) + " " +
                      std::to_string(s.contentSize) + (s.damaged() ? " damaged" : "") + "\n";
    for (int32_t k = 0; k < s.count(); ++k) {
        SeqItem* it = s.itemAt(k);
        out += std::to_string(it->type) + " " + std::to_string(it->id) + " " +
               std::to_string(it->length) + " " + std::to_string(it->getLong()) + " " +
               std::to_string(it->getDouble());
        // The length is passed explicitly, so zero bytes inside a text are compared too.
        if (const char* text = it->getString())
            out += " [" + std::string(text, it->length) + "]";
        out += "\n";
        if (StorageSeq* nested = it->nested())
            out += dumpOf(*nested);
    }
    return out;
}

// Walks everything that was read, as a restore would.
size_t touchAll(StorageSeq& s) {
    // The sum has no meaning of its own; forming it reads every byte an item claims to have, so a
    // length beyond its buffer can show up. It walks with first and next, where the other helpers
    // use itemAt.
    size_t n = 0;
    for (SeqItem* it = s.first(); it; it = s.next()) {
        n += it->length;
        if (const char* text = it->getString())
            for (uint32_t i = 0; i < it->length; ++i)
                n += uint8_t(text[i]);
        if (StorageSeq* nested = it->nested())
            n += touchAll(*nested);
    }
    return n;
}

} // namespace

class DamagedImages : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        auto tree = richTree();
        OFSTRUCT of;
        HFILE h = OpenFile(at("good").c_str(), &of, OF_CREATE | OF_WRITE);
        ASSERT_GT(tree->writeFile(h, 0), 0);
        _lclose(h);
        // Read back only after the handle is closed, when all bytes are in the file.
        good = bytesOf("good");
        HGLOBAL m = tree->writeMemory();
        ASSERT_NE(m, 0);
        auto* p = static_cast<uint8_t*>(GlobalLock(m));
        // The whole block is taken as the image. The cut test expects even one lost byte to be
        // seen, so the block must not be larger than what was written.
        goodMemory.assign(p, p + GlobalSize(m));
        GlobalUnlock(m);
        GlobalFree(m);
    }
    // Whether the read saw damage; every item it kept was read from bytes of its own, so there
    // are never more of them than records fit in the file.
    bool readFileImage(const std::vector<uint8_t>& bytes) {
        writeBytes("bad", bytes);
        OFSTRUCT of;
        HFILE h = OpenFile(at("bad").c_str(), &of, OF_READ);
        EXPECT_GT(h, 0);
        // The constructor reads the complete tree, which is why the handle may be closed before
        // the items are walked.
        StorageSeq s(h, 0);
        _lclose(h);
        touchAll(s);
        // Each item needs a record header of its own in the file, so more items than headers would
        // fit means some bytes were read twice.
        EXPECT_LE(itemsIn(s) * ITEM_HEADER_SIZE, bytes.size());
        return s.damaged();
    }
    bool readMemoryImage(const std::vector<uint8_t>& bytes) {
        HGLOBAL m = GlobalAlloc(GHND, DWORD(bytes.size()));
        // The cut test starts with an empty image, for which there is nothing to copy.
        if (!bytes.empty())
            std::memcpy(GlobalLock(m), bytes.data(), bytes.size());
        GlobalUnlock(m);
        uint32_t offset = 0;
        // The offset is passed by reference and moved past what was read; it may reach the end of
        // the image but not go beyond it.
        StorageSeq s(m, offset);
        EXPECT_LE(offset, bytes.size());
        touchAll(s);
        GlobalFree(m);
        return s.damaged();
    }
    std::vector<uint8_t> good;
    std::vector<uint8_t> goodMemory;
};

TEST_F(DamagedImages, EveryCutAndFlipOfAFileImageReadsSafely) {
    // The intact image must read as undamaged, or the checks below would prove nothing.
    EXPECT_FALSE(readFileImage(good));
    // Lengths run from 0 to one byte short of the whole, and each one must be noticed.
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_TRUE(readFileImage(std::vector<uint8_t>(good.begin(), good.begin() + long(cut))))
            << cut;
    // A flipped bit in a text or number still gives a valid tree, so the damage flag is not
    // checked here, only the bounds. 0xFF turns every bit, 0x80 makes a value very large or
    // negative, and 0x01 shifts it by one.
    for (size_t pos = 0; pos < good.size(); ++pos)
        for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
            auto bytes = good;
            bytes[pos] ^= flip;
            readFileImage(bytes);
        }
}

// A file read record by record (as one too large to be read whole is) gives the same tree as
// the same file read whole, damaged or not.
TEST_F(DamagedImages, ReadingRecordByRecordGivesTheSameTree) {
    auto readBothWays = [&](const std::vector<uint8_t>& bytes) {
        writeBytes("both", bytes);
        std::string dumps[2];
        for (int byRecord = 0; byRecord < 2; ++byRecord) {
            // A limit of 1 makes the image too large to be read whole, and 0 gives back the normal
            // limit.
            StorageSeq::setWholeReadLimitForTesting(byRecord ? 1 : 0);
            OFSTRUCT of;
            HFILE h = OpenFile(at("both").c_str(), &of, OF_READ);
            StorageSeq s(h, 0);
            _lclose(h);
            dumps[byRecord] = dumpOf(s);
        }
        // The limit is static, so it is reset for the readings and tests that follow.
        StorageSeq::setWholeReadLimitForTesting(0);
        return dumps[0] == dumps[1];
    };
    EXPECT_TRUE(readBothWays(good));
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_TRUE(readBothWays(std::vector<uint8_t>(good.begin(), good.begin() + long(cut))))
            << cut;
    for (size_t pos = 0; pos < good.size(); ++pos)
        for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
            // Each flip starts from the intact bytes, so damage does not add up.
            auto bytes = good;
            bytes[pos] ^= flip;
            EXPECT_TRUE(readBothWays(bytes)) << pos << " " << int(flip);
        }
}

TEST_F(DamagedImages, EveryCutAndFlipOfAMemoryImageReadsSafely) {
    // As with files, every shorter memory image must be reported; the flips afterwards only have
    // to stay within bounds.
    for (size_t cut = 0; cut < goodMemory.size(); ++cut)
        EXPECT_TRUE(readMemoryImage(
            std::vector<uint8_t>(goodMemory.begin(), goodMemory.begin() + long(cut))))
            << cut;
    for (size_t pos = 0; pos < goodMemory.size(); ++pos)
        for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
            auto bytes = goodMemory;
            bytes[pos] ^= flip;
            readMemoryImage(bytes);
        }
}

TEST_F(DamagedImages, CutFileIsReportedDamaged) {
    // The last five bytes belong to the innermost data, so the root itself is still complete and
    // the damage has to be passed up to it.
    writeBytes("cut", std::vector<uint8_t>(good.begin(), good.end() - 5));
    OFSTRUCT of;
    HFILE h = OpenFile(at("cut").c_str(), &of, OF_READ);
    StorageSeq s(h, 0);
    _lclose(h);
    EXPECT_TRUE(s.damaged());
}

struct Patch {
    const char* what;
    size_t offset; // where the 32-bit value goes in the file image
    uint32_t value;
};

class FilePatches : public DamagedImages, public ::testing::WithParamInterface<Patch> {
protected:
    void SetUp() override { DamagedImages::SetUp(); }
    void TearDown() override { DamagedImages::TearDown(); }
};

TEST_P(FilePatches, DamageIsSeenAndNothingLoops) {
    // In a record the length stands 6 bytes in and the value 10 bytes in. That gives 10 + 6 = 16
    // for the text length, 26 + 6 = 32 for the number's length and 38 + 10 = 48 for the nested
    // position. Offset 6 is the root's own count.
    auto bytes = good;
    le::put32(&bytes[GetParam().offset], GetParam().value);
    writeBytes("bad", bytes);
    OFSTRUCT of;
    HFILE h = OpenFile(at("bad").c_str(), &of, OF_READ);
    StorageSeq s(h, 0);
    _lclose(h);
    EXPECT_TRUE(s.damaged()) << GetParam().what;
}

// The root's records: signature at 10, version at 26, the process record at 38 with its
// position at 48.
INSTANTIATE_TEST_SUITE_P(Cases, FilePatches,
                         ::testing::Values(Patch{"count past the records", 6, 0xFFFFFFFF},
                                           Patch{"text length past the end", 16, 0x7FFFFFF0},
                                           Patch{"numeric length not its width", 32, 3},
                                           Patch{"nested position back to the root", 48, 0},
                                           Patch{"nested position into the root's records", 48, 20},
                                           Patch{"nested position past the end", 48, 0xFFFFFF00}),
                         [](const ::testing::TestParamInfo<Patch>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "count
                             // past the records" becomes count_past_the_records.
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(DamagedImages, NestingDeeperThanTheLimitStops) {
    StorageSeq root;
    StorageSeq* s = &root;
    // Each new sequence is hung into the one before and then becomes the parent itself, a chain
    // five levels deeper than the reader accepts.
    for (int i = 0; i < MAX_NESTING + 5; ++i) {
        auto* inner = new StorageSeq;
        s->addSeq(inner, 1);
        s = inner;
    }
    OFSTRUCT of;
    HFILE h = OpenFile(at("deep").c_str(), &of, OF_CREATE | OF_WRITE);
    // Writing succeeds at this depth; the limit applies when the file is read back.
    ASSERT_GT(root.writeFile(h, 0), 0);
    _lclose(h);
    h = OpenFile(at("deep").c_str(), &of, OF_READ);
    StorageSeq back(h, 0);
    _lclose(h);
    EXPECT_TRUE(back.damaged());
}

TEST_F(DamagedImages, SharedNestedPositionsAreReadOnce) {
    // Two records naming one nested sequence would double (and, repeated, explode) the tree.
    StorageSeq root;
    root.addSeq(new StorageSeq, 1);
    root.addSeq(new StorageSeq, 2);
    OFSTRUCT of;
    HFILE h = OpenFile(at("shared").c_str(), &of, OF_CREATE | OF_WRITE);
    // 58 is the root header of 10, two records of 14 and two empty sequences of 10 each.
    ASSERT_EQ(root.writeFile(h, 0), 58);
    _lclose(h);
    auto bytes = bytesOf("shared");
    // The second record starts at 10 + 14 and keeps its position 10 bytes in, at 34. It is given
    // the position stored at 20, so both records now point to the first sequence.
    le::put32(&bytes[10 + 14 + 10], le::get32(&bytes[10 + 10]));
    writeBytes("shared", bytes);
    h = OpenFile(at("shared").c_str(), &of, OF_READ);
    StorageSeq back(h, 0);
    _lclose(h);
    EXPECT_TRUE(back.damaged());
    // The first record keeps the sequence; the one that names it again is dropped.
    EXPECT_EQ(back.count(), 1);
}

TEST_F(DamagedImages, MemoryNestedOffsetLoopingBackIsRefused) {
    auto bytes = goodMemory;
    // The process record's payload follows the root header and the two first records.
    size_t record = 10 + 16 + 12;
    // Makes sure that 38 really is the start of the nested record, so a changed layout fails here
    // instead of patching unrelated bytes.
    ASSERT_EQ(le::get16(&bytes[record]), 1006);
    // Offset 0 is the root itself, so following it would read the same tree again without end.
    le::put32(&bytes[record + 10], 0);
    EXPECT_TRUE(readMemoryImage(bytes));
}
