#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "chart/day_chart.h"
#include "core/matrix.h"
#include "core/path.h"
#include "core/table.h"
#include "engine/day.h"
#include "engine/plan.h"
#include "engine/shortage_table.h"
#include "ui/day_chart_dlg.h"
#include "ui/dlg_csv_editor.h"
#include "ui/framework/dialog.h"
#include "ui/texts.h"

using ui_texts::kInstructionText;

// Where the main window keeps the state of its continuity check box among the user's settings.
extern const char kSettingsSection[];
extern const char kContinuityEntry[];

// Where an icon of the given size stands centred in a client area (halves rounded toward zero).
POINT IconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight);

// Where a window of `size` goes next to `anchor` without covering it, inside the work area `work`.
RECT PlaceBeside(const RECT& anchor, SIZE size, const RECT& work);

// Where a window of `size` goes below `anchor`, whole in width, inside the work area `work`.
RECT PlaceBelow(const RECT& anchor, SIZE size, const RECT& work);

// The main window: instruction text, output and cancel buttons, the three input editors it opens and
// the result editor and shortage breakdown that the output command leaves.
class CKolvaneDlg : public CDialogEx {
  public:
    explicit CKolvaneDlg(CWnd* parent = nullptr);
    ~CKolvaneDlg() override;

    BOOL OnInitDialog() override;

    IntMatrix m_aptitude;
    IntMatrix m_required;
    std::string m_folder;
    CDlgCSVEditor* m_pAptitudeEditor = nullptr;
    CDlgCSVEditor* m_pTimelineEditor = nullptr;
    CDlgCSVEditor* m_pBreakEditor = nullptr;
    CDlgCSVEditor* m_pResultEditor = nullptr;
    HICON m_hIcon;
    CDlgCSVEditor* m_pShortageEditor = nullptr;
    // The last run's day, which the result window's 配置図 shows, and the chart window once opened.
    DayChart m_dayChart;
    CDayChartDlg* m_pChartWindow = nullptr;
    // The suggested staffing of the short slots, laid out as the result is.
    CDlgCSVEditor* m_pStaffingEditor = nullptr;

  protected:
    const MessageMap& GetMessageMap() const override;
    static const MessageMap& GetThisMessageMap();

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnOutput();
    void OnShowChart();
    void OnPrintResult();
    void OnContinuity();
    void OnDestroy();

  private:
    void AddAboutCommand();
    bool LoadEditor(CDlgCSVEditor& editor, const char* path);
    void OpenEditor(CDlgCSVEditor*& editor, const char* suffix, const char* title, const char* failure, bool ticked);
    Day DayOfEditors() const;
    CDlgCSVEditor* CreateTableWindow(Table table, std::vector<char> ticks, IntMatrix codes);
    void ShowResult(const Plan& plan, PlanMode mode);
    void ShowShortages(const Plan& plan);
    void ShowStaffing(const Plan& plan);
    void PlaceNextToResult(CDlgCSVEditor& editor, RECT (*place)(const RECT&, SIZE, const RECT&));
};
