// The map file commands: the version check of a map read, the target check's rule order, the
// save loop with its questions and reports, Save As and its proposals, a save whose write or
// replacement fails, write-access probes that leave files alone, the two exports with their
// extension rules, and the help context of each dialog. The file dialogs are driven as the
// user drives them: a name typed, a type and a report picked, OK or Cancel.
#include "FrameTestSupport.h"

#include "frame/DosMapFileDI.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "model/WfWorkflow.h"
#include "platform/base/Files.h"
#include "platform/base/VPathString.h"
#include "platform/win/CommDlg.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the user does in one file dialog.
struct DialogAnswer {
    std::string name;   // empty: Cancel
    int type{-1};       // the file type picked, from 0; -1 leaves it
    int16_t report{0};  // the report button clicked (522 to 524); 0 none
    int typeBefore{-1}; // a type picked before that one
};

// What a file dialog showed.
struct DialogSeen {
    std::string title;
    std::string name;
    int16_t context{0};
    std::vector<std::string> types;
    bool reportButtons{false};
};

// These tests call the model's mapFiles directly, with no main window and a null parent. Dialog
// scripts are queued with answer(), message box replies go into boxes.answers, and what was shown
// is read back from seen and boxes.shown.
class FileCommands : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Faults are global and outlast a test, so they are cleared at both ends. One left over
        // would make unrelated writes or renames fail.
        dosFile::clearFaults();
        // The export dialog records the chosen type and report in this global, so a choice from an
        // earlier test would pass for the default.
        exportChoice = ExportChoice{};
        model = std::make_unique<KelvoModel>();
        // Without a dot anywhere, so that the export's extension rule has its say.
        plainFolder = (std::filesystem::temp_directory_path() /
                       ("tessaly_export_" + std::to_string(::getpid())))
                          .string() +
                      "/";
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(plainFolder);
        std::filesystem::create_directories(plainFolder);
    }
    void TearDown() override {
        dosFile::clearFaults();
        // The tests own these maps. Each is taken off the model's list before it is deleted, and
        // the model goes last, so that it never holds a pointer to a deleted map.
        for (WfBusProcess* map : made) {
            model->openMaps.remove(map);
            delete map;
        }
        model.reset();
        guitest::pump();
        std::filesystem::remove_all(plainFolder);
        FrameTest::TearDown();
    }
    // The next file dialogs are answered in turn; what each showed goes into seen.
    void answer(std::vector<DialogAnswer> answers) {
        // One script is queued for each answer and used up by one dialog, so a test has to give
        // exactly as many answers as it expects dialogs. Comparing seen.size() with that number
        // catches a dialog too few. Each lambda copies its answer, since the vector is gone when
        // it runs.
        for (DialogAnswer a : answers)
            guitest::onNextModalLoop([this, a](HWND dlg) {
                DialogSeen s;
                char text[300];
                GetWindowText(dlg, text, sizeof text);
                s.title = text;
                GetDlgItemText(dlg, ID_COMMDLG_FILE_NAME, text, sizeof text);
                s.name = text;
                s.context = currentHelpContext;
                HWND types = GetDlgItem(dlg, ID_COMMDLG_FILE_TYPES);
                for (LRESULT i = 0, n = SendMessage(types, CB_GETCOUNT, 0, 0); i < n; ++i) {
                    SendMessage(types, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
                    s.types.push_back(text);
                }
                // The report buttons belong to the values export, so finding the first of them
                // tells that dialog from the plain Save As.
                s.reportButtons = GetDlgItem(dlg, 522) != 0;
                seen.push_back(s);
                // The earlier pick comes first, and -1 skips a step. Picking the type that is
                // already selected would not count as a change, hence the detour through another
                // one.
                for (int type : {a.typeBefore, a.type})
                    if (type >= 0) {
                        guitest::pickFromList(types, type);
                        guitest::pump();
                    }
                if (a.report) {
                    guitest::click(GetDlgItem(dlg, a.report), 3, 3);
                    guitest::pump();
                }
                if (a.name.empty()) {
                    guitest::click(GetDlgItem(dlg, IDCANCEL), 3, 3);
                } else {
                    // Typed after the type and report picks, so that nothing they do to the name
                    // field can change what is accepted.
                    SetDlgItemText(dlg, ID_COMMDLG_FILE_NAME, a.name.c_str());
                    guitest::click(GetDlgItem(dlg, IDOK), 3, 3);
                }
                guitest::pump();
            });
    }
    // A map of one named workflow, in memory; the test deletes it.
    WfBusProcess* newMap(const char* name = "Sales") {
        auto* map = new WfBusProcess(name, nullptr);
        // The check allows for a business process without a primary workflow; such a map is still
        // returned, just without the named workflow.
        if (WfWorkflow* primary = map->primaryWorkflow())
            primary->name.puts("Order");
        // Hands the map to TearDown for deletion, so a test must not delete it itself.
        made.push_back(map);
        return map;
    }
    // A map as read from a file at path: titled, not new.
    WfBusProcess* titledMap(const std::string& path, const char* name = "Sales") {
        // Only sets the fields that mark a map as titled and changed. No file is read or created,
        // so the path may well lead to a folder that does not exist.
        WfBusProcess* map = newMap(name);
        map->path.puts(path.c_str());
        map->newFile = 0;
        map->modified = 1;
        return map;
    }
    // The default name Old is what tells files apart later: a file that still reads Old was not
    // overwritten by the map under test.
    std::string write(const std::string& name, const char* mapName = "Old") {
        WfBusProcess map(mapName, nullptr);
        EXPECT_TRUE(writeMapFile(map, folder + name));
        return folder + name;
    }
    // The business process name of the map file; "" when it cannot be read.
    std::string mapNameIn(const std::string& path) {
        // A model of its own does the reading, so the recent files and open maps of the model
        // under test stay untouched. The map read is removed from that model's list before it is
        // deleted.
        KelvoModel reader;
        WfBusProcess* map = reader.openMap(path.c_str(), 0);
        if (!map)
            return "";
        std::string name = map->name();
        reader.openMaps.remove(map);
        delete map;
        return name;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.shown)
            out.push_back(b.text);
        return out;
    }
    std::vector<std::string> recent() const {
        std::vector<std::string> out;
        // The list holds plain VObject pointers; the cast relies on its entries being path
        // strings.
        for (VObject* o : model->recentFiles)
            out.push_back(static_cast<VPathString*>(o)->str());
        return out;
    }
    // Recent files are kept in lower case, so expected paths go through this before they are
    // compared.
    static std::string lower(std::string s) {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    // A missing file gives an empty string, just as an empty one does. Tests that need to tell
    // them apart check for existence first.
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<KelvoModel> model;
    std::vector<WfBusProcess*> made;
    std::vector<DialogSeen> seen;
    std::string plainFolder;
};

