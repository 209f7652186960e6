/*
 * Copies table rows out as text cells, and turns pasted rows into a list of old and new texts
 * without touching the table.
 */
#include "core/table_paste.h"

#include <string>
#include <utility>

#include "core/cp932.h"

TsvRows RowsOfTable(const TextMatrix& cells, const std::vector<uint32_t>& rows) {
    TsvRows out;
    out.reserve(rows.size());
    for (const uint32_t r : rows) {
        // A row number past the end is skipped, so the result can be shorter than `rows`.
        if (r >= cells.Rows())
            continue;
        std::vector<std::string>& row = out.emplace_back();
        for (uint32_t c = 0; c < cells.Columns(); ++c)
            row.emplace_back(cells.At(r, c));
    }
    return out;
}

PastePlan PlanPaste(const TextMatrix& cells, uint32_t row, uint32_t column, const TsvRows& rows) {
    PastePlan plan;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            // Added in 64 bits, since a 32-bit sum could wrap to a small index and pass the bounds
            // test below.
            const uint64_t r = row + uint64_t{i};
            const uint64_t c = column + uint64_t{j};
            if (r >= cells.Rows() || c >= cells.Columns()) {
                ++plan.leftOut;
                continue;
            }
            const auto at = [](uint64_t n) { return static_cast<uint32_t>(n); };
            plan.step.push_back({at(r), at(c), std::string(cells.At(at(r), at(c))), rows[i][j]});
        }
    }
    return plan;
}

bool ToCp932(TsvRows& rows, PastedCell& refused) {
    std::string converted;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            if (!Utf8ToCp932Exact(rows[i][j], converted)) {
                // Cells before this one are already code page 932, so the same rows must not be
                // converted again.
                refused = {static_cast<uint32_t>(i), static_cast<uint32_t>(j)};
                return false;
            }
            rows[i][j] = std::move(converted);
        }
    }
    return true;
}
