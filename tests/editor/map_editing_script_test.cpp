// A map edited from start to end through the map window's own mouse and key messages and
// its palette's buttons, saved by its Save key through the Save As dialog, closed by the
// File menu, opened again and compared field by field with the map as it was edited.
#include "EditingFixture.h"

#include "editor/MapLink.h"
#include "editor/ToolBox.h"
#include "foundation/StorageSeq.h"
#include "frame/BarButton.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/CommDlg.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Message.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The File menu's Close.
constexpr WPARAM FILE_CLOSE = 113;

// What a component is, as far as the file keeps it: kind, id, name, location, size, and for
// a link its ends, act texts, flow kind and bend points.
struct Fields {
    int16_t kind, id;
    std::string name;
    int16_t x, y, width, height;
    int16_t originId, targetId, originPosition, targetPosition, flowKind;
    std::string originText, targetText;
    std::vector<std::pair<int16_t, int16_t>> bends;
    bool operator==(const Fields&) const = default;
};

std::vector<Fields> fieldsOf(WfBusProcess* p) {
    std::vector<Fields> out;
    for (VObject* o : p->components) {
        auto* c = static_cast<WfComponent*>(o);
        Fields f{c->kind, c->id, c->name.gets(), c->location.x(), c->location.y(), c->width(),
                 c->height(), 0, 0, -1, -1, 0, {}, {}, {}};
        if (auto* l = dynamic_cast<WfLink*>(c)) {
            f.originId = l->originId;
            f.targetId = l->targetId;
            f.originPosition = l->originPosition ? l->originPosition->loopPosition : -1;
            f.targetPosition = l->targetPosition ? l->targetPosition->loopPosition : -1;
            f.flowKind = l->flowKind;
            f.originText = l->originText.gets();
            f.targetText = l->targetText.gets();
            for (VObject* b : l->bendPoints)
                f.bends.emplace_back(static_cast<VLocation*>(b)->x(),
                                     static_cast<VLocation*>(b)->y());
        }
        out.push_back(f);
    }
    return out;
}

// The map's whole stored form, as bytes of a memory image.
std::vector<uint8_t> storedForm(WfBusProcess* p) {
    StorageSeq seq;
    p->store(seq);
    HGLOBAL h = seq.writeMemory();
    std::vector<uint8_t> out;
    if (!h)
        return out;
    auto* bytes = static_cast<uint8_t*>(GlobalLock(h));
    out.assign(bytes, bytes + GlobalSize(h));
    GlobalUnlock(h);
    GlobalFree(h);
    return out;
}

class EditingScript : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        folder = fs::temp_directory_path() / ("tessaly_script_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The recent files go to a settings file of the test's own.
        ::setenv("TESSALY", (folder.string() + "/").c_str(), 1);
    }
    void TearDown() override {
        EditingTest::TearDown();
        ::unsetenv("TESSALY");
        fs::remove_all(folder);
    }
    void paletteButton(int16_t index) {
        guitest::click(view->palette()->button(index)->hwnd(), 5, 5);
        guitest::pump();
    }
    int count(int16_t kind) const {
        int n = 0;
        for (VObject* o : map()->components)
            n += static_cast<WfComponent*>(o)->kind == kind;
        return n;
    }
    WfLink* firstLink() const {
        for (VObject* o : map()->components)
            if (auto* l = dynamic_cast<WfLink*>(o))
                return l;
        return nullptr;
    }
    fs::path folder;
};

