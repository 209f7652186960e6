#include "cli/plan_output.h"

#include "cli/text_encoding.h"
#include "core/stdio_file.h"

namespace {

bool WriteAll(std::FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

void AppendRow(std::string& json, const TextMatrix& cells, uint32_t row) {
    json += '[';
    for (uint32_t c = 0; c < cells.Columns(); ++c) {
        if (c > 0)
            json += ',';
        json += JsonString(cells.At(row, c));
    }
    json += ']';
}

}  // namespace

std::string JsonString(std::string_view cp932) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : Cp932ToUtf8(cp932)) {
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

// Arrays of rows rather than objects keyed by name: names may repeat and may be empty.
// TODO(merge): add "breakdown", the shortage breakdown of each short time slot.
std::string PlanJson(const OutputOutcome& outcome, const std::vector<uint32_t>& slotRows) {
    std::string json = "{\"columns\":[";
    for (size_t i = 0; i < outcome.header.size(); ++i) {
        if (i > 0)
            json += ',';
        json += JsonString(outcome.header[i]);
    }
    json += "],\"rows\":[";
    for (uint32_t r = 0; r < outcome.cells.Rows(); ++r) {
        if (r > 0)
            json += ",\n";
        AppendRow(json, outcome.cells, r);
    }
    json += "],\"short\":[";
    for (size_t i = 0; i < outcome.failedRows.size(); ++i) {
        const uint32_t row = outcome.failedRows[i];
        std::string label;
        outcome.cells.GetAt(row, 0, label);
        if (i > 0)
            json += ',';
        json += "{\"resultRow\":" + std::to_string(row);
        json += ",\"timelineRow\":" + std::to_string(row < slotRows.size() ? slotRows[row] : 0);
        json += ",\"slot\":" + JsonString(label) + "}";
    }
    json += "]}\n";
    return json;
}

bool WriteFileBytes(const char* path, std::string_view bytes) {
    StdioFile file(std::fopen(path, "wb"));
    if (!file || !WriteAll(file.get(), bytes) || std::fflush(file.get()) != 0)
        return false;
    return std::fclose(file.release()) == 0;
}
