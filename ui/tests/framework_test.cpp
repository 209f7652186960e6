/*
 * Exercises the window framework beneath the dialogs: how message maps route commands and
 * notifications, how exceptions from handlers become message boxes, and how long windows live
 * behind their C++ objects. Two local dialogs on the editor's template supply handlers that throw
 * or reply, and the tests send them messages directly. Boxes and system dialogs are modal, so a
 * MessageBoxCatcher has to exist before the call that shows one, with its hooks already set where
 * they are needed. The remaining tests cover helpers such as icon placement, the wait cursor and
 * resource strings.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/dlg_csv_editor.h"
#include "ui/framework/app.h"
#include "ui/framework/dialog.h"
#include "ui/framework/list_ctrl.h"
#include "ui/framework/system_library.h"
#include "ui/framework/wait_cursor.h"
#include "ui/kolvane_dlg.h"
#include "ui/resource.h"
#include "ui/tests/ui_test_support.h"

namespace {

// A dialog whose handler for one command throws what `failure` throws: running out of memory, an error
// with a text, or something that is no standard exception at all.
class CThrowingDlg : public CDialogEx {
  public:
    CThrowingDlg() : CDialogEx(IDD_CSV_EDITOR, nullptr) {}

    // Counted before the throw, so it tells how often the handler was reached even though it does
    // not return normally.
    int handled = 0;
    // A lambda without captures converts to a plain function pointer; a test may put in another
    // one before it sends the command.
    void (*failure)() = [] { throw std::bad_alloc(); };

  protected:
    // The map names the parent's map first, so a message without an entry here can go on to
    // CDialogEx. It is returned by reference and has to outlive the call, hence static.
    const MessageMap& GetMessageMap() const override {
        static constexpr MessageEntry kEntries[] = {
            MessageEntry::Command<&CThrowingDlg::OnExport>(IDC_EXPORT_CSV, BN_CLICKED),
        };
        static const MessageMap map{&CDialogEx::GetThisMessageMap(), kEntries};
        return map;
    }

  private:
    void OnExport() {
        ++handled;
        failure();
    }
};

// A dialog with a notification that replies, one that does not, and one whose handler throws.
class CReplyingDlg : public CDialogEx {
  public:
    CReplyingDlg() : CDialogEx(IDD_CSV_EDITOR, nullptr) {}

    int noted = 0;

  protected:
    const MessageMap& GetMessageMap() const override {
        // The handlers differ in return type: the ones returning LRESULT supply a reply and the
        // void one does not, yet all are entered in the same way.
        static constexpr MessageEntry kEntries[] = {
            MessageEntry::Notify<&CReplyingDlg::OnReplying>(IDC_GRID, NM_CUSTOMDRAW),
            MessageEntry::Notify<&CReplyingDlg::OnNoted>(IDC_GRID, LVN_ITEMCHANGED),
            MessageEntry::Notify<&CReplyingDlg::OnThrowing>(IDC_GRID, NM_RCLICK),
        };
        static const MessageMap map{&CDialogEx::GetThisMessageMap(), kEntries};
        return map;
    }

  private:
    // The reply is computed from the header, so the expected IDC_GRID * 3 also proves that the
    // handler got the right notification data.
    LRESULT OnReplying(NMHDR& notification) { return static_cast<LRESULT>(notification.idFrom) * 3; }
    void OnNoted(NMHDR&) { ++noted; }
    LRESULT OnThrowing(NMHDR&) { throw std::bad_alloc(); }
};

// Builds the header as the grid itself would and returns what the control would receive as the
// answer.
LRESULT Notify(HWND dialog, UINT code) {
    NMHDR header = {::GetDlgItem(dialog, IDC_GRID), IDC_GRID, code};
    return ::SendMessageA(dialog, WM_NOTIFY, IDC_GRID, reinterpret_cast<LPARAM>(&header));
}

}  // namespace

// The reply of a replying handler is what the control gets, however often it asks; a handler without a
// reply is still called; a replying handler that throws is reported and replies 0.
TEST(DialogProcedure, ANotificationGetsItsHandlersReply) {
    CReplyingDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_CSV_EDITOR, nullptr));
    // Three rounds with the handler without reply in between, so a reply that is lost or spoiled
    // by the message before it would show.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Notify(dialog.m_hWnd, NM_CUSTOMDRAW), IDC_GRID * 3);
        Notify(dialog.m_hWnd, LVN_ITEMCHANGED);
    }
    EXPECT_EQ(dialog.noted, 3);
    MessageBoxCatcher catcher;
    EXPECT_EQ(Notify(dialog.m_hWnd, NM_RCLICK), 0);
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"メモリが不足しました。"}));
    // After the exception the same dialog still gives its ordinary reply, not the 0 of the failed
    // one.
    EXPECT_EQ(Notify(dialog.m_hWnd, NM_CUSTOMDRAW), IDC_GRID * 3);
}

TEST(ApplicationName, IsTheExecutableNameWithoutFolderAndExtension) {
    // The running program supplies this name, and the message boxes in these tests are expected to
    // carry it as their caption.
    EXPECT_STREQ(ApplicationName(), "ui_tests");
}

TEST(DialogProcedure, OutOfMemoryInAHandlerIsReportedAndTheDialogLivesOn) {
    CThrowingDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_CSV_EDITOR, nullptr));
    // The command goes out twice because one box would not show that the dialog still works: the
    // second needs the handler to be reached again after the first exception.
    MessageBoxCatcher catcher;
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXPORT_CSV, BN_CLICKED), 0);
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXPORT_CSV, BN_CLICKED), 0);
    EXPECT_EQ(dialog.handled, 2);
    ASSERT_EQ(catcher.boxes.size(), 2u);
    EXPECT_EQ(catcher.boxes[0].text, "メモリが不足しました。");
    EXPECT_EQ(catcher.boxes[0].caption, "ui_tests");
    EXPECT_EQ(catcher.boxes[0].owner, dialog.m_hWnd);
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
}

// The text of whatever a handler throws is shown, with the program's caption, and the dialog still
// answers the next message.
TEST(DialogProcedure, AnyExceptionInAHandlerIsReportedWithItsTextAndTheDialogLivesOn) {
    // An exception with a text shows that text. An empty text would give a blank box, so it is
    // replaced by the general message, which also serves for a thrown int, where there is no text
    // to ask for.
    const struct {
        const char* what;
        void (*failure)();
        const char* text;
    } cases[] = {
        {"an error with a text", [] { throw std::runtime_error("tekisei.csv: bad table"); }, "tekisei.csv: bad table"},
        {"an error without a text", [] { throw std::runtime_error(""); }, "予期しないエラーが発生しました。"},
        {"no standard exception", [] { throw 42; }, "予期しないエラーが発生しました。"},
    };
    for (const auto& c : cases) {
        CThrowingDlg dialog;
        dialog.failure = c.failure;
        ASSERT_TRUE(dialog.Create(IDD_CSV_EDITOR, nullptr)) << c.what;
        MessageBoxCatcher catcher;
        ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXPORT_CSV, BN_CLICKED), 0);
        ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_EXPORT_CSV, BN_CLICKED), 0);
        EXPECT_EQ(dialog.handled, 2) << c.what;
        ASSERT_EQ(catcher.boxes.size(), 2u) << c.what;
        // Looks at the second box, so the text is checked for a dialog that has already been
        // through one exception.
        EXPECT_EQ(catcher.boxes[1].text, c.text) << c.what;
        EXPECT_EQ(catcher.boxes[1].caption, "ui_tests") << c.what;
        EXPECT_EQ(catcher.boxes[1].owner, dialog.m_hWnd) << c.what;
        EXPECT_TRUE(::IsWindow(dialog.m_hWnd)) << c.what;
    }
}

TEST(Dialog, DestructionDestroysAWindowThatStillExists) {
    HWND window = nullptr;
    {
        CDialogEx dialog(IDD_CSV_EDITOR, nullptr);
        ASSERT_TRUE(dialog.Create(IDD_CSV_EDITOR, nullptr));
        // Copied out because the dialog object is gone by the time the window is checked again.
        window = dialog.m_hWnd;
        EXPECT_TRUE(::IsWindow(window));
    }
    EXPECT_FALSE(::IsWindow(window));
}

TEST(Dialog, ForgetsItsWindowWhenTheSystemDestroysIt) {
    CDialogEx dialog(IDD_CSV_EDITOR, nullptr);
    ASSERT_TRUE(dialog.Create(IDD_CSV_EDITOR, nullptr));
    ::DestroyWindow(dialog.m_hWnd);
    // Windows may give a destroyed window's handle to a new one, so the object must drop it;
    // otherwise its destructor could act on a window that is not its own.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(ListCtrl, ReadsSubItemTextOfAnyLength) {
    CDlgCSVEditor editor(nullptr);
    editor.m_header = {"a", "b"};
    editor.m_cells.Resize(1, 2);
    ASSERT_TRUE(editor.Create(IDD_CSV_EDITOR, nullptr));
    // The lengths sit around likely buffer sizes: 255 characters and the closing null fill 256
    // bytes exactly, 256 characters are one too many, and 5000 is far beyond. A text cut short
    // would differ in length.
    for (const size_t length : {0u, 1u, 254u, 255u, 256u, 511u, 5000u}) {
        const std::string text(length, 'x');
        editor.m_grid.SetItemText(0, 1, text.c_str());
        EXPECT_EQ(editor.m_grid.GetItemText(0, 1), text) << length;
    }
}

TEST(ListCtrl, DestroysItsControlWhenItGoes) {
    // A plain dialog instead of the editor, whose m_grid would hold the same control.
    CDialogEx dialog(IDD_CSV_EDITOR, nullptr);
    ASSERT_TRUE(dialog.Create(IDD_CSV_EDITOR, nullptr));
    const HWND grid = ::GetDlgItem(dialog.m_hWnd, IDC_GRID);
    {
        // The list takes over the control through its handle, and the end of the block destroys
        // the control while the parent dialog stays.
        CListCtrl list;
        list.m_hWnd = grid;
        EXPECT_EQ(list.GetItemCount(), 0);
    }
    EXPECT_FALSE(::IsWindow(grid));
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
}

TEST(ListCtrl, CheckStateRoundTrips) {
    CDlgCSVEditor editor(nullptr);
    editor.m_header = {"a"};
    editor.m_cells.Resize(2, 1);
    ASSERT_TRUE(editor.Create(IDD_CSV_EDITOR, nullptr));
    EXPECT_EQ(editor.m_grid.GetCheck(0), 0);
    editor.m_grid.SetCheck(1, TRUE);
    EXPECT_NE(editor.m_grid.GetCheck(1), 0);
    // Asks the window itself, so the tick held by the object and the one the control shows are
    // known to agree.
    EXPECT_TRUE(IsTicked(editor.m_grid.m_hWnd, 1));
    editor.m_grid.SetCheck(1, FALSE);
    EXPECT_EQ(editor.m_grid.GetCheck(1), 0);
}

TEST(IconOrigin, CentresWithHalvesTruncatedTowardZero) {
    // The expected values follow (size - icon + 1) / 2 with integer division: 36 and 32 give 5 / 2
    // = 2, and 20 and 32 give -11 / 2 = -5, where rounding down would give -6. A size of 0 gives
    // -31 / 2 = -15.
    const struct {
        int width, height, iconWidth, iconHeight, x, y;
    } cases[] = {
        {36, 36, 32, 32, 2, 2}, {20, 36, 32, 32, -5, 2},  {33, 34, 32, 32, 1, 1},
        {32, 32, 32, 32, 0, 0}, {0, 0, 32, 32, -15, -15}, {100, 50, 16, 16, 42, 17},
    };
    for (const auto& c : cases) {
        const POINT origin = IconOrigin(c.width, c.height, c.iconWidth, c.iconHeight);
        EXPECT_EQ(origin.x, c.x) << c.width;
        EXPECT_EQ(origin.y, c.y) << c.height;
    }
}

// The system's own dialog, cancelled as soon as it shows: the settings reach it and a cancel comes back.
TEST(FileDialog, TheSystemDialogCanBeCancelled) {
    for (const bool modern : {true, false}) {
        MessageBoxCatcher catcher;
        int shown = 0;
        // The cancel is posted and not sent, so it waits in the queue until the dialog runs its
        // own message loop. Only the first window is answered, and the count shows whether another
        // appeared.
        catcher.onDialog = [&](HWND window) {
            if (shown++ == 0)
                ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
        FileDialogSettings settings;
        settings.defaultExtension = "*.csv";
        settings.filters = {{"CSVファイル(.csv)", "*.csv"}};
        settings.modernStyle = modern;
        EXPECT_EQ(RunSystemFileDialog(settings), std::nullopt) << modern;
        EXPECT_EQ(shown, 1) << modern;
        EXPECT_TRUE(catcher.boxes.empty()) << modern;
    }
}

TEST(WaitCursor, ShowsTheWaitCursorWhileItLives) {
    // Sets a known cursor first, because the end of the block is expected to bring back the one
    // before. System cursors are shared, so loading them again gives handles that can be compared.
    const HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    {
        const CWaitCursor wait;
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(::GetCursor(), arrow);
}

// The export's dialog, as the system shows it: titled for saving, with the filter and extension asked
// for, and a cancel that comes back as no path.
TEST(FileDialog, TheSystemSaveDialogIsTitledForSavingAndCanBeCancelled) {
    for (const bool modern : {true, false}) {
        MessageBoxCatcher catcher;
        std::vector<std::string> titles;
        // Takes the title while the window still exists, then cancels it. Every window shown adds
        // an entry, so the size check below also rules out a second one.
        catcher.onDialog = [&](HWND window) {
            titles.push_back(WindowText(window));
            ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
        FileDialogSettings settings;
        settings.openDialog = false;
        settings.defaultExtension = "*.csv";
        settings.flags = OFN_OVERWRITEPROMPT;
        settings.filters = {{"CSVファイル(.csv)", "*.csv"}};
        settings.modernStyle = modern;
        EXPECT_EQ(RunSystemFileDialog(settings), std::nullopt) << modern;
        // Wine's own item dialog calls itself 保存; every other save dialog 名前を付けて保存.
        ASSERT_EQ(titles.size(), 1u) << modern;
        EXPECT_TRUE(titles[0] == "名前を付けて保存" || (modern && titles[0] == "保存")) << titles[0];
        EXPECT_TRUE(catcher.boxes.empty()) << modern;
    }
}

// Choosing a file that exists brings the system's question first; anything but yes leaves the file as it
// was and the dialog open, whose cancel then ends it without a path.
TEST(FileDialog, TheSaveDialogAsksBeforeReplacingAnExistingFile) {
    const ScopedFile existing(ExecutableFolder() + "\\save_dialog_existing.csv", "keep\r\n");
    for (const bool modern : {true, false}) {
        MessageBoxCatcher catcher;
        HWND fileDialog = nullptr;
        // Later windows are ignored, so OK is posted once and fileDialog keeps the first window,
        // which the box hook needs for its cancel and the owner check.
        catcher.onDialog = [&](HWND window) {
            if (fileDialog)
                return;
            fileDialog = window;
            ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
        // Answered before the catcher's own OK arrives: No keeps the file and returns to the dialog.
        catcher.onBox = [&](const CaughtBox& box) {
            ::SendMessageA(box.window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
            ::PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
        FileDialogSettings settings;
        settings.openDialog = false;
        settings.defaultExtension = "*.csv";
        // The full path is filled in beforehand, so OK alone chooses the existing file and leads
        // to the question.
        settings.fileName = existing.Path();
        settings.flags = OFN_OVERWRITEPROMPT;
        settings.filters = {{"CSVファイル(.csv)", "*.csv"}};
        settings.modernStyle = modern;
        // OK brings the question, No returns to the dialog, and the posted cancel ends it without
        // a path. Without that cancel the call would keep waiting.
        EXPECT_EQ(RunSystemFileDialog(settings), std::nullopt) << modern;
        ASSERT_EQ(catcher.boxes.size(), 1u) << modern;
        EXPECT_EQ(catcher.boxes[0].owner, fileDialog) << modern;
        EXPECT_EQ(ReadBytes(existing.Path()), "keep\r\n") << modern;
    }
}

TEST(SystemLibrary, CommonControlsComeFromTheSystemFolder) {
    EXPECT_NE(InitSystemCommonControls({sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES}), FALSE);
    char system[MAX_PATH] = {};
    ::GetSystemDirectoryA(system, MAX_PATH);
    char loaded[MAX_PATH] = {};
    ::GetModuleFileNameA(::GetModuleHandleA("comctl32.dll"), loaded, MAX_PATH);
    // Paths in Windows do not depend on case and the two calls may spell the folder differently,
    // so the comparison ignores it. The -1 lengths mean null-terminated strings.
    EXPECT_EQ(::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, FolderOf(loaded).c_str(), -1, system, -1), CSTR_EQUAL)
        << loaded;
    WNDCLASSA listView = {};
    // A loaded library is not enough: the list view class must also be registered, or dialogs with
    // such a control could not be created.
    EXPECT_TRUE(::GetClassInfoA(nullptr, WC_LISTVIEWA, &listView));
}

// String resources are stored as UTF-16, so the Japanese text has to survive the conversion. An id
// that yields no text gives an empty string and no error.
TEST(LoadAnsiString, ConvertsTheResourceIntoTheAnsiCodePage) {
    EXPECT_EQ(LoadAnsiString(IDS_ABOUTBOX), "Kolvaneについて(&A)...");
    EXPECT_EQ(LoadAnsiString(0xE000), "");
}
