/*
 * Reads a storage tree through its cursor, its indexes, its typed getters and its lookups by id,
 * and checks that its memory image reads back as the same tree. walkTree() adds what it reads into
 * a sum and descends into nested sequences. checkMemoryRoundTrip() writes the image, reads a
 * second tree from it and has compareTrees() go through both in step. A difference ends the
 * process through differs().
 */
#include "fuzz/TreeWalk.h"

#include "platform/base/GlobalMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

size_t bytesOf(const void* p, size_t n) {
    size_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += static_cast<const uint8_t*>(p)[i];
    return sum;
}

size_t valuesOf(SeqItem& it) {
    // All three are read before the first setter runs, because setChar() and setInt() may narrow
    // the value the item holds.
    const int32_t l = it.getLong();
    const float f = it.getFloat();
    const double d = it.getDouble();
    size_t sum = size_t(it.getChar()) + size_t(it.getInt()) + size_t(l);
    sum += bytesOf(&f, sizeof f) + bytesOf(&d, sizeof d);
    // Every setter runs its conversion; then the value goes back exactly as it was read.
    it.setChar(it.getChar());
    it.setInt(it.getInt());
    it.setLong(l);
    it.setFloat(f);
    it.setDouble(d);
    if (it.type == FLOAT_ITEM)
        it.setFloat(f);
    else if (it.type == DOUBLE_ITEM)
        it.setDouble(d);
    else
        it.setLong(l);
    return sum;
}

// The lookups a restore makes for the item's id: every typed get, with the results unused.
size_t lookupsOf(StorageSeq& seq, int32_t id) {
    // Ids are looked up as 16 bits, so only the low half of a wider id counts: 65537 is looked up
    // as 1.
    const auto id16 = int16_t(id);
    size_t sum = 0;
    int8_t c = 0;
    int16_t i = 0;
    int32_t l = 0;
    float f = 0;
    double d = 0;
    VString text;
    VByteArray bytes;
    char buffer[40];
    sum += seq.get(c, id16) + seq.get(i, id16) + seq.get(l, id16);
    sum += seq.get(f, id16) + seq.get(d, id16);
    sum += seq.get(text, id16) + text.size();
    sum += seq.get(bytes, id16) + bytes.size();
    sum += seq.get(buffer, id16, sizeof buffer) + bytesOf(buffer, sizeof buffer);
    VOrdCollect found;
    sum += size_t(seq.getSeqs(found, id16) + seq.getItems(found, id16));
    sum += seq.getSeq(id16) != nullptr;
    return sum;
}

// Aborts rather than returning a result, so compareTrees() can go on after each check as if it had
// held.
[[noreturn]] void differs(const char* what) {
    std::fprintf(stderr, "memory image copy differs: %s\n", what);
    std::abort();
}

void compareTrees(StorageSeq& a, StorageSeq& b) {
    if (a.ownId != b.ownId)
        differs("own id");
    if (a.count() != b.count())
        differs("item count");
    if (a.contentSize != b.contentSize)
        differs("content size");
    for (int32_t k = 0; k < a.count(); ++k) {
        SeqItem* x = a.itemAt(k);
        SeqItem* y = b.itemAt(k);
        if (x->type != y->type || x->id != y->id || x->length != y->length)
            differs("record header");
        // Both sides have to agree on nesting before either nested pointer is followed; the same
        // goes for the string pointers below.
        if ((x->nested() == nullptr) != (y->nested() == nullptr))
            differs("nesting");
        if (x->nested()) {
            compareTrees(*x->nested(), *y->nested());
            continue;
        }
        const char* sx = x->getString();
        const char* sy = y->getString();
        if ((sx == nullptr) != (sy == nullptr))
            differs("payload kind");
        if (sx && x->length && std::memcmp(sx, sy, x->length) != 0)
            differs("payload bytes");
        // Compared by their bytes, since a NaN is unequal to itself and would be reported as a
        // difference even when copied exactly.
        double dx = x->getDouble();
        double dy = y->getDouble();
        if (std::memcmp(&dx, &dy, sizeof dx) != 0 || x->getLong() != y->getLong())
            differs("value");
    }
}

} // namespace

// The sum depends on the content read, and unsigned wrap-around in it is harmless. The recursion
// goes as deep as the sequences are nested.
size_t walkTree(StorageSeq& seq) {
    size_t sum = size_t(seq.ownId) + seq.contentSize + size_t(seq.count());
    for (SeqItem* it = seq.first(); it; it = seq.next()) {
        sum += size_t(it->type) + size_t(it->id) + it->recordSize();
        if (const char* payload = it->getString())
            sum += bytesOf(payload, it->length);
        else
            sum += valuesOf(*it);
    }
    // Lookups move the cursor, so they run on their own pass by index.
    for (int32_t k = 0; k < seq.count(); ++k) {
        SeqItem* it = seq.itemAt(k);
        if (StorageSeq* nested = it->nested())
            sum += walkTree(*nested);
        sum += lookupsOf(seq, it->id);
    }
    // Goes through the items once more from the end, so that the backward links of the cursor are
    // used as well.
    for (SeqItem* it = seq.last(); it; it = seq.previous())
        sum += size_t(it->id);
    return sum;
}

void checkMemoryRoundTrip(StorageSeq& seq) {
    HGLOBAL block = seq.writeMemory();
    // A tree whose image would not fit 16-bit offsets is refused by the writer.
    if (!block)
        return;
    uint32_t offset = 0;
    StorageSeq copy(block, offset);
    if (copy.damaged())
        differs("the copy reads as damaged");
    // The constructor takes offset by reference and moves it along as it reads, so it has to stand
    // at the end of the block once the whole tree is read.
    if (offset != GlobalSize(block))
        differs("the copy ends before the image");
    // Freed before the comparison, so a copy that still pointed into the image would be caught
    // reading released memory under a memory checker.
    GlobalFree(block);
    compareTrees(seq, copy);
}
