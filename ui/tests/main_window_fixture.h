#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/cell_colours.h"
#include "test_support/text_tables.h"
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

// COLORREF keeps red in its lowest byte, so pure red, 255/0/0, gives 0x000000FF.
inline COLORREF ColourOf(const Rgb& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// Sends the list's own query for one cell's drawing, as a repaint does, and reads back the background
// that the window chose. `answer` receives the window's reply.
inline COLORREF ListBackground(const CDlgCSVEditor* editor, int listId, int row, int column, LRESULT* answer) {
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = ::GetDlgItem(editor->m_hWnd, listId);
    draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(listId);
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.iSubItem = column;
    draw.clrTextBk = CLR_NONE;
    const LRESULT reply =
        ::SendMessageA(editor->m_hWnd, WM_NOTIFY, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&draw));
    if (answer)
        *answer = reply;
    return draw.clrTextBk;
}

// The grid's background of cell (row, column).
inline COLORREF DrawnBackground(const CDlgCSVEditor* editor, int row, int column, LRESULT* answer = nullptr) {
    return ListBackground(editor, IDC_GRID, row, column, answer);
}

// Where a placing function puts a window, case by case.
struct Placement {
    const char* what;
    RECT anchor;
    SIZE size;
    RECT work;
    RECT expected;
};

// RECT has no equality operator; vectors compare and also print their numbers on failure.
inline void ExpectPlacements(RECT (*place)(const RECT&, SIZE, const RECT&), const std::vector<Placement>& cases) {
    for (const Placement& c : cases) {
        const RECT got = place(c.anchor, c.size, c.work);
        EXPECT_EQ((std::vector<LONG>{got.left, got.top, got.right, got.bottom}),
                  (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.what;
    }
}

// One file of samples/, whole.
inline std::string SampleFile(const char* name) {
    std::ifstream file(std::string(KOLVANE_SAMPLES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The main window, opened modeless over input files written next to the test executable.
class MainWindowTest : public ::testing::Test {
  protected:
    // The sample tables of samples/ as the input files.
    void WriteSampleInputs() {
        WriteInputs(SampleFile("tekisei.csv").c_str(), SampleFile("timeline.csv").c_str(),
                    SampleFile("break.csv").c_str());
    }

    // A null argument leaves that file unwritten, which is how a test gets a missing input.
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

    // A test may have destroyed the window itself, hence the check of the handle. The application
    // object outlives the fixture, so its pointer to the dialog must be cleared.
    void TearDown() override {
        if (dialog && dialog->m_hWnd)
            ::DestroyWindow(dialog->m_hWnd);
        GetApp()->m_pMainWnd = nullptr;
    }

    // Types `text` into cell (row, field) of `editor` as a user does: the row, then the field, then the box.
    static void TypeIntoCell(const CDlgCSVEditor* editor, int row, int field, const char* text) {
        Select(GridOf(editor), row);
        Select(::GetDlgItem(editor->m_hWnd, IDC_FIELD_LIST), field);
        ::SendMessageA(::GetDlgItem(editor->m_hWnd, IDC_VALUE_EDIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }

    // BM_CLICK is sent, so the whole run, its message boxes included, is over when this returns.
    void Output() { ::SendMessageA(::GetDlgItem(dialog->m_hWnd, IDOK), BM_CLICK, 0, 0); }

    std::vector<std::unique_ptr<ScopedFile>> files;
    MessageBoxCatcher catcher;
    // Declared last and so destroyed first, while the catcher and the input files still exist.
    std::unique_ptr<CKolvaneDlg> dialog;
};
