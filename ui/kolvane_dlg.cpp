#include "ui/kolvane_dlg.h"

#include <algorithm>
#include <new>
#include <vector>

#include "chart/texts.h"
#include "engine/cell_colours.h"
#include "engine/staffing_table.h"
#include "ui/about_dlg.h"
#include "ui/framework/app.h"
#include "ui/framework/paint_dc.h"
#include "ui/framework/print_dialog.h"
#include "ui/framework/wait_cursor.h"
#include "ui/print_pages.h"
#include "ui/resource.h"
#include "ui/texts.h"

using namespace ui_texts;

const char kSettingsSection[] = "Settings";
const char kContinuityEntry[] = "Continuity";

namespace {

constexpr UINT kSystemCommandMask = 0xFFF0;
// Narrower than this, a breakdown beside the result would show too little of its table to be worth it.
constexpr LONG kNarrowestBeside = 300;
// Wider than this, one column of the breakdown would crowd out the others.
constexpr int kWidestBreakdownColumn = 560;
// A day rarely has more short slots than this; more scroll.
constexpr int kMostStaffingRows = 12;

// Every row of a result ticked but the rows that were short of staff.
std::vector<char> ResultTicks(const Plan& plan) {
    std::vector<char> ticks(plan.Slots(), 1);
    for (const uint32_t row : plan.shortRows)
        ticks[row] = 0;
    return ticks;
}

}  // namespace

std::string InstructionText() {
    std::string text = kInstructionsPlace;
    for (size_t i = 0; i < kDayInputCount; ++i)
        text += std::string(i > 0 ? kInstructionsAnd : "") + kDayInputs[i].fileName;
    text += kInstructionsPlaced;
    for (const DayInput& input : kDayInputs)
        text += std::string(kInstructionsInput) + input.fileName + kInstructionsContents + input.contents +
                kInstructionsInputEnd;
    // The aptitude table's tasks are the timeline's columns, its workers the break table's columns,
    // and the timeline's slots the break table's rows.
    const std::string aptitude = InputOf(&Day::aptitude).fileName;
    const std::string timeline = InputOf(&Day::timeline).fileName;
    const std::string breaks = InputOf(&Day::breaks).fileName;
    text += kInstructionsRule + timeline + kInstructionsAnd + aptitude + kInstructionsColumns + kInstructionsSame;
    text += kInstructionsRule + aptitude + kInstructionsRows + kInstructionsAnd + breaks + kInstructionsColumns +
            kInstructionsSame;
    text += kInstructionsRule + timeline + kInstructionsRows + kInstructionsAnd + breaks + kInstructionsRows +
            kInstructionsSame;
    return text + kInstructionsEnd;
}

POINT IconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}

// Below the anchor, else as low as the work area allows, covering the anchor's lower part; never
// narrower than asked unless the work area is.
RECT PlaceBelow(const RECT& anchor, SIZE size, const RECT& work) {
    const LONG width = std::min(size.cx, work.right - work.left);
    const LONG height = std::min(size.cy, work.bottom - work.top);
    const LONG left = std::max(work.left, std::min(anchor.left, work.right - width));
    const LONG top = anchor.bottom + height <= work.bottom ? anchor.bottom : work.bottom - height;
    return {left, top, left + width, top + height};
}

// To the right of the anchor, else below it, else to its right narrowed to the room that is left; only
// when there is no such room does it cover part of the anchor, as far right as the work area allows.
RECT PlaceBeside(const RECT& anchor, SIZE size, const RECT& work) {
    const auto at = [&size](LONG x, LONG y, LONG width) { return RECT{x, y, x + width, y + size.cy}; };
    const LONG level = std::max(work.top, std::min(anchor.top, work.bottom - size.cy));
    if (anchor.right + size.cx <= work.right)
        return at(anchor.right, level, size.cx);
    if (anchor.bottom + size.cy <= work.bottom)
        return at(std::max(work.left, std::min(anchor.left, work.right - size.cx)), anchor.bottom, size.cx);
    if (work.right - anchor.right >= kNarrowestBeside)
        return at(anchor.right, level, work.right - anchor.right);
    return at(std::max(work.left, work.right - size.cx), level, size.cx);
}

