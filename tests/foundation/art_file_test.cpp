/*
 * Writes small maps with ArtFile and checks their byte layout, the replacement of an older file
 * and the refusal of unsuitable ones. FakeProcess supplies the content; save writes it through
 * root, writeRoot, close and commit, and load reads it back to a string. Writing goes to a work
 * file, and commit alone puts that in place of the map, so the failure tests inject faults before
 * or during it and then look at the folder. The format version is shared by all files and follows
 * the last one read.
 */
#include "foundation/ArtFile.h"
#include "foundation/WfStorableObject.h"
#include "platform/base/ByteOrder.h"

#include "TestFiles.h"

namespace {

// Stands in for the business process: one sequence of own id 1004 with a text in it.
class FakeProcess : public WfStorableObject {
public:
    explicit FakeProcess(const char* name) : name(name) {}
    void store(StorageSeq& seq) override {
        // load finds the process by the id of its sequence, and restore finds the text by 2100, so
        // both numbers must match on the two sides.
        seq.ownId = 1004;
        seq.add(name.gets(), 2100);
    }
    void restore(StorageSeq& seq) override { seq.get(name, 2100); }
    VString name;
};

} // namespace

class MapFiles : public ScratchDir {
protected:
    // Saves as the file commands do; returns commit's result, or -1 when the write failed.
    int save(const std::string& name, const char* content) {
        ArtFile file(at(name).c_str(), ART_WRITE);
        file.open();
        // -2 keeps a failed open apart from a failed write and from the 0 of a failed commit.
        if (file.errorFlag)
            return -2;
        file.root();
        FakeProcess process(content);
        file.rootSeq()->addObject(&process);
        // The result is remembered because the file must be closed before commit either way:
        // commit renames the work file after a good write and drops it after a bad one.
        bool ok = file.writeRoot() >= 0;
        file.close();
        int committed = file.commit(ok);
        return ok ? committed : -1;
    }
    std::string load(const std::string& name) {
        ArtFile file(at(name).c_str(), ART_READ);
        file.open();
        // The magic word is checked before root is read, so a foreign file is never parsed as a
        // map.
        if (file.errorFlag || !file.checkMagic())
            return "<refused>";
        VOrdCollect seqs;
        if (file.root()->getSeqs(seqs, ID_BUSINESS_PROCESS) == 0)
            return "<none>";
        FakeProcess process("");
        process.restore(*seqs.at<StorageSeq>(0));
        return process.name.gets();
    }
};

TEST_F(MapFiles, LayoutOfAWrittenMap) {
    ASSERT_EQ(save("plan.qza", "abc"), 1);
    auto b = bytesOf("plan.qza");
    // The root takes 52 bytes, and at least the 10-byte header of the process sequence follows.
    ASSERT_GE(b.size(), 52u + 10);
    EXPECT_EQ(le::get16(&b[0]), 1302);
    // The 42 bytes after the root's header are three records, each with a 10-byte header: 6 bytes
    // of text make 16, a 2-byte number makes 12 and a 4-byte position makes 14.
    EXPECT_EQ(le::get32(&b[2]), 42u);
    EXPECT_EQ(le::get32(&b[6]), 3u);
    EXPECT_EQ(le::get16(&b[10]), 1005);
    EXPECT_EQ(le::get32(&b[12]), 32010u);
    // The text lies at 20, after the sequence header and its own record header, and its six bytes
    // have no terminator, since the next record begins at 26.
    EXPECT_EQ(std::string(b.begin() + 20, b.begin() + 26), "QZSART");
    EXPECT_EQ(le::get16(&b[26]), 1001);
    EXPECT_EQ(le::get16(&b[36]), 512);
    EXPECT_EQ(le::get16(&b[38]), 1006);
    EXPECT_EQ(le::get32(&b[40]), 1004u);
    // The position counts from the start of the file and points right behind the root.
    EXPECT_EQ(le::get32(&b[48]), 52u);
    EXPECT_EQ(le::get16(&b[52]), 1004);
    EXPECT_EQ(load("plan.qza"), "abc");
}

