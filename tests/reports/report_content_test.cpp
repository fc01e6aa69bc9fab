// What the reports write, call by call, through a device that records the calls: the order
// of the workflows, the cells of each layout, the summary's head, sections and links
// (conditionals linked in a circle included), and the export job's file forms, end records
// and failures.
#include "ReportTestSupport.h"

#include "frame/DosMapFileDI.h"
#include "model/LinkError.h"
#include "platform/base/Files.h"
#include "platform/base/MessageBoxService.h"
#include "platform/base/VOrdCollect.h"
#include "reports/MapReport.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Fixture for cases that run a report without a window. Message boxes are swapped for a recorder,
// so a failed export shows up as text in boxes, and the static helpers turn a report into a list
// of call strings that can be compared whole.
class ContentTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Keeps the service that was installed before, because TearDown has to put it back.
        previous = setMessageBoxService(&boxes);
    }
    void TearDown() override {
        // boxes is a member and dies with the fixture, so the service must stop pointing at it
        // before then. The steps undo SetUp in reverse, with the base class last.
        setMessageBoxService(previous);
        // A write fault still armed when a test ends early would otherwise make the next test's
        // export fail.
        dosFile::clearFaults();
        ReportTest::TearDown();
    }
    // The calls of the tables of a kind for the map.
    static std::vector<std::string> tables(WfBusProcess* map, int16_t kind) {
        // job is declared before device and so is destroyed after it. Detaching the device before
        // returning keeps job from holding a pointer to a dead object.
        MapReport job(nullptr, nullptr, nullptr, kind);
        RecordingTTY device;
        job.setDevice(&device);
        // With a device already set and no file name, the rows go straight to the recorder.
        job.writeCostReport(map, nullptr);
        job.setDevice(nullptr);
        return device.calls;
    }
    // The first texts of the rows: the workflows' names in writing order.
    static std::vector<std::string> rowNames(const std::vector<std::string>& calls) {
        // Meant for the layouts with one row per workflow. In the comprehensive layout an indent
        // leaves lineStart set, so phase labels such as "Preparation" would be collected as names
        // too.
        std::vector<std::string> names;
        bool lineStart = true;
        for (const std::string& c : calls) {
            // A row ends either with a newLine call or with a cell that carries the end-of-line
            // mark. Such a cell is a name only if it is also the first of its row: "put(Ship
            // parcel|eol)" gives "Ship parcel", while a closing total is skipped.
            if (c == "newLine" || c.find("|eol)") != std::string::npos) {
                if (c.find("|eol)") != std::string::npos && lineStart)
                    names.push_back(c.substr(4, c.find("|eol)") - 4));
                lineStart = true;
                continue;
            }
            if (c.rfind("put(", 0) == 0 && lineStart) {
                // Drops the four characters of "put(" and stops at the first bar or bracket, so
                // "put(Take order)" gives "Take order". A name containing either character would
                // be cut there.
                names.push_back(c.substr(4, c.find_first_of("|)") - 4));
                lineStart = false;
            }
        }
        return names;
    }

    RecordedBoxes boxes;
    MessageBoxService* previous{nullptr};
};

TEST_F(ContentTest, TheSampleMapIsConsistent) {
    SampleMap s = sampleMap();
    // The totals expected further down depend on this: a map with errors shows "<Inconsistent
    // Map>" in the summary head instead of figures.
    EXPECT_EQ(s.map->countErrors(), 0);
}

TEST_F(ContentTest, WorkflowsAreWrittenDepthFirstFromThePrimaryThenTheUnconnected) {
    SampleMap s = sampleMap();
    // Depth first means that the branch below "Check credit" is finished before "Pick goods",
    // although the primary workflow links to both, the latter through a conditional. Both one-row
    // layouts must give the same order.
    std::vector<std::string> expected = {
        "Take order",  "Check credit", "Pack parcel",     "Review", "Pick goods",
        "Ship parcel", "Send invoice", "Collect payment", kOddName, "Archive order"};
    EXPECT_EQ(rowNames(tables(s.map.get(), REPORT_CYCLE_TIMES)), expected);
    EXPECT_EQ(rowNames(tables(s.map.get(), REPORT_VALUES)), expected);
}

