// The Defaults dialog and the font selection: what OK writes and saves in the settings file,
// the refusal of a map path that is no folder, Cancel writing nothing, the font dialog with
// its template, hook, help, size limits and fonts of the system, and the main window's
// Defaults and Font commands.
#include "DialogsFixture.h"

#include "dialogs/DefaultsDlg.h"
#include "dialogs/LFontSelect.h"
#include "editor/MapFont.h"
#include "editor/MapLoop.h"
#include "editor/UndoMgr.h"
#include "frame/HelpSystem.h"
#include "frame/KelvoModel.h"
#include "frame/KelvoView.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/Profile.h"
#include "platform/base/VString.h"
#include "platform/views/VEditLine.h"
#include "platform/views/VNotifier.h"
#include "platform/views/VRadioButton.h"
#include "platform/views/VTextBox.h"
#include "platform/win/ChooseFont.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Help.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

// Two fixtures share the application, model, map view and recorded message boxes of their base
// class. Defaults runs DefaultsDlg and hands the script the dialog object, while FontSelection
// runs LFontSelect and hands it the window. Both queue the script before constructing the object
// that runs the modal loop, and post Cancel if the script leaves the window open, so a test that
// stops early still ends. Results, model and settings file are checked after the loop, and the
// state of the controls inside it.
std::string dialogItemText(HWND dialog, int16_t id) {
    char buffer[256] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// Clicks the middle of the control and handles the messages that follow, so the effect can be
// checked on the next line. A click that opens another dialog comes back when that dialog has
// closed, so the script for it must be queued beforehand.
void clickOn(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    guitest::click(h, r.right / 2, r.bottom / 2);
    guitest::pump();
}

// Remembers the working directory and returns to it after the test, so that a dialog that changes
// it while dealing with the map path does not affect later tests.
class Defaults : public MapDialogsTest {
protected:
    void SetUp() override {
        MapDialogsTest::SetUp();
        char here[512] = {};
        // Stays empty if the directory cannot be read, and TearDown() then leaves the directory
        // alone.
        if (::getcwd(here, sizeof here))
            cwd = here;
        // A folder that really exists, for the tests in which OK has to accept the path.
        mapFolder = folder / "maps";
        std::filesystem::create_directories(mapFolder);
    }
    void TearDown() override {
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << cwd;
        MapDialogsTest::TearDown();
    }
    // The dialog with a script run inside its modal loop.
    std::unique_ptr<DefaultsDlg> run(std::function<void(DefaultsDlg&)> script) {
        // The script is captured by reference, which works because the modal loop runs inside the
        // constructor below, before run() returns.
        guitest::onNextModalLoop([&](HWND h) {
            // Finds the dialog object behind the window. For a window of another kind the cast
            // gives null, the script is skipped and the window is just cancelled.
            auto* d = dynamic_cast<DefaultsDlg*>(notifier().windowOf(h));
            if (d) {
                // Lets the dialog finish opening before the script looks at its controls.
                guitest::pump();
                script(*d);
            }
            // The script may already have closed or destroyed the window, so both are tested
            // before Cancel is posted.
            if (IsWindow(h) && IsWindowVisible(h))
                PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        });
        return std::make_unique<DefaultsDlg>(app.get(), model.get());
    }
    std::string settings() const {
        // Read from disk on each call, so a test sees what was really saved. If there is no file
        // the result is empty, and searches in it find nothing.
        std::ifstream in(folder / "QZS.INI");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path mapFolder;
    std::string cwd;
};

TEST_F(Defaults, OkWritesTheDefaultsAndSavesThem) {
    // Both settings start as the opposite of what the clicks on 115 and 333 choose, so the values
    // below cannot be left over.
    AppSettings.InputCompletion = 1;
    AppSettings.WorkflowType = 0;
    auto dlg = run([&](DefaultsDlg& d) {
        EXPECT_EQ(currentHelpContext, 5007);
        EXPECT_TRUE(d.requestButton->checked());
        EXPECT_TRUE(d.completionButton->checked());
        // The path is set directly, while the author's name goes through the keyboard and so needs
        // the focus first.
        SetDlgItemText(d.hwnd(), 120, mapFolder.c_str());
        SetFocus(GetDlgItem(d.hwnd(), 121));
        guitest::type("Jane Doe");
        guitest::pump();
        clickOn(GetDlgItem(d.hwnd(), 115));
        clickOn(GetDlgItem(d.hwnd(), 333));
        clickOn(GetDlgItem(d.hwnd(), IDOK));
    });
    EXPECT_EQ(dlg->status(), 1);
    // As long as the dialog object lives the help context is not checked; it is expected back at 0
    // once the object is destroyed.
    dlg.reset();
    EXPECT_EQ(currentHelpContext, 0);
    EXPECT_EQ(AppSettings.WorkflowType, 1);
    EXPECT_EQ(AppSettings.InputCompletion, 0);
    EXPECT_EQ(model->MapAuthor.str(), "Jane Doe");
    EXPECT_EQ(model->MapPath.str(), mapFolder.string());
    const std::string file = settings();
    EXPECT_NE(file.find("[Ostrelle Tessaly]"), std::string::npos) << file;
    EXPECT_NE(file.find("MapAuthor=Jane Doe"), std::string::npos) << file;
    EXPECT_NE(file.find("MapPath=" + mapFolder.string()), std::string::npos) << file;
    // For the workflow type and the two faces only the presence of the key is checked, not its
    // value.
    EXPECT_NE(file.find("WorkflowType="), std::string::npos) << file;
    EXPECT_NE(file.find("FontFace="), std::string::npos) << file;
    EXPECT_NE(file.find("TextFontFace="), std::string::npos) << file;
    // The input model reaches the file only with the window settings, at the end.
    EXPECT_EQ(file.find("InputCompletion="), std::string::npos) << file;
}

TEST_F(Defaults, AMapPathThatIsNoFolderIsRefused) {
    // A recognisable value that must survive the refused OK.
    model->MapPath.puts("before");
    auto dlg = run([&](DefaultsDlg& d) {
        SetDlgItemText(d.hwnd(), 120, (folder / "no such folder").c_str());
        SetDlgItemText(d.hwnd(), 121, "Someone");
        clickOn(GetDlgItem(d.hwnd(), IDOK));
        // A failed assertion leaves only the script, not the test. The Cancel posted by run() then
        // closes the dialog. It also protects the access to the first box below.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Invalid Path Entered");
        EXPECT_TRUE(IsWindowVisible(d.hwnd())); // still open
        // The focus goes back to the path so that it can be corrected.
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd(), 120));
        clickOn(GetDlgItem(d.hwnd(), IDCANCEL));
    });
    EXPECT_EQ(dlg->status(), 0);
    EXPECT_EQ(model->MapPath.str(), "before");
    // The refusal holds for the whole dialog: the author, valid in itself, is stored neither in
    // the model nor in the file.
    EXPECT_NE(model->MapAuthor.str(), "Someone");
    EXPECT_EQ(settings().find("MapAuthor=Someone"), std::string::npos);
}

