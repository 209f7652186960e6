#pragma once

#include <string>
#include <vector>

#include "chart/day_chart.h"
#include "ui/day_chart_view.h"
#include "ui/framework/dialog.h"
#include "ui/window_placement.h"

// The day chart (配置図) of one run: workers by time slots, scrolling, and printable.
class CDayChartDlg : public CDialogEx {
  public:
    // `folderName` titles the printed pages.
    CDayChartDlg(CWnd* parent, DayChart chart, std::string folderName);

    BOOL OnInitDialog() override;

    DayChart m_chart;
    std::vector<std::string> m_totals;  // one figures text per worker
    std::string m_folderName;
    CDayChartView m_view;
    // Told of every move and resize, to keep the planner's place for the window; may be null.
    KeptPlace* m_place = nullptr;

  protected:
    const MessageMap& GetMessageMap() const override;
    static const MessageMap& GetThisMessageMap();

    void OnSize(UINT type, int cx, int cy);
    void OnWindowPosChanged();
    void OnDpiChanged(UINT dpis, LPARAM suggested);
    void OnPrint();
    void OnIdOk();

  private:
    void FitToContent();
    // `pixels` at 96 dpi at the dpi of the window's monitor.
    int Scaled(int pixels) const;
};
