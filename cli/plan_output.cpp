#include "cli/plan_output.h"

#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "engine/shortage_table.h"

namespace {

std::string JsonNames(const Plan& plan, const std::vector<int32_t>& items, BreakdownValue::Kind kind) {
    std::string json = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            json += ',';
        json += JsonString(kind == BreakdownValue::Kind::kTasks ? plan.TaskName(items[i])
                                                                : plan.WorkerName(static_cast<uint32_t>(items[i])));
    }
    return json + ']';
}

// A breakdown column's JSON: the column and its key, made once per document.
struct JsonColumn {
    const BreakdownColumn* column;
    std::string key;  // "key":
};

std::vector<JsonColumn> JsonColumns() {
    std::vector<JsonColumn> columns;
    for (const BreakdownColumn& column : BreakdownColumns()) {
        if (column.jsonKey)
            columns.push_back({&column, JsonUtf8String(column.jsonKey) + ':'});
    }
    return columns;
}

// The same facts as the breakdown table, each bottleneck's values under their columns' keys with names
// as arrays rather than joined texts, and the suggested staffing per task: workers by name and the
// number of positions left open.
std::string BreakdownJson(const Plan& plan, const SlotShortage& shortage, const std::vector<JsonColumn>& columns) {
    std::string json = "{\"positions\":" + std::to_string(shortage.positions);
    json += ",\"fillable\":" + std::to_string(shortage.fillable);
    json += ",\"unfilled\":" + std::to_string(shortage.positions - shortage.fillable);
    json += ",\"groups\":[";
    for (size_t i = 0; i < shortage.groups.size(); ++i) {
        if (i > 0)
            json += ',';
        char separator = '{';
        for (const JsonColumn& entry : columns) {
            const BreakdownValue value = entry.column->value(shortage.groups[i]);
            json += separator;
            json += entry.key;
            json += value.kind == BreakdownValue::Kind::kNumber ? std::to_string(value.number)
                                                                : JsonNames(plan, *value.items, value.kind);
            separator = ',';
        }
        json += '}';
    }
    json += "],\"staffing\":[";
    for (size_t i = 0; i < shortage.staffing.size(); ++i) {
        const TaskStaffing& entry = shortage.staffing[i];
        if (i > 0)
            json += ',';
        json += "{\"task\":" + JsonString(plan.TaskName(entry.task));
        json += ",\"workers\":" + JsonNames(plan, entry.workers, BreakdownValue::Kind::kWorkers);
        json += ",\"open\":" + std::to_string(entry.open) + "}";
    }
    return json + "]}";
}

}  // namespace

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& json, unsigned code) {
    json += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        json += kHexDigits[(code >> shift) & 0x0F];
}

// A byte that is no part of valid UTF-8 becomes the lone surrogate U+DC00 + byte (U+DC80 to U+DCFF), which
// no valid text holds, so a reader gets the bytes back exactly (Python: encode("utf-8",
// "surrogateescape")). Control characters, C1 ones too, are escaped so that a line shows as one line.
void AppendJsonEscaped(std::string& json, std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            if (c == '"' || c == '\\')
                json += '\\';
            json += c;
            ++i;
            continue;
        }
        const size_t length = Utf8CharacterLength(utf8.substr(i));
        if (length == 0) {
            AppendUnicodeEscape(json, 0xDC00u + byte);
            ++i;
        } else if (length == 1 || (byte == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)) {
            AppendUnicodeEscape(json, length == 1 ? byte : static_cast<unsigned char>(utf8[i + 1]));
            i += length;
        } else {
            json.append(utf8, i, length);
            i += length;
        }
    }
}

}  // namespace

// A table byte that does not decode is escaped as a byte that is not UTF-8 would be: its text converts
// back to the table's bytes.
std::string JsonString(std::string_view cp932) {
    std::string utf8;
    if (Cp932ToUtf8Strict(cp932, utf8))
        return JsonUtf8String(utf8);
    std::string json = "\"";
    WalkCp932(
        cp932, [&json](std::string_view piece) { AppendJsonEscaped(json, piece); },
        [&json](unsigned char byte) { AppendUnicodeEscape(json, 0xDC00u + byte); });
    json += '"';
    return json;
}

std::string JsonUtf8String(std::string_view utf8) {
    std::string json = "\"";
    AppendJsonEscaped(json, utf8);
    json += '"';
    return json;
}