TEST_F(ContentTest, TheWalkFollowsLinkedWorkflowsOfTheModel) {
    // The walk by hand, from the model's own list of linked workflows.
    SampleMap s = sampleMap();
    std::vector<std::string> expected;
    VOrdCollect written;
    // A std::function, because the lambda has to call itself. Each workflow is added to written
    // before its links are followed, which ends the recursion when links lead back. The check is
    // made again for each linked workflow, since an earlier sibling's walk may already have
    // reached it.
    std::function<void(WfWorkflow*)> walk = [&](WfWorkflow* wf) {
        expected.push_back(wf->labelText(1));
        written.add(wf);
        VOrdCollect linked;
        s.map->linkedWorkflows(wf, linked);
        for (VObject* o : linked)
            if (!written.contains(o))
                walk(static_cast<WfWorkflow*>(o));
    };
    walk(s.primary);
    // What the walk did not reach follows in component order. The links of these workflows are not
    // followed; each is just appended.
    for (VObject* o : s.map->components)
        if (auto* w = dynamic_cast<WfWorkflow*>(o); w && !written.contains(w))
            expected.push_back(w->labelText(1));
    EXPECT_EQ(rowNames(tables(s.map.get(), REPORT_CYCLE_TIMES)), expected);
}

TEST_F(ContentTest, AComprehensiveBlock) {
    SampleMap s = sampleMap();
    auto calls = tables(s.map.get(), REPORT_COMPREHENSIVE);
    // The block of "Ship parcel" (depth 3): its Acceptance is entered as a rate per day.
    auto at = std::find(calls.begin(), calls.end(), "put(Ship parcel|eol)");
    ASSERT_NE(at, calls.end());
    // The block starts one call before the name, at its indent, so the name must not be the very
    // first call.
    ASSERT_NE(at, calls.begin());
    // Takes 62 calls, more than the 53 expected, and the resize below cuts the surplus. The
    // workflows written after this one supply the extra calls.
    std::vector<std::string> block(at - 1, at + 1 + 5 * 12);
    // The figure after the bar is the cell's numeric value, and times are given in days of 24
    // hours: 0:1:30 is 1.5 / 24 = 0.0625 and 2:3:0 is 2 + 3 / 24 = 2.125. The total row adds them
    // with the one day of Acceptance to 3.1875, or 3:4:30, and the amounts 0.50, 52.00 and 25.50
    // to 78.00.
    std::vector<std::string> expected = {
        "indent(3)", "put(Ship parcel|eol)",
        // Preparation lies before the workflow's start: 0.0, blanks and 0:0:0.
        "indent(4)", "put(Preparation)", "tab(19)", "put($0.00|0)", "tab(3)", "put(    )", "tab(3)",
        "put(0:0:0|0)", "tab(0)", "put($0.00|0|eol)", "indent(4)", "put(Negotiation)", "tab(19)",
        "put($0.50|0.5)", "tab(3)", "put(    )", "tab(3)", "put(0:1:30|0.0625)", "tab(0)",
        "put($0.50|0.5|eol)", "indent(4)", "put(Min. Performance)", "tab(19)", "put($52.00|52)",
        "tab(3)", "put(    )", "tab(3)", "put(2:3:0|2.125)", "tab(0)", "put($52.00|52|eol)",
        "indent(4)", "put(Acceptance)", "tab(19)", "put($25.50|25.5)", "tab(3)", "put(day)",
        "tab(3)", "put(1:0:0|1)", "tab(0)", "put($25.50|25.5|eol)", "indent(4)", "put(TOTAL)",
        "tab(19)", "put(    |0)", "tab(3)", "put(    )", "tab(3)", "put(3:4:30|3.1875)", "tab(0)",
        "put($78.00|78|eol)", "newLine"};
    block.resize(expected.size());
    EXPECT_EQ(block, expected);
}

TEST_F(ContentTest, TheAdditionalRowAndTheSeventhValueColumn) {
    SampleMap s = sampleMap();
    auto calls = tables(s.map.get(), REPORT_COMPREHENSIVE);
    // Finds the first workflow that has this row. Its rate, unit and time cells stay blank, and
    // only the last cell carries an amount.
    auto at = std::find(calls.begin(), calls.end(), "put(Additional)");
    ASSERT_NE(at, calls.end());
    std::vector<std::string> row(at, at + 9);
    EXPECT_EQ(row, std::vector<std::string>({"put(Additional)", "tab(19)", "put(    |0)", "tab(3)",
                                             "put(    )", "tab(3)", "put(    |0)", "tab(0)",
                                             "put($26.00|26|eol)"}));
    // In the value layout every row has the seventh cell; 0.0 for workflows without it.
    auto values = tables(s.map.get(), REPORT_VALUES);
    // Seven cells, six tabs between them and the newLine make 14 calls. The sixth cell is the sum
    // of the four before it: 10 + 0.5 + 1328.5 + 25.5 = 1364.5.
    std::vector<std::string> firstRow(values.begin(), values.begin() + 14);
    EXPECT_EQ(firstRow,
              std::vector<std::string>(
                  {"put(Take order)", "tab(0)", "put($10.00|10)", "tab(0)", "put($0.50|0.5)",
                   "tab(0)", "put($1,328.50|1328.5)", "tab(0)", "put($25.50|25.5)", "tab(0)",
                   "put($1,364.50|1364.5)", "tab(0)", "put($0.00|0)", "newLine"}));
}