TEST_F(Defaults, AnEmptyMapPathIsStoredWithoutACheck) {
    // Starts with a real path, so an empty result shows that the empty text was stored and not
    // just ignored.
    model->MapPath.puts(mapFolder.c_str());
    auto dlg = run([&](DefaultsDlg& d) {
        SetDlgItemText(d.hwnd(), 120, "");
        clickOn(GetDlgItem(d.hwnd(), IDOK));
    });
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(model->MapPath.str(), "");
}

TEST_F(Defaults, TheDialogOpensAtItsTemplateSizeAndAnswersItsKeys) {
    auto dlg = run([&](DefaultsDlg& d) {
        RECT client;
        GetClientRect(d.hwnd(), &client);
        // The size is given in dialog units, which MapDialogRect turns into pixels: widths are
        // scaled by the base width over 4, heights by the base height over 8. With base units of 8
        // by 16, 264 by 170 becomes 528 by 340.
        RECT du{0, 0, 264, 170};
        MapDialogRect(d.hwnd(), &du);
        EXPECT_EQ(client.right, du.right);
        EXPECT_EQ(client.bottom, du.bottom);
        snapshot(d.hwnd(), "defaults");
        HWND first = GetFocus();
        guitest::key(VK_TAB);
        pumpDialog(d.hwnd());
        EXPECT_NE(GetFocus(), first);
        guitest::key(VK_ESCAPE);
        pumpDialog(d.hwnd()); // Cancel: the run ends with status 0
    });
    EXPECT_EQ(dlg->status(), 0);
    // A second dialog shows the other key: Enter, pressed in the author's field, acts as OK.
    auto accepted = run([&](DefaultsDlg& d) {
        SetFocus(GetDlgItem(d.hwnd(), 121));
        guitest::key(VK_RETURN);
        pumpDialog(d.hwnd());
    });
    EXPECT_EQ(accepted->status(), 1);
}

