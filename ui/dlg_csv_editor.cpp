#include "ui/dlg_csv_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/table_check.h"
#include "core/table_load.h"
#include "core/table_paste.h"
#include "core/table_save.h"
#include "core/texts.h"
#include "core/type_ahead.h"
#include "core/wide_text.h"
#include "engine/cell_colours.h"
#include "engine/number.h"
#include "engine/texts.h"
#include "ui/framework/clipboard.h"
#include "ui/framework/dpi.h"
#include "ui/framework/file_dialog.h"
#include "ui/framework/handles.h"
#include "ui/painting.h"
#include "ui/resource.h"
#include "ui/texts.h"

using namespace ui_texts;

namespace {

constexpr int kPixelsPerHeadingByte = 10;
constexpr int kEmptyHeadingWidth = 60;
// Sizes at 96 dpi, scaled to the monitor's. The field list and the edit box take a fixed strip on the
// right, the button one at the bottom.
constexpr int kSideWidth = 160;
constexpr int kGap = 4;
constexpr int kBottomHeight = 40;
constexpr int kBarHeight = 24;
constexpr int kButtonWidth = 120;
constexpr int kFieldNameWidth = 100;
constexpr int kFieldValueWidth = 40;
// What a list cell keeps free around its text.
constexpr int kCellPadding = 12;
// The most texts of one column that are measured to widen it (display_scale.h, TextsToMeasure).
constexpr size_t kMostTextsMeasured = 4096;
// The rows whose texts widen a column other than the first, above 96 dpi.
constexpr uint32_t kMostRowsMeasured = 20'000;
// What a custom-draw stage asks for to colour each item and cell.
constexpr LRESULT kEveryCell = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW | CDRF_NEWFONT;
// The owner's entries that a cell's menu takes at most; the ids after IDM_CELL_FIRST are theirs.
constexpr size_t kMostCellEntries = 256;

// Whether `text` shows whole in cell (item, subItem) as the list stands now, with `padding` beside it.
bool FitsInCell(const CListCtrl& list, int item, int subItem, const std::string& text, int padding) {
    RECT cell = {};
    cell.top = subItem;
    cell.left = LVIR_LABEL;
    if (!::SendMessageA(list.m_hWnd, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(&cell)))
        return true;
    return list.TextWidth(text.data(), text.size()) + padding <= cell.right - cell.left;
}

}  // namespace

CDlgCSVEditor::CDlgCSVEditor(CWnd* parent) : CDialogEx(IDD_CSV_EDITOR, parent) {}

CDlgCSVEditor::~CDlgCSVEditor() = default;

const CRuntimeClass* CDlgCSVEditor::GetThisClass() {
    static const CRuntimeClass info{"CDlgCSVEditor", CDialogEx::GetThisClass()};
    return &info;
}

const CRuntimeClass* CDlgCSVEditor::GetRuntimeClass() const {
    return GetThisClass();
}

// One line per message, command and notification; anything else, the Cancel command among them, goes
// on to the dialog's table.
const MessageMap& CDlgCSVEditor::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MessageEntry::Message<&CDlgCSVEditor::OnSize>(WM_SIZE),
        MessageEntry::Message<&CDlgCSVEditor::OnWindowPosChanged>(WM_WINDOWPOSCHANGED),
        MessageEntry::Message<&CDlgCSVEditor::OnWindowPosChanged>(WM_EXITSIZEMOVE),
        MessageEntry::Message<&CDlgCSVEditor::OnDpiChanged>(WM_DPICHANGED),
        MessageEntry::Message<&CDlgCSVEditor::OnClose>(WM_CLOSE),
        MessageEntry::Message<&CDlgCSVEditor::OnContextMenu>(WM_CONTEXTMENU),
        MessageEntry::Command<&CDlgCSVEditor::OnExportCsv>(IDC_EXPORT_CSV, BN_CLICKED),
        MessageEntry::Command<&CDlgCSVEditor::OnEditChange>(IDC_VALUE_EDIT, EN_CHANGE),
        MessageEntry::Command<&CDlgCSVEditor::OnIdOk>(IDOK, BN_CLICKED),
        MessageEntry::Command<&CDlgCSVEditor::OnUndo>(IDM_GRID_UNDO, 0),
        MessageEntry::Command<&CDlgCSVEditor::OnRedo>(IDM_GRID_REDO, 0),
        MessageEntry::Command<&CDlgCSVEditor::OnCopy>(IDM_GRID_COPY, 0),
        MessageEntry::Command<&CDlgCSVEditor::OnCopyTable>(IDM_GRID_COPY_TABLE, 0),
        MessageEntry::Command<&CDlgCSVEditor::OnPaste>(IDM_GRID_PASTE, 0),
        MessageEntry::Command<&CDlgCSVEditor::OnSelectAll>(IDM_GRID_SELECT_ALL, 0),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridStateChanged>(IDC_GRID, LVN_ITEMCHANGED),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridStateChanged>(IDC_GRID, LVN_ODSTATECHANGED),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridGetDispInfo>(IDC_GRID, LVN_GETDISPINFOA),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridSetDispInfo>(IDC_GRID, LVN_SETDISPINFOA),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridKeyDown>(IDC_GRID, LVN_KEYDOWN),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridFindItem>(IDC_GRID, LVN_ODFINDITEMA),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridFindItem>(IDC_GRID, LVN_ODFINDITEMW),
        MessageEntry::Notify<&CDlgCSVEditor::OnFieldListChanged>(IDC_FIELD_LIST, LVN_ITEMCHANGED),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridCustomDraw>(IDC_GRID, NM_CUSTOMDRAW),
        MessageEntry::Notify<&CDlgCSVEditor::OnFieldListCustomDraw>(IDC_FIELD_LIST, NM_CUSTOMDRAW),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridGetInfoTip>(IDC_GRID, LVN_GETINFOTIPA),
        MessageEntry::Notify<&CDlgCSVEditor::OnFieldListGetInfoTip>(IDC_FIELD_LIST, LVN_GETINFOTIPA),
        MessageEntry::Command<&CDlgCSVEditor::PassToOwner<IDC_SHOW_CHART>>(IDC_SHOW_CHART, BN_CLICKED),
        MessageEntry::Command<&CDlgCSVEditor::PassToOwner<IDC_PRINT_RESULT>>(IDC_PRINT_RESULT, BN_CLICKED),
    };
    static const MessageMap map{&CDialogEx::GetThisMessageMap(), kEntries};
    return map;
}

