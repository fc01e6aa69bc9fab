// The visited stack a pass keeps answers as the model's own stack does, whatever the order of
// pushes, marks, markers taken away and truncations, and leaves the model's stack as it would be.
#include "analysis/WalkSupport.h"
#include "model/WfBusProcess.h"
#include "model/WfWorkflow.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

enum class Op { push, mark, popMarker, truncate };

struct Step {
    Op op;
    int16_t id;    // push: 0 a frame marker, pushed off the path as the walk does
    int16_t value; // push and mark: the flag; truncate: the depth as a share of the height
};

std::vector<Step> randomSteps(uint32_t seed, size_t count) {
    std::mt19937 random(seed);
    std::vector<Step> steps;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t roll = random() % 20;
        Step step{Op::push, 0, int16_t(random() % 2)};
        if (roll < 8)
            step.id = int16_t(1 + random() % 5);
        else if (roll < 11)
            step = {Op::push, 0, 0}; // the walk's markers are never on the path
        else if (roll < 15)
            step.op = Op::mark;
        else if (roll < 18)
            step.op = Op::popMarker;
        else {
            step.op = Op::truncate;
            step.value = int16_t(random() % 101);
        }
        steps.push_back(step);
    }
    return steps;
}

// What the walk would see after each step, and the model's stack at the end.
std::string run(const std::vector<Step>& steps, bool inPass) {
    WfBusProcess process("Visited", nullptr);
    std::array<std::unique_ptr<WfWorkflow>, 5> workflows;
    for (size_t i = 0; i < workflows.size(); ++i) {
        workflows[i] = std::make_unique<WfWorkflow>(nullptr);
        workflows[i]->id = int16_t(i + 1);
    }
    const bool shortcuts = walkOptions.shortcuts;
    walkOptions.shortcuts = inPass;
    std::string seen;
    {
        std::unique_ptr<PassScope> scope;
        if (inPass)
            scope = std::make_unique<PassScope>(process);
        clearVisited();
        for (const Step& step : steps) {
            switch (step.op) {
            case Op::push:
                pushVisited(step.id, step.value);
                break;
            case Op::mark:
                markVisited(step.value);
                break;
            case Op::popMarker:
                popVisitedFrameMarker();
                break;
            case Op::truncate:
                truncateVisitedTo(visitedHeight() * step.value / 100);
                break;
            }
            seen += std::to_string(visitedHeight()) + ':';
            for (const auto& w : workflows)
                seen += char('0' + isVisitedOnPathNow(w.get()));
            seen += ' ';
        }
    }
    walkOptions.shortcuts = shortcuts;
    seen += "| ";
    for (int32_t i = 0; i < visitedWorkflows.depth(); ++i) {
        const VisitedEntry* e = visitedWorkflows.at(i);
        seen += std::to_string(e->workflowId) + '/' + std::to_string(e->onPath) + ' ';
    }
    visitedWorkflows.clear();
    return seen;
}

TEST(VisitedPath, AnswersAsTheModelsStackDoes) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const std::vector<Step> steps = randomSteps(seed, 400);
        ASSERT_EQ(run(steps, true), run(steps, false)) << "seed " << seed;
    }
}

TEST(VisitedPath, MarksReachEntriesOfFramesThatJoinedOnes) {
    // A frame closed into an open frame takes that frame's later marks; an entry pushed after a
    // mark keeps its own flag; truncating into a closed frame leaves the frames below whole.
    const std::vector<Step> steps = {
        {Op::push, 1, 1},      {Op::push, 0, 0},      {Op::push, 2, 1},      {Op::push, 0, 0},
        {Op::push, 3, 1},      {Op::mark, 0, 0},      {Op::popMarker, 0, 0}, {Op::push, 4, 1},
        {Op::mark, 0, 0},      {Op::mark, 0, 1},      {Op::push, 5, 0},      {Op::popMarker, 0, 0},
        {Op::mark, 0, 0},      {Op::truncate, 0, 60}, {Op::mark, 0, 1},      {Op::push, 3, 0},
        {Op::popMarker, 0, 0}, {Op::truncate, 0, 0},  {Op::push, 2, 1},
    };
    EXPECT_EQ(run(steps, true), run(steps, false));
}

} // namespace
