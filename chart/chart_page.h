#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/day_chart.h"

// The day chart as one self-contained HTML page (styles inline, nothing fetched) that a browser shows
// and prints: the legend, workers as rows and slots as columns, each stretch of a task one cell in its
// colour with its name, breaks hatched, idle slots blank, short slots marked on the time axis, and
// each worker's figures (TotalsText) at the right. Every text is escaped for HTML; the page is in
// the tables' code page 932 up to the caller's conversion, and declares UTF-8, which the caller writes.
std::string ChartPageHtml(const DayChart& chart, const std::vector<std::string>& totals, std::string_view title);