CKolvaneDlg::CKolvaneDlg(CWnd* parent)
    : CDialogEx(IDD_KOLVANE_DIALOG, parent),
      m_hIcon(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

// The icon is shared and never destroyed.
CKolvaneDlg::~CKolvaneDlg() = default;

CDlgCSVEditor* CKolvaneDlg::InputEditor(Table Day::*table) const {
    return m_inputEditors[InputIndex(table)].get();
}

// The window's own messages and commands, one line each; any other goes on to the dialog's table
// (Cancel ends it).
const MessageMap& CKolvaneDlg::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MessageEntry::Message<&CKolvaneDlg::OnSysCommand>(WM_SYSCOMMAND),
        MessageEntry::Message<&CKolvaneDlg::OnPaint>(WM_PAINT),
        MessageEntry::Message<&CKolvaneDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
        MessageEntry::Message<&CKolvaneDlg::OnDestroy>(WM_DESTROY),
        MessageEntry::Command<&CKolvaneDlg::OnOutput>(IDOK, BN_CLICKED),
        MessageEntry::Command<&CKolvaneDlg::OnShowChart>(IDC_SHOW_CHART, BN_CLICKED),
        MessageEntry::Command<&CKolvaneDlg::OnPrintResult>(IDC_PRINT_RESULT, BN_CLICKED),
        MessageEntry::Command<&CKolvaneDlg::OnContinuity>(IDC_CONTINUITY, BN_CLICKED),
    };
    static const MessageMap map{&CDialogEx::GetThisMessageMap(), kEntries};
    return map;
}

const MessageMap& CKolvaneDlg::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CKolvaneDlg::OnInitDialog() {
    const CWaitCursor wait;
    CDialogEx::OnInitDialog();
    AddAboutCommand();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    m_folder = FolderOf(path);
    SetDlgItemText(IDC_INSTRUCTIONS, InstructionText().c_str());
    const bool continuity = GetApp()->GetProfileInt(kSettingsSection, kContinuityEntry, 0) != 0;
    ::CheckDlgButton(m_hWnd, IDC_CONTINUITY, continuity ? BST_CHECKED : BST_UNCHECKED);
    for (size_t i = 0; i < kDayInputCount; ++i)
        OpenEditor(kDayInputs[i], m_inputEditors[i]);
    return TRUE;
}

void CKolvaneDlg::AddAboutCommand() {
    const HMENU menu = GetSystemMenu(FALSE);
    if (!menu)
        return;
    const std::string text = LoadAnsiString(IDS_ABOUTBOX);
    if (text.empty())
        return;
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, text.c_str());
}

// The editor is stored before anything can fail, so that the window owns it whatever follows. Loading
// and the ticks come first: the editor builds its lists from the table when its window is created.
void CKolvaneDlg::OpenEditor(const DayInput& input, std::unique_ptr<CDlgCSVEditor>& editor) {
    editor = std::make_unique<CDlgCSVEditor>(this);
    if (!LoadEditor(*editor, (m_folder + "\\" + input.fileName).c_str()))
        MessageBox(LoadFailedMessage(input).c_str());
    editor->m_ticks.assign(editor->m_cells.Rows(), input.ticks ? 1 : 0);
    // The tables whose columns after the first the plan reads as numbers.
    editor->m_marksZeroReadings = input.table == &Day::aptitude || input.table == &Day::timeline;
    editor->Create(IDD_CSV_EDITOR, this);
    editor->ShowWindow(SW_SHOWNORMAL);
    editor->SetWindowText(input.title);
    editor->m_canClose = FALSE;
}

// A table too large for the memory at hand fails like any other load, so that the other tables still
// open and the output command goes on to report what is wanting. The editor is left empty.
bool CKolvaneDlg::LoadEditor(CDlgCSVEditor& editor, const char* path) {
    try {
        return editor.LoadCsv(path);
    } catch (const std::bad_alloc&) {
        editor.m_header.clear();
        editor.m_cells.Clear();
        MessageBox(kOutOfMemoryText);
        return false;
    }
}

// The low four bits of a system command are the system's own, so ids 16 to 31 all open the About box.
void CKolvaneDlg::OnSysCommand(UINT nID, LPARAM) {
    if ((nID & kSystemCommandMask) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        RequestDefaultProcessing();
    }
}

