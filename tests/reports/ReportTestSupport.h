// Shared parts of the report tests: the settings and catalogs at their start values, the
// sample map (ten workflows with links, a conditional, an unconnected workflow and a name
// with letters outside ASCII, a comma and a double quote), a device that records the calls
// a report makes, and the bytes of files.
#pragma once

#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "model/WfPosition.h"
#include "model/WfWorkflow.h"
#include "platform/base/MessageBoxService.h"
#include "reports/TTY.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The sample map's unusual name, in Windows-1252.
inline const char* kOddName = "Caf\xE9 \"Cr\xE8me\", S\xFC"
                              "d";

// Every call of a report, one text per call.
class RecordingTTY : public TTY {
public:
    int16_t put(const char* text, double value, int16_t endOfLine, int16_t isNumber) override {
        char v[64];
        std::snprintf(v, sizeof v, "%.6g", value);
        calls.push_back("put(" + std::string(text ? text : "") +
                        (isNumber ? "|" + std::string(v) : "") + (endOfLine ? "|eol" : "") + ")");
        return 1;
    }
    int16_t tab(int16_t width) override {
        calls.push_back("tab(" + std::to_string(width) + ")");
        return 1;
    }
    int16_t newLine() override {
        calls.push_back("newLine");
        return 1;
    }
    int16_t indent(int16_t n) override {
        calls.push_back("indent(" + std::to_string(n) + ")");
        return 1;
    }
    int16_t drawRule() override {
        calls.push_back("drawRule");
        return 1;
    }
    int16_t newPage() override {
        calls.push_back("newPage");
        return 1;
    }
    // The texts of the put calls only.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.rfind("put(", 0) == 0)
                out.push_back(c.substr(4, c.size() - 5));
        return out;
    }
    std::vector<std::string> calls;
};

// Every message box shown, answered with its default button.
class RecordedBoxes : public MessageBoxService {
public:
    int show(HANDLE, const char* text, const char*, UINT flags) override {
        texts.push_back(text ? text : "");
        return defaultAnswer(flags);
    }
    std::vector<std::string> texts;
};

// The standard output of a command.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string fileText(const std::string& path) {
    auto b = fileBytes(path);
    return std::string(b.begin(), b.end());
}

struct SampleMap {
    std::unique_ptr<WfBusProcess> map;
    WfWorkflow* primary{nullptr};
    std::vector<WfWorkflow*> workflows; // primary first, then in map order
    WfConditional* conditional{nullptr};
    WfWorkflow* unconnected{nullptr};
    WfWorkflow* odd{nullptr};
};

class ReportTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        initActStateTables();
        buildActStateCatalogs();
    }
    static void TearDownTestSuite() {
        freeActStateCatalogs();
        termActStateTables();
    }
    void SetUp() override { AppSettings = AppSettingsRecord(); }
    void TearDown() override { AppSettings = AppSettingsRecord(); }

    static WfWorkflow* add(WfBusProcess& map, const char* name, int16_t x, int16_t y) {
        auto* w = new WfWorkflow(name, &map);
        w->customer.puts("Buyer");
        w->performer.puts("Seller");
        w->conditionsOfSatisfaction.puts("Goods delivered");
        w->location.set(x, y);
        map.addComponent(w);
        return w;
    }
    static WfLink* link(WfBusProcess& map, WfComponent* from, const char* origin, WfComponent* to,
                        const char* target, const char* condition = "") {
        auto* l = new WfLink;
        l->originId = from->id;
        l->targetId = to->id;
        l->originText.puts(origin);
        l->targetText.puts(target);
        l->condition.puts(condition);
        // Where the ends sit on their loops, for the curve the map window draws.
        auto position = [](const char* act) -> int16_t {
            const char* acts[] = {"", "C:Initiate", "P:Agree", "P:Report Completion",
                                  "C:Declare Satisfaction"};
            for (int16_t i = 1; i < 5; ++i)
                if (std::string(act) == acts[i])
                    return i;
            return 0;
        };
        l->originPosition = std::make_unique<WfPosition>(END_ORIGIN, 0, position(origin));
        l->targetPosition = std::make_unique<WfPosition>(END_TARGET, 0, position(target));
        map.addComponent(l);
        return l;
    }
    // A subordinate started at the parent's agreement and returning at its completion.
    static void subordinate(WfBusProcess& map, WfWorkflow* parent, WfWorkflow* child) {
        link(map, parent, "P:Agree", child, "C:Initiate");
        link(map, child, "C:Declare Satisfaction", parent, "P:Report Completion");
    }

    static SampleMap sampleMap() {
        SampleMap s;
        s.map = std::make_unique<WfBusProcess>();
        WfBusProcess& m = *s.map;
        m.processName.puts("Order handling");
        m.mapAuthor.puts("A. Analyst");
        m.path.puts("C:\\MAPS\\ORDER.QZA");
        m.inputModel = 0;
        m.useCurrency = 1;
        m.sCurrency.puts("$");
        m.iCurrency = 0;
        m.iCurrDigits = 2;
        m.iNegCurr = 0;
        m.sThousand.puts(",");
        m.sDecimal.puts(".");
        m.headerText.puts("Sales");
        m.footerText.puts("Internal");
        m.header = 1;
        m.footer = 1;
        m.border = 1;
        const char* names[] = {"Take order",    "Check credit", "Pick goods",   kOddName,
                               "Pack parcel",   "Ship parcel",  "Send invoice", "Collect payment",
                               "Archive order", "Review"};
        for (int i = 0; i < 10; ++i) {
            WfWorkflow* w =
                add(m, names[i], int16_t(120 + (i % 4) * 220), int16_t(100 + (i / 4) * 170));
            w->cycleTimes.setPhases(CycleTime(0, 2, 0, 1), CycleTime(0, 1, 30, 1), CycleTime(),
                                    CycleTime(1, 0, 0, 1));
            w->values.setPhases(
                CycleCost(10.0 * (i + 1), COST_FIXED, 1), CycleCost(0.5, COST_FIXED, 1),
                CycleCost(),
                CycleCost(i == 3 ? 1250.0 : 25.5, i == 5 ? COST_PER_DAY : COST_FIXED, 1));
            s.workflows.push_back(w);
        }
        s.primary = s.workflows[0];
        s.primary->primary = 1;
        m.primaryId = s.primary->id;
        s.odd = s.workflows[3];
        s.unconnected = s.workflows[8];
        s.conditional = new WfConditional;
        s.conditional->location.set(340, 185);
        m.addComponent(s.conditional);
        // The Primary Workflow starts a credit check and, through the conditional, either
        // picks goods or orders them from the odd supplier.
        WfWorkflow** w = s.workflows.data();
        subordinate(m, w[0], w[1]);
        link(m, w[0], "P:Agree", s.conditional, "Conditional Link");
        link(m, s.conditional, "", w[2], "C:Initiate", "In stock");
        link(m, s.conditional, "", w[3], "C:Initiate", "Out of stock");
        link(m, w[2], "C:Declare Satisfaction", w[0], "P:Report Completion");
        link(m, w[3], "C:Declare Satisfaction", w[0], "P:Report Completion");
        subordinate(m, w[1], w[4]);
        subordinate(m, w[2], w[5]);
        subordinate(m, w[5], w[6]);
        subordinate(m, w[6], w[7]);
        // Review is started by the credit check and does not return: an additional value.
        link(m, w[1], "P:Agree", w[9], "C:Initiate");
        m.checkAndRecalculate(1);
        return s;
    }
};
