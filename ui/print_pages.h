#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "chart/day_chart.h"
#include "core/matrix.h"
#include "core/table.h"
#include "engine/plan_mode.h"

// The day chart on as many pages as it needs, fitted across the sheet where the slots allow; every page
// repeats the names, the figures, the legend and the axis. False when the printer refused it.
bool PrintDayChart(HDC printer,
                   const DayChart& chart,
                   const std::vector<std::string>& totals,
                   const std::string& title);

// The result table likewise, with the time labels and worker names on every page.
bool PrintResultTable(HDC printer,
                      TableView table,
                      const IntMatrix& codes,
                      const std::string& title,
                      const IntMatrix* marks = nullptr);

// Each worker's card of the day (WorkerSheets), several to a sheet, each whole, framed by cut lines;
// `heading` under each worker's name. False when the printer refused it.
bool PrintWorkerSheets(HDC printer,
                       const DayChart& chart,
                       const std::vector<std::string>& totals,
                       const std::string& title,
                       const std::string& heading);

// The title of a printed page: what it is, marked with the plan's mode, the tables' folder and the date
// of printing.
std::string PrintTitle(const char* what, PlanMode mode, const std::string& folderName);