namespace {

const char* FaultKey(PinFault fault) {
    switch (fault) {
        case PinFault::kNoSuchTask:
            return "noSuchTask";
        case PinFault::kWorkerUnticked:
            return "workerUnticked";
        case PinFault::kSlotUnticked:
            return "slotUnticked";
        case PinFault::kOnBreak:
            return "onBreak";
    }
    return "";
}

// The pins table as the run took it: whether it was read (it is not in another shape than the break
// table's), the pins applied by result row and worker position, and those that could not hold. Each pin
// names its rows from 1 in the tables, its slot's label, its worker and its cell's text.
std::string PinsJson(const Plan& plan) {
    const Day& day = *plan.day;
    const TableView pins(day.pins);
    const TableView aptitude(day.aptitude);
    std::string json = plan.pinsState == PinsState::kRead ? "{\"read\":true" : "{\"read\":false";
    json += ",\"applied\":[";
    for (size_t i = 0; i < plan.pins.size(); ++i) {
        const HeldPin& pin = plan.pins[i];
        const auto slotRow = static_cast<uint32_t>(plan.slotRows[pin.row]);
        const auto workerRow = static_cast<uint32_t>(plan.workerRows[pin.worker]);
        json += i > 0 ? ",{" : "{";
        json += "\"resultRow\":" + std::to_string(pin.row) + ",\"timelineRow\":" + std::to_string(slotRow + 1);
        json += ",\"slot\":" + JsonString(plan.SlotLabel(pin.row));
        json += ",\"workerRow\":" + std::to_string(workerRow + 1) +
                ",\"worker\":" + JsonString(plan.WorkerName(pin.worker));
        json += ",\"text\":" + JsonString(pins.Cell(slotRow, workerRow + 1));
        json += pin.code >= 0 ? ",\"task\":" + std::to_string(pin.code) + "}" : std::string(",\"task\":null}");
    }
    json += "],\"notHeld\":[";
    for (size_t i = 0; i < plan.unheldPins.size(); ++i) {
        const UnheldPin& pin = plan.unheldPins[i];
        json += i > 0 ? ",{" : "{";
        json += "\"timelineRow\":" + std::to_string(pin.slotRow + 1);
        json += ",\"slot\":" + JsonString(TableView(day.timeline).Cell(pin.slotRow, 0));
        json += ",\"workerRow\":" + std::to_string(pin.workerRow + 1) +
                ",\"worker\":" + JsonString(aptitude.Cell(pin.workerRow, 0));
        json += ",\"text\":" + JsonString(pins.Cell(pin.slotRow, pin.workerRow + 1));
        json += ",\"reason\":\"" + std::string(FaultKey(pin.fault)) + "\"}";
    }
    return json + "]}";
}

}  // namespace

// Arrays of rows rather than objects keyed by name: names may repeat and may be empty. Each short
// slot finds its breakdown through an index by result row, so the document takes time in proportion
// to its size however many slots are short.
namespace {

constexpr size_t kJsonBlock = 64 << 10;

// The document into `json`, handed to `flush` whenever a row or a short slot has made it a block long;
// `flush` empties it.
template <typename Flush>
void BuildPlanJson(const Plan& plan, const std::vector<TableWarnings>& warnings, std::string& json, Flush&& flush) {
    const ResultRows rows(plan);
    std::vector<const SlotShortage*> shortageOfRow(rows.Rows(), nullptr);
    for (const SlotShortage& shortage : plan.Shortages()) {
        if (shortage.row < shortageOfRow.size())
            shortageOfRow[shortage.row] = &shortage;
    }
    json = "{\"columns\":[";
    for (uint32_t c = 0; c <= rows.CodedColumns(); ++c) {
        if (c > 0)
            json += ',';
        json += JsonString(rows.ColumnName(c));
    }
    // Each code's text is converted once, with the comma before it.
    const CodeTexts& texts = rows.Texts();
    std::vector<std::string> cells;
    for (const std::string_view text : texts.texts)
        cells.push_back(',' + JsonString(text));
    json += "],\"rows\":[";
    for (uint32_t r = 0; r < rows.Rows(); ++r) {
        if (r > 0)
            json += ",\n";
        json += '[';
        json += JsonString(rows.Label(r));
        const int32_t* const codes = rows.Codes(r);
        for (uint32_t c = 0; c < rows.CodedColumns(); ++c)
            json += cells[texts.IndexOf(codes[c])];
        json += ']';
        if (json.size() >= kJsonBlock)
            flush(json);
    }
    const std::vector<JsonColumn> columns = JsonColumns();
    json += "],\"short\":[";
    for (size_t i = 0; i < plan.shortRows.size(); ++i) {
        const uint32_t row = plan.shortRows[i];
        if (i > 0)
            json += ',';
        json += "{\"resultRow\":" + std::to_string(row);
        json += ",\"timelineRow\":" + std::to_string(row < plan.slotRows.size() ? plan.slotRows[row] + 1 : 0);
        json += ",\"slot\":" + JsonString(rows.Label(row));
        const SlotShortage* shortage = row < shortageOfRow.size() ? shortageOfRow[row] : nullptr;
        if (shortage)
            json += ",\"breakdown\":" + BreakdownJson(plan, *shortage, columns);
        json += '}';
        if (json.size() >= kJsonBlock)
            flush(json);
    }
    json += "],\"warnings\":[";
    size_t listed = 0;
    uint64_t count = 0;
    for (const TableWarnings& table : warnings) {
        count += table.count;
        for (size_t i = 0; i < table.first.size() && listed < kListedWarnings; ++i, ++listed) {
            const CellWarning& warning = table.first[i];
            if (listed > 0)
                json += ',';
            json += "{\"table\":" + JsonString(warning.table) + ",\"row\":" + std::to_string(warning.row) +
                    ",\"column\":" + std::to_string(warning.column) + ",\"text\":" + JsonString(warning.text) + "}";
        }
    }
    json += "],\"warningCount\":" + std::to_string(count);
    if (plan.pinsState != PinsState::kNone)
        json += ",\"pins\":" + PinsJson(plan);
    json += "}\n";
}

}  // namespace

std::string PlanJson(const Plan& plan, const std::vector<TableWarnings>& warnings) {
    std::string json;
    BuildPlanJson(plan, warnings, json, [](std::string&) {});
    return json;
}

bool WritePlanJson(std::FILE* stream, const Plan& plan, const std::vector<TableWarnings>& warnings) {
    std::string json;
    bool written = true;
    BuildPlanJson(plan, warnings, json, [&](std::string& block) {
        written = written && WriteBytes(stream, block);
        block.clear();
    });
    return written && WriteBytes(stream, json);
}
