#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/day_chart.h"
#include "chart/grid_layout.h"
#include "ui/chart_painter.h"
#include "ui/framework/custom_control.h"
#include "ui/framework/handles.h"

// The scrolling picture of a day inside the chart window: names, legend, axis and figures stay put,
// the cells scroll under them, and a repaint draws only what the view shows.
class CDayChartView : public CCustomControl {
  public:
    static constexpr const char* kClassName = "KolvaneDayChart";

    CDayChartView();

    // The chart and its figures, which must outlive the view; measured at once in the view's font, at
    // the dpi of its monitor (again when that changes).
    void Show(const DayChart& chart, const std::vector<std::string>& totals);
    void ScrollTo(int64_t x, int64_t y);
    POINT ScrollPosition() const { return {static_cast<LONG>(m_x), static_cast<LONG>(m_y)}; }
    const ChartLook& Look() const { return m_look; }
    // The font the view draws in, at its monitor's dpi.
    HFONT Font() const { return static_cast<HFONT>(m_font.get()); }
    // The workers and slots the view shows, partly shown ones included.
    CellSpan VisibleWorkers() const;
    CellSpan VisibleSlots() const;
    // Draws what the view shows into `target`, a device context of the client's size.
    void Draw(HDC target) const;
    // What the tip says at `point` of the client: the cell's (CellTip), the 欠員 row's (OpenTip) or the
    // worker's figures whole; empty elsewhere.
    std::string TipAt(POINT point) const;
    // The tip window, which follows the mouse over the cells; its text is that of the last point.
    HWND TipWindow() const { return m_tipWindow; }

  protected:
    const MessageMap& GetMessageMap() const override;
    static const MessageMap& GetThisMessageMap();

  private:
    void OnPaint();
    LRESULT OnEraseBkgnd();
    void OnSize(UINT type, int width, int height);
    void OnHScroll(UINT request, LPARAM);
    void OnVScroll(UINT request, LPARAM);
    void OnMouseWheel(UINT keysAndDelta, LPARAM);
    void OnMouseMove(UINT, LPARAM point);
    void OnScroll(int bar, int request);
    void UpdateScrollBars();
    void CreateTip();
    SIZE CellArea() const;

    const DayChart* m_chart = nullptr;
    const std::vector<std::string>* m_totals = nullptr;
    UniqueGdiObject m_font;
    ChartLook m_look;
    int64_t m_x = 0;
    int64_t m_y = 0;
    // Owned by the view's window, which destroys it with itself.
    HWND m_tipWindow = nullptr;
    std::string m_tip;
};