TEST_F(EditingScript, AMapEditedByMouseAndKeysIsSavedAndOpensAgainAsItWasEdited) {
    auto* p = new WfBusProcess("Scripted", model.get());
    p->primaryWorkflow()->location.set(400, 60);
    show(p);

    // Two workflows with the workflow tool.
    paletteButton(1);
    click(200, 200);
    paletteButton(1);
    click(450, 200);
    ASSERT_EQ(count(KIND_WORKFLOW), 3);
    auto* w1 = map()->components.at<WfWorkflow>(1);
    auto* w2 = map()->components.at<WfWorkflow>(2);
    EXPECT_EQ(w1->location.x(), 200);
    EXPECT_EQ(w2->location.x(), 450);

    // A normal link from the first one's right side to the second one's upper left, through
    // one bend point.
    paletteButton(3);
    click(262, 200);
    moveTo(330, 300, 0);
    click(330, 300);
    moveTo(388, 195, 0);
    click(388, 195);
    WfLink* link = firstLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->originComponent(), w1);
    EXPECT_EQ(link->targetComponent(), w2);
    EXPECT_EQ(link->flowKind, FLOW_NORMAL);
    ASSERT_EQ(link->bendPoints.count(), 1);
    EXPECT_TRUE(app->isCommandChecked(CMD_POINTER));

    // The first workflow dragged away, and the drag taken back.
    drag(200, 200, 240, 140);
    EXPECT_EQ(w1->location.x(), 240);
    EXPECT_EQ(w1->location.y(), 140);
    key('Z', false, true);
    EXPECT_EQ(w1->location.x(), 200);
    EXPECT_EQ(w1->location.y(), 200);

    // The link alone cannot be cut (Cut is off for links only); cut with its two workflows
    // from a rubber band, and pasted back.
    click(330, 300);
    ASSERT_TRUE(shapeOf(link)->isSelected());
    key('X', false, true);
    EXPECT_TRUE(map()->components.contains(link));
    drag(100, 140, 540, 330);
    EXPECT_EQ(selectedCount(), 3);
    key('X', false, true);
    EXPECT_EQ(count(KIND_WORKFLOW), 1);
    EXPECT_EQ(count(KIND_LINK), 0);
    EXPECT_EQ(undoLabel(), "&Undo Cut\tCtrl+Z");
    key('V', false, true);
    EXPECT_EQ(count(KIND_WORKFLOW), 3);
    EXPECT_EQ(count(KIND_LINK), 1);
    EXPECT_EQ(undoLabel(), "&Undo Paste\tCtrl+Z");
    WfLink* pasted = firstLink();
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->bendPoints.count(), 1);
    EXPECT_NE(pasted->originComponent(), nullptr);
    EXPECT_NE(pasted->targetComponent(), nullptr);

    // Saved by Ctrl+S, which asks for a name through the Save As dialog.
    const std::string path = (folder / "scripted.qza").string();
    std::string proposed;
    guitest::onNextModalLoop([&](HWND dialog) {
        char text[300];
        GetDlgItemText(dialog, ID_COMMDLG_FILE_NAME, text, sizeof text);
        proposed = text;
        SetDlgItemText(dialog, ID_COMMDLG_FILE_NAME, path.c_str());
        guitest::click(GetDlgItem(dialog, IDOK), 3, 3);
        guitest::pump();
    });
    key('S', false, true);
    EXPECT_EQ(guitest::dropModalScripts(), 0) << "the Save As dialog ran";
    EXPECT_EQ(proposed, "untitled.qza");
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(map()->modified, 0);
    VString title;
    view->getTitle(&title);
    EXPECT_STREQ(title.gets(), "scripted.qza");
    const std::vector<Fields> edited = fieldsOf(map());
    const std::vector<uint8_t> editedForm = storedForm(map());

    // Closed by File > Close, which asks nothing of a saved map.
    std::erase(views, view);
    boxes->shown.clear();
    SendMessage(app->hwnd(), WM_COMMAND, FILE_CLOSE, 0);
    guitest::pump();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(app->activeMap(), nullptr);

    // Opened again: the same components, field by field, and the same stored form.
    ASSERT_EQ(app->openFile(path.c_str(), 0), 1);
    view = app->activeMap();
    ASSERT_NE(view, nullptr);
    WfBusProcess* reopened = map();
    EXPECT_STREQ(reopened->path.gets(), path.c_str());
    EXPECT_EQ(view->allShapes().count(), reopened->components.count());
    const std::vector<Fields> again = fieldsOf(reopened);
    ASSERT_EQ(again.size(), edited.size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_TRUE(again[i] == edited[i]) << "component " << i << " (" << edited[i].name << ")";
    EXPECT_TRUE(storedForm(reopened) == editedForm);
    auto* shape = dynamic_cast<MapLink*>(shapeOf(firstLink()));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getCurve().controlCount(), 3) << "the bend point is on the reopened link";
}

} // namespace