TEST_F(ContentTest, TheNameCellOfAnExportHoldsAtMost65Characters) {
    SampleMap s = sampleMap();
    std::string longName(100, 'n');
    s.primary->name.puts(longName.c_str());
    auto calls = tables(s.map.get(), REPORT_COMPREHENSIVE);
    // The primary workflow is written first, so call 0 is its indent and call 1 its name.
    EXPECT_EQ(calls[1], "put(" + std::string(65, 'n') + "|eol)");
}

TEST_F(ContentTest, FormattedCycleTimesAndPhaseNames) {
    struct Case {
        CycleTime time;
        const char* text;
    };
    // Parts that are zero are left out, as the hours are in the first case, but a time of zero
    // still prints its minutes. A count of one takes the singular: "1 min." against "30 mins.".
    for (const Case& c :
         {Case{CycleTime(1, 0, 30), "1 day 30 mins."}, Case{CycleTime(0, 0, 0), "0 mins."},
          Case{CycleTime(0, 1, 1), "1 hour 1 min."}}) {
        VString out;
        MapReport::formatCycleTime(c.time, out);
        EXPECT_STREQ(out.gets(), c.text);
    }
}

TEST_F(ContentTest, TheSummaryHeadAndASection) {
    SampleMap s = sampleMap();
    MapReport job(nullptr, nullptr, nullptr, REPORT_SUMMARY);
    RecordingTTY device;
    job.setDevice(&device);
    job.writeSummaryHeader(s.map.get());
    job.writeWorkflowSection(s.map.get(), s.primary);
    job.setDevice(nullptr);
    // The performance phase prints "Computed" in both columns, where the value layout gives
    // $1,328.50 for the same workflow. A conditional gets a line of its own under Links, followed
    // by one "if" line per outcome at the same indent.
    std::vector<std::string> expected = {
        "put(Business Process:)",
        "tab(0)",
        "put(Order handling|eol)",
        "put(Map Author:)",
        "tab(0)",
        "put(A. Analyst|eol)",
        "put(Computed Cycle Time:)",
        "tab(0)",
        "put(6 days 1 hour 30 mins.|eol)",
        "put(Computed Value:)",
        "tab(0)",
        "put($1,364.50|eol)",
        "drawRule",
        "put(Take order|eol)",
        "put(Workflow Type:)",
        "tab(0)",
        "put(Request|eol)",
        "put(Customer:)",
        "tab(0)",
        "put(Buyer|eol)",
        "put(Performer:)",
        "tab(0)",
        "put(Seller|eol)",
        "put(|eol)",
        "put(Cycle Times And Values:|eol)",
        "put(Preparation)",
        "put(:)",
        "tab(0)",
        "put(2 hours)",
        "tab(0)",
        "put($10.00)",
        "put( )",
        "put(|eol)",
        "put(Negotiation)",
        "put(:)",
        "tab(0)",
        "put(1 hour 30 mins.)",
        "tab(0)",
        "put($0.50)",
        "put( )",
        "put(|eol)",
        "put(Performance)",
        "put(:)",
        "tab(0)",
        "put(Computed)",
        "tab(0)",
        "put(Computed)",
        "put( )",
        "put(|eol)",
        "put(Acceptance)",
        "put(:)",
        "tab(0)",
        "put(1 day)",
        "tab(0)",
        "put($25.50)",
        "put( )",
        "put(|eol)",
        "put(|eol)",
        "put(Conditions of satisfaction:)",
        "tab(0)",
        "put(Goods delivered|eol)",
        "put(|eol)",
        "put(Notes:)",
        "tab(0)",
        "put(|eol)",
        "put(|eol)",
        "put(Links:|eol)",
        "indent(1)",
        "put(On P:Agree trigger C:Initiate On Workflow Check credit.|eol)",
        "indent(1)",
        "put(On P:Agree trigger Conditional:|eol)",
        "indent(1)",
        "put(if In stock trigger C:Initiate On Workflow Pick goods.|eol)",
        "indent(1)",
        std::string("put(if Out of stock trigger C:Initiate On Workflow ") + kOddName + ".|eol)",
    };
    // The whole list is compared, blank cells and empty lines included, so a moved or added call
    // fails here as much as a wrong text.
    EXPECT_EQ(device.calls, expected);
}

