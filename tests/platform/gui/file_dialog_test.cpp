// The open and save file dialogs: the files of the chosen type listed without regard to
// case, the folders and the two "drives", the name typed or picked coming back as a Linux
// path in the caller's buffer with its offsets and type, the default extension, the checks
// of Open, a path too long for the buffer refused, and the hook seeing the messages first.
#include "GuiFixture.h"
#include "TemplateBuilder.h"

#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/CommDlg.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Each type is a description and its patterns, both ended by a NUL; an empty string ends the list,
// here the literal's own terminator. It must stay an array: treated as an ordinary C string it
// would stop after the first description.
constexpr char FILTER[] = "Tessaly Files (*.QZA)\0*.qza\0Text (*.TXT;*.LOG)\0*.txt;*.log\0All "
                          "(*.*)\0*.*\0";

// Builds a small folder tree, points an OPENFILENAME at it and runs the dialogs with scripts.
// Tests change fields of ofn before a run and look at file and ofn after it.
class FileDialog : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The process id keeps test runs going on at the same time out of each other's folder.
        // Leftovers under the same id are removed before the tree is built.
        folder = (std::filesystem::temp_directory_path() /
                  ("tessaly_files_" + std::to_string(::getpid())))
                     .string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/sub");
        // The mixed case shows that patterns ignore case. The hidden file matches *.qza too, yet
        // no listing may contain it.
        for (const char* name : {"a.qza", "B.QZA", "notes.txt", "run.LOG", ".hidden.qza"})
            std::ofstream(folder + "/" + name) << "x";
        std::filesystem::create_directories(folder + "/Maps.qza"); // a folder, never a file
        std::memset(file, 0, sizeof file);
        ofn = OPENFILENAME{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = FILTER;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        // Less than the 300 bytes of the array, so the rest can serve to detect writing past the
        // stated size.
        ofn.nMaxFile = 256;
        // This points into the string, so folder must not be changed while ofn is in use.
        ofn.lpstrInitialDir = folder.c_str();
    }
    void TearDown() override {
        GuiTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Runs the dialog with the script acting on it; its result.
    BOOL run(bool save, std::function<void(HWND)> script) {
        // The script is registered first because the call below blocks until the dialog closes.
        // The script therefore has to bring the dialog to an end itself, by a choice or by Escape.
        guitest::onNextModalLoop(std::move(script));
        return save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    }
    // Reads a list box or a combo box entry by entry; the two kinds use different messages for the
    // same questions, which is what the flag selects.
    static std::vector<std::string> items(HWND dialog, int16_t id, bool combo = false) {
        std::vector<std::string> out;
        HWND list = GetDlgItem(dialog, id);
        const LRESULT n = SendMessage(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[512] = {};
            SendMessage(list, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), LPARAM(text));
            out.push_back(text);
        }
        return out;
    }
    // A set, because these tests care which files are listed and not in what order.
    static std::set<std::string> fileSet(HWND dialog) {
        const std::vector<std::string> v = items(dialog, ID_COMMDLG_FILE_LIST);
        return std::set<std::string>(v.begin(), v.end());
    }
    static std::string text(HWND dialog, int16_t id) {
        char buffer[512];
        GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    // Types the name into its field and clicks OK (a script's pump gives keys to the
    // controls, not to the dialog manager).
    static void choose(HWND dialog, const char* name) {
        SetFocus(GetDlgItem(dialog, ID_COMMDLG_FILE_NAME));
        SetDlgItemText(dialog, ID_COMMDLG_FILE_NAME, name);
        guitest::click(GetDlgItem(dialog, IDOK), 5, 5);
        guitest::pump();
    }
    // The index counts from 0 as list entries do, while nFilterIndex counts from 1. Picking 2 here
    // is reported as 3.
    static void pickType(HWND dialog, int index) {
        guitest::pickFromList(GetDlgItem(dialog, ID_COMMDLG_FILE_TYPES), index);
        guitest::pump();
    }

    std::string folder;
    char file[300];
    OPENFILENAME ofn;
    // Takes the dialog's message boxes and keeps them in shown, so a refusal can be checked by its
    // text.
    ScriptedMessageBoxes boxes;
};

