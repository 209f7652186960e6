#include "chart/day_chart.h"

#include "chart/texts.h"
#include "engine/cell_codes.h"
#include "engine/plan.h"

// The chart keeps its own copies of the names: its window outlives the run's day.
DayChart MakeDayChart(const Plan& plan) {
    DayChart chart;
    for (uint32_t w = 0; w < plan.Workers(); ++w)
        chart.workers.emplace_back(plan.WorkerName(w));
    for (uint32_t j = 0; j < plan.Slots(); ++j)
        chart.slots.emplace_back(plan.SlotLabel(j));
    const std::vector<std::string>& header = plan.day->aptitude.header;
    if (!header.empty())
        chart.tasks.assign(header.begin() + 1, header.end());
    chart.codes = IntMatrix(plan.codes);
    chart.shortSlots.assign(chart.slots.size(), 0);
    for (const uint32_t j : plan.shortRows) {
        if (j < chart.shortSlots.size())
            chart.shortSlots[j] = 1;
    }
    return chart;
}

std::vector<WorkerTotals> TotalWorkers(const DayChart& chart) {
    std::vector<WorkerTotals> totals(chart.Workers());
    for (uint32_t w = 0; w < chart.Workers(); ++w) {
        WorkerTotals& t = totals[w];
        t.perTask.assign(chart.tasks.size(), 0);
        for (uint32_t j = 0; j < chart.Slots(); ++j) {
            const int32_t code = chart.Code(w, j);
            if (code == CELL_FREE) {
                ++t.idle;
            } else if (code == CELL_BREAK) {
                ++t.onBreak;
            } else if (code == CELL_SHORT) {
                ++t.unplanned;
            } else if (code >= 0) {
                ++t.worked;
                if (static_cast<size_t>(code) < t.perTask.size())
                    ++t.perTask[static_cast<size_t>(code)];
            }
        }
    }
    return totals;
}

std::string TotalsText(const WorkerTotals& totals, const std::vector<std::string>& tasks) {
    std::string text =
        chart_texts::kWorked + std::to_string(totals.worked) + chart_texts::kIdle + std::to_string(totals.idle);
    const char* separator = chart_texts::kFiguresApart;
    for (size_t t = 0; t < totals.perTask.size() && t < tasks.size(); ++t) {
        if (totals.perTask[t] == 0)
            continue;
        text += separator + tasks[t] + " " + std::to_string(totals.perTask[t]);
        separator = chart_texts::kTasksApart;
    }
    return text;
}