TEST_F(Defaults, TheFontsAreDescribedAndChosenThroughTheFontDialog) {
    auto dlg = run([&](DefaultsDlg& d) {
        VString start;
        // The label is compared with describeFont() applied to the dialog's working font, so the
        // test does not depend on which font the model starts with.
        DefaultsDlg::describeFont(d.workingWorkflowFont(), start);
        EXPECT_EQ(dialogItemText(d.hwnd(), 904), start.str());
        EXPECT_STREQ(d.workingWorkflowFont()->face(), model->workflowFont.face.gets());
        guitest::onNextModalLoop([&](HWND font) {
            // The font dialog has a help context of its own, and 5007 has to be back when it
            // closes, since the Defaults dialog is still open.
            EXPECT_EQ(currentHelpContext, 5055);
            SetDlgItemText(font, FONT_FACE_LIST, "Times New Roman");
            SendDlgItemMessage(font, FONT_STYLE_LIST, CB_SETCURSEL, 3, 0); // bold italic
            SetDlgItemText(font, FONT_SIZE_LIST, "12");
            // Posted, not sent, so the font dialog's own loop handles OK after the script has
            // returned.
            PostMessage(font, WM_COMMAND, IDOK, 0);
        });
        clickOn(GetDlgItem(d.hwnd(), 108));
        EXPECT_EQ(currentHelpContext, 5007);
        // The label follows the choice at once, before OK in the Defaults dialog.
        EXPECT_EQ(dialogItemText(d.hwnd(), 904), "Times New Roman 12 Bold Italic");
        // The two fonts have separate change marks, so choosing one does not mark the other.
        EXPECT_EQ(d.workflowFontChanged, 1);
        EXPECT_EQ(d.textFontChanged, 0);
        clickOn(GetDlgItem(d.hwnd(), IDOK));
    });
    EXPECT_EQ(dlg->status(), 1);
    EXPECT_EQ(model->workflowFont.face.str(), "Times New Roman");
    EXPECT_EQ(model->workflowFont.size, 12);
    EXPECT_EQ(model->workflowFont.bold, 1);
    // OK also renews the application's default workflow font, not just the description kept in the
    // model.
    ASSERT_NE(app->defaultWorkflowFont, nullptr);
    EXPECT_STREQ(app->defaultWorkflowFont->face(), "Times New Roman");
    EXPECT_NE(settings().find("FontFace=Times New Roman"), std::string::npos);
}