TEST_F(FileCommands, TheVersionCheckAsksOnlyAboutSiblingAndNewerMaps) {
    const std::string sibling =
        "This file is an Ostrelle Brantis file.  Brantis specific data will not be read from "
        "this file. Continue?";
    const std::string newer = "This file was written by a newer version of this product.  "
                              "Data specific to that version will not be read from this file. "
                              "Continue?";
    // The rows fix the boundaries. Kind 0xAA00 is ours and version 0xAAA0 the current one: 0xAAA0
    // passes silently, 0xAAA1 brings the question about newer maps. Kind 0xBB00 is asked about
    // whatever its version, even 0x0000. An unknown kind such as 0x1234 is not questioned, even at
    // 0xFFFF.
    const struct {
        const char* name;
        uint16_t kind, version;
        // 0 stands for no reply scripted, used in the rows where no question may appear.
        int answer;
        std::string question;
        int16_t kept;
    } cases[] = {
        {"ours", 0xAA00, 0xAAA0, 0, "", 1},
        {"ours_older", 0xAA00, 0x0001, 0, "", 1},
        {"ours_newer_yes", 0xAA00, 0xAAA1, IDYES, newer, 1},
        {"ours_newest_no", 0xAA00, 0xFFFF, IDNO, newer, 0},
        {"sibling_yes", 0xBB00, 0x0000, IDYES, sibling, 1},
        {"sibling_no", 0xBB00, 0xAAA0, IDNO, sibling, 0},
        {"unknown_kind", 0x1234, 0xFFFF, 0, "", 1},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        boxes.answers.clear();
        if (c.answer)
            boxes.answers.push_back(c.answer);
        WfBusProcess* map = newMap();
        map->mapKind = c.kind;
        map->mapVersion = c.version;
        // The result says whether reading may go on: 1 without a question or after Yes, 0 after
        // No.
        EXPECT_EQ(model->mapFiles.checkVersion(nullptr, map), c.kept) << c.name;
        if (c.question.empty()) {
            EXPECT_TRUE(boxes.shown.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown[0].text, c.question) << c.name;
        EXPECT_EQ(boxes.shown[0].caption, "Warning") << c.name;
        EXPECT_EQ(boxes.shown[0].flags, MB_YESNO | MB_ICONEXCLAMATION) << c.name;
    }
}

TEST_F(FileCommands, ASiblingMapOpenedIsOursFromThenOn) {
    WfBusProcess sibling("Brantis map", nullptr);
    sibling.mapKind = 0xBB00;
    sibling.mapVersion = 0x1111;
    const std::string path = folder + "old.qzm";
    ASSERT_TRUE(writeMapFile(sibling, path));
    boxes.answers = {IDYES};
    WfBusProcess* map = newMap();
    ASSERT_EQ(model->mapFiles.open(model.get(), nullptr, map, path.c_str(), 1), 1);
    // After Yes the map in memory takes our kind and current version, the pair that the version
    // check lets through without a question.
    EXPECT_EQ(map->mapKind, 0xAA00);
    EXPECT_EQ(map->mapVersion, 0xAAA0);
    EXPECT_EQ(map->path.str(), path);
    EXPECT_EQ(recent(), std::vector<std::string>{lower(path)});
    boxes.answers = {IDNO};
    WfBusProcess* refused = newMap();
    // The file on disk still has the sibling's kind, so opening it again asks again. After No the
    // open fails, and the recent entry left by the first open is dropped as well.
    EXPECT_EQ(model->mapFiles.open(model.get(), nullptr, refused, path.c_str(), 1), 0);
    EXPECT_TRUE(recent().empty());
}

TEST_F(FileCommands, TheTargetCheckTakesTheFirstRuleThatApplies) {
    const std::string plain = write("plain.qza");
    // Upper case on purpose: the extension is recognized whatever its case.
    const std::string sibling = write("brantis.QZM");
    const std::string lockedSibling = write("locked.qzm");
    const std::string locked = write("locked.qza");
    dosFile::denyWriteAccess(locked.c_str());
    const struct {
        const char* name;
        std::string path;
        // Tells whether an existing writable file is to be reported. For plain.qza, 0 gives
        // targetOk and 1 gives targetExists; the read-only result is the same for both.
        int16_t ask;
        TargetStatus status;
    } cases[] = {
        {"new_file", folder + "new.qza", 1, targetOk},
        {"missing_directory", folder + "gone/new.qza", 0, targetBadDirectory},
        {"sibling_any_case", sibling, 0, targetSiblingMap},
        {"writable_no_question", plain, 0, targetOk},
        {"writable_asked", plain, 1, targetExists},
        {"read_only_before_asking", locked, 1, targetReadOnly},
        {"read_only_not_asked", locked, 0, targetReadOnly},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model->mapFiles.classifyTarget(c.path.c_str(), c.ask), c.status) << c.name;
    // A sibling file is one before it is read-only.
    dosFile::denyWriteAccess(lockedSibling.c_str());
    EXPECT_EQ(model->mapFiles.classifyTarget(lockedSibling.c_str(), 1), targetSiblingMap);
}

TEST_F(FileCommands, AFolderIsNeverATargetAndStaysWhereItIs) {
    const std::string named = folder + "reports.qza";
    // A folder whose name looks like a map file. If it passed as a target, the replacement step
    // could rename it away as a backup, which is what the checks for reports.bak and reports.wrk
    // watch for.
    std::filesystem::create_directories(named);
    std::ofstream(named + "/inside.txt") << "keep";
    EXPECT_EQ(model->mapFiles.classifyTarget(named.c_str(), 0), targetBadDirectory);
    EXPECT_EQ(model->mapFiles.classifyTarget(named.c_str(), 1), targetBadDirectory);
    // Save to it reports the name and asks for another; Cancel ends the save.
    WfBusProcess* map = titledMap(named);
    answer({{""}});
    // The map is titled, so the first attempt goes straight to its own path. That is refused, the
    // dialog follows, and its Cancel makes the result 0.
    EXPECT_EQ(model->mapFiles.save(model.get(), nullptr, map, 1), 0);
    EXPECT_EQ(texts(), std::vector<std::string>{named + " is Not a Valid Path Name"});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(map->modified, 1);
    EXPECT_TRUE(std::filesystem::is_directory(named));
    EXPECT_EQ(bytesOf(named + "/inside.txt"), "keep");
    EXPECT_FALSE(std::filesystem::exists(folder + "reports.bak"));
    EXPECT_FALSE(std::filesystem::exists(folder + "reports.wrk"));
    // Nor does Save As when the name typed without its extension comes to the folder's.
    boxes.shown.clear();
    seen.clear();
    // The first name becomes reports.qza once the extension is added, which is the folder. It is
    // reported, the dialog returns, and the second answer cancels it, so two dialogs are seen.
    answer({{folder + "reports"}, {""}});
    EXPECT_EQ(model->mapFiles.saveAs(model.get(), nullptr, newMap(), 1), 0);
    EXPECT_EQ(texts(), std::vector<std::string>{named + " is Not a Valid Path Name"});
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(bytesOf(named + "/inside.txt"), "keep");
    EXPECT_FALSE(std::filesystem::exists(folder + "reports.bak"));
}

TEST_F(FileCommands, WriteAccessProbesNeitherCreateNorTruncate) {
    const std::string existing = write("plan.qza");
    const std::string before = bytesOf(existing);
    struct stat st {};
    ::stat(existing.c_str(), &st);
    // The time is kept to the nanosecond because a probe that rewrote the file could do so within
    // the same second.
    const auto modifiedAt = st.st_mtim;
    const std::string missing = folder + "missing.qza";
    for (int16_t ask : {0, 1}) {
        // The results do not matter here. The test looks only for side effects on the disk, with
        // and without the question.
        model->mapFiles.classifyTarget(existing.c_str(), ask);
        model->mapFiles.classifyTarget(missing.c_str(), ask);
    }
    WfBusProcess* map = newMap();
    VPathString path(existing.c_str());
    // Reading a map also finds out whether its file can be written, and sets readOnly from that.
    // This probe too must leave contents and time alone.
    EXPECT_EQ(model->mapFiles.readMap(nullptr, map, &path, ART_READ), 1);
    EXPECT_EQ(bytesOf(existing), before);
    ::stat(existing.c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, modifiedAt.tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, modifiedAt.tv_nsec);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(map->readOnly, 0);
    dosFile::denyWriteAccess(existing.c_str());
    WfBusProcess* again = newMap();
    // A file that cannot be written can still be read; only the flag on the map differs.
    EXPECT_EQ(model->mapFiles.readMap(nullptr, again, &path, ART_READ), 1);
    EXPECT_EQ(again->readOnly, 1);
}

TEST_F(FileCommands, ATitledWritableMapIsSavedWithoutAQuestion) {
    const std::string path = write("plan.qza");
    // The name differs from the Old in the file, so reading Renamed back proves that the new
    // contents arrived.
    WfBusProcess* map = titledMap(path, "Renamed");
    EXPECT_EQ(model->mapFiles.save(model.get(), nullptr, map, 1), 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(map->modified, 0);
    EXPECT_EQ(mapNameIn(path), "Renamed");
    EXPECT_EQ(recent(), std::vector<std::string>{lower(path)});
    // The save goes through a work file and a backup beside the map. Neither may remain after a
    // successful save.
    EXPECT_FALSE(std::filesystem::exists(folder + "plan.wrk"));
    EXPECT_FALSE(std::filesystem::exists(folder + "plan.bak"));
}

TEST_F(FileCommands, TheSaveLoopAsksReportsAndShowsTheDialogAgain) {
    const std::string existing = folder + "exists.qza";
    const std::string fresh = folder + "fresh.qza";
    const std::string locked = folder + "locked.qza";
    const std::string sibling = folder + "sib.qzm";
    const std::string exists = "A file named " + existing + " already exists. Overwrite it?";
    const std::string overwriteSibling =
        "Overwrite Brantis file " + sibling + " with Tessaly data?";
    // Traced for exists_no_then_fresh: the new map brings up the dialog, exists.qza is typed, the
    // overwrite question is answered No, the dialog comes back, fresh.qza is typed and written,
    // and the result is 1. For a titled map at the sibling file the question comes first, and No
    // leads to the dialog while Cancel ends the save.
    const struct {
        const char* name;
        bool newMap; // else titled at the sibling file
        std::vector<DialogAnswer> dialogs;
        // Replies for the message boxes in the order they appear. Reports such as the read-only
        // one have no entry here.
        std::deque<int> answers;
        std::vector<std::string> messages;
        int16_t result;
        std::string written; // the file that now holds the map, "" for none
    } cases[] = {
        {"exists_yes", true, {{existing}}, {IDYES}, {exists}, 1, existing},
        {"exists_no_then_fresh", true, {{existing}, {fresh}}, {IDNO}, {exists}, 1, fresh},
        {"exists_cancel", true, {{existing}}, {IDCANCEL}, {exists}, 0, ""},
        {"dialog_cancelled", true, {{""}}, {}, {}, 0, ""},
        {"read_only_then_fresh",
         true,
         {{locked}, {fresh}},
         {},
         {locked + " is a Read-Only file"},
         1,
         fresh},
        {"bad_directory_then_fresh",
         true,
         {{folder + "gone/x.qza"}, {fresh}},
         {},
         {folder + "gone/x.qza is Not a Valid Path Name"},
         1,
         fresh},
        {"sibling_yes", false, {}, {IDYES}, {overwriteSibling}, 1, sibling},
        {"sibling_no_save_as", false, {{fresh}}, {IDNO}, {overwriteSibling}, 1, fresh},
        {"sibling_cancel", false, {}, {IDCANCEL}, {overwriteSibling}, 0, ""},
    };
    for (const auto& c : cases) {
        // Each row starts from the same files. Without this, a map written by an earlier row would
        // still read Mine, and fresh.qza would already exist.
        for (const std::string& f : {existing, fresh, locked, sibling})
            std::filesystem::remove(f);
        write("exists.qza");
        write("locked.qza");
        write("sib.qzm");
        dosFile::denyWriteAccess(locked.c_str());
        boxes.shown.clear();
        boxes.answers = c.answers;
        seen.clear();
        WfBusProcess* map = c.newMap ? model->newMap() : titledMap(sibling, "Mine");
        if (c.newMap) {
            // Only for maps that come from the model. titledMap has already entered its map in
            // made, and a second entry would delete it twice.
            made.push_back(map);
            map->processName.puts("Mine");
            map->modified = 1;
        }
        answer(c.dialogs);
        EXPECT_EQ(model->mapFiles.save(model.get(), nullptr, map, 0), c.result) << c.name;
        EXPECT_EQ(texts(), c.messages) << c.name;
        // An equal count means that no scripted dialog was left over for the next row to pick up
        // by mistake.
        EXPECT_EQ(seen.size(), c.dialogs.size()) << c.name;
        // The map stays marked as changed unless it reached a file, so a cancelled save does not
        // lose track of unsaved work.
        EXPECT_EQ(map->modified, c.result ? 0 : 1) << c.name;
        if (!c.written.empty()) {
            EXPECT_EQ(mapNameIn(c.written), "Mine") << c.name;
            EXPECT_EQ(map->path.str(), c.written) << c.name;
            EXPECT_EQ(map->newFile, 0) << c.name;
        }
        if (c.result == 0) {
            // A save that ended in Cancel must leave both possible targets with their old
            // contents.
            EXPECT_EQ(mapNameIn(existing), "Old") << c.name;
            EXPECT_EQ(mapNameIn(sibling), "Old") << c.name;
        }
    }
}

TEST_F(FileCommands, ATitledMapWhoseFolderWentAwayAsksForANameAndKeepsItsFlags) {
    const std::string path = folder + "gone/plan.qza";
    WfBusProcess* map = titledMap(path);
    answer({{""}});
    EXPECT_EQ(model->mapFiles.save(model.get(), nullptr, map, 0), 0);
    EXPECT_EQ(texts(), std::vector<std::string>{path + " is Not a Valid Path Name"});
    EXPECT_EQ(seen.size(), 1u);
    // Asking for another name must not turn the map back into a new one, even though it went
    // through the same dialog.
    EXPECT_EQ(map->newFile, 0);
    EXPECT_EQ(map->modified, 1);
    // A titled map is not asked about an existing file it is saved to.
    boxes.shown.clear();
    const std::string other = write("other.qza");
    answer({{other}});
    // The first save was cancelled and the path kept, so the missing folder is reported once more
    // before the dialog. After that other.qza is overwritten without a question, where a new map
    // would have been asked.
    EXPECT_EQ(model->mapFiles.save(model.get(), nullptr, map, 0), 1);
    EXPECT_EQ(texts(), std::vector<std::string>{path + " is Not a Valid Path Name"});
    EXPECT_EQ(mapNameIn(other), "Sales");
}

TEST_F(FileCommands, SaveAsProposesTheMapsNameAndGivesItBackWhenCancelled) {
    // The proposal is the file name from the path, with .qza added when there is no extension. An
    // empty path and one that ends at a folder have no file name, so both give untitled.qza.
    const struct {
        const char* name;
        std::string path;
        std::string proposed;
    } cases[] = {
        {"new_map", "new1.qza", "new1.qza"},
        {"no_path", "", "untitled.qza"},
        {"folder_only", folder, "untitled.qza"},
        {"no_extension", folder + "plan", "plan.qza"},
    };
    for (const auto& c : cases) {
        seen.clear();
        WfBusProcess* map = newMap();
        map->path.puts(c.path.c_str());
        map->newFile = 0;
        answer({{""}});
        EXPECT_EQ(model->mapFiles.saveAs(model.get(), nullptr, map, 1), 0) << c.name;
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].title, "Save As") << c.name;
        EXPECT_EQ(seen[0].name, c.proposed) << c.name;
        EXPECT_EQ(seen[0].context, 5037) << c.name;
        EXPECT_EQ(seen[0].types, std::vector<std::string>{"Tessaly Files (*.QZA)"}) << c.name;
        EXPECT_FALSE(seen[0].reportButtons) << c.name;
        // The dialog works on a proposed name, but Cancel must give back exactly the earlier path,
        // even when that was empty or had no extension.
        EXPECT_EQ(map->path.str(), c.path) << c.name;
        EXPECT_EQ(map->newFile, 0) << c.name;
    }
    EXPECT_EQ(currentHelpContext, 0);
    // Save As onto the map's own file asks first; the default extension is added.
    const std::string path = write("own.qza");
    WfBusProcess* map = titledMap(path, "Mine");
    // A nonzero value, so that the clearing checked below can be seen.
    map->reservedWord2 = 7;
    boxes.answers = {IDYES};
    answer({{folder + "own"}});
    // Save sends a titled map to its own file without a question, but Save As asks even there. The
    // typed name has no extension, so the question also shows that .qza was added before the
    // target was checked.
    EXPECT_EQ(model->mapFiles.saveAs(model.get(), nullptr, map, 1), 1);
    EXPECT_EQ(texts(),
              std::vector<std::string>{"A file named " + path + " already exists. Overwrite it?"});
    EXPECT_EQ(mapNameIn(path), "Mine");
    EXPECT_EQ(map->reservedWord2, 0); // the dialog's OK clears it
}

