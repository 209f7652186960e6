#pragma once

#include <string>
#include <vector>

#include "core/display_scale.h"
#include "core/edit_history.h"
#include "core/matrix.h"
#include "core/table.h"
#include "core/tsv.h"
#include "ui/framework/dialog.h"
#include "ui/framework/list_ctrl.h"
#include "ui/window_placement.h"

// One entry that the owner of a table window adds to the grid's menu on a cell: a command, or a line
// between commands when its text is empty; a disabled entry shows but cannot be chosen.
struct CellMenuEntry {
    std::string text;
    bool enabled = true;
};

// What the owner of a table window offers on one of its cells. The window asks for the entries as the
// menu opens on the cell (row and column of the table) and reports the one chosen by its index.
class CellMenuSource {
  public:
    virtual std::vector<CellMenuEntry> CellMenu(uint32_t row, uint32_t column) = 0;
    virtual void OnCellMenuChoice(uint32_t row, uint32_t column, size_t entry) = 0;

  protected:
    CellMenuSource() = default;
    CellMenuSource(const CellMenuSource&) = default;
    CellMenuSource& operator=(const CellMenuSource&) = default;
    ~CellMenuSource() = default;
};

// A modeless window over one table: a grid with a check box per row, a field list for the current row,
// an edit box that changes the current cell, and a CSV export button. The grid also copies rows to the
// clipboard, pastes tab-separated text, and undoes and redoes edits (keys and a context menu).
class CDlgCSVEditor : public CDialogEx {
  public:
    explicit CDlgCSVEditor(CWnd* parent);
    ~CDlgCSVEditor() override;

    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;
    BOOL OnInitDialog() override;

    bool LoadCsv(const char* path);
    bool SaveCsv(const char* path);

    // Widens each grid column to its heading and widest cell, up to `limit` pixels at 96 dpi, and the
    // window with them as far as its monitor allows.
    void FitColumnsToContent(int limit);
    // Makes the window as high as its rows need, at least a few and at most `mostRows` of them.
    void FitRowsToContent(int mostRows);
    // A push button beside CSV出力, whose clicks go to the owner window as its own WM_COMMAND.
    void AddCommandButton(int id, const char* text);
    // What the grid paints behind cell (row, column): a colour of m_cellCodes, the warning colour on a
    // marked number cell, else the list's own.
    COLORREF CellBackground(int row, int column) const;
    // Whether cell (row, column) is a number cell that reads as 0 although it holds a digit.
    bool ReadsAsZero(int row, int column) const;
    // Whether cell (row, column) carries m_cellMarks' mark.
    bool Marked(int row, int column) const;
    // New cells, ticks, colours and marks for a window already open, its columns the same: the rows
    // that the grid shows, its scroll position and its selection stay where they are, and the edit
    // history starts again.
    void ReplaceContents(TextMatrix cells, std::vector<char> ticks, IntMatrix codes, IntMatrix marks);

    std::vector<std::string> m_header;
    TextMatrix m_cells;
    int32_t m_curRow = -1;
    int32_t m_curField = -1;
    BOOL m_canClose = TRUE;
    // The result cell code that colours each grid cell, as wide and high as m_cells; empty: no colour.
    IntMatrix m_cellCodes;
    // A non-zero cell marks its grid cell in the corner, on screen and on paper; empty: no marks.
    IntMatrix m_cellMarks;
    // Adds its entries to the grid's menu on a cell; may be null.
    CellMenuSource* m_cellMenu = nullptr;
    // Set for a table whose columns after the first hold numbers (set before the window is created):
    // cells there that read as 0 although they hold a digit are marked, and their tip says so.
    bool m_marksZeroReadings = false;
    std::vector<int> m_commandButtons;  // ids of AddCommandButton's buttons, left to right
    // One tick per row, shown and kept by m_grid; declared first so that it outlives the control. A
    // caller may set them before the window is created.
    std::vector<char> m_ticks;
    CListCtrl m_grid;
    CListCtrl m_fieldList;
    // The form the table's file came in, which CSV export writes again.
    TextForm m_form = TextForm::kCp932;
    // Where CSV export's dialog opens; empty: where the system chooses.
    std::string m_folder;
    // Told of every move and resize, to keep the planner's place for the window; may be null.
    KeptPlace* m_place = nullptr;

  protected:
    const MessageMap& GetMessageMap() const override;
    static const MessageMap& GetThisMessageMap();
    void DoDataExchange(CDataExchange* exchange) override;

    void OnGridStateChanged(NMHDR& notification);
    void OnGridGetDispInfo(NMHDR& notification);
    void OnGridSetDispInfo(NMHDR& notification);
    void OnFieldListChanged(NMHDR& notification);
    void OnGridItemChanged();
    void FillCell(LVITEMA& item) const;
    LRESULT OnGridCustomDraw(NMHDR& notification);
    LRESULT OnFieldListCustomDraw(NMHDR& notification);
    LRESULT DrawZeroReadings(NMLVCUSTOMDRAW& draw) const;
    void DrawMark(const NMLVCUSTOMDRAW& draw) const;
    // The table cell under a point of the screen; -1 and -1 for none.
    struct GridCell {
        int row;
        int column;
    };
    GridCell CellAt(POINT screen) const;
    bool RowReadsAsZero(int row) const;
    bool ShownRowReadsAsZero() const;
    void OnGridGetInfoTip(NMHDR& notification);
    void OnFieldListGetInfoTip(NMHDR& notification);
    void ShowTip(const CListCtrl& list, NMLVGETINFOTIPA& tip) const;
    // The result window's own commands, which its owner carries out.
    template <int Id>
    void PassToOwner();
    void StoreCell(const LVITEMA& item);
    void ShowSelectedField();
    void OnEditChange();
    void OnSize(UINT type, int cx, int cy);
    void OnWindowPosChanged();
    void OnDpiChanged(UINT dpis, LPARAM suggested);
    void OnExportCsv();
    void OnClose();
    void OnIdOk();

    void OnGridKeyDown(NMHDR& notification);
    LRESULT OnGridFindItem(NMHDR& notification);
    void OnContextMenu(HWND window, LPARAM at);
    void OnGridContextMenu(LPARAM at);
    void OnUndo();
    void OnRedo();
    void OnCopy();
    void OnCopyTable();
    void OnPaste();
    void OnSelectAll();
    void CopyRows(const TsvRows& rows);
    void ApplyStep(const EditStep& step, bool undo);
    void StoreCellText(uint32_t row, uint32_t column, const std::string& text);

  private:
    // `pixels` at 96 dpi at the dpi the window is laid out for.
    int Scaled(int pixels) const;
    int TextRoom(int column) const;
    void WidenColumnsToTexts();
    void FitValueColumn();
    void WidenValueColumn(const std::string& text);

    EditHistory m_history;
    // The dpi of the window's monitor, which its own pixel sizes are scaled to.
    int m_dpi = kBaseDpi;
    // Set while the editor writes the edit box itself, so that the write is not recorded as typing.
    bool m_showing = false;
};