const MessageMap& CDlgCSVEditor::GetMessageMap() const {
    return GetThisMessageMap();
}

void CDlgCSVEditor::DoDataExchange(CDataExchange* exchange) {
    CDialogEx::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_GRID, m_grid);
    DDX_Control(exchange, IDC_FIELD_LIST, m_fieldList);
}

// The lists are built once, here, from the table filled before the window was created. The grid is an
// owner-data list: it asks for the cells and ticks of the rows it shows, so a table of any size opens at
// once.
BOOL CDlgCSVEditor::OnInitDialog() {
    CDialogEx::OnInitDialog();
    const HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // Check boxes first: turning them on reports every row unticked, before the ticks exist.
    m_grid.SetExtendedStyle(m_grid.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    m_fieldList.SetExtendedStyle(m_fieldList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // Cut-off texts show whole in a tip where the pointer rests.
    m_grid.SetExtendedStyle(m_grid.GetExtendedStyle() | LVS_EX_INFOTIP);
    m_fieldList.SetExtendedStyle(m_fieldList.GetExtendedStyle() | LVS_EX_INFOTIP);
    m_dpi = WindowDpi(m_hWnd);
    m_grid.SetRedraw(FALSE);
    m_fieldList.SetRedraw(FALSE);
    m_fieldList.InsertColumn(0, kFieldHeading, LVCFMT_LEFT, Scaled(kFieldNameWidth));
    m_fieldList.InsertColumn(1, kValueHeading, LVCFMT_LEFT, Scaled(kFieldValueWidth));
    // Every name is inserted in front of this item, which therefore ends last: the extra empty field.
    m_fieldList.InsertItem(0, "");
    for (size_t i = 0; i < m_header.size(); ++i) {
        const std::string& name = m_header[i];
        const int width = name.empty() ? kEmptyHeadingWidth : static_cast<int>(name.size()) * kPixelsPerHeadingByte;
        m_grid.InsertColumn(static_cast<int>(i), name.c_str(), LVCFMT_LEFT, Scaled(width));
        m_fieldList.InsertItem(static_cast<int>(i), name.c_str());
    }
    // Ticks set before the window was created stand; rows without one start unticked.
    m_ticks.resize(m_cells.Rows(), 0);
    m_grid.KeepTicksIn(m_ticks);
    m_grid.SetItemCountEx(static_cast<int>(m_cells.Rows()));
    WidenColumnsToTexts();
    m_grid.SetRedraw(TRUE);
    m_fieldList.SetRedraw(TRUE);
    m_curRow = -1;
    m_curField = -1;
    return TRUE;
}

// Every item change of the grid (selection, tick, text) refreshes the field list from the selected row.
void CDlgCSVEditor::OnGridStateChanged(NMHDR& notification) {
    m_grid.FollowSelection(notification);
    OnGridItemChanged();
}

void CDlgCSVEditor::OnGridGetDispInfo(NMHDR& notification) {
    FillCell(reinterpret_cast<NMLVDISPINFOA&>(notification).item);
}

void CDlgCSVEditor::OnGridSetDispInfo(NMHDR& notification) {
    StoreCell(reinterpret_cast<const NMLVDISPINFOA&>(notification).item);
}

void CDlgCSVEditor::OnFieldListChanged(NMHDR& notification) {
    m_fieldList.FollowSelection(notification);
    ShowSelectedField();
}

void CDlgCSVEditor::OnGridGetInfoTip(NMHDR& notification) {
    ShowTip(m_grid, reinterpret_cast<NMLVGETINFOTIPA&>(notification));
}

void CDlgCSVEditor::OnFieldListGetInfoTip(NMHDR& notification) {
    ShowTip(m_fieldList, reinterpret_cast<NMLVGETINFOTIPA&>(notification));
}

template <int Id>
void CDlgCSVEditor::PassToOwner() {
    ::SendMessageA(::GetWindow(m_hWnd, GW_OWNER), WM_COMMAND, MAKEWPARAM(Id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(Id)));
}

// The list asks once per visible cell; only those cost anything, whatever the table's size. Every cell
// is given its background, since a colour set for one cell would otherwise carry over to the next. Every
// stage gets the same reply, which asks for each item and cell and takes their colours: the dialog then
// writes its reply once, not once per cell.
LRESULT CDlgCSVEditor::OnGridCustomDraw(NMHDR& notification) {
    auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(notification);
    if (m_cellCodes.Rows() == 0)
        return m_marksZeroReadings ? DrawZeroReadings(draw) : CDRF_DODEFAULT;
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    if (draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        draw.clrTextBk = CellBackground(row, draw.iSubItem);
        if (Marked(row, draw.iSubItem))
            return kEveryCell | CDRF_NOTIFYPOSTPAINT;
    }
    if (draw.nmcd.dwDrawStage == (CDDS_ITEMPOSTPAINT | CDDS_SUBITEM)) {
        DrawMark(draw);
        return CDRF_DODEFAULT;
    }
    return kEveryCell;
}

bool CDlgCSVEditor::Marked(int row, int column) const {
    int32_t mark = 0;
    return row >= 0 && column >= 0 &&
           m_cellMarks.GetAt(static_cast<uint32_t>(row), static_cast<uint32_t>(column), mark) && mark != 0;
}

// Over the cell the list has just drawn, where the list says it stands.
void CDlgCSVEditor::DrawMark(const NMLVCUSTOMDRAW& draw) const {
    RECT cell = {};
    cell.top = draw.iSubItem;
    cell.left = LVIR_BOUNDS;
    if (!::SendMessageA(m_grid.m_hWnd, LVM_GETSUBITEMRECT, draw.nmcd.dwItemSpec, reinterpret_cast<LPARAM>(&cell)))
        return;
    PinMark(draw.nmcd.hdc, cell, std::max<int>(4, (cell.bottom - cell.top) / 2));
}

void CDlgCSVEditor::ReplaceContents(TextMatrix cells, std::vector<char> ticks, IntMatrix codes, IntMatrix marks) {
    const uint32_t rows = cells.Rows();
    m_cells = std::move(cells);
    ticks.resize(rows, 0);
    m_ticks = std::move(ticks);
    m_cellCodes = std::move(codes);
    m_cellMarks = std::move(marks);
    m_history = EditHistory();
    if (m_grid.GetItemCount() != static_cast<int>(rows))
        m_grid.SetItemCountEx(static_cast<int>(rows), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    // New texts widen their columns as the first ones did; none narrows under the planner's eyes.
    WidenColumnsToTexts();
    ::InvalidateRect(m_grid.m_hWnd, nullptr, FALSE);
    OnGridItemChanged();
}

// Marks are looked for in the shown rows only, as they are drawn, so that loading, typing and pasting
// cost nothing more on a table of any size. A paint or a row without a mark is left to the list.
LRESULT CDlgCSVEditor::DrawZeroReadings(NMLVCUSTOMDRAW& draw) const {
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return ShownRowReadsAsZero() ? kEveryCell : CDRF_DODEFAULT;
        case CDDS_ITEMPREPAINT:
            return RowReadsAsZero(row) ? kEveryCell : CDRF_DODEFAULT;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            if (!RowReadsAsZero(row))
                return CDRF_DODEFAULT;
            draw.clrTextBk = CellBackground(row, draw.iSubItem);
            return kEveryCell;
        default:
            return CDRF_DODEFAULT;
    }
}

// The field list's items are the current row's fields: a marked field's value is marked there too.
LRESULT CDlgCSVEditor::OnFieldListCustomDraw(NMHDR& notification) {
    auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(notification);
    if (!m_marksZeroReadings || !RowReadsAsZero(m_curRow))
        return CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        const bool marked = draw.iSubItem == 1 && ReadsAsZero(m_curRow, static_cast<int>(draw.nmcd.dwItemSpec));
        draw.clrTextBk = marked ? ToColorRef(kShortColour) : ::GetSysColor(COLOR_WINDOW);
    }
    return kEveryCell;
}

COLORREF CDlgCSVEditor::CellBackground(int row, int column) const {
    if (row >= 0 && column >= 0 && static_cast<uint32_t>(row) < m_cellCodes.Rows() &&
        static_cast<uint32_t>(column) < m_cellCodes.Columns()) {
        if (const auto colour = CodeColour(m_cellCodes.At(static_cast<uint32_t>(row), static_cast<uint32_t>(column))))
            return ToColorRef(*colour);
    }
    if (ReadsAsZero(row, column))
        return ToColorRef(kShortColour);
    return ::GetSysColor(COLOR_WINDOW);
}

bool CDlgCSVEditor::ReadsAsZero(int row, int column) const {
    if (!m_marksZeroReadings || row < 0 || column < 1 || static_cast<uint32_t>(row) >= m_cells.Rows() ||
        static_cast<uint32_t>(column) >= m_cells.Columns())
        return false;
    return ReadsAsZeroButHoldsDigit(m_cells.At(static_cast<uint32_t>(row), static_cast<uint32_t>(column)));
}

bool CDlgCSVEditor::RowReadsAsZero(int row) const {
    for (uint32_t c = 1; c < m_cells.Columns(); ++c) {
        if (ReadsAsZero(row, static_cast<int>(c)))
            return true;
    }
    return false;
}

// The rows from the top one to one past a page, a partly shown row at the bottom among them.
bool CDlgCSVEditor::ShownRowReadsAsZero() const {
    const auto top = static_cast<int>(::SendMessageA(m_grid.m_hWnd, LVM_GETTOPINDEX, 0, 0));
    const auto page = static_cast<int>(::SendMessageA(m_grid.m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
    for (int row = std::max(top, 0); row <= top + page; ++row) {
        if (RowReadsAsZero(row))
            return true;
    }
    return false;
}

// The list asks per row; the cell is the one under the pointer, or the asked sub-item when the pointer
// is elsewhere (a tip asked for by keyboard or by a test). A marked cell's tip says how it reads and
// what to type; a text that shows whole needs no tip. The field list's items are the current row's
// fields.
void CDlgCSVEditor::ShowTip(const CListCtrl& list, NMLVGETINFOTIPA& tip) const {
    if (!tip.pszText || tip.cchTextMax <= 0 || tip.iItem < 0)
        return;
    const int pointed = list.SubItemUnderPointer(tip.iItem);
    const int subItem = pointed >= 0 ? pointed : tip.iSubItem;
    const bool onGrid = &list == &m_grid;
    const int row = onGrid ? tip.iItem : m_curRow;
    const int column = onGrid ? subItem : tip.iItem;
    std::string text;
    if (ReadsAsZero(row, column)) {
        text = kZeroReadingOpen + std::string(m_cells.At(static_cast<uint32_t>(row), static_cast<uint32_t>(column))) +
               engine_texts::kReadsAsZero + kTypeHalfWidthDigits;
    } else {
        text = list.GetItemText(tip.iItem, subItem);
        if (FitsInCell(list, tip.iItem, subItem, text, Scaled(kCellPadding)))
            text.clear();
    }
    const size_t length = std::min(text.size(), static_cast<size_t>(tip.cchTextMax) - 1);
    std::copy_n(text.data(), length, tip.pszText);
    tip.pszText[length] = '\0';
}

void CDlgCSVEditor::AddCommandButton(int id, const char* text) {
    const HWND button =
        ::CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                          Scaled(kButtonWidth), Scaled(kBarHeight), m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(button, WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT)), TRUE);
    m_commandButtons.push_back(id);
    OnSize(0, 0, 0);
}

// Measured in the list's own font; every cell is looked at, which for a breakdown is a few thousand.
// Columns wider than `limit` are cut to it only as far as the monitor's width needs: room left over
// goes back to them.
void CDlgCSVEditor::FitColumnsToContent(int limit) {
    std::vector<int> natural;
    for (size_t c = 0; c < m_header.size(); ++c) {
        int widest = m_grid.TextWidth(m_header[c].data(), m_header[c].size());
        for (uint32_t r = 0; r < m_cells.Rows(); ++r) {
            const std::string_view text = m_cells.At(r, static_cast<uint32_t>(c));
            widest = std::max(widest, m_grid.TextWidth(text.data(), text.size()));
        }
        // The first column also holds the check box.
        const int box = c == 0 ? ::GetSystemMetrics(SM_CXSMICON) + Scaled(6) : 0;
        natural.push_back(widest + Scaled(kCellPadding) + box);
    }
    RECT frame = {}, client = {};
    ::GetWindowRect(m_hWnd, &frame);
    GetClientRect(&client);
    const int extra = ::GetSystemMetrics(SM_CXVSCROLL) + Scaled(8 + kGap + kSideWidth) + (frame.right - frame.left) -
                      (client.right - client.left);
    limit = Scaled(limit);
    const RECT work = WorkAreaOf(m_hWnd);
    const int room = work.right - work.left;
    std::vector<int> widths = natural;
    int total = 0;
    for (const int width : natural)
        total += width;
    if (total + extra > room) {
        total = 0;
        for (int& width : widths) {
            width = std::min(width, limit);
            total += width;
        }
        for (size_t c = 0; c < widths.size() && total + extra < room; ++c) {
            const int more = std::min(natural[c] - widths[c], room - extra - total);
            widths[c] += more;
            total += more;
        }
    }
    for (size_t c = 0; c < widths.size(); ++c)
        m_grid.SetColumnWidth(static_cast<int>(c), widths[c]);
    const int width = std::min(std::max<int>(total + extra, frame.right - frame.left), room);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgCSVEditor::FitRowsToContent(int mostRows) {
    constexpr int kFewestRows = 3;
    RECT row = {};
    row.left = LVIR_BOUNDS;
    const bool hasRow =
        m_cells.Rows() > 0 && ::SendMessageA(m_grid.m_hWnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    const int rowHeight = hasRow ? row.bottom - row.top : Scaled(18);
    RECT heading = {};
    ::GetWindowRect(reinterpret_cast<HWND>(::SendMessageA(m_grid.m_hWnd, LVM_GETHEADER, 0, 0)), &heading);
    const int rows = std::clamp(static_cast<int>(std::min<uint32_t>(m_cells.Rows(), 1000)), kFewestRows, mostRows);
    const int gridHeight =
        (heading.bottom - heading.top) + rows * rowHeight + ::GetSystemMetrics(SM_CYHSCROLL) + Scaled(8);
    RECT frame = {}, client = {};
    ::GetWindowRect(m_hWnd, &frame);
    GetClientRect(&client);
    const int height = gridHeight + Scaled(kBottomHeight) + (frame.bottom - frame.top) - (client.bottom - client.top);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The work is that of one row, whatever the table's size: the selected row is followed, not searched.
void CDlgCSVEditor::OnGridItemChanged() {
    const int selected = m_grid.GetSelectedItem();
    if (selected >= 0 && selected != m_curRow)
        m_history.Seal();
    if (selected >= 0) {
        for (uint32_t c = 0; c < m_cells.Columns(); ++c)
            m_fieldList.SetItemText(static_cast<int>(c), 1, m_cells.At(static_cast<uint32_t>(selected), c).c_str());
        m_curRow = selected;
        FitValueColumn();
    }
    ShowSelectedField();
}

// The text is copied, cut to the buffer the list offers, rather than pointed to: a reader in another
// process gets it through that buffer.
void CDlgCSVEditor::FillCell(LVITEMA& item) const {
    if (item.iItem < 0 || static_cast<uint32_t>(item.iItem) >= m_cells.Rows())
        return;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        std::string_view text;
        if (item.iSubItem >= 0 && static_cast<uint32_t>(item.iSubItem) < m_cells.Columns())
            text = m_cells.At(static_cast<uint32_t>(item.iItem), static_cast<uint32_t>(item.iSubItem));
        const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax) - 1);
        std::copy_n(text.data(), length, item.pszText);
        item.pszText[length] = '\0';
    }
    m_grid.FillTick(item);
}

// A text set on the grid is the cell's new value; the field list shows it at once if its row is shown
// there, so that the edit box never writes back the old one.
void CDlgCSVEditor::StoreCell(const LVITEMA& item) {
    if (!item.pszText || item.iItem < 0 || item.iSubItem < 0)
        return;
    const auto row = static_cast<uint32_t>(item.iItem);
    const auto column = static_cast<uint32_t>(item.iSubItem);
    if (!m_cells.SetAt(row, column, std::string(item.pszText)))
        return;
    if (item.iItem == m_curRow) {
        m_fieldList.SetItemText(item.iSubItem, 1, item.pszText);
        WidenValueColumn(item.pszText);
    }
}

// The current field is set before the edit box is written: writing it runs OnEditChange at once, which
// must store the value back into the cell it came from.
void CDlgCSVEditor::ShowSelectedField() {
    const int field = m_fieldList.GetSelectedItem();
    if (field < 0)
        return;
    if (field != m_curField)
        m_history.Seal();
    m_curField = field;
    SetDlgItemText(IDC_VALUE_EDIT, m_fieldList.GetItemText(field, 1).c_str());
}

// A position outside the matrix (the extra field) stores nothing; only the field list shows the text.
// A text that differs from the cell's is typing, which undo takes back.
void CDlgCSVEditor::OnEditChange() {
    if (m_curRow == -1 || m_curField == -1)
        return;
    const std::string text = GetDlgItemText(IDC_VALUE_EDIT);
    const auto row = static_cast<uint32_t>(m_curRow);
    const auto column = static_cast<uint32_t>(m_curField);
    if (row < m_cells.Rows() && column < m_cells.Columns() && m_cells.At(row, column) != text)
        m_history.RecordTyping({row, column, std::string(m_cells.At(row, column)), text});
    m_cells.SetAt(static_cast<uint32_t>(m_curRow), static_cast<uint32_t>(m_curField), text);
    m_grid.SetItemText(m_curRow, m_curField, text.c_str());
    m_fieldList.SetItemText(m_curField, 1, text.c_str());
    WidenValueColumn(text);
}

// The client rectangle gives the figures, the strips' sizes scaled to the window's dpi; sizes below the
// strips go negative unclamped.
void CDlgCSVEditor::OnSize(UINT, int, int) {
    RequestDefaultProcessing();
    if (!m_grid.m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int side = Scaled(kSideWidth);
    const int gap = Scaled(kGap);
    const int bar = Scaled(kBarHeight);
    const int button = Scaled(kButtonWidth);
    const int listHeight = height - Scaled(kBottomHeight);
    const int barTop = listHeight + gap;
    const int sideLeft = width - side;
    ::SetWindowPos(GetDlgItem(IDC_GRID), nullptr, 0, 0, sideLeft - gap, listHeight, kMoveControl);
    ::SetWindowPos(GetDlgItem(IDC_FIELD_LIST), nullptr, sideLeft, 0, side, listHeight, kMoveControl);
    ::SetWindowPos(GetDlgItem(IDC_VALUE_EDIT), nullptr, sideLeft, barTop, side, bar, kMoveControl);
    ::SetWindowPos(GetDlgItem(IDC_EXPORT_CSV), nullptr, 0, barTop, button, bar, kMoveControl);
    for (size_t i = 0; i < m_commandButtons.size(); ++i) {
        const int left = static_cast<int>(i + 1) * (button + gap);
        ::SetWindowPos(GetDlgItem(m_commandButtons[i]), nullptr, left, barTop, button, bar, kMoveControl);
    }
}

void CDlgCSVEditor::OnWindowPosChanged() {
    RequestDefaultProcessing();
    if (m_place)
        m_place->Changed(m_hWnd);
}

// Moved to a monitor of another dpi: the columns keep their widths as the planner left them, in the
// new scale, and the window takes the rectangle that the system suggests. The dialog manager then
// scales its font and the template's controls; the buttons made here take the new font.
void CDlgCSVEditor::OnDpiChanged(UINT dpis, LPARAM suggested) {
    RequestDefaultProcessing();
    const int dpi = DpiOfChange(dpis);
    if (dpi <= 0 || dpi == m_dpi || !m_grid.m_hWnd)
        return;
    for (CListCtrl* const list : {&m_grid, &m_fieldList}) {
        for (int c = 0; c < list->GetColumnCount(); ++c)
            list->SetColumnWidth(c, Rescaled(list->GetColumnWidth(c), m_dpi, dpi));
    }
    m_dpi = dpi;
    const RECT& at = *reinterpret_cast<const RECT*>(suggested);
    ::SetWindowPos(m_hWnd, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    const auto font = static_cast<WPARAM>(SendMessage(WM_GETFONT));
    for (const int id : m_commandButtons)
        ::SendMessageA(GetDlgItem(id), WM_SETFONT, font, TRUE);
    OnSize(0, 0, 0);
}

int CDlgCSVEditor::Scaled(int pixels) const {
    return ScaledToDpi(pixels, m_dpi);
}

// What a grid column keeps beside its text: the cell's padding, and in the first column the check box
// too, read from the list where there is a row to read it from.
int CDlgCSVEditor::TextRoom(int column) const {
    int room = Scaled(kCellPadding);
    RECT label = {};
    label.top = column;
    label.left = LVIR_LABEL;
    if (column == 0 && m_cells.Rows() > 0 &&
        ::SendMessageA(m_grid.m_hWnd, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&label)))
        room += m_grid.GetColumnWidth(0) - (label.right - label.left);
    return room;
}

// The first column holds the rows' labels (the time slots, the workers), which always show whole. The
// other columns keep the widths given for 96 dpi, scaled, where a cut text shows in its tip; at any
// other dpi, as fonts do not scale exactly as the widths do, they widen to their widest text as well,
// that of their first rows in a very long table, which would otherwise open seconds later.
void CDlgCSVEditor::WidenColumnsToTexts() {
    const int columns = std::min(m_grid.GetColumnCount(), static_cast<int>(m_cells.Columns()));
    std::vector<std::string_view> texts;
    for (int c = 0; c < columns && (c == 0 || m_dpi != kBaseDpi); ++c) {
        texts.clear();
        const uint32_t rows = c == 0 ? m_cells.Rows() : std::min(m_cells.Rows(), kMostRowsMeasured);
        for (uint32_t r = 0; r < rows; ++r)
            texts.emplace_back(m_cells.At(r, static_cast<uint32_t>(c)));
        const int widest = m_grid.WidestText(TextsToMeasure(std::move(texts), kMostTextsMeasured));
        const int given = m_grid.GetColumnWidth(c);
        const int width = ColumnWidthForText(given, widest, TextRoom(c));
        if (width != given)
            m_grid.SetColumnWidth(c, width);
    }
}

// The value column shows the current row's values whole: as wide as the widest of them needs, never
// narrower than its first width.
void CDlgCSVEditor::FitValueColumn() {
    std::vector<std::string_view> values;
    if (m_curRow >= 0 && static_cast<uint32_t>(m_curRow) < m_cells.Rows()) {
        for (uint32_t c = 0; c < m_cells.Columns(); ++c)
            values.emplace_back(m_cells.At(static_cast<uint32_t>(m_curRow), c));
    }
    const int widest = m_fieldList.WidestText(TextsToMeasure(std::move(values), kMostTextsMeasured));
    const int width = ColumnWidthForText(Scaled(kFieldValueWidth), widest, Scaled(kCellPadding));
    if (width != m_fieldList.GetColumnWidth(1))
        m_fieldList.SetColumnWidth(1, width);
}

// A value typed or pasted into the current row widens the column as far as it needs; it never narrows
// while the row is shown.
void CDlgCSVEditor::WidenValueColumn(const std::string& text) {
    const int width = ColumnWidthForText(m_fieldList.GetColumnWidth(1), m_fieldList.TextWidth(text.data(), text.size()),
                                         Scaled(kCellPadding));
    if (width != m_fieldList.GetColumnWidth(1))
        m_fieldList.SetColumnWidth(1, width);
}

// A table that would read back changed is reported before the user picks a file for it. Should the
// table change while the dialog, which has no owner, is open, SaveCsv still refuses it.
void CDlgCSVEditor::OnExportCsv() {
    if (const auto unstorable = FindUnstorableCell({m_header, m_cells}, m_form)) {
        MessageBox(DescribeUnstorableCell(*unstorable, m_header).c_str());
        return;
    }
    CFileDialog dialog(FALSE, "*.csv", nullptr, OFN_OVERWRITEPROMPT, {{kCsvFilterName, "*.csv"}});
    dialog.SetFolder(m_folder);
    if (dialog.DoModal() != IDOK)
        return;
    MessageBox(SaveCsv(dialog.GetPathName().c_str()) ? kSaved : kSaveFailed);
}

// An honoured close request becomes the Cancel command, whose EndDialog only hides this modeless window.
void CDlgCSVEditor::OnClose() {
    if (m_canClose)
        RequestDefaultProcessing();
}

// Enter produces IDOK, which must never end the editor.
void CDlgCSVEditor::OnIdOk() {}

// Called before the window exists, so its messages have no owner then.
bool CDlgCSVEditor::LoadCsv(const char* path) {
    Table table;
    LoadDetails details;
    switch (LoadTable(path, table, &details)) {
        case LoadStatus::kLoaded:
            m_header = std::move(table.header);
            m_cells = std::move(table.cells);
            m_form = details.form;
            return true;
        case LoadStatus::kMissing:
            MessageBox((std::string(path) + core_texts::kNotFound).c_str());
            return false;
        case LoadStatus::kUnconvertible:
            MessageBox(DescribeUnconvertibleField(path, details).c_str());
            return false;
        case LoadStatus::kUnreadable:
            break;
    }
    return false;
}

bool CDlgCSVEditor::SaveCsv(const char* path) {
    return SaveTable(path, {m_header, m_cells}, m_form);
}

// The grid's keys with Ctrl; any other key is the list's own.
// Type-ahead: the grid asks which row the typed text leads to, and selects the row answered; -1 leaves
// the selection where it is. Windows asks an ANSI window in the ANSI form, Wine in the wide one.
LRESULT CDlgCSVEditor::OnGridFindItem(NMHDR& notification) {
    UINT flags = 0;
    int start = 0;
    std::string typed;
    if (notification.code == LVN_ODFINDITEMW) {
        const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(notification);
        flags = find.lvfi.flags;
        start = find.iStart;
        if (find.lvfi.psz && !FromWide(CP_ACP, true, find.lvfi.psz, typed))
            return -1;
    } else {
        const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(notification);
        flags = find.lvfi.flags;
        start = find.iStart;
        if (find.lvfi.psz)
            typed = find.lvfi.psz;
    }
    if ((flags & (LVFI_STRING | LVFI_PARTIAL)) == 0)
        return -1;
    const std::optional<uint32_t> row =
        FindTypedRow(m_cells, typed, static_cast<uint32_t>(std::max(start, 0)), (flags & LVFI_WRAP) != 0);
    return row ? static_cast<LRESULT>(*row) : -1;
}

void CDlgCSVEditor::OnGridKeyDown(NMHDR& notification) {
    if (::GetKeyState(VK_CONTROL) >= 0)
        return;
    struct Key {
        WORD key;
        void (CDlgCSVEditor::*handler)();
    };
    static constexpr Key kKeys[] = {
        {'Z', &CDlgCSVEditor::OnUndo},  {'Y', &CDlgCSVEditor::OnRedo},      {'C', &CDlgCSVEditor::OnCopy},
        {'V', &CDlgCSVEditor::OnPaste}, {'A', &CDlgCSVEditor::OnSelectAll},
    };
    const WORD pressed = reinterpret_cast<const NMLVKEYDOWN&>(notification).wVKey;
    for (const Key& key : kKeys) {
        if (key.key == pressed)
            (this->*key.handler)();
    }
}

// Only the grid has a menu; any other window's request goes to the default processing.
void CDlgCSVEditor::OnContextMenu(HWND window, LPARAM at) {
    if (window == m_grid.m_hWnd)
        OnGridContextMenu(at);
    else
        RequestDefaultProcessing();
}

// At the mouse, or under the focused row when the menu key or Shift+F10 asked for it (no point).
void CDlgCSVEditor::OnGridContextMenu(LPARAM at) {
    POINT point = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        RECT row = {};
        row.left = LVIR_BOUNDS;
        const int focused = m_grid.GetNextItem(-1, LVNI_FOCUSED);
        if (focused < 0 || !::SendMessageA(m_grid.m_hWnd, LVM_GETITEMRECT, focused, reinterpret_cast<LPARAM>(&row)))
            row = {};
        point = {row.left, row.bottom};
        ::ClientToScreen(m_grid.m_hWnd, &point);
    }
    const UniqueMenu menu(::CreatePopupMenu());
    if (!menu)
        return;
    // The owner's entries on the cell come first, the grid's own after them.
    const GridCell cell = at == -1 ? GridCell{m_grid.GetNextItem(-1, LVNI_FOCUSED), m_curField} : CellAt(point);
    std::vector<CellMenuEntry> entries;
    if (m_cellMenu && cell.row >= 0 && cell.column >= 0)
        entries = m_cellMenu->CellMenu(static_cast<uint32_t>(cell.row), static_cast<uint32_t>(cell.column));
    for (size_t i = 0; i < entries.size() && i < kMostCellEntries; ++i) {
        const CellMenuEntry& entry = entries[i];
        if (entry.text.empty())
            ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuA(menu.get(), MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED),
                          IDM_CELL_FIRST + static_cast<UINT>(i), entry.text.c_str());
    }
    if (!entries.empty())
        ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    const auto item = [&](int command, const char* text, bool enabled) {
        ::AppendMenuA(menu.get(), MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text);
    };
    const bool selected = m_grid.GetSelectedItem() >= 0;
    item(IDM_GRID_UNDO, ui_texts::kMenuUndo, m_history.CanUndo());
    item(IDM_GRID_REDO, ui_texts::kMenuRedo, m_history.CanRedo());
    ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    item(IDM_GRID_COPY, ui_texts::kMenuCopy, selected);
    item(IDM_GRID_COPY_TABLE, ui_texts::kMenuCopyTable, true);
    item(IDM_GRID_PASTE, ui_texts::kMenuPaste, ClipboardHasText());
    ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    item(IDM_GRID_SELECT_ALL, ui_texts::kMenuSelectAll, m_cells.Rows() > 0);
    const int command = static_cast<int>(
        ::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr));
    if (m_cellMenu && command >= IDM_CELL_FIRST && command < IDM_CELL_FIRST + static_cast<int>(kMostCellEntries)) {
        m_cellMenu->OnCellMenuChoice(static_cast<uint32_t>(cell.row), static_cast<uint32_t>(cell.column),
                                     static_cast<size_t>(command - IDM_CELL_FIRST));
        return;
    }
    if (command != 0)
        SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

