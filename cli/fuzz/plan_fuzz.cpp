// Fuzz target for kolvane-plan's whole run: options, the three tables, the engine and the outputs.
// An input is two bytes of options (the second also gives the rows to leave out and continuity), then
// the aptitude, timeline and break tables, standard input, extra arguments and, when there is a sixth
// piece, the pins table fixed.csv, separated by 0xFF bytes (no code page 932 character holds one); extra
// arguments are separated by 0xFE. Every run happens in a
// folder of its own, and the checks are those a script relies on: a known exit status, no new file left
// beside a target, nothing changed when the run fails, no input table replaced, and outputs that read
// back (CSV) or parse (JSON).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/plan_options.h"
#include "cli/plan_outputs.h"
#include "cli/plan_run.h"
#include "cli/plan_sites.h"
#include "core/fuzz/fuzz_folder.h"
#include "core/table_load.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out), "fixture written");
}

std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

// An argument that names nothing outside the run's folder: no separator, no "." or "..", no zero byte.
bool StaysInside(const std::string& argument) {
    return argument.find_first_of(std::string("/\\\0", 3)) == std::string::npos && argument.rfind('.', 0) != 0;
}

// A JSON document as RFC 8259 has it, with the whitespace that the writer uses.
class JsonCheck {
  public:
    explicit JsonCheck(std::string_view text) : m_text(text) {}

    bool Document() {
        if (!Value())
            return false;
        Blank();
        return m_at == m_text.size();
    }

  private:
    void Blank() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n'))
            ++m_at;
    }
    bool Take(char c) {
        Blank();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool String() {
        if (!Take('"'))
            return false;
        while (m_at < m_text.size()) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (m_at >= m_text.size())
                    return false;
                const char escaped = m_text[m_at++];
                if (escaped == 'u') {
                    if (m_at + 4 > m_text.size())
                        return false;
                    m_at += 4;
                } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool Number() {
        Blank();
        const size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-')
            ++m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > start;
    }
    bool Literal() {
        for (const std::string_view word : {"true", "false", "null"}) {
            if (m_text.substr(m_at, word.size()) == word) {
                m_at += word.size();
                return true;
            }
        }
        return false;
    }
    template <typename Item>
    bool List(char open, char close, Item item) {
        if (!Take(open))
            return false;
        if (Take(close))
            return true;
        do {
            if (!item())
                return false;
        } while (Take(','));
        return Take(close);
    }
    bool Value() {
        Blank();
        if (m_at >= m_text.size() || ++m_depth > 64)
            return false;
        bool ok = false;
        switch (m_text[m_at]) {
            case '{':
                ok = List('{', '}', [this] { return String() && Take(':') && Value(); });
                break;
            case '[':
                ok = List('[', ']', [this] { return Value(); });
                break;
            case '"':
                ok = String();
                break;
            case 't':
            case 'f':
            case 'n':
                ok = Literal();
                break;
            default:
                ok = Number();
        }
        --m_depth;
        return ok;
    }

    std::string_view m_text;
    size_t m_at = 0;
    int m_depth = 0;
};

bool IsFile(const std::string& path) {
    return !path.empty() && path != "-";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t bits = data[0];
    const uint8_t value = data[1];
    std::vector<std::string> pieces =
        Split(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2), '\xFF');
    const bool pinned = pieces.size() > 5;
    pieces.resize(std::max<size_t>(pieces.size(), 5));

    std::vector<std::string> arguments;
    if (bits & 1)
        arguments.insert(arguments.end(), {"-o", "plan.csv"});
    if (bits & 2)
        arguments.insert(arguments.end(), {"--json", bits & 8 ? "-" : "plan.json"});
    if (bits & 4)
        arguments.insert(arguments.end(), {"--shortages", bits & 16 ? "-" : "short.csv"});
    if (bits & 32)
        arguments.insert(arguments.end(), {"--tekisei", "-"});
    if (bits & 64)
        arguments.insert(arguments.end(), {"--skip-worker-row", std::to_string(1 + value % 4)});
    if (bits & 128)
        arguments.insert(arguments.end(), {"--skip-slot-row", std::to_string(1 + value / 4 % 4)});
    if (value & 16)
        arguments.emplace_back("--continuity");
    if (value & 32)
        arguments.insert(arguments.end(), {"--staffing", value & 64 ? "-" : "staffing.csv"});
    if (!pieces[4].empty()) {
        for (const std::string& extra : Split(pieces[4], '\xFE')) {
            if (StaysInside(extra))
                arguments.push_back(extra);
        }
    }

    const std::filesystem::path base = FuzzFolder();
    const std::filesystem::path run = base / "run";
    std::error_code ignored;
    std::filesystem::remove_all(run, ignored);
    std::filesystem::create_directories(run);
    WriteBytes(run / "tekisei.csv", pieces[0]);
    WriteBytes(run / "timeline.csv", pieces[1]);
    WriteBytes(run / "break.csv", pieces[2]);
    if (pinned)
        WriteBytes(run / "fixed.csv", pieces[5]);
    WriteBytes(base / "stdin", pieces[3]);
    const std::map<std::string, std::string> before = Snapshot(run);

    PlanOptions options;
    std::string error;
    const bool parsed = ParsePlanOptions(arguments, options, error);

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(run);
    int status = -1;
    {
        std::FILE* input = std::fopen((base / "stdin").c_str(), "rb");
        std::FILE* output = std::fopen((base / "stdout").c_str(), "wb");
        std::FILE* errors = std::fopen((base / "stderr").c_str(), "wb");
        Check(input && output && errors, "streams open");
        status = RunPlan(arguments, {input, output, errors});
        std::fclose(input);
        std::fclose(output);
        std::fclose(errors);
    }
    std::filesystem::current_path(previous);

    Check(status >= 0 && status <= 3, "a known exit status");
    Check(parsed || status == 2, "unusable options are status 2");
    const std::map<std::string, std::string> after = Snapshot(run);
    // A file the arguments name may end in .tmp itself; only the save's own companions count.
    std::set<std::string> named;
    for (const std::string& argument : arguments)
        named.insert(std::filesystem::path(argument).filename().string());
    for (const auto& [name, bytes] : after) {
        const bool temporary = name.size() >= 4 && name.substr(name.size() - 4) == ".tmp";
        Check(!temporary || named.count(name) != 0, "no new file left beside a target");
    }
    // Sites are planned each on its own: one that fails leaves the others' plans written, so the run as a
    // whole promises only what each site's own call would.
    if (parsed && IsSitesRun(options))
        return 0;
    if (status >= 2 || options.help || options.version) {
        Check(after == before, "a failed run, or one for the usage or the version, changes no file");
        return 0;
    }
    std::set<std::string> outputs;
    for (const PlanOutput& output : PlanOutputs())
        outputs.insert(options.*output.path);
    for (const auto& [name, bytes] : before) {
        if (!outputs.count(name))
            Check(after.count(name) && after.at(name) == bytes, "a file that is no output stays as it was");
    }
    for (const NamedOutput& output : NamedOutputs(options)) {
        if (output.output->format == OutputFormat::kCsv && IsFile(output.typed)) {
            Table table;
            Check(LoadTable((run / output.typed).c_str(), table) == LoadStatus::kLoaded, "a saved CSV loads");
        }
        if (output.output->format == OutputFormat::kJson) {
            const std::filesystem::path path = IsFile(output.typed) ? run / output.typed : base / "stdout";
            Check(JsonCheck(ReadBytes(path)).Document(), "the JSON parses, in its file or on standard output");
        }
    }
    return 0;
}