TEST_F(MapFiles, SavingOverAnExistingMapWithABackupLeavesOnlyTheMap) {
    ASSERT_EQ(save("plan.qza", "old"), 1);
    // A backup left from earlier must neither stop the save nor survive it.
    writeBytes("plan.bak", {1, 2, 3});
    ASSERT_EQ(save("plan.qza", "new"), 1);
    EXPECT_EQ(files(), std::vector<std::string>{"plan.qza"});
    EXPECT_EQ(load("plan.qza"), "new");
}

TEST_F(MapFiles, SavingToANewPathMakesNoBackup) {
    ASSERT_EQ(save("fresh.qza", "x"), 1);
    EXPECT_EQ(files(), std::vector<std::string>{"fresh.qza"});
}

TEST_F(MapFiles, FailedWriteLeavesThePreviousMapUntouched) {
    ASSERT_EQ(save("plan.qza", "old"), 1);
    auto before = bytesOf("plan.qza");
    // 30 bytes end inside the 52-byte root, so the write surely breaks off part way.
    dosFile::failWritesAfter(30);
    EXPECT_EQ(save("plan.qza", "new"), -1);
    dosFile::clearFaults();
    EXPECT_EQ(files(), std::vector<std::string>{"plan.qza"});
    EXPECT_EQ(bytesOf("plan.qza"), before);
}

TEST_F(MapFiles, FailedReplacementGivesTheOldMapItsNameBack) {
    ASSERT_EQ(save("plan.qza", "old"), 1);
    // The fault hits the step that renames the work file, when the old map has already been moved
    // aside, so commit has to move it back and answer 0.
    dosFile::failRenamesFrom(at("plan.wrk").c_str());
    EXPECT_EQ(save("plan.qza", "new"), 0);
    dosFile::clearFaults();
    EXPECT_EQ(load("plan.qza"), "old");
    // The new map waits in the work file.
    EXPECT_EQ(files(), (std::vector<std::string>{"plan.qza", "plan.wrk"}));
}

TEST_F(MapFiles, BackupThatCannotGoKeepsTheOldMap) {
    ASSERT_EQ(save("plan.qza", "old"), 1);
    std::filesystem::create_directories(dir / "plan.bak"); // cannot be deleted as a file
    EXPECT_EQ(save("plan.qza", "new"), 0);
    EXPECT_EQ(load("plan.qza"), "old");
}

TEST_F(MapFiles, FileWithoutTheMagicWordIsRefused) {
    // The first two bytes make 1301 in little-endian order, one less than the expected 1302.
    writeBytes("other.qza", {0x15, 0x05, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(load("other.qza"), "<refused>");
}

TEST_F(MapFiles, MissingFileSetsTheErrorFlag) {
    ArtFile file(at("none.qza").c_str(), ART_READ);
    file.open();
    EXPECT_EQ(file.errorFlag, 1);
}

TEST_F(MapFiles, FormatVersionFollowsTheFileReadLast) {
    ASSERT_EQ(save("a.qza", "a"), 1);
    auto b = bytesOf("a.qza");
    // Offset 36 holds the value of the version record, 10 bytes after that record starts at 26.
    le::put16(&b[36], 256);
    writeBytes("old.qza", b);
    load("old.qza");
    EXPECT_EQ(formatVersion, 256);
    load("a.qza");
    EXPECT_EQ(formatVersion, 512);
}

TEST_F(MapFiles, WorkAndBackupNamesReplaceOrAddTheExtension) {
    ArtFile file(at("plan").c_str(), ART_WRITE);
    file.open();
    // With no extension to replace, .wrk is appended.
    EXPECT_EQ(std::string(file.workPath.gets()), at("plan.wrk"));
    file.close();
    // A commit with 0 abandons the save and removes the work file, so the folder ends up empty.
    file.commit(0);
    EXPECT_TRUE(files().empty());
}
