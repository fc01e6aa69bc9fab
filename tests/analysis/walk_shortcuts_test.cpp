/*
 * Checks that an analysis with shortcuts leaves a map in the same state as the plain walk. Each
 * comparison builds equal maps, runs checkAndRecalculate on them and compares the texts that
 * snapshot makes of the results. The maps come from regular shapes, from one map made by hand and
 * from a seeded random generator. Further tests cover what lives on between walks, a very tall
 * visited stack, and the budget that bounds a map with too many paths. The options are global, so
 * the fixture saves them before a test and puts them back after it.
 */
#include "AnalysisTestSupport.h"
#include "analysis/WalkSupport.h"
#include "bench/MapShapes.h"

#include <algorithm>
#include <sstream>

namespace {

// Everything a check and recalculation leaves in a map, as text.
std::string snapshot(WfBusProcess& map) {
    std::ostringstream out;
    // A missing table is written as a dash, so it cannot pass for a table of zeros.
    auto times = [&](const char* what, const CostNEffort::Times* t) {
        out << what;
        if (!t) {
            out << " -";
            return;
        }
        for (const CycleTime& x : *t)
            out << ' ' << text(x) << '/' << x.specified;
    };
    // Writes one accumulator with its owner, span tables, flags and totals. A workflow has two of
    // them, results and contribution, and either may be null.
    auto accumulator = [&](const char* what, const CostNEffort* acc) {
        out << ' ' << what;
        if (!acc) {
            out << " none";
            return;
        }
        out << " owner " << (acc->owner ? acc->owner->id : 0);
        times(" times", acc->spanTimes.get());
        times(" efforts", acc->spanEfforts.get());
        out << " values";
        if (acc->spanValues) {
            for (const CycleCost& v : *acc->spanValues)
                out << ' ' << v.value << '/' << v.unit;
        }
        out << " flags";
        for (int16_t f : acc->spanFlags)
            out << ' ' << f;
        out << " totals " << text(acc->totalTime) << ' ' << text(acc->totalEffort) << ' '
            << acc->totalValue.value;
    };
    out << "errors " << map.countErrors() << " total " << text(map.computedTotalTime) << ' '
        << map.computedTotalValue.value << " recalc " << map.recalcNeeded << '\n';
    // The findings list may be null, so the pointer is tested before each use. The order of the
    // findings is part of the text, and two runs that file the same findings in another order
    // therefore differ.
    for (int32_t i = 0; map.findings && i < map.findings->count(); ++i) {
        auto* f = map.findings->at<LinkError>(i);
        // The message is handed over to the caller, so it is held by a smart pointer that frees it
        // after the line is written.
        std::unique_ptr<VString> message(f->getMessage());
        out << f->code << '/' << f->markKind << '/' << (f->component ? f->component->id : 0) << ' '
            << message->str() << '\n';
    }
    for (VObject* o : map.components) {
        if (auto* w = dynamic_cast<WfWorkflow*>(o)) {
            out << "workflow " << w->id << " start " << w->startAct << ' ' << text(w->startTime)
                << ' ' << text(w->endTime) << " parent "
                << (w->parentWorkflow ? w->parentWorkflow->id : 0) << " unreached " << w->unreached
                << " durations";
            for (const CycleTime& d : w->phaseDurations)
                out << ' ' << text(d);
            accumulator("results", w->results);
            accumulator("contribution", w->contribution);
            CycleTime t[4];
            CycleCost v[4];
            int16_t tf[4];
            int16_t vf[4];
            // These calls fill the four arrays and also return a result worth comparing. The
            // arrays are read in a later statement, when both calls are done.
            out << " shown " << w->getPhaseCycleTimes(t, tf) << w->getPhaseValues(v, vf);
            for (int k = 0; k < 4; ++k)
                out << ' ' << text(t[k]) << '/' << tf[k] << ' ' << v[k].value << '/' << vf[k];
            out << '\n';
        } else if (auto* link = dynamic_cast<WfLink*>(o)) {
            out << "link " << link->id << ' ' << link->reached << link->returned << ' '
                << link->pendingFindings.count() << '\n';
        } else if (auto* k = dynamic_cast<WfConditional*>(o)) {
            out << "conditional " << k->id << ' ' << k->unreached << '\n';
        }
    }
    // The visited stack is global and outlasts the analysis, so what the walk leaves on it is
    // compared as well.
    out << "visited";
    for (int32_t i = 0; i < visitedWorkflows.depth(); ++i)
        out << ' ' << visitedWorkflows.at(i)->workflowId << '/' << visitedWorkflows.at(i)->onPath;
    return out.str();
}

class WalkShortcuts : public AnalysisTest {
protected:
    // The base fixture is set up first and torn down last, with the options saved and restored in
    // between.
    void SetUp() override {
        AnalysisTest::SetUp();
        saved = walkOptions;
    }
    void TearDown() override {
        walkOptions = saved;
        AnalysisTest::TearDown();
    }
    WalkOptions saved;
    // The map analysed both ways gives the same snapshot.
    template <class Build> void expectSameBothWays(const char* what, Build build) {
        std::string results[2];
        for (int shortcuts = 0; shortcuts < 2; ++shortcuts) {
            walkOptions.shortcuts = shortcuts == 1;
            // A new map for each way, since the analysis writes its results into the map and a
            // second run on the same one would not start from the same state. This is why the
            // caller passes a builder and not a map.
            std::unique_ptr<WfBusProcess> m = build();
            m->checkAndRecalculate(1);
            results[shortcuts] = snapshot(*m);
        }
        EXPECT_EQ(results[0], results[1]) << what;
    }
};

TEST_F(WalkShortcuts, GeneratedMapsGiveTheSameResults) {
    for (MapShape shape : {MapShape::chain, MapShape::tree, MapShape::shared}) {
        for (int n : {1, 2, 5, 14, 40}) {
            // In a shared map the number of paths doubles with each layer of two workflows, and
            // the plain walk follows them all. At 14 workflows that is still a small number, at 40
            // it would be several hundred thousand.
            if (shape == MapShape::shared && n > 14)
                continue;
            const std::string what = std::string(shapeName(shape)) + " " + std::to_string(n);
            expectSameBothWays(what.c_str(), [&] { return buildMap(shape, n); });
        }
    }
}

// A map of many features: subordinates side by side and in a row, alternatives before and
// after satisfaction, exception links, entries before the start and a missing condition.
std::unique_ptr<WfBusProcess> buildFeatureMap(bool withError) {
    auto m = std::make_unique<WfBusProcess>();
    m->inputModel = 1;
    m->useCurrency = 0;
    m->processName.puts("Features");
    // Gives each workflow the same entered figures. Model 1 is set above, so the third time and
    // value, 2 days and 40, are for Completion.
    auto workflow = [&](const char* name, int16_t type = 0) {
        auto* w = new WfWorkflow(name, m.get());
        w->type = type;
        w->customer.puts("C");
        w->performer.puts("P");
        w->conditionsOfSatisfaction.puts("S");
        w->cycleTimes.setPhases(CycleTime(0, 2, 0, 1), CycleTime(1, 0, 0, 1), CycleTime(2, 0, 0, 1),
                                CycleTime(0, 3, 0, 1));
        w->values.setPhases(CycleCost(5, 0, 1), CycleCost(3, 1, 1), CycleCost(40, 2, 1),
                            CycleCost());
        m->addComponent(w);
        return w;
    };
    // Links refer to their ends by id, so both components have to be in the map before they are
    // joined. The act or state at each end is given by its text.
    auto link = [&](WfComponent* a, const char* from, WfComponent* b, const char* to,
                    const char* condition = "Yes") {
        auto* l = new WfLink;
        l->originId = a->id;
        l->targetId = b->id;
        l->originText.puts(from);
        l->targetText.puts(to);
        l->condition.puts(condition);
        m->addComponent(l);
    };
    WfWorkflow* p = workflow("Primary");
    p->primary = 1;
    m->primaryId = p->id;
    WfWorkflow* a = workflow("A");
    WfWorkflow* b = workflow("B", 1);
    WfWorkflow* c = workflow("C");
    WfWorkflow* d = workflow("D");
    WfWorkflow* e = workflow("E");
    auto* k = new WfConditional;
    m->addComponent(k);
    auto* k2 = new WfConditional;
    m->addComponent(k2);
    // The main path: Primary starts A, B runs once A is satisfied, and B reports back to Primary.
    // B is the one workflow of type 1, and the link enters it through C:Agree To Offer.
    link(p, "P:Agree", a, "C:Initiate");
    link(a, "Satisfied", b, "C:Agree To Offer");
    link(b, "C:Declare Satisfaction", p, "P:Report Completion");
    // C and D are alternatives of each other, started during Negotiation. Once D is satisfied, a
    // second conditional either goes back to Primary or on to E.
    link(p, "Negotiation", k, "Conditional Link");
    link(k, "", c, "S:Activate");
    // An empty condition on a link out of a conditional is one of the two changes that withError
    // makes. The other is the link from Primary to itself at the end.
    link(k, "", d, "P:Agree", withError ? "" : "Later");
    link(c, "C:Declare Satisfaction", p, "P:Agree");
    link(d, "Satisfied", k2, "Conditional Link");
    link(k2, "", p, "P:Agree");
    link(k2, "", e, "C:Initiate");
    link(e, "C:Declare Satisfaction", p, "P:Agree");
    // A link between two exception acts. The two links after it form a ring, as C starts E in
    // Negotiation and E starts C again at P:Agree, so the walk has to notice a workflow that is
    // already on its path.
    link(a, "P:Decline", c, "C:Cancel");
    link(c, "Negotiation", e, "C:Initiate");
    link(e, "P:Agree", c, "C:Initiate");
    if (withError)
        link(p, "Preparation", p, "P:Agree");
    return m;
}

TEST_F(WalkShortcuts, AMapOfManyFeaturesGivesTheSameResults) {
    expectSameBothWays("consistent", [] { return buildFeatureMap(false); });
    expectSameBothWays("with an error", [] { return buildFeatureMap(true); });
}

// The walk keeps its working records, one for each level of nesting, and its visited stack
// from walk to walk and from check to check: what a map gives does not depend on the maps
// checked before it, nor on how deep their walks went.
TEST_F(WalkShortcuts, AMapGivesTheSameResultsAfterOtherMaps) {
    for (bool withError : {false, true}) {
        // The reference is taken before the other maps are checked.
        auto first = buildFeatureMap(withError);
        first->checkAndRecalculate(1);
        const std::string before = snapshot(*first);
        // The shared map stays small: the plain walk takes every one of its paths.
        for (MapShape shape : {MapShape::chain, MapShape::tree, MapShape::shared}) {
            auto other = buildMap(shape, shape == MapShape::shared ? 14 : 40);
            other->checkAndRecalculate(1);
        }
        // An equal map built after the deep walks must give the same text. The first map is then
        // checked a second time, which also shows that its earlier results do not add to the new
        // ones.
        auto again = buildFeatureMap(withError);
        again->checkAndRecalculate(1);
        EXPECT_EQ(snapshot(*again), before) << withError;
        first->checkAndRecalculate(1);
        EXPECT_EQ(snapshot(*first), before) << "checked again " << withError;
    }
}

// A walk as deep as a map of many thousand workflows: the stack's height passes 16 bits.
TEST_F(WalkShortcuts, TheVisitedStackCountsPastAShortHeight) {
    // Above 32767, the largest value of a signed 16-bit number. The truncation to 33000 further
    // down stays above it too, so both growing and cutting are tried beyond that limit.
    const int32_t tall = 40000;
    for (bool shortcuts : {false, true}) {
        walkOptions.shortcuts = shortcuts;
        clearVisited();
        PassScope pass(*map);
        // The ids repeat after 3000, which keeps them well within 16 bits while the height goes
        // far past it.
        for (int32_t i = 0; i < tall; ++i)
            pushVisited(int16_t(1 + i % 3000), 1);
        EXPECT_EQ(visitedHeight(), tall) << shortcuts;
        truncateVisitedTo(tall - 5);
        EXPECT_EQ(visitedHeight(), tall - 5) << shortcuts;
        truncateVisitedTo(33000);
        EXPECT_EQ(visitedHeight(), 33000) << shortcuts;
        pushVisited(7, 1);
        EXPECT_EQ(visitedHeight(), 33001) << shortcuts;
        // Emptied while the pass is still open, so that nothing of this tall stack is carried into
        // the next round.
        clearVisited();
        EXPECT_EQ(visitedHeight(), 0) << shortcuts;
    }
    // The model's own stack, as the plain walk leaves it and the pass copies it back.
    visitedWorkflows.clear();
    for (int32_t i = 0; i < tall; ++i)
        visitedWorkflows.push(int16_t(1 + i % 3000), 1);
    EXPECT_EQ(visitedWorkflows.depth(), tall);
    // Fatal on failure, because the next line reads through the pointer.
    ASSERT_NE(visitedWorkflows.at(tall - 1), nullptr);
    // The top entry has index 39999, and 39999 % 3000 is 999, so the id is 1000.
    EXPECT_EQ(visitedWorkflows.at(tall - 1)->workflowId, int16_t(1 + (tall - 1) % 3000));
    WfWorkflow::truncateVisited(35000);
    EXPECT_EQ(visitedWorkflows.depth(), 35000);
    // The valid indexes are now 0 to 34999, and the first one past them gives null.
    EXPECT_EQ(visitedWorkflows.at(35000), nullptr);
    visitedWorkflows.clear();
}

TEST_F(WalkShortcuts, ABudgetBoundsAMapThatStartsTheSameWorkflowsAlongEverMorePaths) {
    // Fifty layers of two: every path through them is a walk of its own, 2^50 of them.
    walkOptions.shortcuts = true;
    // A low floor makes the budget run out early, which keeps the test short. There is no
    // comparison with the plain way here, as it would have to take each of the 2^50 paths.
    walkOptions.walkBudgetFloor = 2000;
    auto m = buildMap(MapShape::shared, 101);
    EXPECT_EQ(m->checkAndRecalculate(1), 0);
    for (VObject* o : m->components) {
        if (auto* w = dynamic_cast<WfWorkflow*>(o)) {
            // The budget may leave out repeated walks, but not the first one: a workflow that no
            // walk reached would have no results.
            EXPECT_EQ(w->unreached, 0) << "every workflow is walked at least once";
            EXPECT_TRUE(w->results);
        }
    }
    EXPECT_GT(m->computedTotalValue.value, 0.0);
}

} // namespace

