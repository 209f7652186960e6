/*
 * Reading and writing both open the clipboard through a guard object that closes it again on each
 * way out. Writing offers the same text in two formats, as UTF-16 and as the bytes it was given.
 * Reading copies the Unicode form while its memory is locked, so the returned string does not
 * depend on the clipboard.
 */
#include "ui/framework/clipboard.h"

#include <cstring>
#include <utility>

#include "core/wide_text.h"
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
    // From here the system owns the block. Before this point a failure leaves it with the holder;
    // freeing it now would take it away from the clipboard.
    memory.release();
    return true;
}

}  // namespace

bool PutClipboardText(HWND owner, std::string_view cp932) {
    const ClipboardOpen clipboard(owner);
    if (!clipboard || !::EmptyClipboard())
        return false;
    std::wstring wide;
    ToWide(kTableCodePage, 0, cp932, wide);
    const std::string bytes(cp932);
    // Both sizes include the terminating zero: "ab" takes 3 * 2 = 6 bytes as Unicode and 3 as
    // CF_TEXT. If only the second format fails, the result is false although the Unicode text is
    // already there.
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
    std::string utf8;
    FromWide(CP_UTF8, false, std::wstring_view(text, length), utf8);
    ::GlobalUnlock(data);
    return utf8;
}

bool ClipboardHasText() {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}
