// Inputs that once broke the image readers: each case keeps its fault from coming back.
#include "foundation/ArtFile.h"
#include "platform/base/ByteOrder.h"

#include "TestFiles.h"

namespace {

size_t itemsIn(StorageSeq& s) {
    size_t n = size_t(s.count());
    for (int32_t k = 0; k < s.count(); ++k)
        if (StorageSeq* nested = s.itemAt(k)->nested())
            n += itemsIn(*nested);
    return n;
}

void putHeader(std::vector<uint8_t>& b, int16_t type, int32_t id, uint32_t length) {
    size_t at = b.size();
    b.resize(at + 10);
    le::put16(&b[at], uint16_t(type));
    le::put32(&b[at + 2], uint32_t(id));
    le::put32(&b[at + 6], length);
}

} // namespace

struct EmptyPayload {
    const char* what;
    bool text;
};

class EmptyPayloads : public ::testing::TestWithParam<EmptyPayload> {};

TEST_P(EmptyPayloads, CopyIntoAnEmptyByteContainer) {
    StorageSeq s;
    if (GetParam().text)
        s.add("", 5);
    else
        s.add(VByteArray(), 5);
    VByteArray bytes;
    EXPECT_EQ(s.get(bytes, 5), 1);
    EXPECT_EQ(bytes.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyPayloads,
                         ::testing::Values(EmptyPayload{"text", true},
                                           EmptyPayload{"bytes", false}),
                         [](const auto& info) { return std::string(info.param.what); });

class HostileFiles : public ScratchDir {};

// Many nested positions, each naming a sequence that starts inside a text record of one
// shared run of records: every sequence would read the rest of the run again, so the tree
// would grow with the square of the file.
TEST_F(HostileFiles, OverlappingSequencesCannotMultiplyTheTree) {
    const uint32_t n = 2000;
    std::vector<uint8_t> b;
    putHeader(b, MAP_MAGIC, 0, n);
    const uint32_t run = 10 + 14 * n;
    for (uint32_t k = 0; k < n; ++k) {
        putHeader(b, SEQ_ITEM, 1, 4);
        b.resize(b.size() + 4);
        le::put32(&b[b.size() - 4], run + 20 * k + 10);
    }
    for (uint32_t k = 0; k < n; ++k) {
        putHeader(b, STR_ITEM, 7, 10);
        putHeader(b, 5, 0, 0x7FFFFFFF); // the text is a sequence header with a huge count
    }
    writeBytes("spread.qza", b);

    ArtFile file(at("spread.qza").c_str(), ART_READ);
    ASSERT_GT(file.open(), 0);
    ASSERT_EQ(file.checkMagic(), 1);
    StorageSeq* root = file.root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->damaged());
    // Each record of a sound file belongs to one sequence: no more items than records fit.
    EXPECT_LE(itemsIn(*root), b.size() / ITEM_HEADER_SIZE);
}
