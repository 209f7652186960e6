#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "chart/day_chart.h"
#include "chart/grid_layout.h"
#include "core/display_scale.h"

// Sizes of the chart's parts in the device context's logical units: the cells and the frame of names
// on the left, figures on the right and the time axis on top, with the legend above the axis and the
// 欠員 row below the workers (none when no slot has open positions).
struct ChartLook {
    GridFrame frame;
    int legendHeight = 0;
    int openHeight = 0;
    // The legend's colour squares and the room beside its texts.
    int swatch = 0;
    int legendPadding = 0;

    int CellTop() const { return legendHeight + frame.headingHeight; }
};

// The day chart as the screen and the paper show it: one drawing for both.
class ChartPainter {
  public:
    // The chart and one figures text per worker (TotalsText), which must outlive the painter.
    ChartPainter(const DayChart& chart, const std::vector<std::string>& totals);

    // Measures the names and figures in dc's current font; the chart's own sizes, given for 96 dpi,
    // are scaled to `dpi`.
    ChartLook Measure(HDC dc, int dpi = kBaseDpi) const;

    // Draws into `area` the legend, the axis of `slots`, the names and figures of `workers` and their
    // cells, and the 欠員 row. `shift` scrolls the cells and the axis by that much within the first cell
    // shown. The figures stand after the last cell, or at the area's right edge when the cells go beyond
    // it; the 欠員 row under the last worker shown, or at the area's bottom when the rows go beyond it.
    void Paint(HDC dc, const ChartLook& look, const RECT& area, CellSpan workers, CellSpan slots, POINT shift) const;

  private:
    void PaintLegend(HDC dc, const ChartLook& look, const RECT& area) const;
    void PaintAxis(HDC dc, const ChartLook& look, const RECT& area, CellSpan slots, int left) const;
    void PaintRow(HDC dc, const ChartLook& look, uint32_t worker, int top, CellSpan slots, int left) const;
    void PaintOpenRow(HDC dc, const ChartLook& look, int top, CellSpan slots, int left) const;

    const DayChart& m_chart;
    const std::vector<std::string>& m_totals;
};