CDlgCSVEditor::GridCell CDlgCSVEditor::CellAt(POINT screen) const {
    LVHITTESTINFO hit = {};
    hit.pt = screen;
    ::ScreenToClient(m_grid.m_hWnd, &hit.pt);
    if (::SendMessageA(m_grid.m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 || hit.iItem < 0 ||
        hit.iSubItem < 0)
        return {-1, -1};
    return {hit.iItem, hit.iSubItem};
}

void CDlgCSVEditor::OnUndo() {
    if (const EditStep* step = m_history.Undo())
        ApplyStep(*step, true);
}

void CDlgCSVEditor::OnRedo() {
    if (const EditStep* step = m_history.Redo())
        ApplyStep(*step, false);
}

// The selected rows, top to bottom, every column.
void CDlgCSVEditor::OnCopy() {
    std::vector<uint32_t> rows;
    for (int row = m_grid.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_grid.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(static_cast<uint32_t>(row));
    if (!rows.empty())
        CopyRows(RowsOfTable(m_cells, rows));
}

// The column names first, then every row.
void CDlgCSVEditor::OnCopyTable() {
    std::vector<uint32_t> rows(m_cells.Rows());
    for (uint32_t r = 0; r < m_cells.Rows(); ++r)
        rows[r] = r;
    TsvRows table = RowsOfTable(m_cells, rows);
    table.insert(table.begin(), m_header);
    CopyRows(table);
}

void CDlgCSVEditor::CopyRows(const TsvRows& rows) {
    PutClipboardText(m_hWnd, FormatTsv(rows));
}

// From the first selected row (else the current one) and the current field. The text is checked
// whole before any cell changes, and the paste is one step of the history.
void CDlgCSVEditor::OnPaste() {
    const std::optional<std::string> text = ClipboardTextUtf8(m_hWnd);
    if (!text)
        return;
    TsvRows rows = ParseTsv(*text);
    PastedCell refused;
    if (!ToCp932(rows, refused)) {
        MessageBox((ui_texts::kPasteRefusedBefore + std::to_string(refused.row + 1) + core_texts::kRowOrdinal +
                    engine_texts::kListSeparator + std::to_string(refused.column + 1) + core_texts::kColumnOrdinal +
                    core_texts::kIn + core_texts::kNoCp932Form + ui_texts::kPasteRefusedAfter)
                       .c_str());
        return;
    }
    const int selected = m_grid.GetSelectedItem();
    const int row = selected >= 0 ? selected : std::max(m_curRow, 0);
    const bool inside = m_curField >= 0 && static_cast<uint32_t>(m_curField) < m_cells.Columns();
    PastePlan plan =
        PlanPaste(m_cells, static_cast<uint32_t>(row), inside ? static_cast<uint32_t>(m_curField) : 0, rows);
    ApplyStep(plan.step, false);
    m_history.Record(std::move(plan.step));
    if (plan.leftOut > 0)
        MessageBox(
            (ui_texts::kPasteLeftOutBefore + std::to_string(plan.leftOut) + ui_texts::kPasteLeftOutAfter).c_str());
}

void CDlgCSVEditor::OnSelectAll() {
    LVITEMA all = {};
    all.state = LVIS_SELECTED;
    all.stateMask = LVIS_SELECTED;
    ::SendMessageA(m_grid.m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
}

// Undo sets each cell back in reverse order, so a cell changed twice in one step ends as it began.
// The edit box shows the current cell again; writing it stores the value it already holds.
void CDlgCSVEditor::ApplyStep(const EditStep& step, bool undo) {
    if (step.empty())
        return;
    if (undo) {
        for (auto change = step.rbegin(); change != step.rend(); ++change)
            StoreCellText(change->row, change->column, change->before);
    } else {
        for (const CellChange& change : step)
            StoreCellText(change.row, change.column, change.after);
    }
    ::InvalidateRect(m_grid.m_hWnd, nullptr, FALSE);
    m_grid.SendMessage(LVM_ENSUREVISIBLE, step.front().row, FALSE);
    if (m_curRow >= 0 && m_curField >= 0 && static_cast<uint32_t>(m_curRow) < m_cells.Rows() &&
        static_cast<uint32_t>(m_curField) < m_cells.Columns())
        SetDlgItemText(IDC_VALUE_EDIT,
                       m_cells.At(static_cast<uint32_t>(m_curRow), static_cast<uint32_t>(m_curField)).c_str());
}

void CDlgCSVEditor::StoreCellText(uint32_t row, uint32_t column, const std::string& text) {
    if (!m_cells.SetAt(row, column, text))
        return;
    if (static_cast<int>(row) == m_curRow) {
        m_fieldList.SetItemText(static_cast<int>(column), 1, text.c_str());
        WidenValueColumn(text);
    }
}