TEST_F(FileCommands, AFailedWriteOrReplacementKeepsThePreviousMapAndSaysSo) {
    const std::string failed = "Error while writing file to disk. Check if disk is full or drive "
                               "is not accessible.";
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas in the rows capture nothing; the
        // two paths are passed in instead.
        void (*inject)(const std::string& map, const std::string& work);
    } cases[] = {
        {"write", [](const std::string&, const std::string&) { dosFile::failWritesAfter(40); }},
        {"work_file_to_map",
         [](const std::string&, const std::string& work) {
             dosFile::failRenamesFrom(work.c_str());
         }},
        {"map_to_backup",
         [](const std::string& map, const std::string&) { dosFile::failRenamesFrom(map.c_str()); }},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        // Written before the fault is set, since this write goes to the same map file and could
        // fail by it too.
        const std::string path = write("plan.qza", "Previous");
        WfBusProcess* map = titledMap(path, "Edited");
        c.inject(path, folder + "plan.wrk");
        answer({{path}});
        // The target exists, so the overwrite question has to be answered Yes before the save gets
        // as far as the injected fault.
        boxes.answers = {IDYES};
        EXPECT_EQ(model->mapFiles.saveAs(model.get(), nullptr, map, 1), 0) << c.name;
        // Cleared before anything is read back or removed, and before the next row writes its own
        // map.
        dosFile::clearFaults();
        ASSERT_FALSE(boxes.shown.empty()) << c.name;
        // The overwrite question was shown first, so the failure report is the last box.
        EXPECT_EQ(boxes.shown.back().text, failed) << c.name;
        EXPECT_EQ(map->modified, 1) << c.name;
        // A failed save must not enter its path among the recent files.
        EXPECT_TRUE(recent().empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder + "plan.wrk")) << c.name;
        // The previous map is readable under its own name, or as the backup.
        const std::string kept = std::filesystem::exists(path) ? path : folder + "plan.bak";
        // A rename that fails halfway may leave the old map under its own name or as plan.bak.
        // Either is accepted, as long as one of them still reads Previous.
        EXPECT_EQ(mapNameIn(kept), "Previous") << c.name;
        // Otherwise a backup left by this row could pass for one made in the next.
        std::filesystem::remove(folder + "plan.bak");
    }
}

