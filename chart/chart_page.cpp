#include "chart/chart_page.h"

#include <algorithm>
#include <cstdio>

#include "chart/chart_cells.h"
#include "chart/grid_layout.h"
#include "chart/html_text.h"
#include "chart/texts.h"
#include "core/code_page.h"
#include "engine/cell_colours.h"
#include "engine/texts.h"

namespace {

// Eight characters hold the hash sign, six digits and the terminating null. The zero padding keeps
// a channel of 5 as 05, so the colour keeps its six digits.
std::string Hex(const Rgb& colour) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

std::string Styles(const DayChart& chart, int percent) {
    std::string css =
        "@page{size:A4 landscape;margin:10mm}"
        "body{font-family:sans-serif;font-size:12px;margin:8px;color:#000}"
        "h1{font-size:15px;line-height:20px;margin:0 0 6px}"
        ".legend{line-height:20px}.legend span{display:inline-block;margin-right:12px}"
        ".legend i{display:inline-block;width:14px;height:14px;border:1px solid #909090;vertical-align:middle;"
        "margin-right:3px}"
        "table{border-collapse:collapse;table-layout:fixed}"
        "th,td{border:1px solid #C8C8C8;height:18px;padding:0 3px;white-space:nowrap;overflow:hidden;"
        "text-overflow:ellipsis}"
        "thead th{background:#FFF;font-weight:normal}"
        "td.slot{text-align:center}"
        "th.name{text-align:left}td.figures{text-align:left;white-space:normal;line-height:16px}"
        "td.figures span{white-space:nowrap}"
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
    // On paper each page of the layout is one sheet, drawn as small as the layout chose.
    css +=
        "section+section{margin-top:16px}@media print{body{margin:0}section+section{margin-top:0;"
        "break-before:page}section{zoom:" +
        std::to_string(percent) + "%}}";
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
            cell += " title=\"" + HtmlEscaped(text) + "\"";
    }
    cell += ">";
    if (stretch.look == CellLook::kTask)
        cell += HtmlEscaped(stretch.label);
    else if (!stretch.label.empty())
        cell += "<span><b>" + HtmlEscaped(stretch.label) + "</b></span>";
    return cell + "</td>";
}

// The 欠員 row: a cell with one line per open task in each slot of `slots` that has any, the slots between
// merged.
std::string OpenRow(const DayChart& chart, CellSpan slots) {
    std::string row = std::string("<tfoot><tr><th class=\"name\">") + engine_texts::kVacancy + "</th>";
    for (uint32_t j = slots.first; j < slots.end;) {
        if (!chart.HasOpenPositions(j)) {
            uint32_t end = j + 1;
            while (end < slots.end && !chart.HasOpenPositions(end))
                ++end;
            row +=
                "<td class=\"slot\"" + (end - j > 1 ? " colspan=\"" + std::to_string(end - j) + "\"" : "") + "></td>";
            j = end;
            continue;
        }
        row += "<td class=\"slot open\" title=\"" + HtmlEscaped(OpenTip(chart, j)) + "\">";
        for (const OpenTask& open : OpenTasks(chart, j))
            row += "<div class=\"t" + std::to_string(open.task) + "\">" + HtmlEscaped(OpenTaskText(chart, open)) +
                   "</div>";
        row += "</td>";
        ++j;
    }
    return row + "<td class=\"figures\"></td></tr></tfoot>\n";
}

// The parts of a worker's figures between which a line may break: after " / " and after "・", each
// part with its separator, so that the parts together are the text.
std::vector<std::string_view> FiguresParts(std::string_view text) {
    std::vector<std::string_view> parts;
    const std::string_view apart = chart_texts::kFiguresApart;
    const std::string_view dot = "・";
    size_t start = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = 0;
        if (text.substr(at, apart.size()) == apart)
            end = at + apart.size();
        else if (text.substr(at, dot.size()) == dot)
            end = at + dot.size();
        if (end > 0) {
            parts.push_back(text.substr(start, end - start));
            start = at = end;
        } else {
            at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
        }
    }
    if (start < text.size() || parts.empty())
        parts.push_back(text.substr(start));
    return parts;
}