TEST_F(Defaults, CancelAfterChoosingFontsLeavesTheModelsFonts) {
    model->workflowFont.face.puts("Arial");
    // Button 109 edits the text font, so this size must stay at 10, and the 20 points chosen below
    // must reach neither the model's text font nor the file.
    model->workflowFont.size = 10;
    auto dlg = run([&](DefaultsDlg& d) {
        guitest::onNextModalLoop([&](HWND font) {
            SetDlgItemText(font, FONT_SIZE_LIST, "20");
            PostMessage(font, WM_COMMAND, IDOK, 0);
        });
        clickOn(GetDlgItem(d.hwnd(), 109));
        EXPECT_EQ(d.textFontChanged, 1);
        clickOn(GetDlgItem(d.hwnd(), IDCANCEL));
    });
    EXPECT_EQ(dlg->status(), 0);
    EXPECT_EQ(model->workflowFont.size, 10);
    EXPECT_NE(model->textFont.size, 20);
    EXPECT_EQ(settings().find("TextFontSize=20"), std::string::npos);
}

TEST_F(Defaults, TheDescriptionNamesFaceSizeAndStyle) {
    VString text;
    MapFont f("Arial", 10, 1, 1, 0, 0);
    DefaultsDlg::describeFont(&f, text);
    EXPECT_EQ(text.str(), "Arial 10 Bold Italic");
    // The fifth argument is set here and still adds no word: the description names bold and
    // italic, and a font with neither ends after its size.
    MapFont plain("Courier New", 8, 0, 0, 1, 0);
    DefaultsDlg::describeFont(&plain, text);
    EXPECT_EQ(text.str(), "Courier New 8");
}

// ---- the font selection

class FontSelection : public MapDialogsTest {
protected:
    // Runs the selection on the font; the script drives the font dialog.
    int16_t select(VFont** font, std::function<void(HWND)> script, int16_t low = 4,
                   int16_t high = 72) {
        // Captures by reference, since the loop runs inside the construction of the selection
        // below. If the script leaves the dialog open, it is cancelled.
        guitest::onNextModalLoop([&](HWND h) {
            guitest::pump();
            script(h);
            if (IsWindow(h) && IsWindowVisible(h))
                PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        });
        // Starts at a value no test expects, so a selection that accepts without setting the
        // result shows up as 5 instead of 0.
        int16_t result = 5;
        LFontSelect selection(font, &result, app.get(), low, high);
        // Minus one stands for a cancelled dialog and cannot be confused with the 0 expected after
        // OK.
        return selection.accepted() ? result : int16_t(-1);
    }
    static std::vector<std::string> listed(HWND dialog, int16_t id) {
        std::vector<std::string> out;
        HWND combo = GetDlgItem(dialog, id);
        LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            // CB_GETLBTEXT is given no buffer size, so the entries read here have to be shorter
            // than 64 characters.
            char buffer[64] = {};
            SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(buffer));
            out.push_back(buffer);
        }
        return out;
    }
};

TEST_F(FontSelection, TheDialogStartsFromTheFontAndGivesItTheChoice) {
    MapFont* edited = new MapFont("Arial", 12, 1, 0, 0, 0);
    // The selection takes the address of the pointer because it may have to supply a font. Here it
    // gets one, so the same object is expected back, and the test keeps ownership and deletes it.
    VFont* font = edited;
    int16_t result = select(&font, [&](HWND d) {
        char caption[32] = {};
        GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Font");
        EXPECT_EQ(dialogItemText(d, FONT_FACE_LIST), "Arial");
        EXPECT_EQ(dialogItemText(d, FONT_STYLE_LIST), "Bold");
        EXPECT_EQ(dialogItemText(d, FONT_SIZE_LIST), "12");
        // Without effects the effects and colour are hidden; without Apply asked, it too.
        for (int16_t id :
             {FONT_EFFECTS_GROUP, FONT_STRIKEOUT, FONT_UNDERLINE, FONT_COLOR_LIST, FONT_APPLY})
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, id))) << id;
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, FONT_HELP)));
        EXPECT_EQ(dialogItemText(d, FONT_SAMPLE), "AaBbYyZz");
        snapshot(d, "font_dialog");
        SetDlgItemText(d, FONT_FACE_LIST, "Liberation Serif");
        // Entry 1 of the style list is italic, so the bold the font started with has to be gone
        // afterwards.
        SendDlgItemMessage(d, FONT_STYLE_LIST, CB_SETCURSEL, 1, 0);
        SetDlgItemText(d, FONT_SIZE_LIST, "10.5");
        clickOn(GetDlgItem(d, IDOK));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(font, edited); // changed in place
    EXPECT_STREQ(edited->face(), "Liberation Serif");
    EXPECT_EQ(edited->pointSize(), 10); // the fraction dropped
    EXPECT_TRUE(edited->italic());
    EXPECT_FALSE(edited->bold());
    delete edited;
}

