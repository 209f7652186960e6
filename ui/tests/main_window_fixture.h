#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/framework/app.h"
#include "ui/kolvane_dlg.h"
#include "ui/resource.h"
#include "ui/tests/ui_test_support.h"

using Rows = std::vector<std::vector<std::string>>;

inline std::string InputPath(const char* name) {
    return ExecutableFolder() + "\\" + name;
}

inline Rows GridRows(HWND grid) {
    Rows rows(static_cast<size_t>(ItemCount(grid)));
    for (int r = 0; r < ItemCount(grid); ++r)
        for (int c = 0; c < ColumnCount(grid); ++c)
            rows[static_cast<size_t>(r)].push_back(ItemText(grid, r, c));
    return rows;
}

inline std::vector<std::string> Headings(HWND grid) {
    std::vector<std::string> headings;
    for (int c = 0; c < ColumnCount(grid); ++c)
        headings.push_back(ColumnHeading(grid, c));
    return headings;
}

inline std::vector<bool> Ticks(HWND grid) {
    std::vector<bool> ticks;
    for (int r = 0; r < ItemCount(grid); ++r)
        ticks.push_back(IsTicked(grid, r));
    return ticks;
}

inline HWND GridOf(const CDlgCSVEditor* editor) {
    return ::GetDlgItem(editor->m_hWnd, IDC_GRID);
}

inline std::vector<std::vector<int32_t>> Values(const IntMatrix& matrix) {
    std::vector<std::vector<int32_t>> values(matrix.Rows());
    for (uint32_t r = 0; r < matrix.Rows(); ++r)
        for (uint32_t c = 0; c < matrix.Columns(); ++c)
            values[r].push_back(matrix.At(r, c));
    return values;
}

// The main window, opened modeless over input files written next to the test executable.
class MainWindowTest : public ::testing::Test {
  protected:
    void WriteInputs(const char* aptitude, const char* timeline, const char* breaks) {
        if (aptitude)
            files.push_back(std::make_unique<ScopedFile>(InputPath("tekisei.csv"), aptitude));
        if (timeline)
            files.push_back(std::make_unique<ScopedFile>(InputPath("timeline.csv"), timeline));
        if (breaks)
            files.push_back(std::make_unique<ScopedFile>(InputPath("break.csv"), breaks));
    }

    void Open() {
        dialog = std::make_unique<CKolvaneDlg>();
        ASSERT_TRUE(dialog->Create(IDD_KOLVANE_DIALOG, nullptr));
        GetApp()->m_pMainWnd = dialog.get();
    }

    void TearDown() override {
        if (dialog && dialog->m_hWnd)
            ::DestroyWindow(dialog->m_hWnd);
        GetApp()->m_pMainWnd = nullptr;
    }

    void Output() { ::SendMessageA(::GetDlgItem(dialog->m_hWnd, IDOK), BM_CLICK, 0, 0); }

    std::vector<std::unique_ptr<ScopedFile>> files;
    MessageBoxCatcher catcher;
    std::unique_ptr<CKolvaneDlg> dialog;
};