// The totals lines of a summary head.
std::vector<std::string> headTotals(WfBusProcess* map) {
    MapReport job(nullptr, nullptr, nullptr, REPORT_SUMMARY);
    RecordingTTY device;
    job.setDevice(&device);
    job.writeSummaryHeader(map);
    job.setDevice(nullptr);
    std::vector<std::string> texts = device.texts();
    // Labels and values alternate in the head: 0 and 1 are the process, 2 and 3 the author, 4 and
    // 5 the cycle time, 6 and 7 the value. A shorter head makes at() throw instead of reading past
    // the end.
    return {texts.at(5), texts.at(7)};
}

TEST_F(ContentTest, ASummaryOfAMapDueForRecalculationShowsTheNewTotals) {
    SampleMap s = sampleMap();
    // Deliberately wrong totals, one minute and a value of 1, so that a head written without
    // recalculating cannot pass.
    s.map->computedTotalTime = CycleTime(0, 0, 1);
    s.map->computedTotalValue = CycleCost(1.0, 0, 0);
    s.map->recalcNeeded = 1;
    EXPECT_EQ(headTotals(s.map.get()),
              std::vector<std::string>({"6 days 1 hour 30 mins.|eol", "$1,364.50|eol"}));
    // Writing the head changes the map itself: the recalculation it triggers also clears the flag.
    EXPECT_EQ(s.map->recalcNeeded, 0);
}

TEST_F(ContentTest, ASummaryOfAMapWithAnErrorShowsItInconsistent) {
    SampleMap s = sampleMap();
    // Leaves the added error as the only reason for the head to differ from the usual one.
    s.map->recalcNeeded = 0;
    s.map->addError(new LinkError(1, s.primary, MARK_ERROR));
    EXPECT_EQ(headTotals(s.map.get()),
              std::vector<std::string>({"<Inconsistent Map>|eol", "<Inconsistent Map>|eol"}));
}

TEST_F(ContentTest, PerDayAndCompletionInTheSummary) {
    SampleMap s = sampleMap();
    // The section test leaves inputModel alone and gets the label "Performance"; here "Completion"
    // is expected. The two texts are searched for anywhere in the phase table, so their position
    // is not fixed by this test.
    s.map->inputModel = 1;
    MapReport job(nullptr, nullptr, nullptr, REPORT_SUMMARY);
    RecordingTTY device;
    job.setDevice(&device);
    job.writePhaseTable(s.map.get(), s.workflows[5]);
    job.setDevice(nullptr);
    auto texts = device.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Completion"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Per Day|eol"), texts.end());
}

TEST_F(ContentTest, WithoutLinksAskedForThereIsNoLinksLine) {
    SampleMap s = sampleMap();
    MapReport job(nullptr, nullptr, nullptr, REPORT_SUMMARY);
    // Set before the section is written. The section test leaves it at its default and gets the
    // links.
    job.includeLinks = 0;
    RecordingTTY device;
    job.setDevice(&device);
    job.writeWorkflowSection(s.map.get(), s.primary);
    job.setDevice(nullptr);
    auto texts = device.texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Links:|eol"), texts.end());
}

TEST_F(ContentTest, ConditionalsLinkedInACircleAreWrittenOncePerPath) {
    WfBusProcess map;
    map.processName.puts("Circle");
    WfWorkflow* p = add(map, "P", 0, 0);
    p->primary = 1;
    map.primaryId = p->id;
    WfWorkflow* a = add(map, "A", 0, 0);
    auto* k1 = new WfConditional;
    auto* k2 = new WfConditional;
    map.addComponent(k1);
    map.addComponent(k2);
    // P leads to k1, k1 to k2, and k2 both back to k1 and on to A, so following every link without
    // a check would never end.
    link(map, p, "P:Agree", k1, "Conditional Link");
    link(map, k1, "", k2, "Conditional Link", "one");
    link(map, k2, "", k1, "Conditional Link", "two"); // back to the first
    link(map, k2, "", a, "C:Initiate", "three");
    MapReport job(nullptr, nullptr, nullptr, REPORT_SUMMARY);
    RecordingTTY device;
    job.setDevice(&device);
    job.writeWorkflowSection(&map, p);
    job.setDevice(nullptr);
    auto at = std::find(device.calls.begin(), device.calls.end(), "put(Links:|eol)");
    ASSERT_NE(at, device.calls.end());
    std::vector<std::string> links(at + 1, device.calls.end());
    // The second visit to k1, under "if two", gets its line but is not entered again, as k1 is
    // already on the path. The walk then goes on with "if three", k2's other outcome. Because the
    // list runs to the last call, any further round would fail the comparison.
    EXPECT_EQ(links, std::vector<std::string>({
                         "indent(1)",
                         "put(On P:Agree trigger Conditional:|eol)",
                         "indent(1)",
                         "put(if one trigger Conditional:|eol)",
                         "indent(2)",
                         "put(if two trigger Conditional:|eol)",
                         "indent(2)",
                         "put(if three trigger C:Initiate On Workflow A.|eol)",
                     }));
}

