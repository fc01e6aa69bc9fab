// Joining dialog templates: the joined bytes of two small templates, the series of names
// (without decimal carry) and of numeric ids, missing and damaged members, the refusal of a
// join past 255 items, the walk held to the resource's size, and the dialog base made from
// a join, with its report of a missing first template.
#include "DialogsFixture.h"

#include "tests/platform/gui/TemplateBuilder.h"

#include "dialogs/MapDlg.h"
#include "dialogs/TemplateMerger.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/ResourceTable.h"
#include "platform/base/Resources.h"
#include "platform/base/WinStyles.h"
#include "platform/win/Dialog.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr BYTE BUTTON = 0x80;
constexpr BYTE EDIT = 0x81;
constexpr BYTE STATIC = 0x82;

// A module of test templates, installed while the object lives.
class TemplateModule {
public:
    void add(const char* name, std::vector<BYTE> bytes, uint16_t number = 0) {
        data.push_back(std::move(bytes));
        names.push_back(name ? name : "");
        entries.push_back(RcEntry{5, nullptr, number, nullptr, nullptr, 0});
    }
    HINSTANCE install() {
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].name = entries[i].nameNumber ? nullptr : names[i].c_str();
            entries[i].data = data[i].data();
            entries[i].size = uint32_t(data[i].size());
        }
        module = RcModule{entries.data(), uint32_t(entries.size())};
        instance = resources::addModule(&module);
        return instance;
    }
    ~TemplateModule() {
        if (instance)
            resources::removeModule(instance);
    }

private:
    std::deque<std::vector<BYTE>> data;
    std::deque<std::string> names;
    std::vector<RcEntry> entries;
    RcModule module{};
    HINSTANCE instance{0};
};

std::vector<BYTE> firstTemplate() {
    TemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 23, 100, 60, "Joined", 8, "Helv");
    t.item(STATIC, nullptr, 901, WS_CHILD | WS_VISIBLE, 4, 4, 40, 8, "&Name:");
    t.item(EDIT, nullptr, 102, WS_CHILD | WS_VISIBLE | WS_BORDER, 46, 3, 50, 12, "");
    return t.data();
}

std::vector<BYTE> secondTemplate() {
    // Its own header is ignored; its items carry extra bytes and a class by name.
    TemplateBuilder t(WS_POPUP, 0, 0, 10, 10, "Second page, never shown");
    t.item(BUTTON, nullptr, 1, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 4, 40, 40, 14, "OK",
           {1, 2, 3});
    t.item(0, "SpinBox", 490, WS_CHILD | WS_VISIBLE | 8, 4, 20, 60, 12, "");
    return t.data();
}

std::vector<BYTE> joined(HGLOBAL block) {
    std::vector<BYTE> out;
    if (auto* p = static_cast<const BYTE*>(GlobalLock(block))) {
        out.assign(p, p + GlobalSize(block));
        GlobalUnlock(block);
    }
    return out;
}

// A template of n static items.
std::vector<BYTE> manyItems(int n) {
    TemplateBuilder t(WS_POPUP, 0, 0, 100, 100, "Many");
    for (int i = 0; i < n; ++i)
        t.item(STATIC, nullptr, WORD(1000 + i), WS_CHILD, 0, 0, 1, 1, "");
    return t.data();
}

class Merger : public DialogsTest {};

