// Shared set-up of the analysis tests: catalogs, the settings record, and maps built in code.
#pragma once

#include "analysis/CostNEffort.h"
#include "model/ActStateTables.h"
#include "model/AppSettings.h"
#include "model/BasicActState.h"
#include "model/LinkError.h"
#include "model/WfBusProcess.h"
#include "model/WfConditional.h"
#include "model/WfLink.h"
#include "model/WfWorkflow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Durations and amounts, entered (specified 1) unless said otherwise.
inline CycleTime entered(uint16_t d, uint16_t h = 0, uint16_t m = 0) {
    return CycleTime(d, h, m, 1);
}
// Specified 0: the analysis treats such a time as one that the user did not enter.
inline CycleTime computed(uint16_t d, uint16_t h = 0, uint16_t m = 0) {
    return CycleTime(d, h, m, 0);
}
inline CycleCost enteredValue(double v, int16_t unit = COST_FIXED) {
    return CycleCost(v, unit, 1);
}

// The parts are not padded, so 12 days, 4 hours and 30 minutes read "12:4:30", whereas the finding
// messages write 12:04:30.
inline std::string text(const CycleTime& t) {
    return std::to_string(t.days) + ":" + std::to_string(t.hours) + ":" + std::to_string(t.minutes);
}

// Gives each test an empty map and default settings. The act state catalogs are built once for the
// whole suite and released in the reverse order of their set-up.
class AnalysisTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        initActStateTables();
        buildActStateCatalogs();
    }
    static void TearDownTestSuite() {
        freeActStateCatalogs();
        termActStateTables();
    }
    // Table-driven tests also call this directly between cases. Assigning the new map destroys the
    // old one, so component pointers from an earlier case must not be used afterwards.
    void SetUp() override {
        AppSettings = AppSettingsRecord();
        map = std::make_unique<WfBusProcess>();
        map->inputModel = 0;
        map->useCurrency = 0;
        map->processName.puts("Map");
    }
    void TearDown() override {
        // The map goes first, while the settings that the test ran with are still in place.
        map.reset();
        AppSettings = AppSettingsRecord();
    }

    // Fills the three texts too, so no workflow of a test has them blank. Type 1 is used for
    // workflows that open with an offer.
    WfWorkflow* addWorkflow(const char* name, int16_t type = 0) {
        auto* w = new WfWorkflow(name, map.get());
        w->type = type;
        w->customer.puts("Customer");
        w->performer.puts("Performer");
        w->conditionsOfSatisfaction.puts("Done");
        map->addComponent(w);
        return w;
    }
    // The flag on the workflow and the id on the map must name the same workflow, so both are set
    // here.
    WfWorkflow* addPrimary(const char* name = "Primary") {
        WfWorkflow* w = addWorkflow(name);
        w->primary = 1;
        map->primaryId = w->id;
        return w;
    }
    WfConditional* addConditional() {
        auto* k = new WfConditional;
        map->addComponent(k);
        return k;
    }
    // A link holds component ids, not pointers, so a test can redirect it afterwards by changing
    // targetId.
    WfLink* addLink(WfComponent* from, const char* originText, WfComponent* to,
                    const char* targetText, const char* condition = "Always") {
        auto* link = new WfLink;
        link->originId = from->id;
        link->targetId = to->id;
        link->originText.puts(originText);
        link->targetText.puts(targetText);
        link->condition.puts(condition);
        map->addComponent(link);
        return link;
    }
    // Preparation and Negotiation come first and Acceptance last. All four are passed on together;
    // a default CycleTime stands for a phase without an entry.
    static void enter(WfWorkflow* w, CycleTime p, CycleTime n, CycleTime e2, CycleTime a) {
        w->cycleTimes.setPhases(p, n, e2, a);
    }
    static void enterValues(WfWorkflow* w, CycleCost p, CycleCost n, CycleCost e2, CycleCost a) {
        w->values.setPhases(p, n, e2, a);
    }

    // Code and arguments of every finding of the map, in list order.
    std::vector<std::string> findingTexts() const {
        std::vector<std::string> out;
        if (!map->findings)
            return out;
        for (VObject* o : *map->findings) {
            auto* f = dynamic_cast<LinkError*>(o);
            std::string line = std::to_string(f->code);
            for (int16_t i = 0; i < f->argumentCount(); ++i)
                line += std::string("|") + f->argumentAt(i);
            out.push_back(line);
        }
        return out;
    }
    // Code, mark kind and component label of every finding, in list order.
    std::vector<std::string> findingMarks() const {
        // An entry reads like "15/1/Alpha". A finding with an empty label ends in the slash, as in
        // "25/1/", and one without a component ends in "-".
        std::vector<std::string> out;
        if (!map->findings)
            return out;
        for (VObject* o : *map->findings) {
            auto* f = dynamic_cast<LinkError*>(o);
            out.push_back(std::to_string(f->code) + "/" + std::to_string(f->markKind) + "/" +
                          (f->component ? f->component->labelText(0) : "-"));
        }
        return out;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        // The condition tests the list as well, so a map without findings gives an empty vector.
        for (int32_t i = 0; map->findings && i < map->findings->count(); ++i)
            out.push_back(messageOf(i));
        return out;
    }
    // Null if the map has no findings list; the index itself is not checked here.
    LinkError* findingAt(int32_t index) const {
        return map->findings ? map->findings->at<LinkError>(index) : nullptr;
    }
    std::string messageOf(int32_t index) const {
        LinkError* f = findingAt(index);
        if (!f)
            return "";
        // The caller owns the text that getMessage returns, so it is held here until it has been
        // copied.
        std::unique_ptr<VString> m(f->getMessage());
        return m->str();
    }

    std::unique_ptr<WfBusProcess> map;
};
