/*
 * Leads typed text to a row by testing column 0 of one row after another until one matches. The
 * prefix test walks both texts in step, two bytes at a time where the typed text has a lead byte.
 * Neither function keeps state between calls.
 */
#include "core/type_ahead.h"

#include "core/code_page.h"

namespace {

char Folded(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace

bool StartsWithTyped(std::string_view text, std::string_view typed) {
    if (typed.size() > text.size())
        return false;
    size_t i = 0;
    while (i < typed.size()) {
        if (IsLeadByte(static_cast<unsigned char>(typed[i]))) {
            if (i + 1 >= typed.size() || text.substr(i, 2) != typed.substr(i, 2))
                return false;
            i += 2;
            continue;
        }
        if (IsLeadByte(static_cast<unsigned char>(text[i])) || Folded(text[i]) != Folded(typed[i]))
            return false;
        ++i;
    }
    return true;
}

std::optional<uint32_t> FindTypedRow(const TextMatrix& cells, std::string_view typed, uint32_t start, bool wrap) {
    const uint32_t rows = cells.Rows();
    if (typed.empty() || cells.Columns() == 0 || rows == 0)
        return std::nullopt;
    start = start < rows ? start : 0;
    const uint32_t searched = wrap ? rows : rows - start;
    for (uint32_t k = 0; k < searched; ++k) {
        // With 5 rows and start 4, wrapping visits rows 4, 0, 1, 2, 3; without it only row 4.
        const uint32_t row = (start + k) % rows;
        if (StartsWithTyped(cells.At(row, 0), typed))
            return row;
    }
    return std::nullopt;
}