TEST_F(FileDialog, OpenListsTheFilesOfTheChosenTypeAndGivesTheChosenPath) {
    std::set<std::string> qza, texts, all;
    std::vector<std::string> folders, drives;
    std::string typed, current;
    // The controls exist only while the dialog runs. The script copies what they show into locals,
    // and the expectations follow once the call has returned.
    const BOOL chosen = run(false, [&](HWND dlg) {
        qza = fileSet(dlg);
        typed = text(dlg, ID_COMMDLG_FILE_NAME);
        current = text(dlg, ID_COMMDLG_FOLDER);
        folders = items(dlg, ID_COMMDLG_FOLDER_LIST);
        drives = items(dlg, ID_COMMDLG_DRIVES, true);
        pickType(dlg, 1);
        texts = fileSet(dlg);
        pickType(dlg, 2);
        all = fileSet(dlg);
        choose(dlg, "notes.txt");
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(qza, (std::set<std::string>{"a.qza", "B.QZA"}));
    EXPECT_EQ(texts, (std::set<std::string>{"notes.txt", "run.LOG"}));
    EXPECT_EQ(all, (std::set<std::string>{"a.qza", "B.QZA", "notes.txt", "run.LOG"}));
    EXPECT_EQ(typed, "*.qza");
    // The ancestors from the root, each a step further in, then the subfolders.
    ASSERT_GE(folders.size(), 4u);
    // The depth of an entry is its number of leading spaces. The two subfolders share one depth,
    // two spaces further in than the folder that holds them.
    auto indent = [&](size_t i) { return folders[i].find_first_not_of(' '); };
    auto name = [&](size_t i) { return folders[i].substr(indent(i)); };
    const size_t n = folders.size();
    EXPECT_EQ(folders.front(), "/");
    EXPECT_EQ(name(n - 2), "Maps.qza");
    EXPECT_EQ(name(n - 1), "sub");
    EXPECT_EQ(indent(n - 2), indent(n - 1));
    EXPECT_EQ(indent(n - 3) + 2, indent(n - 1));
    EXPECT_EQ(name(n - 3), std::filesystem::path(folder).filename().string());
    EXPECT_EQ(current.back(), std::filesystem::path(folder).filename().string().back());
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0], "/");
    // The home folder is the second drive, so a second entry is expected only when HOME is set and
    // differs from the root.
    if (const char* home = std::getenv("HOME"); home && std::string(home) != "/") {
        EXPECT_EQ(drives.size(), 2u);
    }
    const std::string expected = folder + "/notes.txt";
    EXPECT_EQ(std::string(file), expected);
    // Both offsets are indices into the path. For a folder "/tmp/x" the result is
    // "/tmp/x/notes.txt" with 16 characters: the name starts at 7 and the extension, after its
    // dot, at 13.
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
    EXPECT_EQ(ofn.nFilterIndex, 3u);
}

TEST_F(FileDialog, FoldersAreEnteredByNameOrFromTheirListAndPatternsFilter) {
    std::set<std::string> inSub, patterned;
    std::string shownAfterFolder;
    const BOOL chosen = run(false, [&](HWND dlg) {
        choose(dlg, "sub");
        inSub = fileSet(dlg);
        shownAfterFolder = text(dlg, ID_COMMDLG_FILE_NAME);
        // Back up through the folder list: the entry above "sub" is its parent.
        HWND list = GetDlgItem(dlg, ID_COMMDLG_FOLDER_LIST);
        const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
        // "sub" has no folders of its own, so it is the last entry and its parent is the one
        // before it. LB_SETCURSEL sends no notification, which is why the double click is sent
        // separately.
        SendMessage(list, LB_SETCURSEL, WPARAM(n - 2), 0);
        SendMessage(dlg, WM_COMMAND, ID_COMMDLG_FOLDER_LIST, LPARAM(MAKELONG(list, LBN_DBLCLK)));
        guitest::pump();
        // A name with a wildcard replaces the filter and leaves the dialog open, so the next
        // choice can still be made.
        choose(dlg, "*.LOG");
        patterned = fileSet(dlg);
        choose(dlg, "run.LOG");
    });
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(inSub.empty());
    EXPECT_EQ(shownAfterFolder, "*.qza");
    EXPECT_EQ(patterned, (std::set<std::string>{"run.LOG"}));
    EXPECT_EQ(std::string(file), folder + "/run.LOG");
}