TEST_F(Merger, TwoTemplatesJoinByteForByte) {
    TemplateModule m;
    std::vector<BYTE> a = firstTemplate(), b = secondTemplate();
    m.add("PAIR_DLG0", a);
    m.add("PAIR_DLG1", b);
    HINSTANCE inst = m.install();
    ASSERT_NE(inst, 0);

    size_t itemsLength = 0;
    const uint8_t* items = templateItems(b.data(), b.size(), &itemsLength);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(templateSize(a.data(), a.size()), a.size());
    EXPECT_EQ(templateSize(b.data(), b.size()), b.size());

    HGLOBAL block = mergeDialogTemplates(inst, "PAIR_DLG0", 2);
    ASSERT_NE(block, 0);
    std::vector<BYTE> j = joined(block);
    // The first template whole, its count raised by the second's, the second's items behind.
    std::vector<BYTE> expected = a;
    expected[4] = BYTE(a[4] + b[4]);
    expected.insert(expected.end(), items, items + itemsLength);
    EXPECT_EQ(j, expected);
    EXPECT_EQ(j[4], 4);
    EXPECT_EQ(templateSize(j.data(), j.size()), a.size() + itemsLength);
    // The second's items now begin where the first template ended.
    size_t joinedItemsLength = 0;
    const uint8_t* joinedItems = templateItems(j.data(), j.size(), &joinedItemsLength);
    size_t firstItemsLength = 0;
    templateItems(a.data(), a.size(), &firstItemsLength);
    ASSERT_NE(joinedItems, nullptr);
    EXPECT_EQ(joinedItemsLength, firstItemsLength + itemsLength);
    EXPECT_EQ(std::vector<BYTE>(joinedItems + firstItemsLength, joinedItems + joinedItemsLength),
              std::vector<BYTE>(items, items + itemsLength));
    DialogTemplate parsed;
    ASSERT_TRUE(parseDialogTemplate(j.data(), j.size(), parsed));
    EXPECT_EQ(parsed.caption, "Joined");
    ASSERT_EQ(parsed.items.size(), 4u);
    EXPECT_EQ(parsed.items[2].extra, (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(parsed.items[3].className, "SpinBox");
    GlobalFree(block);
}

struct SeriesCase {
    const char* name;
    std::vector<const char*> present;
    uint8_t count;
    int items; // -1: no block
};

class Series : public Merger, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(Series, TheNamesOfASeriesStepTheirLastCharacter) {
    const SeriesCase& c = GetParam();
    TemplateModule m;
    for (const char* n : c.present)
        m.add(n, firstTemplate()); // two items each
    HINSTANCE inst = m.install();
    HGLOBAL block = mergeDialogTemplates(inst, "SER8", c.count);
    if (c.items < 0) {
        EXPECT_EQ(block, 0);
        return;
    }
    ASSERT_NE(block, 0);
    EXPECT_EQ(joined(block)[4], c.items);
    GlobalFree(block);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Series,
    ::testing::Values(SeriesCase{"count_one_copies_the_first", {"SER8", "SER9"}, 1, 2},
                      // "9" steps to ":", with no carry into the character before.
                      SeriesCase{"nine_steps_to_colon", {"SER8", "SER9", "SER:"}, 3, 6},
                      SeriesCase{"no_decimal_carry", {"SER8", "SER9", "SE10"}, 3, 4},
                      SeriesCase{"a_missing_member_is_skipped", {"SER8", "SER:"}, 3, 4},
                      SeriesCase{"missing_first", {"SER9", "SER:"}, 3, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Merger, NumericIdsStepByOne) {
    TemplateModule m;
    m.add(nullptr, firstTemplate(), 700);
    m.add(nullptr, secondTemplate(), 701);
    HINSTANCE inst = m.install();
    HGLOBAL block = mergeDialogTemplates(inst, MAKEINTRESOURCE(700), 2);
    ASSERT_NE(block, 0);
    EXPECT_EQ(joined(block)[4], 4);
    GlobalFree(block);
}

TEST_F(Merger, AJoinPastTwoHundredFiftyFiveItemsIsRefused) {
    TemplateModule m;
    m.add("MANY0", manyItems(200));
    m.add("MANY1", manyItems(55));
    m.add("MANY2", manyItems(1));
    HINSTANCE inst = m.install();
    int before = globalMemory::liveBlocks();
    HGLOBAL exact = mergeDialogTemplates(inst, "MANY0", 2);
    ASSERT_NE(exact, 0);
    EXPECT_EQ(joined(exact)[4], 255);
    GlobalFree(exact);
    // One more would wrap the one-byte count to 0: the join is refused, nothing kept.
    EXPECT_EQ(mergeDialogTemplates(inst, "MANY0", 3), 0);
    EXPECT_EQ(globalMemory::liveBlocks(), before);
}

TEST_F(Merger, TheWalkStaysInsideTheResource) {
    std::vector<BYTE> a = firstTemplate();
    for (size_t cut = 0; cut < a.size(); ++cut) {
        EXPECT_EQ(templateSize(a.data(), cut), 0u) << cut;
        size_t length = 99;
        EXPECT_EQ(templateItems(a.data(), cut, &length), nullptr) << cut;
        EXPECT_EQ(length, 0u);
    }
    // A count that promises more items than the resource holds.
    std::vector<BYTE> lying = a;
    lying[4] = 200;
    TemplateModule m;
    m.add("LIE0", firstTemplate());
    m.add("LIE1", lying);
    m.add("LIE2", lying);
    HINSTANCE inst = m.install();
    HGLOBAL block = mergeDialogTemplates(inst, "LIE0", 3);
    ASSERT_NE(block, 0);
    EXPECT_EQ(joined(block)[4], 2); // the damaged ones are left out
    GlobalFree(block);
    EXPECT_EQ(mergeDialogTemplates(inst, "LIE1", 1), 0);
}

// Standard error as the library's output writes it.
class CapturedOutput {
public:
    CapturedOutput() { ::testing::internal::CaptureStderr(); }
    std::string take() { return ::testing::internal::GetCapturedStderr(); }
};

TEST_F(Merger, TheDialogBaseIsMadeFromTheJoin) {
    // From the program's own resources: the workflow dialog's series.
    MapDlg dlg("WORKFLOW_DLG0", nullptr, 5);
    ASSERT_NE(dlg.hwnd(), 0);
    ASSERT_NE(dlg.joinedTemplate(), 0);
    EXPECT_EQ(joined(dlg.joinedTemplate())[4], 17 + 26 + 26 + 22 + 5);
    char caption[64] = {};
    GetWindowText(dlg.hwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Workflow Definition");
    for (int16_t id : {102, 490, 315, 226, 101, 909})
        EXPECT_NE(GetDlgItem(dlg.hwnd(), id), 0) << id;
    EXPECT_TRUE(GetWindowLong(dlg.hwnd(), GWL_STYLE) & WS_SYSMENU);
}

TEST_F(Merger, AMissingFirstTemplateIsReportedByNameOrNumber) {
    CapturedOutput named;
    MapDlg a("NO_SUCH_DLG0", nullptr, 3);
    EXPECT_EQ(a.hwnd(), 0);
    EXPECT_EQ(a.joinedTemplate(), 0);
    EXPECT_EQ(named.take(), "dialog resource NO_SUCH_DLG0 not found\n");
    CapturedOutput numbered;
    MapDlg b(MAKEINTRESOURCE(4321), nullptr, 2);
    EXPECT_EQ(b.hwnd(), 0);
    EXPECT_EQ(numbered.take(), "dialog resource 4321 not found\n");
}

} // namespace
