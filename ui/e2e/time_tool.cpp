// Helper of scripts/time_windows.sh: times a Kolvane.exe from outside, as a user waits for it. Run under
// Wine in the folder that holds the program and its tables.
//
// Usage: kolvane_timing start <Kolvane.exe> [output | chart]
//                                              from process start until the main window answers, and
//                                              with `output` from 出力 until the completion box appears;
//                                              with `chart` also the coloured result's repaints and from
//                                              配置図 until the chart answers, and the chart's repaints,
//                                              both maximised, while they scroll across the day
//        kolvane_timing engine <folder>        the output command without windows, on that folder's tables
//        kolvane_timing probe                  Wine's own start: a process with one plain window
// Figures are printed as name=milliseconds, one a line.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../resource.h"
#include "core/path.h"
#include "driver.h"
#include "engine/day.h"
#include "engine/plan.h"

namespace {

constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kProbeTitle[] = "kolvane timing probe";
constexpr DWORD kLimitMs = 600000;

// <chrono> does not compile with the program's execution character set, so the counter is read directly.
struct Clock {
    using time_point = LONGLONG;
    static time_point now() {
        LARGE_INTEGER count;
        QueryPerformanceCounter(&count);
        return count.QuadPart;
    }
};

double MillisecondsSince(Clock::time_point start) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(Clock::now() - start) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

template <typename Predicate>
bool PollUntil(Predicate done) {
    const auto start = Clock::now();
    while (!done()) {
        if (MillisecondsSince(start) > kLimitMs)
            return false;
        Sleep(1);
    }
    return true;
}

std::string SelfPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Starts the program and waits until its window of that title is shown and handles messages.
bool TimeUntilAnswering(const std::string& exe,
                        const char* title,
                        e2e::ChildProcess& process,
                        HWND& window,
                        const char* name,
                        const std::string& arguments = {}) {
    const std::string folder = FolderOf(exe.c_str());
    const auto start = Clock::now();
    if (!process.Start(exe, folder, arguments))
        return false;
    if (!PollUntil([&] {
            window = e2e::FindProcessWindow(process.Id(), title);
            return window && IsWindowVisible(window) && e2e::Answers(window, 10);
        }))
        return false;
    std::printf("%s=%.0f\n", name, MillisecondsSince(start));
    return true;
}

int Probe() {
    const HWND window =
        CreateWindowA("STATIC", kProbeTitle, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    MSG message;
    while (window && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_CLOSE)
            break;
        DispatchMessageA(&message);
    }
    return 0;
}

// Each repaint is a sent WM_PAINT over the whole view, which returns once the view has drawn.
void TimeChart(const e2e::ChildProcess& process) {
    const HWND result = e2e::FindProcessWindow(process.Id(), "出力結果");
    if (!result)
        return;
    // The result's coloured grid, maximised, repainted page by page down the day.
    ShowWindow(result, SW_MAXIMIZE);
    e2e::Answers(result, 1000);
    const HWND grid = GetDlgItem(result, IDC_GRID);
    std::vector<double> gridTimes;
    for (int i = 0; i < 20; ++i) {
        SendMessageA(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
        InvalidateRect(grid, nullptr, TRUE);
        const auto start = Clock::now();
        SendMessageA(grid, WM_PAINT, 0, 0);
        gridTimes.push_back(MillisecondsSince(start));
    }
    std::sort(gridTimes.begin(), gridTimes.end());
    std::printf("result_repaint_median_ms=%.1f\nresult_repaint_max_ms=%.1f\n", gridTimes[gridTimes.size() / 2],
                gridTimes.back());
    ShowWindow(result, SW_RESTORE);

    const auto pressed = Clock::now();
    e2e::PressButton(result, IDC_SHOW_CHART);
    HWND chart = nullptr;
    if (!PollUntil([&] {
            chart = e2e::FindProcessWindow(process.Id(), "配置図");
            return chart && IsWindowVisible(chart) && e2e::Answers(chart, 10);
        }))
        return;
    std::printf("chart_open_ms=%.0f\n", MillisecondsSince(pressed));
    ShowWindow(chart, SW_MAXIMIZE);
    const HWND view = GetDlgItem(chart, IDC_CHART_VIEW);
    e2e::Answers(chart, 1000);
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        SendMessageA(view, i % 2 ? WM_VSCROLL : WM_HSCROLL, SB_PAGERIGHT, 0);
        InvalidateRect(view, nullptr, FALSE);
        const auto start = Clock::now();
        SendMessageA(view, WM_PAINT, 0, 0);
        times.push_back(MillisecondsSince(start));
    }
    std::sort(times.begin(), times.end());
    RECT client = {};
    GetClientRect(view, &client);
    std::printf("chart_view=%ldx%ld\n", client.right, client.bottom);
    std::printf("chart_repaint_median_ms=%.1f\nchart_repaint_max_ms=%.1f\n", times[times.size() / 2], times.back());
}

int TimeProgram(const std::string& exe, bool output, bool chart) {
    e2e::ChildProcess probe;
    HWND probeWindow = nullptr;
    if (!TimeUntilAnswering(SelfPath(), kProbeTitle, probe, probeWindow, "wine_start_ms", "probe"))
        return 1;
    PostMessageA(probeWindow, WM_CLOSE, 0, 0);
    probe.WaitForExit(e2e::kWaitLimitMs);

    e2e::ChildProcess process;
    HWND mainWindow = nullptr;
    if (!TimeUntilAnswering(exe, kMainTitle, process, mainWindow, "startup_ms"))
        return 1;
    if (output) {
        const auto pressed = Clock::now();
        e2e::PressButton(mainWindow, IDOK);
        e2e::MessageBoxInfo box;
        if (!PollUntil([&] { return e2e::FindMessageBox(process.Id(), box); }))
            return 1;
        std::printf("output_ms=%.0f\n", MillisecondsSince(pressed));
        // A thread that has computed for seconds counts as hung for a moment, and the first read of the
        // text may come back empty.
        for (int attempt = 0; attempt < 100 && box.text.empty(); ++attempt) {
            Sleep(20);
            box.text = e2e::WindowText(GetDlgItem(box.window, 0xFFFF));
        }
        if (box.text != "完了しました。")
            std::printf("unexpected message: %s\n", box.text.c_str());
        e2e::DismissMessageBox(box);
        if (chart)
            TimeChart(process);
    }
    e2e::PressButton(mainWindow, IDCANCEL);
    process.WaitForExit(kLimitMs);
    return 0;
}

int TimeEngine(const std::string& folder) {
    Day day;
    const auto loading = Clock::now();
    if (!LoadDay(folder, day).Loaded())
        return 1;
    std::printf("load_ms=%.0f\n", MillisecondsSince(loading));
    const auto running = Clock::now();
    // What the window's run makes before it shows anything: the plan, its result table and breakdown.
    const Plan plan = PlanDay(day);
    const Table result = ResultTable(plan);
    plan.Shortages();
    std::printf("engine_ms=%.0f\n", MillisecondsSince(running));
    return plan.message ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "probe") == 0)
        return Probe();
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "start") == 0)
        return TimeProgram(e2e::WindowsPath(argv[2]),
                           argc == 4 && (std::strcmp(argv[3], "output") == 0 || std::strcmp(argv[3], "chart") == 0),
                           argc == 4 && std::strcmp(argv[3], "chart") == 0);
    if (argc == 3 && std::strcmp(argv[1], "engine") == 0)
        return TimeEngine(e2e::WindowsPath(argv[2]));
    std::fprintf(stderr, "usage: kolvane_timing start <Kolvane.exe> [output | chart] | engine <folder> | probe\n");
    return 2;
}
