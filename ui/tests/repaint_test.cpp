/*
 * Checks that the controls of the table windows and the chart are laid out and painted again after
 * their window changes size. PaintCounter puts its own window procedure in front of each
 * control's, counts WM_PAINT and passes every message on. The test opens all the windows, then for
 * each one settles pending paints, resets the counts, acts on the frame and looks at every visible
 * control.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/tests/main_window_fixture.h"
#include "ui/window_placement.h"

namespace {

// Counts the paints of every control of one window while it lives, through each control's own procedure.
// One at a time: the counts are the thread's.
class PaintCounter {
  public:
    // Walks the direct children only; windows inside a control, such as the header of a list, are
    // not counted. The replaced procedure is kept per handle, because Count needs it for each
    // message.
    explicit PaintCounter(HWND window) {
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            Procedures()[child] = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintCounter::Count)));
            m_controls.push_back(child);
        }
    }
    // A copy would put the procedures back and empty the shared maps while the other object still
    // relies on them.
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    // The controls must still exist here. Their procedures go back before the map is emptied,
    // because Count would otherwise find no procedure to call.
    ~PaintCounter() {
        for (const HWND child : m_controls)
            ::SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedures()[child]));
        Procedures().clear();
        Paints().clear();
    }

    static void Reset() { Paints().clear(); }
    // A control that has not painted has no entry, and the lookup then gives 0.
    static int PaintsOf(HWND control) { return Paints()[control]; }
    const std::vector<HWND>& Controls() const { return m_controls; }

  private:
    // Static because a window procedure is a plain function and gets no object to find the maps
    // through.
    static std::map<HWND, WNDPROC>& Procedures() {
        static std::map<HWND, WNDPROC> procedures;
        return procedures;
    }
    static std::map<HWND, int>& Paints() {
        static std::map<HWND, int> paints;
        return paints;
    }
    static LRESULT CALLBACK Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT)
            ++Paints()[window];
        // WM_PAINT is passed on too: until the control validates its area, Windows would keep
        // sending it. CallWindowProcA is needed because the stored value may be a handle and not a
        // real function address.
        return ::CallWindowProcA(Procedures()[window], window, message, wParam, lParam);
    }

    std::vector<HWND> m_controls;
};

// The control's id, class and text, to tell which one failed.
std::string Describe(HWND control) {
    char className[64] = {};
    ::GetClassNameA(control, className, sizeof(className));
    return std::to_string(::GetDlgCtrlID(control)) + " " + className + " " + WindowText(control);
}

}  // namespace

// Every table window and the chart, sized as a drag on the frame does, maximised and restored: each
// visible control lies inside the client area and paints itself again, as a window uncovered does.
TEST_F(MainWindowTest, EveryControlPaintsAgainAfterAResizeAMaximiseAndARestore) {
    WriteSampleInputs();
    Open();
    Output();
    ::SendMessageA(::GetDlgItem(dialog->m_pResultEditor->m_hWnd, IDC_SHOW_CHART), BM_CLICK, 0, 0);
    ASSERT_NE(dialog->m_pChartWindow.get(), nullptr);
    const struct {
        const char* name;
        HWND window;
    } windows[] = {
        {"aptitude", dialog->InputEditor(&Day::aptitude)->m_hWnd},
        {"result", dialog->m_pResultEditor->m_hWnd},
        {"breakdown", dialog->m_pShortageEditor->m_hWnd},
        {"staffing", dialog->m_pStaffingEditor->m_hWnd},
        {"chart", dialog->m_pChartWindow->m_hWnd},
    };
    const struct {
        const char* name;
        void (*act)(HWND window);
    } actions[] = {
        {"resize",
         [](HWND window) {
             const RECT rect = ScreenRect(window);
             ::SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left + 90, rect.bottom - rect.top + 70,
                            SWP_NOMOVE | SWP_NOZORDER);
         }},
        {"maximise", [](HWND window) { ::ShowWindow(window, SW_MAXIMIZE); }},
        {"restore", [](HWND window) { ::ShowWindow(window, SW_RESTORE); }},
    };
    // The counter lives for one window, so its hooks are gone before the next one sets its own.
    // The actions run in order on the same window: the restore undoes the maximise before it.
    for (const auto& window : windows) {
        PaintCounter counter(window.window);
        // Without this, a window whose controls were not found would pass with nothing checked.
        ASSERT_GE(counter.Controls().size(), 2U) << window.name;
        for (const auto& action : actions) {
            ::UpdateWindow(window.window);
            PumpMessages();
            // Pending paints were flushed just before, so the counts from here on belong to the
            // action.
            counter.Reset();
            // The redraw that follows has no RDW_INVALIDATE: it carries out only the paints that
            // the action itself made necessary, so a control that was not invalidated stays at 0.
            action.act(window.window);
            ::RedrawWindow(window.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            PumpMessages();
            RECT client = {};
            ::GetClientRect(window.window, &client);
            for (const HWND control : counter.Controls()) {
                // Windows sends no WM_PAINT to a hidden control.
                if (!::IsWindowVisible(control))
                    continue;
                // Taken in screen coordinates, then turned into the window's client coordinates as
                // two points, to compare with the client area.
                RECT rect = ScreenRect(control);
                ::MapWindowPoints(nullptr, window.window, reinterpret_cast<POINT*>(&rect), 2);
                EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
                            rect.bottom <= client.bottom && rect.right > rect.left && rect.bottom > rect.top)
                    << window.name << " " << action.name << " " << Describe(control);
                EXPECT_GT(PaintCounter::PaintsOf(control), 0)
                    << window.name << " " << action.name << " " << Describe(control);
            }
        }
    }
}