// ---- The export job ----------------------------------------------------------------------

TEST_F(ContentTest, TheFileFormFollowsTheChosenFileTypeAndEachEndsWithItsEndRecord) {
    SampleMap s = sampleMap();
    struct Case {
        const char* extension;
        std::vector<uint8_t> start;
        std::vector<uint8_t> end; // empty: a text file ending with CR LF
    };
    // The start bytes are compared as a prefix and the end bytes with the last four of the file.
    // Upper and lower case extensions must choose the same form, and an unknown one gets the form
    // of .xls.
    const Case cases[] = {
        {".XLS", {0x09, 0x00, 0x04, 0x00}, {0x0A, 0x00, 0x00, 0x00}},
        {".xls", {0x09, 0x00}, {0x0A, 0x00, 0x00, 0x00}},
        {".WK3", {0x00, 0x00, 0x1A, 0x00}, {0x01, 0x00, 0x00, 0x00}},
        {".wk3", {0x00, 0x00, 0x1A, 0x00}, {0x01, 0x00, 0x00, 0x00}},
        {".CSV", {'T', 'a', 'k', 'e'}, {}},
        {".csv", {'T', 'a', 'k', 'e'}, {}},
        {".TXT", {0x09, 0x00}, {0x0A, 0x00, 0x00, 0x00}}, // any other letter: Excel
    };
    for (const Case& c : cases) {
        std::strcpy(exportChoice.extension, c.extension);
        MapReport job(nullptr, nullptr, nullptr, REPORT_COMPREHENSIVE);
        // Every case writes to the same name, so each export has to replace the previous file
        // completely for its own end to be the last bytes.
        ASSERT_EQ(job.writeCostReport(s.map.get(), "export.out"), 1) << c.extension;
        auto bytes = fileBytes("export.out");
        // Guards the comparisons below, which read up to four bytes from each end.
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_TRUE(std::equal(c.start.begin(), c.start.end(), bytes.begin())) << c.extension;
        if (c.end.empty()) {
            EXPECT_EQ(bytes[bytes.size() - 2], '\r');
            EXPECT_EQ(bytes.back(), '\n');
        } else {
            EXPECT_TRUE(std::equal(c.end.begin(), c.end.end(), bytes.end() - 4)) << c.extension;
        }
    }
    std::remove("export.out");
    // A successful export shows no message in any form.
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ContentTest, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    SampleMap s = sampleMap();
    for (const char* extension : {".csv", ".xls", ".wk3"}) {
        std::strcpy(exportChoice.extension, extension);
        // Cleared for each form, so that the count of one below means exactly one message per
        // failed export.
        boxes.texts.clear();
        MapReport job(nullptr, nullptr, nullptr, REPORT_VALUES);
        EXPECT_EQ(job.writeCostReport(s.map.get(), "no/such/folder/export.out"), 0);
        ASSERT_EQ(boxes.texts.size(), 1u) << extension;
        EXPECT_EQ(boxes.texts[0], "Unable to Create File no/such/folder/export.out");
    }
}

TEST_F(ContentTest, AFailedWriteRemovesThePartialFileAndSaysSo) {
    SampleMap s = sampleMap();
    for (const char* extension : {".xls", ".wk3"}) {
        std::strcpy(exportChoice.extension, extension);
        boxes.texts.clear();
        // Zero lets no write through, so the export fails at its first write rather than when the
        // file is created.
        dosFile::failWritesAfter(0);
        MapReport job(nullptr, nullptr, nullptr, REPORT_COMPREHENSIVE);
        EXPECT_EQ(job.writeCostReport(s.map.get(), "partial.out"), 0);
        // Disarmed as soon as the export returns, so that neither the checks below nor the next
        // form run with the fault.
        dosFile::clearFaults();
        EXPECT_FALSE(dosFile::exists("partial.out")) << extension;
        ASSERT_EQ(boxes.texts.size(), 1u) << extension;
        // The user sees the same text as when the file cannot be created at all.
        EXPECT_EQ(boxes.texts[0], "Unable to Create File partial.out");
    }
}

} // namespace
