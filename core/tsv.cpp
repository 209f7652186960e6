/*
 * Turns rows into tab-separated clipboard text and back. FormatTsv quotes a cell only where its
 * content would break the layout, and ParseTsv walks the text once, collecting a cell, then a row,
 * then the list of rows.
 */
#include "core/tsv.h"

namespace {

bool NeedsQuotes(std::string_view cell) {
    return cell.find_first_of("\t\r\n\"") != std::string_view::npos;
}

// Doubles the quotes inside a quoted cell: say "hi" becomes "say ""hi""".
void AppendCell(std::string& out, std::string_view cell) {
    if (!NeedsQuotes(cell)) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string FormatTsv(const TsvRows& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += '\t';
            AppendCell(out, row[c]);
        }
        out += "\r\n";
    }
    return out;
}

TsvRows ParseTsv(std::string_view text) {
    TsvRows rows;
    std::vector<std::string> row;
    std::string cell;
    size_t i = 0;
    // A moved-from string has no guaranteed content, so it is cleared before the next cell.
    const auto endCell = [&] { row.push_back(std::move(cell)), cell.clear(); };
    const auto endRow = [&] {
        endCell();
        rows.push_back(std::move(row));
        row.clear();
    };
    // True once the current cell has begun, even if it is still empty as after "". Only a quote
    // met while this is false opens a quoted cell.
    bool cellStarted = false;
    while (i < text.size()) {
        const char c = text[i];
        if (!cellStarted && c == '"') {
            // A quoted cell: up to the quote that is not doubled.
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            // Text after the closing quote joins the same cell, so "a"b gives ab.
            cellStarted = true;
            continue;
        }
        if (c == '\t') {
            endCell();
            cellStarted = false;
            ++i;
        } else if (c == '\r' || c == '\n') {
            endRow();
            cellStarted = false;
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else {
            cell += c;
            cellStarted = true;
            ++i;
        }
    }
    // Ends a last line without a line break. For "a\t" the row already holds a cell, so the empty
    // one after the tab is added; after a line break neither condition holds.
    if (cellStarted || !row.empty())
        endRow();
    return rows;
}
