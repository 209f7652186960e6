#include "ui/dlg_csv_editor.h"

#include <algorithm>
#include <string_view>

#include "core/table_check.h"
#include "core/table_load.h"
#include "core/table_save.h"
#include "ui/framework/file_dialog.h"
#include "ui/resource.h"
#include "ui/texts.h"

using namespace ui_texts;

namespace {

constexpr int kPixelsPerHeadingByte = 10;
constexpr int kEmptyHeadingWidth = 60;
// The field list and the edit box take a fixed strip on the right, the button one at the bottom.
constexpr int kSideWidth = 160;
constexpr int kGap = 4;
constexpr int kBottomHeight = 40;
constexpr int kBarHeight = 24;
constexpr int kButtonWidth = 120;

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
        MessageEntry::Message<&CDlgCSVEditor::OnClose>(WM_CLOSE),
        MessageEntry::Command<&CDlgCSVEditor::OnExportCsv>(IDC_EXPORT_CSV, BN_CLICKED),
        MessageEntry::Command<&CDlgCSVEditor::OnEditChange>(IDC_VALUE_EDIT, EN_CHANGE),
        MessageEntry::Command<&CDlgCSVEditor::OnIdOk>(IDOK, BN_CLICKED),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridStateChanged>(IDC_GRID, LVN_ITEMCHANGED),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridStateChanged>(IDC_GRID, LVN_ODSTATECHANGED),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridGetDispInfo>(IDC_GRID, LVN_GETDISPINFOA),
        MessageEntry::Notify<&CDlgCSVEditor::OnGridSetDispInfo>(IDC_GRID, LVN_SETDISPINFOA),
        MessageEntry::Notify<&CDlgCSVEditor::OnFieldListChanged>(IDC_FIELD_LIST, LVN_ITEMCHANGED),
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
    m_grid.SetRedraw(FALSE);
    m_fieldList.SetRedraw(FALSE);
    m_fieldList.InsertColumn(0, kFieldHeading, LVCFMT_LEFT, 100);
    m_fieldList.InsertColumn(1, kValueHeading, LVCFMT_LEFT, 40);
    // Every name is inserted in front of this item, which therefore ends last: the extra empty field.
    m_fieldList.InsertItem(0, "");
    for (size_t i = 0; i < m_header.size(); ++i) {
        const std::string& name = m_header[i];
        const int width = name.empty() ? kEmptyHeadingWidth : static_cast<int>(name.size()) * kPixelsPerHeadingByte;
        m_grid.InsertColumn(static_cast<int>(i), name.c_str(), LVCFMT_LEFT, width);
        m_fieldList.InsertItem(static_cast<int>(i), name.c_str());
    }
    // Ticks set before the window was created stand; rows without one start unticked.
    m_ticks.resize(m_cells.Rows(), 0);
    m_grid.KeepTicksIn(m_ticks);
    m_grid.SetItemCountEx(static_cast<int>(m_cells.Rows()));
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

// The work is that of one row, whatever the table's size: the selected row is followed, not searched.
void CDlgCSVEditor::OnGridItemChanged() {
    const int selected = m_grid.GetSelectedItem();
    if (selected >= 0) {
        for (uint32_t c = 0; c < m_cells.Columns(); ++c)
            m_fieldList.SetItemText(static_cast<int>(c), 1, m_cells.At(static_cast<uint32_t>(selected), c).c_str());
        m_curRow = selected;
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
    if (item.iItem == m_curRow)
        m_fieldList.SetItemText(item.iSubItem, 1, item.pszText);
}

// The current field is set before the edit box is written: writing it runs OnEditChange at once, which
// must store the value back into the cell it came from.
void CDlgCSVEditor::ShowSelectedField() {
    const int field = m_fieldList.GetSelectedItem();
    if (field < 0)
        return;
    m_curField = field;
    SetDlgItemText(IDC_VALUE_EDIT, m_fieldList.GetItemText(field, 1).c_str());
}

// A position outside the matrix (the extra field) stores nothing; only the field list shows the text.
void CDlgCSVEditor::OnEditChange() {
    if (m_curRow == -1 || m_curField == -1)
        return;
    const std::string text = GetDlgItemText(IDC_VALUE_EDIT);
    m_cells.SetAt(static_cast<uint32_t>(m_curRow), static_cast<uint32_t>(m_curField), text);
    m_grid.SetItemText(m_curRow, m_curField, text.c_str());
    m_fieldList.SetItemText(m_curField, 1, text.c_str());
}

// The client rectangle gives the figures; sizes below the fixed strips go negative unclamped.
void CDlgCSVEditor::OnSize(UINT, int, int) {
    RequestDefaultProcessing();
    if (!m_grid.m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int listHeight = height - kBottomHeight;
    const int barTop = height - kBottomHeight + kGap;
    const int sideLeft = width - kSideWidth;
    ::SetWindowPos(GetDlgItem(IDC_GRID), nullptr, 0, 0, sideLeft - kGap, listHeight, SWP_NOZORDER);
    ::SetWindowPos(GetDlgItem(IDC_FIELD_LIST), nullptr, sideLeft, 0, kSideWidth, listHeight, SWP_NOZORDER);
    ::SetWindowPos(GetDlgItem(IDC_VALUE_EDIT), nullptr, sideLeft, barTop, kSideWidth, kBarHeight, SWP_NOZORDER);
    ::SetWindowPos(GetDlgItem(IDC_EXPORT_CSV), nullptr, 0, barTop, kButtonWidth, kBarHeight, SWP_NOZORDER);
}

// A table that would read back changed is reported before the user picks a file for it. Should the
// table change while the dialog, which has no owner, is open, SaveCsv still refuses it.
void CDlgCSVEditor::OnExportCsv() {
    if (const auto unstorable = FindUnstorableCell({m_header, m_cells})) {
        MessageBox(DescribeUnstorableCell(*unstorable, m_header).c_str());
        return;
    }
    CFileDialog dialog(FALSE, "*.csv", nullptr, OFN_OVERWRITEPROMPT, {{kCsvFilterName, "*.csv"}});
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

// Called before the window exists, so the not-found message has no owner then.
bool CDlgCSVEditor::LoadCsv(const char* path) {
    Table table;
    switch (LoadTable(path, table)) {
        case LoadStatus::kLoaded:
            m_header = std::move(table.header);
            m_cells = std::move(table.cells);
            return true;
        case LoadStatus::kMissing:
            MessageBox((std::string(path) + kNotFound).c_str());
            return false;
        case LoadStatus::kUnreadable:
            break;
    }
    return false;
}

bool CDlgCSVEditor::SaveCsv(const char* path) {
    return SaveTable(path, {m_header, m_cells});
}