TEST_F(FileDialog, OpenRefusesANameThatIsNotThereAndCancelGivesFalse) {
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    // The buffer serves both ways: its text is offered as the name at the start, and after a
    // cancelled dialog it must be unchanged.
    std::strcpy(file, "keep");
    bool stillOpen = false;
    const BOOL chosen = run(false, [&](HWND dlg) {
        choose(dlg, "missing.qza");
        stillOpen = IsWindowVisible(dlg);
        // Here the folder is missing too, so the complaint has to be about the path and not the
        // file.
        choose(dlg, "nowhere/x.qza");
        guitest::key(VK_ESCAPE);
    });
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(stillOpen);
    // One box for each refused name, and none for the cancel.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[0].text.find("File not found"), std::string::npos);
    EXPECT_NE(boxes.shown[1].text.find("Path not found"), std::string::npos);
    EXPECT_STREQ(file, "keep");
}

TEST_F(FileDialog, SaveAddsTheDefaultExtensionToANameWithoutOne) {
    const struct {
        const char* typed;
        const char* defExt;
        std::string result;
    } cases[] = {
        {"plan", "qza", "/plan.qza"},
        {"plan.txt", "qza", "/plan.txt"},
        {"plan", nullptr, "/plan"},
        {"sub/inner", "qza", "/sub/inner.qza"},
        // Save does not ask for an existing folder: the caller's checks report it.
        {"gone/plan.qza", "qza", "/gone/plan.qza"},
    };
    for (const auto& c : cases) {
        ofn.lpstrDefExt = c.defExt;
        // A path left over from the previous case would be taken as the starting folder and name
        // of the next one.
        std::memset(file, 0, sizeof file);
        ASSERT_TRUE(run(true, [&](HWND dlg) { choose(dlg, c.typed); })) << c.typed;
        EXPECT_EQ(std::string(file), folder + c.result) << c.typed;
    }
    // Neither the added extension nor the missing folder may raise a question or a warning.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileDialog, AGivenPathOpensItsFolderWithItsName) {
    std::string name, current;
    // The initial folder set below points elsewhere on purpose: the folder in the given path has
    // to win over it.
    std::snprintf(file, sizeof file, "%s/sub/new1.qza", folder.c_str());
    ofn.lpstrInitialDir = "/";
    ASSERT_TRUE(run(true, [&](HWND dlg) {
        name = text(dlg, ID_COMMDLG_FILE_NAME);
        current = text(dlg, ID_COMMDLG_FOLDER);
        // Enter alone accepts the name already in the field, and the full path comes back.
        guitest::key(VK_RETURN);
    }));
    EXPECT_EQ(name, "new1.qza");
    EXPECT_EQ(current.substr(current.size() - 4), "/sub");
    EXPECT_EQ(std::string(file), folder + "/sub/new1.qza");
}