void CKolvaneDlg::OnPaint() {
    if (!IsIconic()) {
        RequestDefaultProcessing();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client;
    GetClientRect(&client);
    const POINT origin = IconOrigin(client.right - client.left, client.bottom - client.top,
                                    ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    ::DrawIcon(dc.GetSafeHdc(), origin.x, origin.y, m_hIcon);
}

HCURSOR CKolvaneDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

// The input tables as the editors hold them, with every edit and tick; the ticks are read from where
// the grids keep them. The copies share the editors' texts, so only the cell arrays are copied.
Day CKolvaneDlg::DayOfEditors() const {
    Day day;
    for (size_t i = 0; i < kDayInputCount; ++i) {
        const DayInput& input = kDayInputs[i];
        const CDlgCSVEditor& editor = *m_inputEditors[i];
        day.*input.table = Table{editor.m_header, editor.m_cells};
        if (input.ticks)
            day.*input.ticks = editor.m_ticks;
    }
    return day;
}

// Reads the three tables as they stand, with every edit and tick, and either reports the engine's
// message or replaces the result window. The window keeps the levels and head counts of the run.
void CKolvaneDlg::OnOutput() {
    const CWaitCursor wait;
    // Only a start-up cut short by lack of memory leaves an input editor missing.
    if (std::find(m_inputEditors.begin(), m_inputEditors.end(), nullptr) != m_inputEditors.end())
        return;
    const PlanMode mode =
        ::IsDlgButtonChecked(m_hWnd, IDC_CONTINUITY) == BST_CHECKED ? PlanMode::kContinuity : PlanMode::kSlotBySlot;
    const Day day = DayOfEditors();
    const Plan plan = PlanDay(day, mode);
    if (plan.levelsBuilt)
        m_aptitude = IntMatrix(plan.levels);
    if (plan.requiredBuilt)
        m_required = IntMatrix(plan.required);
    if (plan.message) {
        MessageBox(plan.message);
        return;
    }
    m_pChartWindow.reset();
    m_dayChart = MakeDayChart(plan);
    ShowResult(plan, mode);
    ShowShortages(plan);
    ShowStaffing(plan);
    MessageBox(kOutputDone);
}

// A window of the run's output: the editor builds its lists from the table as its window is created,
// so the table goes in first. Shown by the caller, once it stands where it should.
std::unique_ptr<CDlgCSVEditor> CKolvaneDlg::CreateTableWindow(Table table, std::vector<char> ticks, IntMatrix codes) {
    auto editor = std::make_unique<CDlgCSVEditor>(this);
    editor->m_header = std::move(table.header);
    editor->m_cells = std::move(table.cells);
    editor->m_ticks = std::move(ticks);
    editor->m_cellCodes = std::move(codes);
    editor->Create(IDD_CSV_EDITOR, this);
    return editor;
}

// The check box's state lasts to the next start. A setting that cannot be written only fails to last.
void CKolvaneDlg::OnContinuity() {
    GetApp()->WriteProfileInt(kSettingsSection, kContinuityEntry,
                              ::IsDlgButtonChecked(m_hWnd, IDC_CONTINUITY) == BST_CHECKED ? 1 : 0);
}

// The old result window is deleted before the new one is made, so there are never two. The rows short
// of staff open unticked. Its caption names the continuity mode when that made the plan.
void CKolvaneDlg::ShowResult(const Plan& plan, PlanMode mode) {
    if (m_pResultEditor) {
        ::CloseWindow(m_pResultEditor->m_hWnd);
        m_pResultEditor.reset();
    }
    m_pResultEditor = CreateTableWindow(ResultTable(plan), ResultTicks(plan), ResultColourCodes(plan));
    m_pResultEditor->ShowWindow(SW_SHOWNORMAL);
    m_pResultEditor->SetWindowText(mode == PlanMode::kContinuity ? kResultTitleContinuity : kResultTitle);
    m_pResultEditor->AddCommandButton(IDC_SHOW_CHART, chart_texts::kChartTitle);
    m_pResultEditor->AddCommandButton(IDC_PRINT_RESULT, kPrintButton);
}

// Replaces the previous breakdown, or only removes it when no slot was short. It opens before the
// completion message, so that the message stays the last thing a run shows.
void CKolvaneDlg::ShowShortages(const Plan& plan) {
    m_pShortageEditor.reset();
    Table table = BuildShortageTable(plan);
    if (table.cells.Rows() == 0)
        return;
    m_pShortageEditor = CreateTableWindow(std::move(table), {}, ShortageColourCodes(plan));
    m_pShortageEditor->FitColumnsToContent(kWidestBreakdownColumn);
    PlaceNextToResult(*m_pShortageEditor, PlaceBeside);
    m_pShortageEditor->ShowWindow(SW_SHOWNORMAL);
    m_pShortageEditor->SetWindowText(kShortageTitle);
}

// Shown whole in width, so that a short slot reads like a row of the result without scrolling sideways.
void CKolvaneDlg::ShowStaffing(const Plan& plan) {
    m_pStaffingEditor.reset();
    Table table = BuildStaffingTable(plan);
    if (table.cells.Rows() == 0)
        return;
    m_pStaffingEditor = CreateTableWindow(std::move(table), {}, StaffingColourCodes(plan));
    m_pStaffingEditor->FitColumnsToContent(kWidestBreakdownColumn);
    m_pStaffingEditor->FitRowsToContent(kMostStaffingRows);
    PlaceNextToResult(*m_pStaffingEditor, PlaceBelow);
    m_pStaffingEditor->ShowWindow(SW_SHOWNORMAL);
    m_pStaffingEditor->SetWindowText(kStaffingTitle);
}

void CKolvaneDlg::PlaceNextToResult(CDlgCSVEditor& editor, RECT (*place)(const RECT&, SIZE, const RECT&)) {
    RECT result = {}, own = {};
    ::GetWindowRect(m_pResultEditor->m_hWnd, &result);
    ::GetWindowRect(editor.m_hWnd, &own);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoA(::MonitorFromWindow(m_pResultEditor->m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT at = place(result, {own.right - own.left, own.bottom - own.top}, monitor.rcWork);
    ::SetWindowPos(editor.m_hWnd, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Opened from the last run's day, and only shown again while that day stands.
void CKolvaneDlg::OnShowChart() {
    if (!m_pChartWindow) {
        const CWaitCursor wait;
        m_pChartWindow = std::make_unique<CDayChartDlg>(this, DayChart(m_dayChart), NameOf(m_folder.c_str()));
        m_pChartWindow->Create(IDD_DAY_CHART, this);
    }
    m_pChartWindow->ShowWindow(SW_SHOWNORMAL);
    ::SetForegroundWindow(m_pChartWindow->m_hWnd);
}

// The result window's table as it stands, edits included, on paper.
void CKolvaneDlg::OnPrintResult() {
    if (!m_pResultEditor)
        return;
    const UniqueDC printer = RunPrintDialog(m_pResultEditor->m_hWnd);
    if (!printer)
        return;
    const CWaitCursor wait;
    const TableView table(m_pResultEditor->m_header, m_pResultEditor->m_cells);
    if (!PrintResultTable(printer.get(), table, m_pResultEditor->m_cellCodes,
                          PrintTitle(kResultTitle, NameOf(m_folder.c_str()))))
        m_pResultEditor->MessageBox(kPrintFailed);
}

// The objects go in a fixed order, which a window freed of its owner shows as the order its window is
// destroyed in: aptitude, timeline, result, break, breakdown, staffing, any other input, the chart.
void CKolvaneDlg::OnDestroy() {
    RequestDefaultProcessing();
    for (const std::unique_ptr<CDlgCSVEditor>& editor : m_inputEditors) {
        if (editor)
            editor->m_canClose = TRUE;
    }
    const auto input = [this](Table Day::*table) { return &m_inputEditors[InputIndex(table)]; };
    for (std::unique_ptr<CDlgCSVEditor>* const editor : {input(&Day::aptitude), input(&Day::timeline), &m_pResultEditor,
                                                         input(&Day::breaks), &m_pShortageEditor, &m_pStaffingEditor})
        editor->reset();
    for (std::unique_ptr<CDlgCSVEditor>& editor : m_inputEditors)
        editor.reset();
    m_pChartWindow.reset();
}
