#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chart/day_chart.h"
#include "core/matrix.h"
#include "core/path.h"
#include "core/table.h"
#include "engine/day.h"
#include "engine/pin_options.h"
#include "engine/pins_store.h"
#include "engine/plan.h"
#include "engine/shortage_table.h"
#include "ui/day_chart_dlg.h"
#include "ui/dlg_csv_editor.h"
#include "ui/framework/dialog.h"
#include "ui/texts.h"
#include "ui/window_placement.h"

// Where the main window keeps the state of its continuity check box among the user's settings, and
// beside it the place of each window that the planner moved (entries that begin with kPlaceEntry).
extern const char kSettingsSection[];
extern const char kContinuityEntry[];
extern const char kPlaceEntry[];

// The main window's instructions (code page 932): where the input files go, what each holds and how
// their axes fit together.
std::string InstructionText();

// Where an icon of the given size stands centred in a client area (halves rounded toward zero).
POINT IconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight);

// The main window: instruction text, output and cancel buttons, the input editors it opens and the
// result editor, shortage breakdown, staffing and chart windows that the output command leaves. It owns
// every one of them; the system destroys their windows with it, OnDestroy their objects.
class CKolvaneDlg : public CDialogEx, public CellMenuSource {
  public:
    explicit CKolvaneDlg(CWnd* parent = nullptr);
    ~CKolvaneDlg() override;

    BOOL OnInitDialog() override;

    // The editor of the input table that fills `table`; null before the window opens it and once the
    // window is destroyed.
    CDlgCSVEditor* InputEditor(Table Day::*table) const;

    IntMatrix m_aptitude;
    IntMatrix m_required;
    std::string m_folder;
    // Where the planner put each window, declared before the windows that report to them.
    KeptPlace m_mainPlace;
    std::vector<KeptPlace> m_inputPlaces;  // indexed as kDayInputs
    KeptPlace m_resultPlace;
    KeptPlace m_shortagePlace;
    KeptPlace m_staffingPlace;
    KeptPlace m_chartPlace;
    // The input tables' editors, indexed as kDayInputs.
    std::array<std::unique_ptr<CDlgCSVEditor>, kDayInputCount> m_inputEditors;
    std::unique_ptr<CDlgCSVEditor> m_pResultEditor;
    HICON m_hIcon;
    std::unique_ptr<CDlgCSVEditor> m_pShortageEditor;
    // The last run's day, which the result window's 配置図 shows, and the chart window once opened.
    DayChart m_dayChart;
    std::unique_ptr<CDayChartDlg> m_pChartWindow;
    // The suggested staffing of the short slots, laid out as the result is.
    std::unique_ptr<CDlgCSVEditor> m_pStaffingEditor;
    // The last run's day and plan, which the result window's menu pins cells of and plans again; the
    // plan reads its day, so both stay where they are made. The pins as fixed.csv held them at that run,
    // with every change since.
    std::unique_ptr<Day> m_day;
    std::unique_ptr<Plan> m_plan;
    PlanMode m_mode = PlanMode::kSlotBySlot;
    PinsStore m_pins;

    // The result window's menu on a cell (CellMenuSource).
    std::vector<CellMenuEntry> CellMenu(uint32_t row, uint32_t column) override;
    void OnCellMenuChoice(uint32_t row, uint32_t column, size_t entry) override;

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
    void OnWindowPosChanged();

  private:
    // A window that the main window places, and the record of where the planner put it.
    struct Placing {
        HWND window;
        KeptPlace* place;
    };

    void AddSystemCommands();
    void AddShowResultCommand();
    CDialog* WindowOfCommand(UINT command) const;
    void PlaceAround(const std::vector<Placing>& windows, const std::vector<HWND>& anchors, POINT origin);
    bool LoadEditor(CDlgCSVEditor& editor, const char* path);
    void OpenEditor(const DayInput& input, std::unique_ptr<CDlgCSVEditor>& editor);
    Day DayOfEditors() const;
    std::unique_ptr<CDlgCSVEditor> CreateTableWindow(Table table, std::vector<char> ticks, IntMatrix codes);
    void ShowResult(const Plan& plan, PlanMode mode);
    void ShowShortages(const Plan& plan);
    void ShowStaffing(const Plan& plan);
    void PlaceOutputWindows();
    std::string PinsPath() const;
    void ReplanPins();
    void RefreshTableWindow(std::unique_ptr<CDlgCSVEditor>& editor, void (CKolvaneDlg::*show)(const Plan&));

    // What each entry of the menu last opened on a result cell does: pin `worker` to `code` (a task or
    // CELL_FREE) or take its pin away (kNoPin), taking `released`'s pin away too when it is a worker;
    // or take every pin away.
    struct PinAction {
        enum class Kind { kNothing, kPin, kClearAll } kind = Kind::kNothing;
        uint32_t worker = 0;
        int32_t code = kNoPin;
        int32_t released = -1;
    };
    std::vector<PinAction> m_menuActions;
    PinOptionFinder m_pinFinder;
};
