#pragma once

#include <windows.h>

#include "core/unique_resource.h"

// The kernel's handle types (Windows only), each owned by one line of the portable owner. A file's and
// a search's handle own nothing at INVALID_HANDLE_VALUE, the others at null.
//   const UniqueFileHandle file(CreateFileA(...));
//   if (!file) return false;
using UniqueHandle = UniqueResource<ClosedBy<HANDLE, &::CloseHandle>>;
using UniqueFileHandle = UniqueResource<ClosedBy<HANDLE, &::CloseHandle, -1>>;
using UniqueFindHandle = UniqueResource<ClosedBy<HANDLE, &::FindClose, -1>>;
