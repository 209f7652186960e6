#include "ui/kolvane_dlg.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "chart/texts.h"
#include "chart/titles.h"
#include "engine/cell_codes.h"
#include "engine/cell_colours.h"
#include "engine/pins.h"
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
const char kPlaceEntry[] = "Place ";

namespace {

constexpr UINT kSystemCommandMask = 0xFFF0;
constexpr UINT kSystemCommandStep = 0x10;
static_assert(IDM_SHOW_TABLE + kDayInputCount * kSystemCommandStep <= IDM_SHOW_RESULT);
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

// The pins that could not hold, one a line, the first of them only when they are many.
std::string UnheldPinsMessage(const Plan& plan) {
    constexpr size_t kMostLines = 20;
    std::string text = kPinsNotHeld;
    const std::vector<UnheldPin>& unheld = plan.unheldPins;
    for (size_t i = 0; i < unheld.size() && i < kMostLines; ++i)
        text += DescribeUnheldPin(*plan.day, unheld[i]) + "\r\n";
    if (unheld.size() > kMostLines)
        text += kPinsMoreBefore + std::to_string(unheld.size() - kMostLines) + kPinsMoreAfter;
    return text;
}

std::string PlaceEntry(const char* window) {
    return std::string(kPlaceEntry) + window;
}

std::vector<KeptPlace> InputPlaces() {
    std::vector<KeptPlace> places;
    for (const DayInput& input : kDayInputs)
        places.emplace_back(kSettingsSection, PlaceEntry(input.fileName));
    return places;
}

// The position of the item with command `id` in `menu`; -1 when it has none.
int MenuPosition(HMENU menu, UINT id) {
    for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i) {
        if (::GetMenuItemID(menu, i) == id)
            return i;
    }
    return -1;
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

CKolvaneDlg::CKolvaneDlg(CWnd* parent)
    : CDialogEx(IDD_KOLVANE_DIALOG, parent),
      m_mainPlace(kSettingsSection, PlaceEntry("main")),
      m_inputPlaces(InputPlaces()),
      m_resultPlace(kSettingsSection, PlaceEntry("result")),
      m_shortagePlace(kSettingsSection, PlaceEntry("shortages")),
      m_staffingPlace(kSettingsSection, PlaceEntry("staffing")),
      m_chartPlace(kSettingsSection, PlaceEntry("chart")),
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
        MessageEntry::Message<&CKolvaneDlg::OnWindowPosChanged>(WM_WINDOWPOSCHANGED),
        MessageEntry::Message<&CKolvaneDlg::OnWindowPosChanged>(WM_EXITSIZEMOVE),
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
    AddSystemCommands();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    m_folder = FolderOf(path);
    SetDlgItemText(IDC_INSTRUCTIONS, InstructionText().c_str());
    const bool continuity = GetApp()->GetProfileInt(kSettingsSection, kContinuityEntry, 0) != 0;
    ::CheckDlgButton(m_hWnd, IDC_CONTINUITY, continuity ? BST_CHECKED : BST_UNCHECKED);
    const RECT work = WorkAreaOf(m_hWnd);
    const SIZE size = SizeOf(ScreenRect(m_hWnd));
    MoveWindowTo(m_hWnd, m_mainPlace.Wanted().value_or(
                             BroughtInside({work.left, work.top, work.left + size.cx, work.top + size.cy}, work)));
    m_mainPlace.Follow(m_hWnd);
    for (size_t i = 0; i < kDayInputCount; ++i)
        OpenEditor(kDayInputs[i], m_inputEditors[i]);
    std::vector<Placing> editors;
    for (size_t i = 0; i < kDayInputCount; ++i)
        editors.push_back({m_inputEditors[i]->m_hWnd, &m_inputPlaces[i]});
    const RECT main = ScreenRect(m_hWnd);
    PlaceAround(editors, {m_hWnd}, {main.left, main.top});
    for (const std::unique_ptr<CDlgCSVEditor>& editor : m_inputEditors)
        editor->ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// The About command, and above it one command per input table's window that shows it again once Escape
// has hidden it; the result window's command joins them with the first result (AddShowResultCommand).
void CKolvaneDlg::AddSystemCommands() {
    const HMENU menu = GetSystemMenu(FALSE);
    if (!menu)
        return;
    const std::string text = LoadAnsiString(IDS_ABOUTBOX);
    if (text.empty())
        return;
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    for (size_t i = 0; i < kDayInputCount; ++i)
        ::AppendMenuA(menu, MF_STRING, IDM_SHOW_TABLE + i * kSystemCommandStep,
                      (std::string(kDayInputs[i].title) + kShowWindow).c_str());
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, text.c_str());
}

