// Helper of scripts/paste_timing.sh, not a test: times pastes into a table editor in this process, from
// the paste command until the grid has repainted, and prints one line per size in milliseconds.
//   usage: kolvane_paste_timing [rows x columns ...]   (default: 1000x10 2000x5 100x100)

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/tsv.h"
#include "ui/dlg_csv_editor.h"
#include "ui/framework/clipboard.h"
#include "ui/resource.h"

namespace {

struct Size {
    uint32_t rows;
    uint32_t columns;
};

// A table of the size with some room below it, and a range of Japanese and ASCII cells that fills it.
double TimePaste(Size size) {
    CDlgCSVEditor editor(nullptr);
    for (uint32_t c = 0; c < size.columns; ++c)
        editor.m_header.push_back("列" + std::to_string(c));
    editor.m_cells.Resize(size.rows + 10, size.columns);
    if (!editor.Create(IDD_CSV_EDITOR, nullptr))
        return -1;
    editor.ShowWindow(SW_SHOWNORMAL);
    TsvRows rows(size.rows, std::vector<std::string>(size.columns));
    for (uint32_t r = 0; r < size.rows; ++r)
        for (uint32_t c = 0; c < size.columns; ++c)
            rows[r][c] = (c % 2 ? "佐藤" : "") + std::to_string(r * size.columns + c);
    if (!PutClipboardText(editor.m_hWnd, FormatTsv(rows)))
        return -1;
    const HWND grid = ::GetDlgItem(editor.m_hWnd, IDC_GRID);
    LVITEMA first = {};
    first.state = first.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(grid, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
    ::UpdateWindow(grid);
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    editor.SendMessage(WM_COMMAND, IDM_GRID_PASTE, 0);
    ::UpdateWindow(grid);
    ::QueryPerformanceCounter(&end);
    if (std::string(editor.m_cells.At(size.rows - 1, size.columns - 1)) != rows.back().back())
        std::fprintf(stderr, "the last cell was not pasted\n");
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Size> sizes;
    for (int i = 1; i < argc; ++i) {
        Size size = {};
        if (std::sscanf(argv[i], "%ux%u", &size.rows, &size.columns) == 2)
            sizes.push_back(size);
    }
    if (sizes.empty())
        sizes = {{1000, 10}, {2000, 5}, {100, 100}};
    for (const Size& size : sizes)
        std::printf("paste %u x %u = %u cells: %.1f ms\n", size.rows, size.columns, size.rows * size.columns,
                    TimePaste(size));
    return 0;
}
