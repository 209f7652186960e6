#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/day_chart.h"

// The day chart as one self-contained HTML page (styles inline, nothing fetched) that a browser shows
// and prints: the legend, workers as rows and slots as columns, each stretch (chart_cells.h) one cell
// in its colour with its label: a task's name, a break hatched with its own text, the hours outside a
// shift in plain grey, idle slots blank; short slots marked on the time axis, their staffing in the
// cells and their open positions in a 欠員 row below the workers; each worker's figures (TotalsText) at
// the right. Every text is escaped for HTML; the page is in the tables' code page 932 up to the
// caller's conversion, and declares UTF-8, which the caller writes.
std::string ChartPageHtml(const DayChart& chart, const std::vector<std::string>& totals, std::string_view title);

// The same page handed to `write` a sheet at a time (the head and the end apart), so that a large
// chart's page is never held whole; false as soon as `write` is.
bool WriteChartPage(const DayChart& chart,
                    const std::vector<std::string>& totals,
                    std::string_view title,
                    const std::function<bool(std::string_view cp932)>& write);
