/*
 * Turns a day chart into one list of timed lines per worker, renders those lists as an HTML page
 * of cards, and works out where cards of given heights go on printed pages. WorkerSheets walks
 * each worker's slots stretch by stretch, wording them with What and timing them with Clock or the
 * slot labels. SheetsPageHtml builds on that result and escapes the texts it is given. PlaceCards
 * is independent of the chart and works from heights alone.
 */
#include "chart/worker_sheets.h"

#include <algorithm>
#include <utility>

#include "chart/chart_cells.h"
#include "chart/html_text.h"
#include "chart/texts.h"
#include "engine/texts.h"

namespace {

constexpr int64_t kDayMinutes = int64_t{24} * 60;

// Wraps at 24 hours, so a day that runs past midnight goes on from 0:00: 1470 minutes become 30
// and read "0:30". Minutes are padded to two digits, hours are not. Expects a count that is not
// negative.
std::string Clock(int64_t minutes) {
    minutes %= kDayMinutes;
    const int64_t minute = minutes % 60;
    return std::to_string(minutes / 60) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

std::string What(const DayChart& chart, uint32_t worker, const ChartStretch& stretch) {
    switch (stretch.look) {
        case CellLook::kTask:
            return std::string(stretch.label);
        case CellLook::kIdle:
            return chart_texts::kIdleLegend;
        case CellLook::kShort:
            return engine_texts::kShortOfStaff;
        case CellLook::kOnBreak:
        case CellLook::kOutsideHours:
            break;
    }
    std::string what = engine_texts::kOnBreak;
    // The text is read at the stretch's first slot and stands for the whole stretch. A text equal
    // to the general break word is not repeated in brackets.
    if (const std::string& text = chart.BreakText(worker, stretch.first); !text.empty() && text != what)
        what += chart_texts::kCellTextOpen + text + chart_texts::kCellTextClose;
    return what;
}

}  // namespace

std::vector<WorkerSheet> WorkerSheets(const DayChart& chart) {
    // A step of 0 selects the slot labels instead of clock times, and then the first label is not
    // parsed.
    const uint32_t step = SlotMinutes(chart.slots);
    const int64_t start = step > 0 ? ClockMinutes(chart.slots.front()) : 0;
    std::vector<WorkerSheet> sheets;
    for (uint32_t w = 0; w < chart.Workers(); ++w) {
        WorkerSheet sheet;
        sheet.worker = w;
        for (uint32_t j = 0; j < chart.Slots();) {
            const ChartStretch stretch = StretchAt(chart, w, j, chart.Slots());
            // Advanced before the skip below, which would otherwise loop forever on the same
            // stretch.
            j = stretch.end;
            if (stretch.look == CellLook::kOutsideHours)
                continue;
            // A short slot's staffing is a stretch of its own on the chart; on the sheet the task goes on.
            std::string what = What(chart, w, stretch);
            // Only the end of the previous line moves; its start stays. The comparison is by
            // wording, so t0 over slots 1 to 2 and again over 2 to 3 gives one line.
            if (!sheet.lines.empty() && sheet.lines.back().what == what) {
                sheet.lines.back().to =
                    step > 0 ? Clock(start + int64_t{stretch.end} * step) : chart.slots[stretch.end - 1];
                continue;
            }
            SheetLine line;
            if (step > 0) {
                // The stretch's end is exclusive: from 9:00 in steps of 30, slots 1 to 3 read 9:30
                // to 10:30. Labels therefore use the slot before the end.
                line.from = Clock(start + int64_t{stretch.first} * step);
                line.to = Clock(start + int64_t{stretch.end} * step);
            } else {
                line.from = chart.slots[stretch.first];
                line.to = chart.slots[stretch.end - 1];
            }
            line.what = std::move(what);
            sheet.lines.push_back(std::move(line));
        }
        // A worker with no lines gets no sheet, so a sheet's position can differ from its worker's
        // index.
        if (!sheet.lines.empty())
            sheets.push_back(std::move(sheet));
    }
    return sheets;
}

std::string SheetTimes(const SheetLine& line) {
    return line.from == line.to ? line.from : line.from + chart_texts::kTimesApart + line.to;
}

std::string SheetsPageHtml(const DayChart& chart,
                           const std::vector<std::string>& totals,
                           std::string_view heading,
                           std::string_view title) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" + HtmlEscaped(title) +
        "</title><style>"
        "@page{size:A4;margin:10mm}"
        "body{font-family:sans-serif;font-size:12px;margin:8px;color:#000}"
        ".cards{display:flex;flex-wrap:wrap}"
        // The dashed frame is the cut line; a card stays whole on one sheet.
        ".card{box-sizing:border-box;width:50%;padding:8px 10px;border:1px dashed #808080;margin:0 0 -1px 0;"
        "break-inside:avoid;page-break-inside:avoid}"
        ".card h2{font-size:16px;margin:0 0 2px;min-height:20px}.card p{margin:0 0 4px}"
        "table{border-collapse:collapse;width:100%}td{border-bottom:1px solid #E0E0E0;padding:1px 4px;"
        "vertical-align:top}td.times{white-space:nowrap;width:8em}"
        ".figures{margin-top:4px}"
        "</style></head><body>\n<div class=\"cards\">\n";
    for (const WorkerSheet& sheet : WorkerSheets(chart)) {
        page += "<div class=\"card\"><h2>" + HtmlEscaped(chart.workers[sheet.worker]) + "</h2><p>" +
                HtmlEscaped(heading) + "</p><table>";
        for (const SheetLine& line : sheet.lines)
            page += "<tr><td class=\"times\">" + HtmlEscaped(SheetTimes(line)) + "</td><td>" + HtmlEscaped(line.what) +
                    "</td></tr>";
        // Totals are indexed by worker, not by sheet position; a worker beyond their end gets an
        // empty figures paragraph.
        page += "</table><p class=\"figures\">" +
                (sheet.worker < totals.size() ? HtmlEscaped(totals[sheet.worker]) : std::string()) + "</p></div>\n";
    }
    page += "</div>\n</body></html>\n";
    return page;
}

std::vector<CardPlace> PlaceCards(const std::vector<int>& heights, uint32_t columns, int pageHeight) {
    // With zero columns the loop below would never advance.
    columns = std::max<uint32_t>(columns, 1);
    std::vector<CardPlace> places;
    places.reserve(heights.size());
    uint32_t page = 0;
    int top = 0;
    for (size_t first = 0; first < heights.size(); first += columns) {
        const size_t end = std::min(heights.size(), first + columns);
        int tallest = 0;
        for (size_t i = first; i < end; ++i)
            tallest = std::max(tallest, heights[i]);
        // A row moves to a new page only if something already stands above it. With a page of 100,
        // a card of 150 stays at the top of its page, and the next row starts another.
        if (top > 0 && top + tallest > pageHeight) {
            ++page;
            top = 0;
        }
        for (size_t i = first; i < end; ++i)
            places.push_back({page, static_cast<uint32_t>(i - first), top});
        top += tallest;
    }
    return places;
}