TEST_F(FileCommands, TheValuesExportTakesItsFormatFromTheTypeChosen) {
    const std::string f = plainFolder;
    // A dot in the folder name, for the last row. The extension rule looks for a dot anywhere in
    // the path, so sub.d/costs counts as having one and gets no extension added.
    std::filesystem::create_directories(f + "sub.d");
    // The type decides the format, and the typed name only whether an extension is added. Type 2
    // turns values into values.CSV. The name x.csv with the Excel type stays x.csv but holds a
    // worksheet. With no type picked the extension is .xls in lower case, while a picked one comes
    // in capitals from the text in the list.
    const struct {
        const char* name;
        std::string typed;
        int type;
        std::string file;
        const char* extension;
        bool excel; // a BIFF2 worksheet
    } cases[] = {
        {"default_type", f + "costs", -1, f + "costs.xls", ".xls", true},
        {"csv_no_dot", f + "values", 2, f + "values.CSV", ".CSV", false},
        {"excel_picked", f + "costs2", 0, f + "costs2.XLS", ".XLS", true},
        {"csv_name_excel_type", f + "x.csv", 0, f + "x.csv", ".XLS", true},
        {"wk3_picked", f + "plan", 1, f + "plan.WK3", ".WK3", false},
        {"dot_in_folder", f + "sub.d/costs", 2, f + "sub.d/costs", ".CSV", false},
    };
    WfBusProcess* map = newMap();
    for (const auto& c : cases) {
        seen.clear();
        // Excel is the type shown first: to pick it, the user goes to another one first.
        answer({{c.typed, c.type, 0, c.type == 0 ? 2 : -1}});
        EXPECT_EQ(model->mapFiles.exportValues(nullptr, map), 1) << c.name;
        EXPECT_STREQ(exportChoice.extension, c.extension) << c.name;
        // Report type 1 is what applies when no report button is clicked.
        EXPECT_EQ(exportChoice.reportType, 1) << c.name;
        ASSERT_TRUE(std::filesystem::exists(c.file)) << c.name;
        const std::string bytes = bytesOf(c.file);
        // Two bytes are needed before the first two can be compared below.
        ASSERT_GE(bytes.size(), 2u) << c.name;
        // BIFF2 begins with its BOF record, 09 00; a CSV file with text.
        EXPECT_EQ(bytes[0] == 0x09 && bytes[1] == 0x00, c.excel) << c.name;
    }
    // The list is cleared in each round, so this is the dialog of the last row alone.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Export Workflow Cycle Times And Values");
    EXPECT_EQ(seen[0].context, 5039);
    EXPECT_TRUE(seen[0].reportButtons);
    EXPECT_EQ(seen[0].types, (std::vector<std::string>{"Excel Worksheet (*.XLS)",
                                                       "1-2-3 Worksheet (*.WK3)", "CSV (*.CSV)"}));
    EXPECT_EQ(currentHelpContext, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileCommands, TheValuesExportTakesTheReportTypeAndChecksItsTarget) {
    WfBusProcess* map = newMap();
    const std::string existing = folder + "costs.csv";
    // Not a real export, just contents that show whether the file was touched.
    std::ofstream(existing) << "keep";
    // The row that writes has to stay last: once the file is replaced it no longer reads keep, and
    // the earlier rows depend on that.
    const struct {
        const char* name;
        int16_t report;
        int answer;
        int16_t result;
        bool written;
    } cases[] = {
        {"values_cancelled", 524, IDCANCEL, 0, false},
        {"cycle_times_no", 523, IDNO, 1, false},
        {"values_yes", 524, IDYES, 1, true},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        boxes.answers = {c.answer};
        answer({{existing, 2, c.report}});
        // Cancel at the question gives 0, while No gives 1 although nothing was written either.
        // The result alone does not say that there is a file.
        EXPECT_EQ(model->mapFiles.exportValues(nullptr, map), c.result) << c.name;
        // The button ids 522 to 524 map to report types 1 to 3, so clicking 524 gives 3 and 523
        // gives 2. The choice is kept even when the export is then cancelled.
        EXPECT_EQ(exportChoice.reportType, c.report - 521) << c.name;
        EXPECT_EQ(texts(), std::vector<std::string>{"A file named " + existing +
                                                    " already exists. Overwrite it?"})
            << c.name;
        EXPECT_EQ(bytesOf(existing) != "keep", c.written) << c.name;
    }
    // A read-only target is reported and left; a sibling map file is overwritten unasked.
    boxes.shown.clear();
    dosFile::denyWriteAccess(existing.c_str());
    answer({{existing, 2}});
    // Unlike a map save, the export reports the read-only file once and ends with 1, without
    // showing the dialog again.
    EXPECT_EQ(model->mapFiles.exportValues(nullptr, map), 1);
    EXPECT_EQ(texts(), std::vector<std::string>{existing + " is a Read-Only file"});
    boxes.shown.clear();
    const std::string sibling = write("plan.qzm");
    answer({{sibling, 2}});
    EXPECT_EQ(model->mapFiles.exportValues(nullptr, map), 1);
    EXPECT_TRUE(boxes.shown.empty());
    // An empty name means that the file could not be read as a map any more, so the export did
    // replace it.
    EXPECT_EQ(mapNameIn(sibling), ""); // a CSV file now
    // Cancelled: nothing written, the command ends well.
    answer({{""}});
    EXPECT_EQ(model->mapFiles.exportValues(nullptr, map), 1);
}

TEST_F(FileCommands, TheOpenDialogShowsTheMapTypesAndItsTopic) {
    const std::string path = write("plan.qza", "Chosen");
    answer({{path}});
    WfBusProcess* map = newMap();
    // A null path is what brings up the dialog; when a path is given, as in the sibling test, the
    // file is opened directly.
    EXPECT_EQ(model->mapFiles.open(model.get(), nullptr, map, nullptr, 1), 1);
    EXPECT_EQ(map->name(), std::string("Chosen"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "File Open");
    EXPECT_EQ(seen[0].context, 5036);
    EXPECT_EQ(seen[0].types, (std::vector<std::string>{"Tessaly Files (*.QZA)",
                                                       "Brantis Files (*.QZM)", "All (*.*)"}));
    EXPECT_EQ(currentHelpContext, 0);
    answer({{""}});
    // Here Cancel gives 0, and no message follows it.
    EXPECT_EQ(model->mapFiles.open(model.get(), nullptr, newMap(), nullptr, 1), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileCommands, AnOverlongPathNeverRunsPastTheDialogsBuffers) {
    // A proposed path longer than the file buffer leaves the name field empty.
    WfBusProcess* map = newMap();
    map->path.puts((folder + std::string(300, 'p') + ".qza").c_str());
    answer({{""}});
    EXPECT_EQ(model->mapFiles.saveAsDialog(nullptr, map), 0);
    ASSERT_EQ(seen.size(), 1u);
    // With nothing proposed, the field shows the pattern of the first file type instead of a
    // cut-off path.
    EXPECT_EQ(seen[0].name, "*.qza");
    // A type text without a star, or with fewer than four characters after it, stays
    // within the extension's five characters.
    exportChoice = ExportChoice{};
    // No real file dialog is needed: the hook is called directly, and all it needs here is a
    // window with a combo box under the file type id.
    HWND dialog = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 100, 50, 0, 0, 1, nullptr);
    HWND types = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 60, dialog,
                              HMENU(ID_COMMDLG_FILE_TYPES), 1, nullptr);
    const struct {
        const char* item;
        const char* extension;
    } cases[] = {
        {"Plain text", " "}, {"Short (*.C", ".C"}, {"Odd (*)", ")"}, {"Long (*.JPEG)", ".JPE"}};
    // The extension is what follows the star, at most four characters. The JPEG row is cut to
    // .JPE, the unfinished one gives just .C, and (*) leaves only the closing bracket. Without a
    // star the result is a single space.
    for (const auto& c : cases) {
        SendMessage(types, CB_RESETCONTENT, 0, 0);
        SendMessage(types, CB_ADDSTRING, 0, LPARAM(c.item));
        SendMessage(types, CB_SETCURSEL, 0, 0);
        // CB_SETCURSEL sends no notification, so the test sends the selection change itself. It is
        // packed in the 16-bit manner, with the window handle in the low word and the notification
        // code in the high word.
        KELVOOFNCOMMDLGHELP(dialog, WM_COMMAND, ID_COMMDLG_FILE_TYPES,
                            LPARAM(MAKELONG(types, CBN_SELCHANGE)));
        EXPECT_STREQ(exportChoice.extension, c.extension) << c.item;
        // Index 4 is the last of the five characters, so four characters of extension still leave
        // room for the terminating zero.
        EXPECT_EQ(exportChoice.extension[4], 0) << c.item;
    }
    // Destroying the parent window also destroys the combo box in it.
    DestroyWindow(dialog);
}

} // namespace
