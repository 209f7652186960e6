#include "ui/framework/clipboard.h"

#include <cstring>
#include <utility>

#include "ui/framework/handles.h"

namespace {

constexpr UINT kTableCodePage = 932;

// Open while it lives.
class ClipboardOpen {
  public:
    explicit ClipboardOpen(HWND owner) : m_open(::OpenClipboard(owner) != 0) {}
    ClipboardOpen(const ClipboardOpen&) = delete;
    ClipboardOpen& operator=(const ClipboardOpen&) = delete;
    ~ClipboardOpen() {
        if (m_open)
            ::CloseClipboard();
    }
    explicit operator bool() const { return m_open; }

  private:
    bool m_open;
};

// The clipboard owns the memory once SetClipboardData takes it.
bool PutData(UINT format, const void* data, size_t size) {
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory)
        return false;
    void* const locked = ::GlobalLock(memory.get());
    if (!locked)
        return false;
    std::memcpy(locked, data, size);
    ::GlobalUnlock(memory.get());
    if (!::SetClipboardData(format, memory.get()))
        return false;
    memory.release();
    return true;
}

std::wstring ToWide(UINT codePage, std::string_view text) {
    std::wstring wide;
    if (text.empty())
        return wide;
    const int size = static_cast<int>(text.size());
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0)));
    ::MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string ToUtf8(std::wstring_view wide) {
    std::string text;
    if (wide.empty())
        return text;
    const int size = static_cast<int>(wide.size());
    text.resize(
        static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)));
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    return text;
}

}  // namespace

bool PutClipboardText(HWND owner, std::string_view cp932) {
    const ClipboardOpen clipboard(owner);
    if (!clipboard || !::EmptyClipboard())
        return false;
    const std::wstring wide = ToWide(kTableCodePage, cp932);
    const std::string bytes(cp932);
    return PutData(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)) &&
           PutData(CF_TEXT, bytes.c_str(), bytes.size() + 1);
}

std::optional<std::string> ClipboardTextUtf8(HWND owner) {
    const ClipboardOpen clipboard(owner);
    if (!clipboard)
        return std::nullopt;
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return std::nullopt;
    const auto* const text = static_cast<const wchar_t*>(::GlobalLock(data));
    if (!text)
        return std::nullopt;
    // The memory may hold more than the text: it ends at the first zero.
    const size_t limit = ::GlobalSize(data) / sizeof(wchar_t);
    size_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    std::string utf8 = ToUtf8(std::wstring_view(text, length));
    ::GlobalUnlock(data);
    return utf8;
}

bool ClipboardHasText() {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}
