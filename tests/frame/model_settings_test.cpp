// The settings file as the application model reads and writes it: the words, numbers and
// rectangles of every key, values out of range or out of room held to their fields, and
// the groups written back.
#include "FrameTestSupport.h"

#include "frame/KelvoModel.h"

#include <cmath>
#include <functional>

namespace {

using Settings = FrameTest;

// One settings file and the condition that must hold once a model has read it. The condition is
// handed the model because fonts, author and map path end up there; the other cases ignore it and
// look at the global record instead.
struct ReadCase {
    const char* name;
    const char* lines;
    std::function<bool(const KelvoModel&)> holds;
};

// Every case starts from a default record, so a field that the file does not change shows its
// default. The unknown word in IconBar=Middle, for instance, leaves IconBar at 1. A case that
// fails does not stop the ones after it.
TEST_F(Settings, EveryKeyIsReadByItsOwnRule) {
    // A reference, not a copy: the lambdas below are made before any file is read, yet must see
    // what each later model puts into the global record.
    const AppSettingsRecord& s = AppSettings;
    const ReadCase cases[] = {
        {"keep_tools_off_lower_case_is_on", "KeepTools=off\n",
         [&](auto&) { return s.KeepTools == 1; }},
        {"keep_tools_OFF", "KeepTools=OFF\n", [&](auto&) { return s.KeepTools == 0; }},
        {"status_bar_on_lower_case_is_off", "StatusBar=on\n",
         [&](auto&) { return s.StatusBar == 0; }},
        {"status_bar_ON", "StatusBar=ON\n", [&](auto&) { return s.StatusBar == 1; }},
        {"workflow_type_offer_lower_case", "WorkflowType=offer\n",
         [&](auto&) { return s.WorkflowType == 1; }},
        {"workflow_type_other", "WorkflowType=REQUEST\n",
         [&](auto&) { return s.WorkflowType == 0; }},
        {"app_rect_two_parts", "AppRect=20,30\n",
         [&](auto&) {
             // Only the first two numbers are in the file; 590 and 433 are the defaults, which
             // must outlast a short list.
             return s.AppRect[0] == 20 && s.AppRect[1] == 30 && s.AppRect[2] == 590 &&
                    s.AppRect[3] == 433;
         }},
        {"icon_bar_rect_four_parts", "IconBarRect=1,2,3,4\n",
         [&](auto&) { return s.IconBarRect[0] == 1 && s.IconBarRect[3] == 4; }},
        {"icon_bar_word_unknown_keeps", "IconBar=Middle\n", [&](auto&) { return s.IconBar == 1; }},
        {"icon_bar_left", "IconBar=Left\n", [&](auto&) { return s.IconBar == 3; }},
        {"icon_bar_floating", "IconBar=Floating\n", [&](auto&) { return s.IconBar == 5; }},
        {"icon_bar_res_super_vga", "IconBarRes=Super VGA\n",
         [&](auto&) { return s.IconBarRes == 2; }},
        {"workflow_title_unknown_is_none", "WorkflowTitle=Title\n",
         [&](auto&) { return s.WorkflowTitle == 2; }},
        {"workflow_value_display_values", "WorkflowValueDisplay=ShowValue\n",
         [&](auto&) { return s.WorkflowValueDisplay == 2; }},
        {"input_completion_false", "InputCompletion=FALSE\n",
         [&](auto&) { return s.InputCompletion == 0; }},
        {"margin_33_hundredths", "LeftMargin=33\n",
         [&](auto&) { return std::fabs(s.LeftMargin - 0.33f) < 1e-6f; }},
        {"margin_300_stays", "TopMargin=300\n", [&](auto&) { return s.TopMargin == 3.0f; }},
        {"hours_per_day", "HoursPerDay=10\n", [&](auto&) { return s.HoursPerDay == 10; }},
        {"fonts",
         "FontFace=Times New Roman\nFontSize=14.7\nFontBold=OFF\nFontItalic=ON\nFontCharSet=2\n",
         [](const KelvoModel& m) {
             // The size 14.7 becomes 14: the fraction is dropped, not rounded up.
             return m.workflowFont.face.str() == "Times New Roman" && m.workflowFont.size == 14 &&
                    m.workflowFont.bold == 0 && m.workflowFont.italic == 1 &&
                    m.workflowFont.charSet == 2;
         }},
        {"author_and_path", "MapAuthor=Ann\nMapPath=C:\\MAPS\n",
         [](const KelvoModel& m) {
             return m.MapAuthor.str() == "Ann" && m.MapPath.str() == "C:\\MAPS";
         }},
    };
    for (const ReadCase& c : cases) {
        // The reset has to come before the model is built. The constructor reads into this global,
        // and a key missing from the file would otherwise show the value of the case before.
        AppSettings = AppSettingsRecord{};
        writeSettings(c.lines);
        KelvoModel model;
        EXPECT_TRUE(c.holds(model)) << c.name;
        // Reading is silent here, also for the words that are not recognised.
        EXPECT_TRUE(boxes.shown.empty()) << c.name;
    }
}

TEST_F(Settings, MarginsOutsideZeroToThreeInchesAreHeldThereWithMessage4009) {
    const struct {
        const char* value;
        float inches;
        bool message;
    } cases[] = {
        {"400", 3.0f, true}, {"-50", 0.0f, true}, {"300", 3.0f, false}, {"0", 0.0f, false}};
    for (const auto& c : cases) {
        AppSettings = AppSettingsRecord{};
        // The boxes pile up for the length of a test, so the count below is right only if each
        // case starts with none.
        boxes.shown.clear();
        writeSettings(std::string("TopMargin=") + c.value + "\n");
        KelvoModel model;
        EXPECT_EQ(AppSettings.TopMargin, c.inches) << c.value;
        // An assertion that ends the test, because the text of box 0 is read next and needs a box
        // to be there.
        ASSERT_EQ(boxes.shown.size(), c.message ? 1u : 0u) << c.value;
        if (c.message) {
            EXPECT_EQ(boxes.shown[0].text, "Margin Selection must be between 0 and 3 inches");
        }
    }
}

// Two ways of holding a value show here. Hours and rectangle parts go to the nearest limit, while
// font sizes and the character set fall back to a usual value.
TEST_F(Settings, ValuesOutOfRangeOrRoomAreHeldToTheirFields) {
    // Longer than the field: 120 characters go in and the first 79 are expected back.
    const std::string longSet(120, 'x');
    writeSettings("HoursPerDay=0\nAppRect=99999,-99999,70000,5\nIconBarRect=1,2,3,40000\n"
                  "IconBarSet=" +
                  longSet +
                  "\nFontSize=5000\nTextFontSize=-4\nFontCharSet=300\n"
                  "LastFiles=1000\nLastFile1=c:\\a.qza\nLastFile2=c:\\b.qza\nLastFile3=c:\\c.qza\n"
                  "LastFile4=c:\\d.qza\nLastFile5=c:\\e.qza\n");
    KelvoModel model;
    const AppSettingsRecord& s = AppSettings;
    EXPECT_EQ(s.HoursPerDay, 1);
    // Rectangle parts end at the limits of a signed 16-bit number, so 99999 gives 32767 and -99999
    // gives -32768, rather than wrapping round.
    EXPECT_EQ(s.AppRect[0], 32767);
    EXPECT_EQ(s.AppRect[1], -32768);
    EXPECT_EQ(s.AppRect[2], 32767);
    // Each part is held by itself: the 5 stays although the three before it were out of range.
    EXPECT_EQ(s.AppRect[3], 5);
    EXPECT_EQ(s.IconBarRect[3], 32767);
    EXPECT_EQ(std::string(s.IconBarSet), longSet.substr(0, 79));
    // 5000 gives 8, not some largest size. That 8, and the character set 1 below, are also what a
    // model without a settings file writes in the last cases of the write test.
    EXPECT_EQ(model.workflowFont.size, 8);
    EXPECT_EQ(model.textFont.size, 12);
    EXPECT_EQ(model.workflowFont.charSet, 1);
    // The file claims 1000 entries and supplies five; the list takes four whatever the count says.
    EXPECT_EQ(model.recentFiles.count(), 4);
}

// A word without digits ends at the same lower limit as HoursPerDay=0 does in the test above.
TEST_F(Settings, HoursPerDayWithoutDigitsBecomesOne) {
    writeSettings("HoursPerDay=eight\n");
    KelvoModel model;
    EXPECT_EQ(AppSettings.HoursPerDay, 1);
}

TEST_F(Settings, InjectedLinesStayTheirOwnKeysAndNothingIsWrittenWithALineBreak) {
    writeSettings("MapAuthor=Ann\nKeepTools=ON\n[Other]\nStatusBar=OFF\n");
    KelvoModel model;
    // A key of another section is not this program's.
    EXPECT_EQ(AppSettings.StatusBar, 1);
    EXPECT_EQ(AppSettings.KeepTools, 1);
    // Written as it stands, this author would add a second line that the next start reads as the
    // KeepTools key. Only the part before the line break may reach the file.
    model.MapAuthor.puts("Ann\r\nKeepTools=OFF");
    model.saveDefaultSettings();
    EXPECT_EQ(setting("MapAuthor"), "Ann");
    EXPECT_EQ(settingsText().find("KeepTools=OFF"), std::string::npos);
    model.addRecentFile("c:\\maps\\x.qza\r\nLastFiles=9");
    // A path with a line break is refused as a whole, not cut like the author: the list stays
    // empty.
    EXPECT_EQ(model.recentFiles.count(), 0);
    EXPECT_EQ(settingsText().find("LastFiles=9"), std::string::npos);
}

// One save and the text it must leave in the file. The write function may change the global record
// first, then calls the one save method that owns the key.
struct WriteCase {
    const char* name;
    std::function<void(KelvoModel&)> write;
    const char* key;
    const char* value;
};

// Cases that change nothing show how a default is written; the others set one field and leave the
// rest at its default.
TEST_F(Settings, EachGroupWritesItsKeysInTheirForms) {
    const WriteCase cases[] = {
        {"margin_truncated",
         [](KelvoModel& m) {
             // 0.333 inches is 33.3 hundredths, written as the whole number 33.
             AppSettings.TopMargin = 0.333f;
             m.savePageSettings();
         },
         "TopMargin", "33"},
        {"margin_half", [](KelvoModel& m) { m.savePageSettings(); }, "LeftMargin", "50"},
        {"border_off", [](KelvoModel& m) { m.savePageSettings(); }, "Border", "OFF"},
        {"title_other_is_none",
         [](KelvoModel& m) {
             // 7 stands for no title, so the save falls back to the word None instead of writing a
             // number or leaving the key out.
             AppSettings.WorkflowTitle = 7;
             m.saveDisplaySettings();
         },
         "WorkflowTitle", "None"},
        {"title_cos",
         [](KelvoModel& m) {
             AppSettings.WorkflowTitle = 0;
             m.saveDisplaySettings();
         },
         "WorkflowTitle", "COS"},
        {"icon_bar_bottom",
         [](KelvoModel& m) {
             AppSettings.IconBar = 2;
             m.saveDisplaySettings();
         },
         "IconBar", "Bottom"},
        {"icon_bar_res_other_is_vga",
         [](KelvoModel& m) {
             // As with the title, a number without a word of its own gets a fallback, here VGA.
             AppSettings.IconBarRes = 9;
             m.saveDisplaySettings();
         },
         "IconBarRes", "VGA"},
        {"use_currency", [](KelvoModel& m) { m.saveDisplaySettings(); }, "UseCurrency", "TRUE"},
        {"keep_tools", [](KelvoModel& m) { m.saveDisplaySettings(); }, "KeepTools", "OFF"},
        {"value_display",
         [](KelvoModel& m) {
             AppSettings.WorkflowValueDisplay = 1;
             m.saveDisplaySettings();
         },
         "WorkflowValueDisplay", "ShowCycleTime"},
        {"workflow_type",
         [](KelvoModel& m) {
             AppSettings.WorkflowType = 1;
             m.saveDefaultSettings();
         },
         "WorkflowType", "OFFER"},
        {"app_rect", [](KelvoModel& m) { m.saveWindowSettings(); }, "AppRect", "10,10,590,433"},
        {"app_maximized", [](KelvoModel& m) { m.saveWindowSettings(); }, "AppMaximized", "TRUE"},
        {"font_bold", [](KelvoModel& m) { m.saveFontSettings(); }, "FontBold", "ON"},
        {"font_size", [](KelvoModel& m) { m.saveFontSettings(); }, "FontSize", "8"},
        {"font_charset", [](KelvoModel& m) { m.saveFontSettings(); }, "FontCharSet", "1"},
    };
    for (const WriteCase& c : cases) {
        AppSettings = AppSettingsRecord{};
        // A file left by the case before would be read into this model, and its keys could pass
        // for ones written now.
        std::filesystem::remove(settingsPath());
        KelvoModel model;
        // The fields are changed only now, after the constructor has run, so that loading cannot
        // overwrite them.
        c.write(model);
        EXPECT_EQ(setting(c.key), c.value) << c.name;
    }
}

// Saving three groups must leave a line that belongs to none of them in the file with its value.
TEST_F(Settings, HoursPerDayIsNeverWrittenBack) {
    writeSettings("HoursPerDay=6\n");
    KelvoModel model;
    model.saveDisplaySettings();
    model.saveWindowSettings();
    model.savePageSettings();
    EXPECT_EQ(setting("HoursPerDay"), "6");
}

TEST_F(Settings, AMarginOfAThirdReadsBackAsThirtyThreeHundredths) {
    {
        // The block ends the first model before the second one reads the file.
        KelvoModel model;
        AppSettings.RightMargin = 0.333f;
        model.savePageSettings();
    }
    // Without this reset the 0.333 set above would still be in the record, and the check could not
    // tell it from a value that was read.
    AppSettings = AppSettingsRecord{};
    KelvoModel again;
    // 0.333 is stored as 33 and comes back as 0.33. The tolerance allows for float rounding but is
    // far smaller than the 0.003 between the two.
    EXPECT_NEAR(AppSettings.RightMargin, 0.33f, 1e-6f);
}

} // namespace
