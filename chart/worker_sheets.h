#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/day_chart.h"

// Each worker's own sheet of the day (個人別): the stretches of the worker's hours in time order, each
// with its times and what the worker does, and the day's figures.
struct SheetLine {
    std::string from;  // "9:00": the clock time the stretch starts, or its first slot's label
    std::string to;    // "11:00": the clock time it ends, or its last slot's label
    std::string what;  // the task, 空き, 休憩 with the break table's text, 人数不足
};

struct WorkerSheet {
    uint32_t worker = 0;  // the chart's row
    std::vector<SheetLine> lines;
};

// The sheets of every worker at work that day, in the chart's order (the aptitude table's); a worker
// with an empty name has one too. The hours outside a worker's shift are left out.
std::vector<WorkerSheet> WorkerSheets(const DayChart& chart);

// "9:00～11:00", or "9:00" for a stretch of one slot whose labels are no clock times.
std::string SheetTimes(const SheetLine& line);

// The sheets as one self-contained HTML page for A4 paper: several cards a sheet, parted by cut lines,
// none split over two sheets; each card the worker's name, `heading` (what, the mode, the folder, the
// date), the stretches and the figures of `totals` (TotalsTexts). Code page 932 up to the caller's
// conversion to the UTF-8 that the page declares.
std::string SheetsPageHtml(const DayChart& chart,
                           const std::vector<std::string>& totals,
                           std::string_view heading,
                           std::string_view title);

// Where a sheet's card goes on paper: its page from 0, its column, and its top in the page's units.
struct CardPlace {
    uint32_t page = 0;
    uint32_t column = 0;
    int top = 0;

    friend bool operator==(const CardPlace&, const CardPlace&) = default;
};

// Cards of `heights`, in their order, `columns` to a row, each row as tall as its tallest card; a row
// that does not fit under the one before starts a new page, so that no card is split over two. A card
// taller than a page has a page of its own.
std::vector<CardPlace> PlaceCards(const std::vector<int>& heights, uint32_t columns, int pageHeight);
