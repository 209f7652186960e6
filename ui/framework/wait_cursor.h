#pragma once

#include <windows.h>

// Shows the wait cursor while it lives, for work that holds the thread long enough to be noticed:
//   const CWaitCursor wait;
class CWaitCursor {
  public:
    CWaitCursor() : m_previous(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor() { ::SetCursor(m_previous); }

  private:
    HCURSOR m_previous;
};
