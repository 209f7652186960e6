#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"

// The earlier slot search (Hungarian method on every position, then fixing slot by slot), kept as a
// second oracle for large slots that no enumeration can reach. Same contract as SearchAssignments.
bool ReferenceSearchAssignments(const IntMatrix& aptitude,
                                const std::vector<int32_t>& available,
                                const std::vector<int32_t>& slots,
                                std::vector<int32_t>& assignment);
