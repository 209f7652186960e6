#pragma once

#include <windows.h>

#include <utility>

// Move-only owner of one system handle, closed by `Close` unless it holds `Invalid`.
//   using UniqueHook = UniqueHandle<HHOOK, &UnhookWindowsHookEx>;
//   UniqueHook hook(SetWindowsHookExA(...));
template <typename T, auto Close, T Invalid = T{}>
class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(T handle) : m_handle(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, Invalid)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.m_handle, Invalid));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    T Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Invalid; }

    void Reset(T handle = Invalid) {
        if (m_handle != Invalid)
            Close(m_handle);
        m_handle = handle;
    }

  private:
    T m_handle = Invalid;
};

// Move-only owner of one COM interface pointer.
//   ComPtr<IFileOpenDialog> dialog;
//   CoCreateInstance(..., IID_PPV_ARGS(dialog.Put()));
template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            m_pointer = std::exchange(other.m_pointer, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }

    T* operator->() const { return m_pointer; }
    T* Get() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    // For out-parameters: releases what is held and hands out the slot.
    T** Put() {
        Reset();
        return &m_pointer;
    }

    void Reset() {
        if (m_pointer)
            std::exchange(m_pointer, nullptr)->Release();
    }

  private:
    T* m_pointer = nullptr;
};
