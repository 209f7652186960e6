/*
 * Turns a list of rows to skip into one tick per table row, and ticks back into row numbers.
 * Choices count rows from 1 while ticks are indexed from 0, so one is subtracted on the way in and
 * added on the way out. The first choice that cannot be resolved ends the work.
 */
#include "cli/plan_selection.h"

#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "cli/texts.h"

namespace {

bool FindNamedRow(const TextMatrix& cells,
                  const std::string& typed,
                  const char* rowOption,
                  uint32_t& found,
                  std::string& error) {
    std::string name;
    if (!Utf8ToCp932Strict(typed, name)) {
        error = TerminalMessage(plan_texts::kNameNotInCodePage, typed);
        return false;
    }
    uint32_t matches = 0;
    std::string cell;
    // The scan goes on past a match so that a repeated name is counted; `found` then holds the
    // last match.
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        cell.clear();
        cells.GetAt(r, 0, cell);
        if (cell == name) {
            found = r;
            ++matches;
        }
    }
    if (matches == 0) {
        error = TerminalMessage(plan_texts::kNameNotInTable, typed);
        return false;
    }
    if (matches > 1) {
        const plan_texts::Bilingual& text = plan_texts::kNameInSeveralRows;
        error = Cp932ToUtf8(text.japanese) + rowOption + "): " + typed + " (" + text.english + rowOption + ")";
        return false;
    }
    return true;
}

}  // namespace

bool TickRows(const TextMatrix& cells,
              const std::vector<RowChoice>& skipped,
              const char* rowOption,
              std::vector<char>& ticks,
              std::string& error) {
    // After a failure, `ticks` still holds the choices handled before the bad one.
    ticks.assign(cells.Rows(), 1);
    for (const RowChoice& choice : skipped) {
        uint32_t index = 0;
        // Row 0 means a choice by name. With 5 rows, 5 gives index 4 and 6 is refused.
        if (choice.row == 0) {
            if (!FindNamedRow(cells, choice.name, rowOption, index, error))
                return false;
        } else if (choice.row > cells.Rows()) {
            error = TerminalMessage(plan_texts::kNoSuchRow, std::string(rowOption) + " " + std::to_string(choice.row) +
                                                                " > " + std::to_string(cells.Rows()));
            return false;
        } else {
            index = choice.row - 1;
        }
        // A row chosen twice simply stays unticked.
        ticks[index] = 0;
    }
    return true;
}

std::vector<uint32_t> TickedRowNumbers(const std::vector<char>& ticks) {
    std::vector<uint32_t> rows;
    // Ticks {1, 0, 1} give {1, 3}.
    for (size_t r = 0; r < ticks.size(); ++r) {
        if (ticks[r] != 0)
            rows.push_back(static_cast<uint32_t>(r + 1));
    }
    return rows;
}
