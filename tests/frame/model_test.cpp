// The application model: names of new maps, the recent-files list, the Negotiation warning
// of a map that is opened, and the save question of a map that closes.
#include "FrameTestSupport.h"

#include "foundation/ArtFile.h"
#include "frame/KelvoModel.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"
#include "platform/base/VPathString.h"
#include "platform/base/VirtualKeys.h"
#include "platform/views/VFont.h"
#include "platform/win/Window.h"

namespace {

using Model = FrameTest;

// Copies the paths out in list order, so that one comparison checks content, order and length
// together. The cast is unchecked and relies on the list holding nothing but VPathString objects.
std::vector<std::string> recentList(const KelvoModel& m) {
    std::vector<std::string> out;
    for (VObject* o : m.recentFiles)
        out.push_back(static_cast<VPathString*>(o)->gets());
    return out;
}

TEST_F(Model, NewMapsAreNumberedFromOneInEveryRun) {
    KelvoModel model;
    VString a, b;
    model.newMapName(a);
    model.newMapName(b);
    EXPECT_EQ(a.str(), "new1.qza");
    EXPECT_EQ(b.str(), "new2.qza");
    // With the record back at its defaults, the second model stands for a new run of the program,
    // and its numbering starts at 1 again.
    AppSettings = AppSettingsRecord{};
    KelvoModel again;
    WfBusProcess* map = again.newMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->path.str(), "new1.qza");
    EXPECT_EQ(map->newFile, 1);
    EXPECT_EQ(again.openMaps.count(), 1);
    // The map is taken off the list before it is deleted, so the model is not left with a pointer
    // to a dead object.
    again.openMaps.remove(map);
    delete map;
}

// The steps build on each other in one model, and each row gives the whole list after its step.
// Adding e to d, c, b, a drops a, the oldest. Adding B.QZA then moves b from the last place to the
// first and drops nothing, because paths are compared without regard to case.
TEST_F(Model, TheRecentListKeepsFourFilesMostRecentFirstInLowerCase) {
    const struct {
        const char* added;
        std::vector<std::string> list;
    } steps[] = {
        {"c:\\maps\\a.qza", {"c:\\maps\\a.qza"}},
        {"C:\\MAPS\\A.QZA", {"c:\\maps\\a.qza"}},
        {"c:\\b.qza", {"c:\\b.qza", "c:\\maps\\a.qza"}},
        {"c:\\c.qza", {"c:\\c.qza", "c:\\b.qza", "c:\\maps\\a.qza"}},
        {"c:\\d.qza", {"c:\\d.qza", "c:\\c.qza", "c:\\b.qza", "c:\\maps\\a.qza"}},
        {"c:\\e.qza", {"c:\\e.qza", "c:\\d.qza", "c:\\c.qza", "c:\\b.qza"}},
        {"C:\\B.QZA", {"c:\\b.qza", "c:\\e.qza", "c:\\d.qza", "c:\\c.qza"}},
    };
    KelvoModel model;
    for (const auto& step : steps) {
        model.addRecentFile(step.added);
        EXPECT_EQ(recentList(model), step.list) << step.added;
    }
    // No save method was called: adding and removing a recent file write the settings file
    // themselves.
    EXPECT_EQ(setting("LastFiles"), "4");
    EXPECT_EQ(setting("LastFile1"), "c:\\b.qza");
    model.removeRecentFile("C:\\E.QZA");
    EXPECT_EQ(setting("LastFiles"), "3");
    // A second model has only the file to go by, so this shows that the order survives along with
    // the names.
    KelvoModel again;
    EXPECT_EQ(recentList(again), (std::vector<std::string>{"c:\\b.qza", "c:\\d.qza", "c:\\c.qza"}));
}

// A map file of the Completion input model whose workflows have these Negotiation and
// Completion days (0: not specified).
std::string mapWith(const std::string& folder, const std::vector<std::pair<int, int>>& phases) {
    WfBusProcess map("Sales", nullptr);
    map.inputModel = 1;
    int n = 0;
    for (auto [negotiation, completion] : phases) {
        // The workflow is handed to the map by addComponent below and is not deleted here.
        auto* w = new WfWorkflow(("W" + std::to_string(++n)).c_str(), &map);
        // Entry 1 takes the Negotiation days and entry 2 the Completion days. The last argument is
        // 1 only for a nonzero number of days, so the pair {5, 0} gives a Negotiation of 5 and a
        // Completion marked as not specified.
        w->cycleTimes.entries[1] = CycleTime(uint16_t(negotiation), 0, 0, negotiation ? 1 : 0);
        w->cycleTimes.entries[2] = CycleTime(uint16_t(completion), 0, 0, completion ? 1 : 0);
        map.addComponent(w);
    }
    // The number of workflows makes the name, so the three cases of the warning test get map1,
    // map3 and map6 and do not overwrite one another.
    const std::string path = folder + "map" + std::to_string(phases.size()) + ".qza";
    ArtFile out(path.c_str(), ART_WRITE);
    out.open();
    out.root()->addObject(&map);
    // The result is kept until after the close, since commit has to be told whether the writing
    // succeeded.
    const bool written = out.writeRoot() > 0;
    out.close();
    out.commit(written);
    return path;
}

