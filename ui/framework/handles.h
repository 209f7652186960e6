#pragma once

#include <windows.h>

#include <utility>

#include "core/handles_win.h"
#include "core/unique_resource.h"

// The window system's handle types, beside the kernel's in core/handles_win.h.
using UniqueRegKey = UniqueResource<ClosedBy<HKEY, &::RegCloseKey>>;
using UniqueHook = UniqueResource<ClosedBy<HHOOK, &::UnhookWindowsHookEx>>;
using UniqueMenu = UniqueResource<ClosedBy<HMENU, &::DestroyMenu>>;
using UniqueGlobal = UniqueResource<ClosedBy<HGLOBAL, &::GlobalFree>>;
using UniqueGdiObject = UniqueResource<ClosedBy<HGDIOBJ, &::DeleteObject>>;
using UniqueDC = UniqueResource<ClosedBy<HDC, &::DeleteDC>>;

// Selects an object into a device context for the scope, and the one it replaced back at its end.
class SelectedObject {
  public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(::SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { ::SelectObject(m_dc, m_previous); }

  private:
    HDC m_dc;
    HGDIOBJ m_previous;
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
