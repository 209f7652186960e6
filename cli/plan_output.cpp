/*
 * Builds the JSON document by appending to one string, with no tree in between. PlanJson writes
 * the columns, rows, short slots and warnings in that order, and the helpers add the nested arrays
 * and each short slot's breakdown. Every text passes through JsonString, which converts and
 * escapes it, while numbers are appended as they are. Commas are written before every item but the
 * first, so empty lists come out as [].
 */
#include "cli/plan_output.h"

#include "cli/terminal.h"
#include "cli/text_encoding.h"

namespace {

// Writes every column, slot label included, so a row's array lines up with the "columns" array.
void AppendRow(std::string& json, const TextMatrix& cells, uint32_t row) {
    json += '[';
    for (uint32_t c = 0; c < cells.Columns(); ++c) {
        if (c > 0)
            json += ',';
        json += JsonString(cells.At(row, c));
    }
    json += ']';
}

// Column 0 of `names` is not a task or a worker, so index i names task or worker position i - 1.
std::string JsonName(const std::vector<std::string>& names, int32_t item) {
    // Item 0 reads names[1]. An index past the end gives an empty string instead of a read beyond
    // the vector.
    const size_t index = static_cast<size_t>(item) + 1;
    return JsonString(index < names.size() ? std::string_view(names[index]) : std::string_view());
}

std::string JsonNames(const std::vector<int32_t>& items, const std::vector<std::string>& names) {
    std::string json = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            json += ',';
        json += JsonName(names, items[i]);
    }
    return json + ']';
}

// The same facts as the breakdown table, with names as arrays rather than joined texts, and the
// suggested staffing per task: workers by name and the number of positions left open.
std::string BreakdownJson(const SlotShortage& shortage,
                          const std::vector<std::string>& taskNames,
                          const std::vector<std::string>& workerNames) {
    // "unfilled" is derived here: 5 positions with 3 fillable give 2.
    std::string json = "{\"positions\":" + std::to_string(shortage.positions);
    json += ",\"fillable\":" + std::to_string(shortage.fillable);
    json += ",\"unfilled\":" + std::to_string(shortage.positions - shortage.fillable);
    json += ",\"groups\":[";
    for (size_t i = 0; i < shortage.groups.size(); ++i) {
        const ShortGroup& group = shortage.groups[i];
        if (i > 0)
            json += ',';
        json += "{\"tasks\":" + JsonNames(group.tasks, taskNames);
        json += ",\"positions\":" + std::to_string(group.positions);
        json += ",\"freeAble\":" + JsonNames(group.freeAble, workerNames);
        json += ",\"missing\":" + std::to_string(group.missing);
        json += ",\"onBreakAble\":" + JsonNames(group.onBreakAble, workerNames);
        json += ",\"unskilledFree\":" + JsonNames(group.unskilledFree, workerNames) + "}";
    }
    json += "],\"staffing\":[";
    for (size_t i = 0; i < shortage.staffing.size(); ++i) {
        const TaskStaffing& entry = shortage.staffing[i];
        if (i > 0)
            json += ',';
        json += "{\"task\":" + JsonName(taskNames, entry.task);
        json += ",\"workers\":" + JsonNames(entry.workers, workerNames);
        json += ",\"open\":" + std::to_string(entry.open) + "}";
    }
    return json + "]}";
}

}  // namespace

std::string JsonString(std::string_view cp932) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string json = "\"";
    // Conversion has to come before escaping. In code page 932 the second byte of a character can
    // be 0x5C, the backslash, and escaping the raw bytes would tear that character apart. In UTF-8
    // every byte of a multibyte character is 0x80 or above.
    for (const char c : Cp932ToUtf8(cp932)) {
        // Where char is signed, those bytes would be negative and fall under the control character
        // test below.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            json += "\\u00";
            json += kDigits[byte >> 4];
            json += kDigits[byte & 0x0F];
        } else {
            json += c;
        }
    }
    json += '"';
    return json;
}

// Arrays of rows rather than objects keyed by name: names may repeat and may be empty. Each short
// slot finds its breakdown through an index by result row, so the document takes time in proportion
// to its size however many slots are short.
std::string PlanJson(const OutputOutcome& outcome,
                     const std::vector<uint32_t>& slotRows,
                     const std::vector<std::string>& taskNames,
                     const std::vector<CellWarning>& warnings) {
    // The pointers refer to elements of outcome.shortages, which stays unchanged during the call.
    // Rows without a breakdown keep null.
    std::vector<const SlotShortage*> shortageOfRow(outcome.result.cells.Rows(), nullptr);
    for (const SlotShortage& shortage : outcome.shortages) {
        // A shortage whose row lies outside the result is left out. If two name the same row, the
        // later one wins.
        if (shortage.row < shortageOfRow.size())
            shortageOfRow[shortage.row] = &shortage;
    }
    std::string json = "{\"columns\":[";
    for (size_t i = 0; i < outcome.result.header.size(); ++i) {
        if (i > 0)
            json += ',';
        json += JsonString(outcome.result.header[i]);
    }
    json += "],\"rows\":[";
    for (uint32_t r = 0; r < outcome.result.cells.Rows(); ++r) {
        if (r > 0)
            json += ",\n";
        AppendRow(json, outcome.result.cells, r);
    }
    json += "],\"short\":[";
    for (size_t i = 0; i < outcome.failedRows.size(); ++i) {
        const uint32_t row = outcome.failedRows[i];
        std::string label;
        outcome.result.cells.GetAt(row, 0, label);
        if (i > 0)
            json += ',';
        json += "{\"resultRow\":" + std::to_string(row);
        // `slotRows` already counts from 1, so 0 marks a result row that has no entry there.
        json += ",\"timelineRow\":" + std::to_string(row < slotRows.size() ? slotRows[row] : 0);
        json += ",\"slot\":" + JsonString(label);
        const SlotShortage* shortage = row < shortageOfRow.size() ? shortageOfRow[row] : nullptr;
        // The key is left out altogether when the row has no breakdown. The result header serves
        // as the worker names because its column 0 is the slot label and worker w stands at w + 1,
        // the shift that JsonName makes.
        if (shortage)
            json += ",\"breakdown\":" + BreakdownJson(*shortage, taskNames, outcome.result.header);
        json += '}';
    }
    json += "],\"warnings\":[";
    for (size_t i = 0; i < warnings.size(); ++i) {
        const CellWarning& warning = warnings[i];
        if (i > 0)
            json += ',';
        json += "{\"table\":" + JsonString(warning.table) + ",\"row\":" + std::to_string(warning.row) +
                ",\"column\":" + std::to_string(warning.column) + ",\"text\":" + JsonString(warning.text) + "}";
    }
    json += "]}\n";
    return json;
}