// One workflow over the limit is named in the warning; with more than one the text is general. In
// the second case {2, 1} and {5, 3} are over and {1, 1} is not. The last case stays silent: equal
// phases are allowed, and {5, 0} is not compared because its Completion is not specified.
TEST_F(Model, AnOpenedMapWarnsOfNegotiationLongerThanCompletion) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> phases;
        std::string warning;
    } cases[] = {
        {"one",
         {{2, 1}},
         "Negotiation phase is bigger than Completion for the workflow 'W1' in this map. "
         "Negotiation phase should be lesser or equal."},
        {"two",
         {{2, 1}, {1, 1}, {5, 3}},
         "This map contains some workflows that have the Negotiation phase bigger than the "
         "Completion phase.  Negotiation phase should be lesser or equal."},
        {"equal", {{1, 1}, {2, 2}, {3, 4}, {5, 0}, {0, 5}, {0, 0}}, ""},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        KelvoModel model;
        const std::string path = mapWith(folder, c.phases);
        WfBusProcess* map = model.openMap(path.c_str(), 1);
        ASSERT_NE(map, nullptr) << c.name;
        if (c.warning.empty()) {
            EXPECT_TRUE(boxes.shown.empty()) << c.name;
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
            EXPECT_EQ(boxes.shown[0].text, c.warning);
            EXPECT_EQ(boxes.shown[0].caption, "Warning");
            EXPECT_EQ(boxes.shown[0].flags, MB_OK | MB_ICONINFORMATION);
        }
        // The map stays open either way and its file is the first of the recent files.
        EXPECT_EQ(model.openMaps.count(), 1);
        // Recent files are kept in lower case, so the path must be lowered before it can be
        // compared.
        VPathString lower(path.c_str());
        lower.lower();
        EXPECT_EQ(recentList(model).front(), lower.str());
        model.openMaps.remove(map);
        delete map;
    }
}

TEST_F(Model, AMissingMapIsReportedAndLeavesNothingOpen) {
    KelvoModel model;
    // Listed beforehand on purpose: the empty list at the end then shows that the failed opening
    // also removed the entry.
    model.addRecentFile((folder + "gone.qza").c_str());
    EXPECT_EQ(model.openMap((folder + "gone.qza").c_str(), 1), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "File " + folder + "gone.qza Not Found");
    EXPECT_EQ(model.openMaps.count(), 0);
    EXPECT_EQ(model.recentFiles.count(), 0);
}

// closeMap returns 1 when the map was closed and 0 when it stays open. Closing takes the map off
// openMaps but does not delete it, which is why the test can add the same map again and must
// delete it itself at the end.
TEST_F(Model, ClosingAsksToSaveOnlyAModifiedMap) {
    KelvoModel model;
    WfBusProcess* map = model.newMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(model.closeMap(map), 1);
    EXPECT_TRUE(boxes.shown.empty());
    model.openMaps.add(map);
    map->modified = 1;
    // Cancel, then Yes (the Save As dialog is cancelled), keep the map open; No closes it.
    boxes.answers = {IDCANCEL, IDYES, IDNO};
    EXPECT_EQ(model.closeMap(map), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Save changes to new1.qza ?");
    EXPECT_EQ(boxes.shown[0].caption, "Close");
    EXPECT_EQ(boxes.shown[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    std::string dialogTitle;
    // The script has to be in place before closeMap is called, because that call does not return
    // until the Save As dialog has ended. Escape is what ends it.
    guitest::onNextModalLoop([&](HWND dialog) {
        char title[64];
        GetWindowText(dialog, title, sizeof title);
        dialogTitle = title;
        guitest::key(VK_ESCAPE);
    });
    // The second answer, Yes, leads to Save As because a new map has no file yet. Cancelling that
    // dialog counts as not closed.
    EXPECT_EQ(model.closeMap(map), 0);
    EXPECT_EQ(dialogTitle, "Save As");
    EXPECT_EQ(model.openMaps.count(), 1);
    // The third answer, No, closes the map although it is still modified.
    EXPECT_EQ(model.closeMap(map), 1);
    EXPECT_EQ(model.openMaps.count(), 0);
    delete map;
}

TEST_F(Model, AModifiedMapWithAFileIsSavedOnYes) {
    KelvoModel model;
    const std::string path = mapWith(folder, {{1, 1}});
    WfBusProcess* map = model.openMap(path.c_str(), 1);
    ASSERT_NE(map, nullptr);
    map->modified = 1;
    map->processName.puts("Renamed");
    boxes.answers = {IDYES};
    EXPECT_EQ(model.closeMap(map), 1);
    EXPECT_EQ(map->modified, 0);
    // The first object is gone before the file is opened again, so the new name can only come from
    // what was saved.
    delete map;
    WfBusProcess* back = model.openMap(path.c_str(), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name(), "Renamed");
    model.openMaps.remove(back);
    delete back;
}

TEST_F(Model, FontsGoToAndComeFromTheModel) {
    KelvoModel model;
    VFont font("Courier", 20, false, true);
    // Without a face name there is nothing to apply: the call returns 0 and leaves the font as it
    // was.
    model.textFont.face.clear();
    EXPECT_EQ(model.applyTextFont(&font), 0);
    EXPECT_STREQ(font.face(), "Courier");
    EXPECT_EQ(model.applyWorkflowFont(&font), 1);
    EXPECT_STREQ(font.face(), "Arial");
    EXPECT_EQ(font.pointSize(), 8);
    // The font began as not bold and italic, so both flags had to be overwritten by the model's
    // for these two checks to hold.
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    VFont other("Times New Roman", 30, false, true);
    EXPECT_EQ(model.takeTextFont(&other), 1);
    EXPECT_EQ(model.textFont.face.str(), "Times New Roman");
    EXPECT_EQ(model.textFont.size, 30);
    EXPECT_EQ(model.textFont.italic, 1);
    // A null font is refused with 0 in both directions.
    EXPECT_EQ(model.takeTextFont(nullptr), 0);
    EXPECT_EQ(model.applyWorkflowFont(nullptr), 0);
}

} // namespace
