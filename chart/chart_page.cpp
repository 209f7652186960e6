#include "chart/chart_page.h"

#include <cstdio>

#include "chart/texts.h"
#include "engine/cell_codes.h"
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
    for (size_t t = 0; t < chart.tasks.size(); ++t)
        css += ".t" + std::to_string(t) + "{background:" + Hex(TaskColour(static_cast<int32_t>(t))) + "}";
    return css;
}

std::string CellClass(int32_t code) {
    switch (code) {
        case CELL_FREE:
            return "free";
        case CELL_SHORT:
            return "short";
        case CELL_BREAK:
            return "break";
        default:
            return code >= 0 ? "t" + std::to_string(code) : "free";
    }
}

}  // namespace

// One table cell per stretch of equal codes: a task's name is written once over its stretch.
std::string ChartPageHtml(const DayChart& chart, const std::vector<std::string>& totals, std::string_view title) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" + Escaped(title) +
                       "</title><style>" + Styles(chart) + "</style></head><body>\n<h1>" + Escaped(title) +
                       "</h1>\n<div class=\"legend\">";
    for (size_t t = 0; t < chart.tasks.size(); ++t)
        page += "<span><i class=\"t" + std::to_string(t) + "\"></i>" + Escaped(chart.tasks[t]) + "</span>";
    page += std::string("<span><i class=\"break\"></i>") + engine_texts::kOnBreak +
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
            const int32_t code = chart.Code(w, j);
            uint32_t end = j + 1;
            while (end < chart.Slots() && chart.Code(w, end) == code)
                ++end;
            page += "<td class=\"slot " + CellClass(code) + "\"";
            if (end - j > 1)
                page += " colspan=\"" + std::to_string(end - j) + "\"";
            page += ">";
            if (code >= 0 && static_cast<size_t>(code) < chart.tasks.size())
                page += Escaped(chart.tasks[static_cast<size_t>(code)]);
            page += "</td>";
            j = end;
        }
        page += "<td class=\"figures\">" + (w < totals.size() ? Escaped(totals[w]) : std::string()) + "</td></tr>\n";
    }
    page += "</tbody></table>\n</body></html>\n";
    return page;
}
