#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "test_support/temp_folder.h"
#include "ui/framework/file_dialog.h"
#include "ui/framework/handles.h"
#include "ui/framework/wnd.h"

struct CaughtBox {
    std::string text;
    std::string caption;
    HWND owner;
    HWND window = nullptr;
};

// While it lives, every message box of this thread is recorded and answered with OK from a WH_CBT hook.
// Each caught box also goes to `onBox`, and any other dialog that becomes active to `onDialog`, if set.
class MessageBoxCatcher {
  public:
    MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;
    ~MessageBoxCatcher();

    std::vector<std::string> Texts() const;

    std::vector<CaughtBox> boxes;
    std::function<void(HWND)> onDialog;
    std::function<void(const CaughtBox&)> onBox;

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);

    UniqueHook m_hook;
    MessageBoxCatcher* m_outer;
};

// Replaces the file dialog while it lives: records the settings and answers with `answer`.
class FakeFileDialog {
  public:
    explicit FakeFileDialog(std::optional<std::string> answer);
    FakeFileDialog(const FakeFileDialog&) = delete;
    FakeFileDialog& operator=(const FakeFileDialog&) = delete;
    ~FakeFileDialog();

    std::vector<FileDialogSettings> calls;

  private:
    static std::optional<std::string> Run(const FileDialogSettings& settings);

    std::optional<std::string> m_answer;
    FileDialogRunner m_previous;
};

// A file that exists for the scope: written on construction, removed on destruction.
class ScopedFile {
  public:
    ScopedFile(std::string path, const std::string& content);
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    ~ScopedFile();

    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

std::string ExecutableFolder();
void PumpMessages();

// Raw list-view reads and the clicks a user makes, through the ANSI messages.
int ItemCount(HWND list);
int ColumnCount(HWND list);
std::string ColumnHeading(HWND list, int column);
int ColumnWidth(HWND list, int column);
std::string ItemText(HWND list, int item, int subItem);
bool IsTicked(HWND list, int item);
void SetTicked(HWND list, int item, bool ticked);
// Makes `item` the only selected and the focused item, as a click does.
void Select(HWND list, int item);
void Deselect(HWND list, int item);

// The clipboard as another program sees it: Unicode text put there alone, and one format's bytes up to
// its zero terminator ("<none>" when the format is missing).
bool PutClipboardUnicode(const std::wstring& text);
std::string ClipboardBytes(UINT format);

// The thread's keyboard state says the given keys are down while it lives, as GetKeyState reads it
// for the messages sent meanwhile.
class KeysHeld {
  public:
    explicit KeysHeld(std::initializer_list<BYTE> keys);
    KeysHeld(const KeysHeld&) = delete;
    KeysHeld& operator=(const KeysHeld&) = delete;
    ~KeysHeld();

  private:
    BYTE m_saved[256] = {};
};

// Ctrl and `key` pressed and let go on `window`, as the keyboard sends them.
void PressCtrl(HWND window, char key);