// The limits 6 and 24 are given by the caller and appear in the message. A typed 5 is refused with
// the dialog left open, and 6 is then accepted, so the lower limit itself is allowed.
TEST_F(FontSelection, SizesOutsideTheLimitsAreNeitherOfferedNorTaken) {
    MapFont* edited = new MapFont("Arial", 10, 0, 0, 0, 0);
    VFont* font = edited;
    int16_t result = select(
        &font,
        [&](HWND d) {
            std::vector<std::string> sizes = listed(d, FONT_SIZE_LIST);
            ASSERT_FALSE(sizes.empty());
            // The listed sizes are read as numbers, because as text "10" would come before "6".
            for (const std::string& s : sizes) {
                EXPECT_GE(std::stoi(s), 6);
                EXPECT_LE(std::stoi(s), 24);
            }
            SetDlgItemText(d, FONT_SIZE_LIST, "5");
            clickOn(GetDlgItem(d, IDOK));
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "Size must be between 6 and 24 points.");
            EXPECT_TRUE(IsWindowVisible(d));
            SetDlgItemText(d, FONT_SIZE_LIST, "6");
            clickOn(GetDlgItem(d, IDOK));
        },
        6, 24);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(edited->pointSize(), 6);
    delete edited;
}

TEST_F(FontSelection, CancelChangesNothing) {
    MapFont* edited = new MapFont("Arial", 10, 0, 0, 0, 0);
    VFont* font = edited;
    int16_t result = select(&font, [&](HWND d) {
        SetDlgItemText(d, FONT_SIZE_LIST, "30");
        guitest::key(VK_ESCAPE);
        pumpDialog(d);
    });
    // This is the value select() gives for a selection that was not accepted, and the font keeps
    // its 10 points although 30 was entered.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(edited->pointSize(), 10);
    delete edited;
}

TEST_F(FontSelection, WithoutAFontOneIsMadeForTheCaller) {
    // With a null pointer the dialog starts from Arial 10, and OK stores a new MapFont in the
    // pointer. The caller owns it and has to delete it.
    VFont* font = nullptr;
    int16_t result = select(&font, [&](HWND d) {
        EXPECT_EQ(dialogItemText(d, FONT_FACE_LIST), "Arial");
        EXPECT_EQ(dialogItemText(d, FONT_SIZE_LIST), "10");
        clickOn(GetDlgItem(d, IDOK));
    });
    EXPECT_EQ(result, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(dynamic_cast<MapFont*>(font), nullptr);
    EXPECT_STREQ(font->face(), "Arial");
    EXPECT_EQ(font->pointSize(), 10);
    delete font;
}

TEST_F(FontSelection, TheSystemsFacesAreOfferedByName) {
    VFont* font = nullptr;
    select(&font, [&](HWND d) {
        std::vector<std::string> faces = listed(d, FONT_FACE_LIST);
        for (const char* f : {"Arial", "Courier New", "Times New Roman", "Liberation Serif"})
            EXPECT_NE(std::find(faces.begin(), faces.end(), f), faces.end()) << f;
        // The faces are sorted without regard to upper and lower case, so the comparison has to
        // ignore case as well.
        EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end(), [](const auto& a, const auto& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }));
        for (const std::string& f : faces)
            EXPECT_EQ(f.find(" ["), std::string::npos) << f; // faces without their foundry
    });
    // The script never presses OK. The Cancel posted by select() ends the dialog, and no font is
    // made.
    EXPECT_EQ(font, nullptr);
}

