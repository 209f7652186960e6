#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"

struct Plan;

// One day as the chart shows it: workers as rows, time slots as columns, each cell a result cell code.
struct DayChart {
    std::vector<std::string> workers;  // the result's worker names, left to right in the result
    std::vector<std::string> slots;    // the time labels, top to bottom in the result
    std::vector<std::string> tasks;    // task t's name at index t
    IntMatrix codes;                   // slots x workers
    std::vector<char> shortSlots;      // per slot: short of staff

    uint32_t Workers() const { return static_cast<uint32_t>(workers.size()); }
    uint32_t Slots() const { return static_cast<uint32_t>(slots.size()); }
    int32_t Code(uint32_t worker, uint32_t slot) const { return codes.At(slot, worker); }
};

// A plan that passed its checks, as the chart shows it.
DayChart MakeDayChart(const Plan& plan);

// One worker's day in figures. A short slot is planned for nobody, so it counts apart.
struct WorkerTotals {
    uint32_t worked = 0;
    uint32_t idle = 0;
    uint32_t onBreak = 0;
    uint32_t unplanned = 0;
    std::vector<uint32_t> perTask;  // slots per task index
};

std::vector<WorkerTotals> TotalWorkers(const DayChart& chart);

// "稼働 16 / 空き 2 / レジ 8・接客 8": tasks in task order, those with no slot left out.
std::string TotalsText(const WorkerTotals& totals, const std::vector<std::string>& tasks);