// After the input tables' commands, before the separator above About.
void CKolvaneDlg::AddShowResultCommand() {
    const HMENU menu = GetSystemMenu(FALSE);
    const int about = menu ? MenuPosition(menu, IDM_ABOUTBOX) : -1;
    if (about < 1 || MenuPosition(menu, IDM_SHOW_RESULT) >= 0)
        return;
    ::InsertMenuA(menu, static_cast<UINT>(about - 1), MF_BYPOSITION | MF_STRING, IDM_SHOW_RESULT,
                  (std::string(kResultTitle) + kShowWindow).c_str());
}

// The table window that a system command shows; null for any other command, or while it has no window.
CDialog* CKolvaneDlg::WindowOfCommand(UINT command) const {
    if (command == IDM_SHOW_RESULT)
        return m_pResultEditor.get();
    for (size_t i = 0; i < kDayInputCount; ++i) {
        if (command == IDM_SHOW_TABLE + i * kSystemCommandStep)
            return m_inputEditors[i].get();
    }
    return nullptr;
}

// Each window at its kept place; the others tiled beside the first of `anchors` that leaves room, else
// cascaded from `origin`.
void CKolvaneDlg::PlaceAround(const std::vector<Placing>& windows, const std::vector<HWND>& anchors, POINT origin) {
    std::vector<const Placing*> unplaced;
    std::vector<SIZE> sizes;
    for (const Placing& placing : windows) {
        if (const std::optional<RECT> kept = placing.place->Wanted()) {
            MoveWindowTo(placing.window, *kept);
        } else {
            unplaced.push_back(&placing);
            sizes.push_back(SizeOf(ScreenRect(placing.window)));
        }
    }
    const RECT work = WorkAreaOf(m_hWnd);
    std::vector<RECT> rects;
    for (size_t i = 0; i < anchors.size() && rects.empty(); ++i)
        rects = Tiled(ScreenRect(anchors[i]), sizes, work);
    if (rects.empty())
        rects = Cascaded(origin, sizes, work, CascadeStep());
    for (size_t i = 0; i < unplaced.size(); ++i)
        MoveWindowTo(unplaced[i]->window, rects[i]);
    for (const Placing& placing : windows)
        placing.place->Follow(placing.window);
}

void CKolvaneDlg::OnWindowPosChanged() {
    RequestDefaultProcessing();
    m_mainPlace.Changed(m_hWnd);
}