namespace {

// Maps of a few workflows joined at random the way maps are drawn: subordinates started from
// a point of a workflow drawn before and mostly returning to it, workflows that run after
// another one, alternatives behind conditional links, exception links and now and then a
// link between any two points, so that every way the walk may go comes up.
class RandomMap {
public:
    // The seed is spread by a large odd multiplier, so that neighbouring seeds do not start from
    // neighbouring states. Overflow of the unsigned arithmetic simply wraps round.
    explicit RandomMap(uint32_t seed) : state(seed * 2654435761u + 12345u) {}

    // Gives the map away and keeps the list of its workflows, so an object is good for one build.
    // The test makes a new RandomMap from the same seed for each way and so gets two equal maps.
    std::unique_ptr<WfBusProcess> build() {
        map = std::make_unique<WfBusProcess>();
        map->inputModel = int16_t(next(2));
        map->useCurrency = 0;
        map->processName.puts("Random");
        // Between 2 and 10 workflows, all added before any link, so that a link may lead to one
        // with a higher number.
        const uint32_t count = 2 + next(9);
        for (uint32_t i = 0; i < count; ++i)
            workflows.push_back(addWorkflow(i));
        workflows[0]->primary = 1;
        map->primaryId = workflows[0]->id;
        for (uint32_t i = 1; i < count; ++i) {
            WfWorkflow* child = workflows[i];
            // Six in ten children start under an earlier workflow, two in ten run after one, and
            // two in ten start behind a conditional. The first child is always put under the
            // primary: with i = 1 the draw for a workflow to run after would be next(0), a
            // division by zero.
            const uint32_t how = next(10);
            if (how < 6 || i < 2)
                startUnder(workflows[next(i)], child);
            else if (how < 8)
                link(workflows[1 + next(i - 1)], next(2) ? "Satisfied" : "C:Declare Satisfaction",
                     child, startAct());
            else
                startThroughConditional(workflows[next(i)], child);
        }
        // Up to three extra links. Both ends are drawn from the whole map, so a workflow may be
        // linked to itself or back to one that started it.
        for (uint32_t extra = next(4); extra > 0; --extra) {
            WfWorkflow* a = workflows[next(count)];
            WfWorkflow* b = workflows[next(count)];
            static const char* const exceptions[] = {"C:Cancel", "P:Decline", "P:Revoke",
                                                     "C:Decline To Accept"};
            if (next(2))
                link(a, exceptions[next(4)], b, exceptions[next(4)]);
            else
                link(a, anyPoint(), b, anyPoint());
        }
        return std::move(map);
    }

private:
    // A linear congruential generator that returns a number from 0 to n - 1, where n may not be 0.
    // Its lowest bits repeat after a few steps, and the last one merely alternates, so 8 bits are
    // shifted out before the remainder is taken. Without that, next(2) would give 0 and 1 in turn.
    uint32_t next(uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
    const char* startAct() {
        // C:Initiate is listed twice and so is drawn half the time.
        static const char* const acts[] = {"C:Initiate", "S:Activate", "P:Agree", "C:Initiate"};
        return acts[next(4)];
    }
    const char* anyPoint() {
        static const char* const points[] = {"S:Activate",
                                             "C:Initiate",
                                             "C:Request",
                                             "P:Agree",
                                             "P:Counteroffer",
                                             "P:Report Completion",
                                             "P:Decline",
                                             "C:Declare Satisfaction",
                                             "C:Cancel",
                                             "P:Revoke",
                                             "C:Decline To Accept",
                                             "C:Agree To Counteroffer",
                                             "Preparation",
                                             "Negotiation",
                                             "Performance",
                                             "Acceptance",
                                             "Satisfied",
                                             "Negotiation (countered)"};
        // The 18 is the length of the list above and has to change with it.
        return points[next(18)];
    }
    WfWorkflow* addWorkflow(uint32_t i) {
        auto* w = new WfWorkflow(("W" + std::to_string(i)).c_str(), map.get());
        w->customer.puts("C");
        w->performer.puts("P");
        w->conditionsOfSatisfaction.puts("S");
        CycleTime t[4];
        CycleCost v[4];
        for (int k = 0; k < 4; ++k) {
            // About a third of the times and a quarter of the values are set, and the others keep
            // their defaults. This mixes phases with and without figures of their own. Hours stay
            // below 8, the length of a working day.
            if (next(3) == 0)
                t[k] = CycleTime(uint16_t(next(3)), uint16_t(next(8)), uint16_t(next(4) * 15), 1);
            if (next(4) == 0)
                v[k] = CycleCost(double(next(5) * 8), int16_t(next(3)), 1);
        }
        w->cycleTimes.setPhases(t[0], t[1], t[2], t[3]);
        w->values.setPhases(v[0], v[1], v[2], v[3]);
        map->addComponent(w);
        return w;
    }
    WfLink* link(WfComponent* from, const char* originText, WfComponent* to,
                 const char* targetText) {
        auto* l = new WfLink;
        l->originId = from->id;
        l->targetId = to->id;
        l->originText.puts(originText);
        l->targetText.puts(targetText);
        // Set on every link, so a random map does not collect errors for missing conditions.
        l->condition.puts("If");
        map->addComponent(l);
        return l;
    }
    // A start point of the parent and, when the child returns, an act or state that fits it.
    void startUnder(WfWorkflow* parent, WfWorkflow* child) {
        // Pairs a point where a child may start with three points where it may sensibly come back.
        // A child started at P:Agree, for example, returns at Report Completion or later.
        struct Start {
            const char* point;
            const char* returns[3];
        };
        static const Start starts[] = {
            {"P:Agree", {"P:Report Completion", "Performance", "C:Declare Satisfaction"}},
            {"C:Decline To Accept", {"P:Report Completion", "Performance", "P:Revoke"}},
            {"Negotiation", {"P:Agree", "Negotiation", "P:Report Completion"}},
            {"Acceptance", {"C:Declare Satisfaction", "Acceptance", "C:Decline To Accept"}},
            {"Performance", {"P:Report Completion", "Performance", "C:Declare Satisfaction"}},
            {"C:Request", {"P:Agree", "Negotiation", "P:Counteroffer"}},
        };
        const Start& s = starts[next(6)];
        link(parent, s.point, child, startAct());
        // One child in five gets no return link, which gives the walk its open spans.
        if (next(5) != 0)
            link(child, next(2) ? "C:Declare Satisfaction" : "Satisfied", parent,
                 s.returns[next(3)]);
    }
    void startThroughConditional(WfWorkflow* parent, WfWorkflow* child) {
        auto* k = new WfConditional;
        map->addComponent(k);
        link(parent, next(2) ? "P:Agree" : "Negotiation", k, "Conditional Link");
        link(k, "", child, startAct());
        // Half of the conditionals get a second branch. It may lead to any workflow, even the
        // parent or the child itself, so alternatives can run into each other or back.
        if (next(2))
            link(k, "", workflows[next(uint32_t(workflows.size()))], startAct());
        link(child, "C:Declare Satisfaction", parent, next(2) ? "P:Report Completion" : "P:Agree");
    }

    uint32_t state;
    std::unique_ptr<WfBusProcess> map;
    // Plain pointers to workflows that were added to the map, for use while the links are drawn.
    std::vector<WfWorkflow*> workflows;
};

// The findings as a list of lines, from a snapshot.
std::vector<std::string> findingLines(const std::string& snap) {
    // Relies on the layout of a snapshot: one line of totals, which is skipped, then one line for
    // each finding, then the components. A random map adds its workflows first, so the first line
    // beginning with "workflow " ends the findings.
    std::vector<std::string> out;
    std::istringstream in(snap);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line.compare(0, 9, "workflow ") != 0)
        out.push_back(line);
    return out;
}

// On a map without errors both ways agree in everything. A map whose computation raises
// errors the check did not (a workflow found started twice because an exception path left
// it on the stack) may get more error findings from the shortcuts: the walks that they
// leave out are the only ones to reach some of its links, and a link left unreached
// files what it holds. Its figures fall back to the entered ones either way.
TEST_F(WalkShortcuts, RandomMapsGiveTheSameResults) {
    int computed = 0;
    int withErrors = 0;
    int moreFindings = 0;
    for (uint32_t seed = 0; seed < 4000; ++seed) {
        std::string results[2];
        int16_t errors[2];
        for (int shortcuts = 0; shortcuts < 2; ++shortcuts) {
            walkOptions.shortcuts = shortcuts == 1;
            std::unique_ptr<WfBusProcess> m = RandomMap(seed).build();
            errors[shortcuts] = m->checkAndRecalculate(1);
            results[shortcuts] = snapshot(*m);
        }
        // The plain way decides which rule applies. Without errors there, the whole snapshots must
        // be equal, which also rules out errors raised by the shortcuts alone.
        if (errors[0] == 0) {
            ++computed;
            EXPECT_EQ(results[0], results[1]) << "seed " << seed;
            continue;
        }
        ++withErrors;
        if (results[0] == results[1])
            continue;
        ++moreFindings;
        const std::vector<std::string> plain = findingLines(results[0]);
        const std::vector<std::string> shortcut = findingLines(results[1]);
        // Each finding of the plain way must also be among those of the shortcuts. Neither order
        // nor repetition is compared, and further findings are allowed.
        for (const std::string& line : plain)
            EXPECT_NE(std::find(shortcut.begin(), shortcut.end(), line), shortcut.end())
                << "seed " << seed << ": " << line;
        EXPECT_GT(errors[1], 0) << "seed " << seed;
    }
    // Guards the test itself: if the generator came to produce mostly faulty maps, the strict
    // comparison above would hardly be used and the test would still pass.
    EXPECT_GT(computed, 600) << "maps without errors, which the computation runs on";
    // Fewer than one in a thousand maps with errors may differ. With 3000 of them that allows two,
    // since 3 * 1000 is no longer less than 3000. It also fails if no map has errors.
    EXPECT_LT(moreFindings * 1000, withErrors) << "of " << withErrors << " maps with errors";
}

} // namespace
