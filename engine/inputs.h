#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"

// `out` becomes (listed rows) x (source columns), row k a copy of source row rows[k].
void CopyRows(const TextMatrix& source, const std::vector<int32_t>& rows, TextMatrix& out);

// `out` becomes (source rows) x (source columns - startColumn), each cell the number of its text.
void ToIntMatrix(const TextMatrix& source, IntMatrix& out, uint32_t startColumn);
