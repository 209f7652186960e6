#include "chart/chart_page.h"

#include <cstdio>

#include "chart/chart_cells.h"
#include "chart/texts.h"
#include "engine/cell_colours.h"
#include "engine/texts.h"

namespace {

std::string Hex(const Rgb& colour) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

// Code page 932 trail bytes start at 0x40, so none of them is one of the bytes escaped here.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string Styles(const DayChart& chart) {
    std::string css =
        "@page{size:A4 landscape;margin:10mm}"
        "body{font-family:sans-serif;font-size:12px;margin:8px;color:#000}"
        "h1{font-size:15px;margin:0 0 6px}"
        ".legend span{display:inline-block;margin-right:12px}"
        ".legend i{display:inline-block;width:14px;height:14px;border:1px solid #909090;vertical-align:middle;"
        "margin-right:3px}"
        "table{border-collapse:collapse}"
        "th,td{border:1px solid #C8C8C8;height:18px;padding:0 3px;white-space:nowrap}"
        "thead th{background:#FFF;font-weight:normal}"
        "td.slot{min-width:38px;text-align:center}"
        "th.name{text-align:left}td.figures{text-align:left}"
        "td.free{background:#FFF}";
    css += "th.short,td.short,i.short{background:" + Hex(kShortColour) + "}";
    css += "td.break,i.break{background:repeating-linear-gradient(135deg," + Hex(kBreakColour) +
           " 0 4px,#909090 4px 5px)}";
    // A break's own text shows on plain grey as far as the stretch is wide, and never widens it.
    css +=
        "td.break span{display:block;width:0;min-width:100%;overflow:hidden;text-overflow:ellipsis}"
        "td.break b{font-weight:normal;padding:0 2px;background:" +
        Hex(kBreakColour) + "}";
    css += "td.outside,i.outside{background:" + Hex(kOutsideHoursColour) + "}";
    // The open positions stand apart below the workers, one line per task in its colour.
    css +=
        "tfoot th,tfoot td{border-top:2px solid #000}td.open{padding:0;vertical-align:top}"
        "td.open div{padding:0 3px;line-height:18px}";
    for (size_t t = 0; t < chart.tasks.size(); ++t)
        css += ".t" + std::to_string(t) + "{background:" + Hex(TaskColour(static_cast<int32_t>(t))) + "}";
    return css;
}

std::string LookClass(const ChartStretch& stretch) {
    switch (stretch.look) {
        case CellLook::kTask:
            return "t" + std::to_string(stretch.code);
        case CellLook::kShort:
            return "short";
        case CellLook::kOnBreak:
            return "break";
        case CellLook::kOutsideHours:
            return "outside";
        case CellLook::kIdle:
            break;
    }
    return "free";
}

std::string StretchCell(const DayChart& chart, uint32_t worker, const ChartStretch& stretch) {
    std::string cell = "<td class=\"slot " + LookClass(stretch) + "\"";
    if (stretch.end - stretch.first > 1)
        cell += " colspan=\"" + std::to_string(stretch.end - stretch.first) + "\"";
    if (stretch.look == CellLook::kOnBreak || stretch.look == CellLook::kOutsideHours) {
        if (const std::string& text = chart.BreakText(worker, stretch.first); !text.empty())
            cell += " title=\"" + Escaped(text) + "\"";
    }
    cell += ">";
    if (stretch.look == CellLook::kTask)
        cell += Escaped(stretch.label);
    else if (!stretch.label.empty())
        cell += "<span><b>" + Escaped(stretch.label) + "</b></span>";
    return cell + "</td>";
}

// The 欠員 row: a cell with one line per open task in each slot that has any, the slots between merged.
std::string OpenRow(const DayChart& chart) {
    std::string row = std::string("<tfoot><tr><th class=\"name\">") + engine_texts::kVacancy + "</th>";
    for (uint32_t j = 0; j < chart.Slots();) {
        if (!chart.HasOpenPositions(j)) {
            uint32_t end = j + 1;
            while (end < chart.Slots() && !chart.HasOpenPositions(end))
                ++end;
            row +=
                "<td class=\"slot\"" + (end - j > 1 ? " colspan=\"" + std::to_string(end - j) + "\"" : "") + "></td>";
            j = end;
            continue;
        }
        row += "<td class=\"slot open\" title=\"" + Escaped(OpenTip(chart, j)) + "\">";
        for (const OpenTask& open : OpenTasks(chart, j))
            row += "<div class=\"t" + std::to_string(open.task) + "\">" + Escaped(OpenTaskText(chart, open)) + "</div>";
        row += "</td>";
        ++j;
    }
    return row + "<td class=\"figures\"></td></tr></tfoot>\n";
}

}  // namespace

// One table cell per stretch (chart_cells.h): a task's name or a break's text is written once over it.
bool WriteChartPage(const DayChart& chart,
                    const std::vector<std::string>& totals,
                    std::string_view title,
                    const std::function<bool(std::string_view cp932)>& write) {
    constexpr size_t kPiece = 64 << 10;
    std::string page = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" + Escaped(title) +
                       "</title><style>" + Styles(chart) + "</style></head><body>\n<h1>" + Escaped(title) +
                       "</h1>\n<div class=\"legend\">";
    for (size_t t = 0; t < chart.tasks.size(); ++t)
        page += "<span><i class=\"t" + std::to_string(t) + "\"></i>" + Escaped(chart.tasks[t]) + "</span>";
    page += std::string("<span><i class=\"break\"></i>") + engine_texts::kOnBreak +
            "</span><span><i class=\"outside\"></i>" + chart_texts::kOutsideHours +
            "</span><span><i class=\"free\"></i>" + chart_texts::kIdleLegend + "</span><span><i class=\"short\"></i>" +
            engine_texts::kShortOfStaff + "</span></div>\n<table>\n<thead><tr><th class=\"name\">" +
            chart_texts::kWorkerHeading + "</th>";
    for (uint32_t j = 0; j < chart.Slots(); ++j) {
        page += chart.shortSlots[j] ? "<th class=\"short\">" : "<th>";
        page += Escaped(chart.slots[j]) + "</th>";
    }
    page += std::string("<th class=\"name\">") + chart_texts::kFiguresHeading + "</th></tr></thead>\n<tbody>\n";
    for (uint32_t w = 0; w < chart.Workers(); ++w) {
        page += "<tr><th class=\"name\">" + Escaped(chart.workers[w]) + "</th>";
        for (uint32_t j = 0; j < chart.Slots();) {
            const ChartStretch stretch = StretchAt(chart, w, j, chart.Slots());
            page += StretchCell(chart, w, stretch);
            j = stretch.end;
        }
        page += "<td class=\"figures\">" + (w < totals.size() ? Escaped(totals[w]) : std::string()) + "</td></tr>\n";
        if (page.size() >= kPiece) {
            if (!write(page))
                return false;
            page.clear();
        }
    }
    page += "</tbody>\n";
    if (OpenLines(chart) > 0)
        page += OpenRow(chart);
    page += "</table>\n</body></html>\n";
    return write(page);
}

std::string ChartPageHtml(const DayChart& chart, const std::vector<std::string>& totals, std::string_view title) {
    std::string page;
    WriteChartPage(chart, totals, title, [&page](std::string_view piece) {
        page += piece;
        return true;
    });
    return page;
}
