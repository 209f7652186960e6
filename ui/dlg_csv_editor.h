#pragma once

#include <string>
#include <vector>

#include "core/matrix.h"
#include "ui/framework/dialog.h"
#include "ui/framework/list_ctrl.h"

// A modeless window over one table: a grid with a check box per row, a field list for the current row,
// an edit box that changes the current cell, and a CSV export button.
class CDlgCSVEditor : public CDialogEx {
  public:
    explicit CDlgCSVEditor(CWnd* parent);
    ~CDlgCSVEditor() override;

    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;
    BOOL OnInitDialog() override;

    bool LoadCsv(const char* path);
    bool SaveCsv(const char* path);

    std::vector<std::string> m_header;
    TextMatrix m_cells;
    int32_t m_curRow = -1;
    int32_t m_curField = -1;
    BOOL m_canClose = TRUE;
    // One tick per row, shown and kept by m_grid; declared first so that it outlives the control. A
    // caller may set them before the window is created.
    std::vector<char> m_ticks;
    CListCtrl m_grid;
    CListCtrl m_fieldList;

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
    void StoreCell(const LVITEMA& item);
    void ShowSelectedField();
    void OnEditChange();
    void OnSize(UINT type, int cx, int cy);
    void OnExportCsv();
    void OnClose();
    void OnIdOk();
};