// Each part kept whole on its line; the line may break between them.
std::string FiguresCell(std::string_view text) {
    std::string cell = "<td class=\"figures\">";
    const std::vector<std::string_view> parts = FiguresParts(text);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        const bool spaced = !part.empty() && part.back() == ' ';
        if (spaced)
            part.remove_suffix(1);
        cell += "<span>" + HtmlEscaped(part) + "</span>";
        if (i + 1 < parts.size())
            cell += spaced ? " " : "<wbr>";
    }
    return cell + "</td>";
}

// A text's width in tenths of an em, rather over than under: a two-byte character an em, any other 0.6 em.
int EmTenths(std::string_view text) {
    int tenths = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            ++i;
            tenths += 10;
        } else {
            tenths += 6;
        }
    }
    return tenths;
}

// The CSS pixels that tenths of an em take at the page's 12 px.
int Pixels(int tenths) {
    return (tenths * 12 + 9) / 10;
}

int EstimatedWidth(std::string_view text) {
    return Pixels(EmTenths(text));
}

// The lines a worker's figures take in a column `width` wide.
int FiguresLines(std::string_view text, int width) {
    int lines = 1;
    int used = 0;
    for (const std::string_view part : FiguresParts(text)) {
        const int tenths = EmTenths(part);
        if (used > 0 && Pixels(used + tenths) > width) {
            ++lines;
            used = 0;
        }
        used += tenths;
    }
    return lines;
}

// What a sheet holds inside the page's margins (A4 landscape, 10 mm each side), in CSS pixels, a
// little kept back for the browser's rounding.
constexpr int kSheetWidth = 1040;
constexpr int kSheetHeight = 700;
constexpr int kCellPadding = 8;  // 3 px each side and the borders
constexpr int kNarrowestSlot = 36;
constexpr int kLineHeight = 16;
constexpr int kRowHeight = 20;
// The page's 12 px may go down to 8 px, 6 points, for a day to fit across.
constexpr int kLeastPercent = 67;

struct PageLook {
    PaperLayout layout;
    int labelWidth = 0;
    int rowHeight = kRowHeight;
};

PageLook LayOutPage(const DayChart& chart, const std::vector<std::string>& totals) {
    GridFrame frame;
    int names = std::max(EstimatedWidth(chart_texts::kWorkerHeading), EstimatedWidth(engine_texts::kVacancy));
    for (const std::string& name : chart.workers)
        names = std::max(names, EstimatedWidth(name));
    int labels = 0;
    for (const std::string& slot : chart.slots)
        labels = std::max(labels, EstimatedWidth(slot));
    int widestFigures = EstimatedWidth(chart_texts::kFiguresHeading);
    int widestPart = 0;
    for (const std::string& text : totals) {
        widestFigures = std::max(widestFigures, EstimatedWidth(text));
        for (const std::string_view part : FiguresParts(text))
            widestPart = std::max(widestPart, EstimatedWidth(part));
    }
    frame.labelWidth = names + kCellPadding;
    frame.cellWidth = std::max(kNarrowestSlot, labels + kCellPadding);
    // Above the rows: the title, the legend's lines and the axis; below them the 欠員 row.
    int legend = 0;
    for (const std::string& task : chart.tasks)
        legend += EstimatedWidth(task) + 30;
    legend += 4 * 60;
    const int legendLines = legend / kSheetWidth + 1;
    frame.headingHeight = 26 + legendLines * 20 + kRowHeight + static_cast<int>(OpenLines(chart)) * 18 + 16;
    // The figures on one line, or wrapped onto two or three in a narrower column: whichever takes the
    // fewest sheets, then draws the largest.
    PageLook look;
    bool first = true;
    for (const int candidate : {widestFigures, widestFigures / 2 + widestPart, widestFigures / 3 + widestPart}) {
        const int figures = std::max(std::min(candidate, widestFigures), widestPart);
        int lines = 1;
        for (const std::string& text : totals)
            lines = std::max(lines, FiguresLines(text, figures));
        frame.rightWidth = figures + kCellPadding;
        frame.cellHeight = std::max(kRowHeight, lines * kLineHeight + 4);
        const PaperLayout layout = LayOutOnPaper(frame, chart.Workers(), chart.Slots(), kSheetWidth, kSheetHeight,
                                                 kLeastPercent, frame.rightWidth);
        if (first || layout.pages.size() < look.layout.pages.size() ||
            (layout.pages.size() == look.layout.pages.size() && layout.percent > look.layout.percent)) {
            look.layout = layout;
            look.rowHeight = frame.cellHeight;
            first = false;
        }
    }
    look.labelWidth = frame.labelWidth;
    return look;
}