TEST_F(FileDialog, APathLongerThanTheBufferIsRefusedAndNothingIsWrittenPastIt) {
    // 120 characters exceed the limit of 100 whatever the temporary folder is called, yet stay
    // within what file systems allow for one name.
    const std::string deep = folder + "/" + std::string(120, 'd');
    std::filesystem::create_directories(deep);
    char small[64];
    // The marker shows any byte written beyond the stated size. The first byte is then set to 0,
    // so the dialog starts without a name.
    std::memset(file, '#', sizeof file);
    ofn.lpstrFile = file;
    ofn.nMaxFile = 100;
    file[0] = 0;
    ofn.lpstrFileTitle = small;
    ofn.nMaxFileTitle = 8;
    const BOOL chosen = run(true, [&](HWND dlg) {
        choose(dlg, (deep + "/plan.qza").c_str());
        // The refusal leaves the dialog open, so it still has to be closed.
        guitest::key(VK_ESCAPE);
    });
    EXPECT_FALSE(chosen);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("too long"), std::string::npos);
    for (size_t i = 100; i < sizeof file; ++i)
        ASSERT_EQ(file[i], '#') << i;
    // A short name fits; its title is cut to the title buffer.
    ofn.nMaxFile = 256;
    ASSERT_TRUE(run(true, [&](HWND dlg) { choose(dlg, "averylongname.qza"); }));
    EXPECT_EQ(std::string(file), folder + "/averylongname.qza");
    EXPECT_STREQ(small, "averylo");
    for (size_t i = 256; i < sizeof file; ++i)
        ASSERT_EQ(file[i], '#') << i;
}

// The hook is a plain function and leaves its findings in these globals.
std::vector<std::pair<UINT, WPARAM>> hookLog;
LPARAM hookData = 0;
HWND hookTypes = 0;
bool hookSelectionChange = false;
bool refuseOk = false;

// Returning 0 lets the dialog handle the message as usual; 1 claims it, and the dialog then does
// nothing with it. WM_INITDIALOG brings the caller's OPENFILENAME in lParam, which is how a hook
// reaches lCustData.
UINT recordingHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        hookData = reinterpret_cast<const OPENFILENAME*>(lParam)->lCustData;
        hookLog.push_back({message, 0});
        return 0;
    }
    if (message == WM_DESTROY)
        hookLog.push_back({message, 0});
    if (message == WM_COMMAND) {
        hookLog.push_back({message, wParam});
        if (int16_t(wParam) == ID_COMMDLG_FILE_TYPES) {
            // Win16 packs both facts into lParam: the control's handle in the low word and the
            // notification code in the high word.
            hookTypes = HWND(LOWORD(DWORD(lParam)));
            // Once true it stays true, since the combo box may send further notifications after
            // the selection change.
            hookSelectionChange = hookSelectionChange || HIWORD(DWORD(lParam)) == CBN_SELCHANGE;
        }
        if (int16_t(wParam) == IDOK && refuseOk) {
            // The refusal applies once. Were the flag left set, the second OK would be swallowed
            // too and the dialog would not end.
            refuseOk = false;
            return 1;
        }
    }
    (void)dialog;
    return 0;
}

TEST_F(FileDialog, TheHookSeesTheRecordTheCommandsInWin16PackingAndTheEnd) {
    hookLog.clear();
    hookSelectionChange = false;
    ofn.Flags = OFN_ENABLEHOOK;
    ofn.lpfnHook = &recordingHook;
    ofn.lCustData = 0x1234;
    refuseOk = true;
    HWND typesCombo = 0;
    bool openAfterRefusal = false;
    const BOOL chosen = run(true, [&](HWND dlg) {
        typesCombo = GetDlgItem(dlg, ID_COMMDLG_FILE_TYPES);
        pickType(dlg, 1);
        choose(dlg, "x.qza"); // the hook takes this OK for itself
        openAfterRefusal = IsWindowVisible(dlg);
        choose(dlg, "y.qza");
    });
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(std::string(file), folder + "/y.qza");
    EXPECT_EQ(hookData, 0x1234);
    EXPECT_EQ(hookTypes, typesCombo);
    EXPECT_TRUE(hookSelectionChange);
    ASSERT_GE(hookLog.size(), 4u);
    EXPECT_EQ(hookLog.front().first, UINT(WM_INITDIALOG));
    // WM_DESTROY must be the last entry, so the hook is still called while the dialog is being
    // taken down.
    EXPECT_EQ(hookLog.back().first, UINT(WM_DESTROY));
    int oks = 0;
    for (auto [message, id] : hookLog)
        oks += message == WM_COMMAND && id == IDOK;
    // Both presses reach the hook: the one it kept for itself and the one it let through.
    EXPECT_EQ(oks, 2);
}

