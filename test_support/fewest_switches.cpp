/*
 * Finds the best plans of a slot, and the fewest switches over a day, by exhaustive search.
 * Enumeration walks the workers in order, leaving each one idle or giving them a task, and keeps
 * the complete plans of greatest total level. BestPlans sets it up and turns a slot that cannot be
 * staffed into one idle plan. FewestTaskSwitches then goes slot by slot, carrying the lowest cost
 * of ending in each best plan.
 */
#include "test_support/fewest_switches.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using Plan = std::vector<int32_t>;  // per worker: its task, or -1

struct Enumeration {
    const IntMatrix& aptitude;
    const IntMatrix& availability;
    uint32_t row;
    std::vector<int32_t> open;  // positions still open per task
    int64_t openTotal = 0;
    Plan plan;
    int64_t level = 0;
    int64_t bestLevel = -1;
    std::vector<Plan> best;

    // Each change to the open positions, plan and level is undone after the recursive call, so the
    // next task tried starts from the same state.
    void Visit(uint32_t worker) {
        if (openTotal == 0) {
            if (level > bestLevel) {
                bestLevel = level;
                best.clear();
            }
            if (level == bestLevel)
                best.push_back(plan);
            return;
        }
        // With 2 positions open and 1 worker left, nothing can be completed. The complete case is
        // tested first, so a plan finished by the last worker still counts.
        if (worker == aptitude.Rows() || openTotal > int64_t{aptitude.Rows() - worker})
            return;
        Visit(worker + 1);
        if (availability.At(row, worker) != 0)
            return;
        for (uint32_t t = 0; t < open.size(); ++t) {
            const int32_t value = aptitude.At(worker, t);
            if (open[t] == 0 || value < 2)
                continue;
            --open[t];
            --openTotal;
            plan[worker] = static_cast<int32_t>(t);
            level += value;
            Visit(worker + 1);
            level -= value;
            plan[worker] = -1;
            ++openTotal;
            ++open[t];
        }
    }
};

std::vector<Plan> BestPlans(const IntMatrix& aptitude,
                            const IntMatrix& required,
                            const IntMatrix& availability,
                            uint32_t row) {
    Enumeration e{aptitude, availability, row, {}, 0, Plan(aptitude.Rows(), -1), 0, -1, {}};
    for (uint32_t t = 0; t < required.Columns(); ++t) {
        e.open.push_back(std::max(required.At(row, t), 0));
        e.openTotal += e.open.back();
    }
    if (e.openTotal == 0)
        return {e.plan};
    e.Visit(0);
    // The caller's minimum over the previous slot's plans needs at least one plan here.
    if (e.best.empty())
        return {Plan(aptitude.Rows(), -1)};
    return e.best;
}

// Counts workers busy in both slots with different tasks: {0,1,-1} to {1,1,0} gives 1. Going idle
// or starting work is free.
uint64_t Switches(const Plan& before, const Plan& after) {
    uint64_t switches = 0;
    for (size_t w = 0; w < before.size(); ++w)
        switches += before[w] >= 0 && after[w] >= 0 && before[w] != after[w] ? 1 : 0;
    return switches;
}

}  // namespace

std::vector<std::vector<int32_t>> BestSlotAssignments(const IntMatrix& aptitude,
                                                      const IntMatrix& required,
                                                      const IntMatrix& availability,
                                                      uint32_t row) {
    return BestPlans(aptitude, required, availability, row);
}

uint64_t FewestTaskSwitches(const IntMatrix& aptitude, const IntMatrix& required, const IntMatrix& availability) {
    std::vector<Plan> previous;
    std::vector<uint64_t> cost;
    for (uint32_t row = 0; row < required.Rows(); ++row) {
        std::vector<Plan> plans = BestPlans(aptitude, required, availability, row);
        // The maximum is a placeholder that the first previous plan replaces.
        std::vector<uint64_t> next(plans.size(), row == 0 ? 0 : std::numeric_limits<uint64_t>::max());
        for (size_t a = 0; a < plans.size() && row > 0; ++a) {
            for (size_t b = 0; b < previous.size(); ++b)
                next[a] = std::min(next[a], cost[b] + Switches(previous[b], plans[a]));
        }
        previous = std::move(plans);
        cost = std::move(next);
    }
    return cost.empty() ? 0 : *std::min_element(cost.begin(), cost.end());
}