// The editor is stored before anything can fail, so that the window owns it whatever follows. Loading
// and the ticks come first: the editor builds its lists from the table when its window is created. It
// is shown once every editor stands where it should.
void CKolvaneDlg::OpenEditor(const DayInput& input, std::unique_ptr<CDlgCSVEditor>& editor) {
    editor = std::make_unique<CDlgCSVEditor>(this);
    editor->m_folder = m_folder;
    editor->m_place = &m_inputPlaces[InputIndex(input.table)];
    if (!LoadEditor(*editor, (m_folder + "\\" + input.fileName).c_str()))
        MessageBox(LoadFailedMessage(input).c_str());
    editor->m_ticks.assign(editor->m_cells.Rows(), input.ticks ? 1 : 0);
    // The tables whose columns after the first the plan reads as numbers.
    editor->m_marksZeroReadings = input.table == &Day::aptitude || input.table == &Day::timeline;
    editor->Create(IDD_CSV_EDITOR, this);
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
    const UINT command = nID & kSystemCommandMask;
    if (command == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else if (CDialog* const window = WindowOfCommand(command)) {
        window->ShowWindow(window->IsIconic() ? SW_RESTORE : SW_SHOW);
        ::SetForegroundWindow(window->m_hWnd);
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

// Reads the three tables as they stand, with every edit and tick, and the pins that fixed.csv holds now,
// and either reports the engine's message or replaces the result window. The window keeps the levels and
// head counts of the run, and its day and plan for the pins that the result window's menu changes.
void CKolvaneDlg::OnOutput() {
    const CWaitCursor wait;
    // Only a start-up cut short by lack of memory leaves an input editor missing.
    if (std::find(m_inputEditors.begin(), m_inputEditors.end(), nullptr) != m_inputEditors.end())
        return;
    const PlanMode mode =
        ::IsDlgButtonChecked(m_hWnd, IDC_CONTINUITY) == BST_CHECKED ? PlanMode::kContinuity : PlanMode::kSlotBySlot;
    auto day = std::make_unique<Day>(DayOfEditors());
    PinsStore pins = ReadPinsStore(PinsPath());
    GivePins(pins, *day);
    auto plan = std::make_unique<Plan>();
    PlanDay(*day, mode, *plan);
    if (plan->levelsBuilt)
        m_aptitude = IntMatrix(plan->levels);
    if (plan->requiredBuilt)
        m_required = IntMatrix(plan->required);
    if (plan->message) {
        MessageBox(plan->message);
        return;
    }
    NotePinsShape(*plan, pins);
    m_day = std::move(day);
    m_plan = std::move(plan);
    m_pins = std::move(pins);
    m_mode = mode;
    m_pChartWindow.reset();
    m_dayChart = MakeDayChart(*m_plan);
    ShowResult(*m_plan, mode);
    ShowShortages(*m_plan);
    ShowStaffing(*m_plan);
    PlaceOutputWindows();
    m_pResultEditor->ShowWindow(SW_SHOWNORMAL);
    for (CDlgCSVEditor* const editor : {m_pShortageEditor.get(), m_pStaffingEditor.get()}) {
        if (editor)
            editor->ShowWindow(SW_SHOWNORMAL);
    }
    if (!m_pins.Usable())
        MessageBox((m_pins.problem + kPinsOff).c_str());
    else if (!m_plan->unheldPins.empty())
        MessageBox(UnheldPinsMessage(*m_plan).c_str());
    MessageBox(kOutputDone);
}

std::string CKolvaneDlg::PinsPath() const {
    return m_folder + "\\" + kPinsInput.fileName;
}

// A window of the run's output: the editor builds its lists from the table as its window is created,
// so the table goes in first. Shown by the caller, once it stands where it should.
std::unique_ptr<CDlgCSVEditor> CKolvaneDlg::CreateTableWindow(Table table, std::vector<char> ticks, IntMatrix codes) {
    auto editor = std::make_unique<CDlgCSVEditor>(this);
    editor->m_folder = m_folder;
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
    m_pResultEditor->m_place = &m_resultPlace;
    m_pResultEditor->m_cellMarks = PinMarks(plan);
    m_pResultEditor->m_cellMenu = this;
    AddShowResultCommand();
    m_pResultEditor->SetWindowText(ModeTitle(kResultTitle, mode).c_str());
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
    m_pShortageEditor->m_place = &m_shortagePlace;
    m_pShortageEditor->FitColumnsToContent(kWidestBreakdownColumn);
    m_pShortageEditor->SetWindowText(kShortageTitle);
}

// Shown whole in width, so that a short slot reads like a row of the result without scrolling sideways.
void CKolvaneDlg::ShowStaffing(const Plan& plan) {
    m_pStaffingEditor.reset();
    Table table = BuildStaffingTable(plan);
    if (table.cells.Rows() == 0)
        return;
    m_pStaffingEditor = CreateTableWindow(std::move(table), {}, StaffingColourCodes(plan));
    m_pStaffingEditor->m_place = &m_staffingPlace;
    m_pStaffingEditor->FitColumnsToContent(kWidestBreakdownColumn);
    m_pStaffingEditor->FitRowsToContent(kMostStaffingRows);
    m_pStaffingEditor->SetWindowText(kStaffingTitle);
}

// The result, its breakdown and the staffing beside the main window, else over the rest of it beside
// its output button, so that none covers another or the button; cascaded after the input editors where
// the screen is too small even for that.
void CKolvaneDlg::PlaceOutputWindows() {
    std::vector<Placing> windows = {{m_pResultEditor->m_hWnd, &m_resultPlace}};
    if (m_pShortageEditor)
        windows.push_back({m_pShortageEditor->m_hWnd, &m_shortagePlace});
    if (m_pStaffingEditor)
        windows.push_back({m_pStaffingEditor->m_hWnd, &m_staffingPlace});
    const RECT main = ScreenRect(m_hWnd);
    const LONG editors = static_cast<LONG>(kDayInputCount) * CascadeStep();
    PlaceAround(windows, {m_hWnd, GetDlgItem(IDOK)}, {main.left + editors, main.top + editors});
}

// Opened from the last run's day, and only shown again while that day stands.
void CKolvaneDlg::OnShowChart() {
    if (!m_pChartWindow) {
        const CWaitCursor wait;
        m_pChartWindow = std::make_unique<CDayChartDlg>(this, DayChart(m_dayChart), NameOf(m_folder.c_str()));
        m_pChartWindow->m_place = &m_chartPlace;
        m_pChartWindow->Create(IDD_DAY_CHART, this);
        const HWND chart = m_pChartWindow->m_hWnd;
        const RECT beside = ScreenRect(m_pResultEditor ? m_pResultEditor->m_hWnd : m_hWnd);
        const RECT work = WorkAreaNear(beside);
        MoveWindowTo(chart, m_chartPlace.Wanted().value_or(
                                BroughtInside(PlaceBeside(beside, SizeOf(ScreenRect(chart)), work), work)));
        m_chartPlace.Follow(chart);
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
                          PrintTitle(kResultTitle, m_dayChart.mode, NameOf(m_folder.c_str())),
                          &m_pResultEditor->m_cellMarks))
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

// The menu on a worker's cell of the result: each task the worker can take there with what it does to
// the slot's total, the pins' own commands, then the slot's free workers ranked for the cell's task.
std::vector<CellMenuEntry> CKolvaneDlg::CellMenu(uint32_t row, uint32_t column) {
    m_menuActions.clear();
    std::vector<CellMenuEntry> entries;
    if (!m_plan || column == 0 || row >= m_plan->Slots() || column > m_plan->Workers())
        return entries;
    const Plan& plan = *m_plan;
    const uint32_t worker = column - 1;
    const auto add = [&](std::string text, bool enabled, PinAction action = {}) {
        entries.push_back({std::move(text), enabled && m_pins.Usable()});
        m_menuActions.push_back(action);
    };
    const auto line = [&]() { add(std::string(), true); };
    if (!m_pins.Usable())
        add(kMenuPinsUnusable, false);
    const bool anyPin = !plan.pins.empty() || !plan.unheldPins.empty();
    if (plan.availability.At(row, worker) != 0) {
        add(engine_texts::kPinOnBreak, false);
        add(kMenuUnpinAll, anyPin, {PinAction::Kind::kClearAll});
        return entries;
    }
    const CellPinOptions options = m_pinFinder.Find(plan, row, worker);
    const int32_t own = plan.PinAt(row, worker);
    for (const PinOutcome& choice : options.tasks) {
        add(std::string(plan.TaskName(choice.code)) + ChangeText(options, choice), own != choice.code,
            {PinAction::Kind::kPin, worker, choice.code, -1});
    }
    line();
    add(kMenuKeepFree, own != CELL_FREE, {PinAction::Kind::kPin, worker, CELL_FREE, -1});
    add(kMenuUnpin, own != kNoPin, {PinAction::Kind::kPin, worker, kNoPin, -1});
    add(kMenuUnpinAll, anyPin, {PinAction::Kind::kClearAll});
    if (options.cellTask >= 0 && !options.candidates.empty()) {
        line();
        add(kMenuCandidates + std::string(plan.TaskName(options.cellTask)), false);
        constexpr size_t kMostCandidates = 15;
        for (size_t i = 0; i < options.candidates.size() && i < kMostCandidates; ++i) {
            const PinOutcome& candidate = options.candidates[i];
            const auto other = static_cast<uint32_t>(candidate.code);
            const int32_t released = other != worker && own == options.cellTask ? static_cast<int32_t>(worker) : -1;
            add(std::string(plan.WorkerName(other)) + ChangeText(options, candidate), true,
                {PinAction::Kind::kPin, other, options.cellTask, released});
        }
    }
    return entries;
}

// The pins change in the store and go to fixed.csv at once; the day is planned again with them, in the
// windows that stand.
void CKolvaneDlg::OnCellMenuChoice(uint32_t row, uint32_t column, size_t entry) {
    static_cast<void>(column);
    if (!m_plan || entry >= m_menuActions.size() || row >= m_plan->Slots() || !m_pins.Usable())
        return;
    const PinAction action = m_menuActions[entry];
    const Plan& plan = *m_plan;
    const auto slotRow = static_cast<uint32_t>(plan.slotRows[row]);
    const auto rowOf = [&](uint32_t worker) { return static_cast<uint32_t>(plan.workerRows[worker]); };
    const std::vector<std::string>& tasks = m_day->aptitude.header;
    bool changed = false;
    if (action.kind == PinAction::Kind::kClearAll) {
        changed = ClearPinTexts(m_pins);
    } else if (action.kind == PinAction::Kind::kPin) {
        const std::string text = action.code == kNoPin ? std::string() : PinText(tasks, action.code);
        changed = SetPinText(m_pins, m_day->breaks, slotRow, rowOf(action.worker), text);
        if (changed && action.released >= 0)
            SetPinText(m_pins, m_day->breaks, slotRow, rowOf(static_cast<uint32_t>(action.released)), "");
    }
    if (!changed)
        return;
    const CWaitCursor wait;
    ReplanPins();
    if (!SavePinsStore(PinsPath(), m_pins))
        MessageBox(kPinsNotSaved);
}

// The result window keeps its rows, scroll and selection; the breakdown and the staffing stand where
// they stood, one that a slot now calls for opens beside the result; an open chart shows the new day.
void CKolvaneDlg::ReplanPins() {
    GivePins(m_pins, *m_day);
    PlanDay(*m_day, m_mode, *m_plan);
    const Plan& plan = *m_plan;
    m_dayChart = MakeDayChart(plan);
    if (m_pResultEditor)
        m_pResultEditor->ReplaceContents(std::move(ResultTable(plan).cells), ResultTicks(plan), ResultColourCodes(plan),
                                         PinMarks(plan));
    RefreshTableWindow(m_pShortageEditor, &CKolvaneDlg::ShowShortages);
    RefreshTableWindow(m_pStaffingEditor, &CKolvaneDlg::ShowStaffing);
    if (m_pChartWindow) {
        const bool shown = ::IsWindowVisible(m_pChartWindow->m_hWnd) != FALSE;
        m_pChartWindow.reset();
        if (shown)
            OnShowChart();
    }
}

// Made again from the plan: where it stood, or beside the result when it is new.
void CKolvaneDlg::RefreshTableWindow(std::unique_ptr<CDlgCSVEditor>& editor, void (CKolvaneDlg::*show)(const Plan&)) {
    std::optional<RECT> stood;
    if (editor && ::IsWindowVisible(editor->m_hWnd))
        stood = ScreenRect(editor->m_hWnd);
    (this->*show)(*m_plan);
    if (!editor)
        return;
    const HWND window = editor->m_hWnd;
    if (!stood) {
        const RECT beside = ScreenRect(m_pResultEditor ? m_pResultEditor->m_hWnd : m_hWnd);
        const RECT work = WorkAreaNear(beside);
        stood = BroughtInside(PlaceBeside(beside, SizeOf(ScreenRect(window)), work), work);
    }
    MoveWindowTo(window, *stood);
    if (editor->m_place)
        editor->m_place->Follow(window);
    editor->ShowWindow(SW_SHOWNOACTIVATE);
}