TEST_F(FileDialog, HelpAndReadOnlyShowOnlyWhenAskedAndReadOnlyIsReturned) {
    bool help = true, readOnly = true;
    ASSERT_TRUE(run(false, [&](HWND dlg) {
        help = IsWindowVisible(GetDlgItem(dlg, ID_COMMDLG_HELP));
        readOnly = IsWindowVisible(GetDlgItem(dlg, ID_COMMDLG_READ_ONLY));
        CheckDlgButton(dlg, ID_COMMDLG_READ_ONLY, 1);
        choose(dlg, "a.qza");
    }));
    EXPECT_FALSE(help);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(ofn.Flags & OFN_READONLY);
    // This assignment also clears the OFN_READONLY returned by the first run. With the box hidden
    // and unticked, the flag must stay clear.
    ofn.Flags = OFN_SHOWHELP | OFN_HIDEREADONLY;
    ASSERT_TRUE(run(false, [&](HWND dlg) {
        help = IsWindowVisible(GetDlgItem(dlg, ID_COMMDLG_HELP));
        readOnly = IsWindowVisible(GetDlgItem(dlg, ID_COMMDLG_READ_ONLY));
        choose(dlg, "a.qza");
    }));
    EXPECT_TRUE(help);
    EXPECT_FALSE(readOnly);
    EXPECT_FALSE(ofn.Flags & OFN_READONLY);
}

TEST_F(FileDialog, ACallersTemplateWithTheStandardIdsIsUsed) {
    // The template has no folder list, drive list or Cancel button, so the dialog has to work
    // without them. Item 522 is the caller's own addition.
    TemplateBuilder t(DS_MODALFRAME | WS_POPUP | WS_CAPTION, 0, 0, 275, 160, "Mine", 8, "Helv");
    t.item(0x81, nullptr, ID_COMMDLG_FILE_NAME, WS_BORDER | WS_TABSTOP, 6, 16, 90, 12, "")
        .item(0x83, nullptr, ID_COMMDLG_FILE_LIST, LBS_NOTIFY | WS_BORDER, 6, 32, 90, 68, "")
        .item(0x85, nullptr, ID_COMMDLG_FILE_TYPES, CBS_DROPDOWNLIST, 6, 114, 90, 36, "")
        .item(0x80, nullptr, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 6, 50, 14, "OK")
        .item(0x80, nullptr, 522, BS_AUTORADIOBUTTON, 10, 143, 60, 12, "&Extra");
    HGLOBAL block = GlobalAlloc(GHND, DWORD(t.data().size()));
    std::memcpy(GlobalLock(block), t.data().data(), t.data().size());
    GlobalUnlock(block);
    ofn.Flags = OFN_ENABLETEMPLATEHANDLE;
    // With OFN_ENABLETEMPLATEHANDLE this field carries the memory block of the template in place
    // of a module handle. The block is freed only after the dialog has ended.
    ofn.hInstance = HINSTANCE(block);
    std::string caption;
    bool extra = false;
    std::set<std::string> files;
    ASSERT_TRUE(run(true, [&](HWND dlg) {
        char title[64];
        GetWindowText(dlg, title, sizeof title);
        caption = title;
        extra = GetDlgItem(dlg, 522) != 0;
        files = fileSet(dlg);
        choose(dlg, "b.qza");
    }));
    GlobalFree(block);
    EXPECT_EQ(caption, "Mine");
    EXPECT_TRUE(extra);
    // The list in the caller's template is filled by the same filter as the standard one.
    EXPECT_EQ(files, (std::set<std::string>{"a.qza", "B.QZA"}));
    EXPECT_EQ(std::string(file), folder + "/b.qza");
}

} // namespace