TEST_F(FontSelection, HelpGoesThroughTheHookAtTheCurrentContext) {
    win::clearHelpCalls();
    // The context is set by hand because the selection is run without a command that would set
    // one. The earlier value is kept and put back afterwards, so later tests do not inherit 5044.
    int16_t previous = setHelpContext(5044);
    VFont* font = nullptr;
    select(&font, [&](HWND d) { clickOn(GetDlgItem(d, FONT_HELP)); });
    setHelpContext(previous);
    ASSERT_EQ(win::helpCalls().size(), 1u);
    EXPECT_EQ(win::helpCalls()[0].data, 5044u);
    EXPECT_TRUE(boxes.shown.empty()); // the hook does not report a missing file
}

TEST_F(FontSelection, TheTemplateOpensAtItsSizeAndAnswersItsKeys) {
    VFont* font = nullptr;
    select(&font, [&](HWND d) {
        RECT client;
        GetClientRect(d, &client);
        // The template measures 264 by 128 dialog units and is converted to pixels in the same way
        // as that of the Defaults dialog.
        RECT du{0, 0, 264, 128};
        MapDialogRect(d, &du);
        EXPECT_EQ(client.right, du.right);
        EXPECT_EQ(client.bottom, du.bottom);
        SetFocus(GetDlgItem(d, FONT_STYLE_LIST));
        // Tab has to lead from the style to the size, which also fixes the order of the controls
        // in the template.
        guitest::key(VK_TAB);
        pumpDialog(d);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, FONT_SIZE_LIST));
        guitest::key(VK_RETURN);
        pumpDialog(d);
    });
    ASSERT_NE(font, nullptr); // Enter pressed OK
    delete font;
}

// ---- the main window's commands

TEST_F(FontSelection, TheDefaultsCommandTellsWhetherOkWasChosen) {
    // A queued script serves one modal loop, so the second command needs its own. The command
    // gives 1 for OK and 0 for Cancel.
    guitest::onNextModalLoop([](HWND d) { PostMessage(d, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(app->defaultsCommand(), 1);
    guitest::onNextModalLoop([](HWND d) { PostMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(app->defaultsCommand(), 0);
}

TEST_F(FontSelection, TheFontCommandGivesTheSelectedWorkflowsTheFont) {
    ASSERT_NE(view, nullptr);
    WfWorkflow* primary = map()->primaryWorkflow();
    MapLoop* loop = loopOf(primary);
    ASSERT_NE(loop, nullptr);
    // The font command works on the selection, so the primary workflow's loop has to be selected
    // first.
    view->selectShape(loop, 0, nullptr);
    guitest::onNextModalLoop([&](HWND d) {
        // The command sets its own help context for the font dialog, and it is expected back at 0
        // when the command returns.
        EXPECT_EQ(currentHelpContext, 5044);
        SetDlgItemText(d, FONT_FACE_LIST, "Courier New");
        SetDlgItemText(d, FONT_SIZE_LIST, "14");
        PostMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(app->fontCommand(), 1);
    EXPECT_EQ(currentHelpContext, 0);
    ASSERT_NE(loop->getFont(), nullptr);
    EXPECT_STREQ(loop->getFont()->face(), "Courier New");
    EXPECT_EQ(loop->getFont()->pointSize(), 14);
    // The face is stored in the workflow as well as in the font of its shape.
    EXPECT_EQ(primary->fontFace.str(), "Courier New");
    // Undone by the map's one level of undo.
    view->undoCommand();
    // The earlier face is not fixed here; it is enough that undo has taken Courier New away from
    // the shape.
    EXPECT_STRNE(loop->getFont()->face(), "Courier New");
}

} // namespace
