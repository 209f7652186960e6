#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <type_traits>
#include <utility>

class CWnd;

// A window's dispatch table (a dialog's or a custom control's): every message, command and notification
// that the window handles, one entry each, in one place. The table of a derived class names its base class's table,
// which is searched after its own, so a derived entry takes over the base's entry for the same message.
//   const MessageMap& CMyDlg::GetThisMessageMap() {
//       static constexpr MessageEntry kEntries[] = {
//           MessageEntry::Message<&CMyDlg::OnSize>(WM_SIZE),
//           MessageEntry::Command<&CMyDlg::OnSave>(IDC_SAVE, BN_CLICKED),
//           MessageEntry::Notify<&CMyDlg::OnGridChanged>(IDC_GRID, LVN_ITEMCHANGED),
//       };
//       static const MessageMap map{&CDialogEx::GetThisMessageMap(), kEntries};
//       return map;
//   }
struct MessageEntry {
    using Call = LRESULT (*)(CWnd& window, WPARAM wParam, LPARAM lParam);

    Call call;
    UINT message;  // WM_COMMAND, WM_NOTIFY or the message itself
    UINT id;       // the control or command id of WM_COMMAND and WM_NOTIFY; 0 otherwise
    UINT code;     // their notification code; 0 otherwise
    // False for a notification whose handler gives no reply: the control ignores it, and the dialog's
    // reply is left as it stands rather than written again (under Wine each write is a server call, and
    // a list sends several such notifications for every cell it paints).
    bool replies = true;

    // A message, its parameters taken apart for the handler's form: Handler(), Handler(UINT, LPARAM)
    // (WM_SYSCOMMAND), Handler(UINT, int, int) (WM_SIZE), Handler(HWND, LPARAM) (WM_CONTEXTMENU), or a
    // handle or an LRESULT returned as the message's result.
    template <auto Handler>
    static constexpr MessageEntry Message(UINT message) {
        return {&CallMessage<Handler>, message, 0, 0, true};
    }

    // WM_COMMAND from control or command `id` with notification `code`: Handler().
    template <auto Handler>
    static constexpr MessageEntry Command(UINT id, UINT code) {
        return {&CallMessage<Handler>, WM_COMMAND, id, code, true};
    }

    // WM_NOTIFY from control `id` with code `code`: Handler(NMHDR&), the header of the notification's
    // own structure; a handler that returns an LRESULT gives the notification's reply (NM_CUSTOMDRAW).
    template <auto Handler>
    static constexpr MessageEntry Notify(UINT id, UINT code) {
        using T = typename ClassOf<decltype(Handler)>::Type;
        constexpr bool kReplies =
            std::is_same_v<decltype((std::declval<T&>().*Handler)(std::declval<NMHDR&>())), LRESULT>;
        return {&CallNotify<Handler>, WM_NOTIFY, id, code, kReplies};
    }

    bool Matches(UINT message, WPARAM wParam, LPARAM lParam) const;

  private:
    template <class T>
    static LRESULT Invoke(T& window, void (T::*handler)(), WPARAM, LPARAM) {
        (window.*handler)();
        return 0;
    }
    template <class T>
    static LRESULT Invoke(T& window, void (T::*handler)(UINT, LPARAM), WPARAM wParam, LPARAM lParam) {
        (window.*handler)(static_cast<UINT>(wParam), lParam);
        return 0;
    }
    template <class T>
    static LRESULT Invoke(T& window, void (T::*handler)(UINT, int, int), WPARAM wParam, LPARAM lParam) {
        (window.*handler)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    template <class T>
    static LRESULT Invoke(T& window, void (T::*handler)(HWND, LPARAM), WPARAM wParam, LPARAM lParam) {
        (window.*handler)(reinterpret_cast<HWND>(wParam), lParam);
        return 0;
    }
    template <class T>
    static LRESULT Invoke(T& window, LRESULT (T::*handler)(), WPARAM, LPARAM) {
        return (window.*handler)();
    }
    template <class T, class Handle>
    requires std::is_pointer_v<Handle>
    static LRESULT Invoke(T& window, Handle (T::*handler)(), WPARAM, LPARAM) {
        return reinterpret_cast<LRESULT>((window.*handler)());
    }

    template <class Member>
    struct ClassOf;
    template <class T, class R, class... Arguments>
    struct ClassOf<R (T::*)(Arguments...)> {
        using Type = T;
    };

    template <auto Handler>
    static LRESULT CallMessage(CWnd& window, WPARAM wParam, LPARAM lParam) {
        using T = typename ClassOf<decltype(Handler)>::Type;
        return Invoke(static_cast<T&>(window), Handler, wParam, lParam);
    }

    template <auto Handler>
    static LRESULT CallNotify(CWnd& window, WPARAM, LPARAM lParam) {
        using T = typename ClassOf<decltype(Handler)>::Type;
        if constexpr (std::is_same_v<decltype((std::declval<T&>().*Handler)(std::declval<NMHDR&>())), LRESULT>) {
            return (static_cast<T&>(window).*Handler)(*reinterpret_cast<NMHDR*>(lParam));
        } else {
            (static_cast<T&>(window).*Handler)(*reinterpret_cast<NMHDR*>(lParam));
            return 0;
        }
    }
};

struct MessageMap {
    template <size_t N>
    MessageMap(const MessageMap* baseMap, const MessageEntry (&entries)[N])
        : base(baseMap), begin(entries), end(entries + N) {}

    // The first entry for the message in this table or, failing that, in the base tables; null when no
    // table has one.
    const MessageEntry* Find(UINT message, WPARAM wParam, LPARAM lParam) const;

    const MessageMap* base;
    const MessageEntry* begin;
    const MessageEntry* end;
};