std::string Legend(const DayChart& chart) {
    std::string legend = "<div class=\"legend\">";
    for (size_t t = 0; t < chart.tasks.size(); ++t)
        legend += "<span><i class=\"t" + std::to_string(t) + "\"></i>" + HtmlEscaped(chart.tasks[t]) + "</span>";
    legend += std::string("<span><i class=\"break\"></i>") + engine_texts::kOnBreak +
              "</span><span><i class=\"outside\"></i>" + chart_texts::kOutsideHours +
              "</span><span><i class=\"free\"></i>" + chart_texts::kIdleLegend +
              "</span><span><i class=\"short\"></i>" + engine_texts::kShortOfStaff + "</span></div>\n";
    return legend;
}

// One sheet of the layout: the title, the legend, and the table of its workers over its slots with the
// names, the axis and the figures; every slot's column as wide as the others.
std::string PageSection(const DayChart& chart,
                        const std::vector<std::string>& totals,
                        std::string_view title,
                        const PageLook& look,
                        const GridPage& sheet) {
    const PaperLayout& layout = look.layout;
    const int64_t width = look.labelWidth + int64_t{sheet.columns.Count()} * layout.cellWidth + layout.rightWidth;
    std::string page = "<section>\n<h1>" + HtmlEscaped(title) + "</h1>\n" + Legend(chart) +
                       "<table style=\"width:" + std::to_string(width) +
                       "px\">\n<colgroup><col style=\"width:" + std::to_string(look.labelWidth) + "px\">";
    if (sheet.columns.Count() > 0) {
        page += "<col span=\"" + std::to_string(sheet.columns.Count()) +
                "\" style=\"width:" + std::to_string(layout.cellWidth) + "px\">";
    }
    page += "<col style=\"width:" + std::to_string(layout.rightWidth) +
            "px\"></colgroup>\n<thead><tr><th class=\"name\">" + chart_texts::kWorkerHeading + "</th>";
    for (uint32_t j = sheet.columns.first; j < sheet.columns.end; ++j) {
        page += chart.shortSlots[j] ? "<th class=\"short\">" : "<th>";
        page += HtmlEscaped(chart.slots[j]) + "</th>";
    }
    page += std::string("<th class=\"name\">") + chart_texts::kFiguresHeading + "</th></tr></thead>\n<tbody>\n";
    for (uint32_t w = sheet.rows.first; w < sheet.rows.end; ++w) {
        page += "<tr><th class=\"name\">" + HtmlEscaped(chart.workers[w]) + "</th>";
        for (uint32_t j = sheet.columns.first; j < sheet.columns.end;) {
            const ChartStretch stretch = StretchAt(chart, w, j, sheet.columns.end);
            page += StretchCell(chart, w, stretch);
            j = stretch.end;
        }
        page += FiguresCell(w < totals.size() ? std::string_view(totals[w]) : std::string_view()) + "</tr>\n";
    }
    page += "</tbody>\n";
    if (OpenLines(chart) > 0)
        page += OpenRow(chart, sheet.columns);
    return page + "</table>\n</section>\n";
}

}  // namespace

// One table cell per stretch (chart_cells.h): a task's name or a break's text is written once over it. The
// day goes on sheets as the printed chart does (LayOutOnPaper), one section each.
// Each sheet is one piece, so that a page of many sheets is never held whole.
bool WriteChartPage(const DayChart& chart,
                    const std::vector<std::string>& totals,
                    std::string_view title,
                    const std::function<bool(std::string_view cp932)>& write) {
    const PageLook look = LayOutPage(chart, totals);
    const std::string head = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" +
                             HtmlEscaped(title) + "</title><style>" + Styles(chart, look.layout.percent) +
                             "tbody tr{height:" + std::to_string(look.rowHeight) + "px}</style></head><body>\n";
    if (!write(head))
        return false;
    for (const GridPage& sheet : look.layout.pages) {
        if (!write(PageSection(chart, totals, title, look, sheet)))
            return false;
    }
    return write("</body></html>\n");
}

std::string ChartPageHtml(const DayChart& chart, const std::vector<std::string>& totals, std::string_view title) {
    std::string page;
    WriteChartPage(chart, totals, title, [&page](std::string_view piece) {
        page += piece;
        return true;
    });
    return page;
}
