#include "cli/plan_sites.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "cli/plan_output.h"
#include "cli/plan_outputs.h"
#include "cli/plan_run.h"
#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "cli/texts.h"
#include "core/csv_reader.h"
#include "core/file_access.h"
#include "core/memory_limits.h"
#include "core/path.h"
#include "core/stdio_file.h"

namespace {

// Site lines are handed to the stream in blocks of about this size; a script still sees them as the
// sites finish, a few hundred at a time.
constexpr size_t kLineBlock = 16 << 10;

struct SiteResult {
    int status = kPlanAllStaffed;
    std::optional<size_t> shortSlots;  // result rows short of staff, once the plan was written
    std::string messages;
    bool done = false;
};

void Report(std::FILE* errors, const std::string& utf8) {
    std::string line;
    AppendMessage(line, utf8);
    WriteTerminal(errors, line);
}

// Standard output carries the site lines, so no site may write there; nor may the sites share one
// table from standard input.
bool CheckSiteOutputs(const PlanOptions& options, std::FILE* errors) {
    bool standard = std::find(options.inputPaths.begin(), options.inputPaths.end(), "-") != options.inputPaths.end();
    standard |= options.pinsPath == "-";
    for (const PlanOutput& output : PlanOutputs())
        standard |= output.perSite && options.*output.path == "-";
    if (standard)
        Report(errors, TerminalMessage(plan_texts::kSitesOwnOutput, "-"));
    return !standard;
}

ListRead ReadSiteListFile(const std::string& typedPath, std::string& text) {
    if (typedPath == "-")
        return ReadSiteListStream(stdin, kMaxTextLength, text);
    std::string path;
    if (!Utf8ToPath(typedPath, path))
        return ListRead::kFailed;
    const StdioFile file(std::fopen(path.c_str(), "rb"));
    return file ? ReadSiteListStream(file.get(), kMaxTextLength, text) : ListRead::kFailed;
}

// Every message line of the site names its folder after the program's name, so that a log of many
// sites says whose it is.
std::string FolderMessages(const std::string& folder, const std::string& messages) {
    if (messages.empty())
        return {};
    const std::string shown = DisplayText(folder);
    std::string lines;
    size_t start = 0;
    while (start < messages.size()) {
        const size_t end = messages.find('\n', start);
        const size_t next = end == std::string::npos ? messages.size() : end + 1;
        std::string_view line = std::string_view(messages).substr(start, next - start);
        if (line.starts_with(kMessagePrefix))
            line.remove_prefix(kMessagePrefix.size());
        lines += kMessagePrefix;
        lines += shown;
        lines += ": ";
        lines += line;
        if (end == std::string::npos)
            lines += '\n';
        start = next;
    }
    return lines;
}

std::string ShortSlots(const SiteResult& site) {
    return site.shortSlots ? std::to_string(*site.shortSlots) : "-";
}

// A folder's name may hold anything but a zero byte; shown, it can neither break its line nor forge a
// field or another site's line.
std::string SiteLine(const std::string& folder, const SiteResult& site) {
    return DisplayText(folder) + "\t" + std::to_string(site.status) + "\t" + ShortSlots(site) + "\n";
}

std::string SiteJsonLine(const std::string& folder, const SiteResult& site) {
    std::string json = "{\"folder\":" + JsonUtf8String(folder);
    json += ",\"status\":" + std::to_string(site.status);
    json += ",\"shortSlots\":" + (site.shortSlots ? std::to_string(*site.shortSlots) : std::string("null"));
    json += ",\"messages\":[";
    size_t start = 0;
    bool first = true;
    while (start < site.messages.size()) {
        const size_t end = std::min(site.messages.find('\n', start), site.messages.size());
        if (!first)
            json += ',';
        std::string_view message = std::string_view(site.messages).substr(start, end - start);
        if (message.starts_with(kMessagePrefix))
            message.remove_prefix(kMessagePrefix.size());
        json += JsonUtf8String(message);
        first = false;
        start = end + 1;
    }
    return json + "]}\n";
}

// The files that one site reads and writes, as typed and as the files they name; standard input and
// output are no files here, as no site may use them.
struct SiteFiles {
    std::vector<std::string> read;
    std::vector<std::string> written;
    std::vector<std::optional<FileIdentity>> readIdentities;
    std::vector<std::optional<FileIdentity>> writtenIdentities;
};

SiteFiles FilesOfSite(const PlanOptions& site) {
    SiteFiles files;
    for (std::string& path : ReadPaths(site)) {
        if (path != "-")
            files.read.push_back(std::move(path));
    }
    for (NamedOutput& output : NamedOutputs(site)) {
        if (output.typed != "-")
            files.written.push_back(std::move(output.typed));
    }
    for (const std::string& path : files.read)
        files.readIdentities.push_back(IdentifyTyped(path, nullptr));
    for (const std::string& path : files.written)
        files.writtenIdentities.push_back(IdentifyTyped(path, nullptr));
    return files;
}

struct IdentityHash {
    size_t operator()(const FileIdentity& identity) const {
        const size_t numbers = std::hash<uint64_t>()(identity.volume * 0x9E3779B97F4A7C15u ^ identity.index);
        return numbers ^ std::hash<std::string>()(identity.name);
    }
};

// Runs `work(index)` for every index below `count` on up to `workers` threads, the calling one among
// them; a thread that cannot be made leaves its share to the others.
template <typename Work>
void ForEachIndex(size_t count, uint32_t workers, const Work& work) {
    std::atomic<size_t> next{0};
    const auto loop = [&] {
        for (size_t index = next.fetch_add(1); index < count; index = next.fetch_add(1))
            work(index);
    };
    std::vector<std::thread> threads;
    for (uint32_t k = 1; k < workers && SiteThreadStart()(threads, loop); ++k) {
    }
    loop();
    for (std::thread& thread : threads)
        thread.join();
}

// Sites run at the same time, so one site's output over another site's table, or two sites' outputs in
// one file, would leave a table destroyed or a plan lost whatever the order. Every output is compared
// with every other site's files before any site starts; both sites of a clash are refused, each with one
// message that names both paths. A clash inside one site is that site's own run's to report.
std::vector<std::string> CrossSiteRefusals(const PlanOptions& options,
                                           const std::vector<std::string>& folders,
                                           uint32_t workers) {
    std::vector<SiteFiles> files(folders.size());
    ForEachIndex(folders.size(), workers,
                 [&](size_t index) { files[index] = FilesOfSite(SiteOptions(options, folders[index])); });

    struct Written {
        size_t site;
        const std::string* typed;
    };
    std::unordered_map<FileIdentity, Written, IdentityHash> written;
    std::vector<std::string> refusals(folders.size());
    const auto refuse = [&](size_t site, size_t other, const plan_texts::Bilingual& text, const std::string& subject) {
        for (const size_t refused : {site, other}) {
            if (refusals[refused].empty())
                AppendMessage(refusals[refused], TerminalMessage(text, subject));
        }
    };
    for (size_t site = 0; site < files.size(); ++site) {
        for (size_t k = 0; k < files[site].written.size(); ++k) {
            const std::optional<FileIdentity>& identity = files[site].writtenIdentities[k];
            if (!identity || identity->device)
                continue;
            const auto [at, added] = written.try_emplace(*identity, Written{site, &files[site].written[k]});
            if (!added && at->second.site != site) {
                refuse(at->second.site, site, plan_texts::kSitesShareAnOutput,
                       *at->second.typed + " = " + files[site].written[k]);
            }
        }
    }
    for (size_t site = 0; site < files.size(); ++site) {
        for (size_t k = 0; k < files[site].read.size(); ++k) {
            const std::optional<FileIdentity>& identity = files[site].readIdentities[k];
            const auto at = identity ? written.find(*identity) : written.end();
            if (at != written.end() && at->second.site != site) {
                refuse(at->second.site, site, plan_texts::kOutputOverOtherSitesInput,
                       *at->second.typed + " = " + files[site].read[k]);
            }
        }
    }
    return refusals;
}

// A site that ran out of memory fails alone; its plan may hold a part of its day, which the next site's
// run replaces.
SiteResult OutOfMemory(SiteResult&& result) {
    result.status = kPlanFileFailed;
    result.shortSlots.reset();
    AppendOutOfMemory(result.messages);
    return std::move(result);
}

struct Tally {
    size_t byStatus[4] = {};
    size_t shortSlots = 0;
    int worst = kPlanAllStaffed;

    void Add(const SiteResult& site) {
        ++byStatus[std::clamp(site.status, 0, 3)];
        shortSlots += site.shortSlots.value_or(0);
        worst = std::max(worst, site.status);
    }

    size_t Sites() const { return byStatus[0] + byStatus[1] + byStatus[2] + byStatus[3]; }

    std::string Line(bool json) const {
        const auto n = [](size_t count) { return std::to_string(count); };
        if (json) {
            return "{\"sites\":" + n(Sites()) + ",\"staffed\":" + n(byStatus[0]) + ",\"short\":" + n(byStatus[1]) +
                   ",\"unusable\":" + n(byStatus[2]) + ",\"failed\":" + n(byStatus[3]) +
                   ",\"shortSlots\":" + n(shortSlots) + ",\"status\":" + std::to_string(worst) + "}\n";
        }
        return "# " + n(Sites()) + " sites: " + n(byStatus[0]) + " staffed, " + n(byStatus[1]) + " short, " +
               n(byStatus[2]) + " unusable, " + n(byStatus[3]) + " failed; " + n(shortSlots) + " short slots\n";
    }
};

// Sites are taken one at a time from a shared counter, and their lines leave in the order of the list:
// whichever worker finishes the next site in order writes every finished line after it.
class SiteRun {
  public:
    SiteRun(const PlanOptions& options,
            const std::vector<std::string>& folders,
            std::vector<std::string>&& refusals,
            std::FILE* output,
            std::FILE* errors)
        : m_options(options),
          m_folders(folders),
          m_refusals(std::move(refusals)),
          m_results(folders.size()),
          m_output(output),
          m_errors(errors) {}

    // A thread that cannot be made leaves its sites to the threads already working, the calling one
    // at least, so the run goes on more slowly rather than not at all.
    int Run(uint32_t workers) {
        std::vector<std::thread> threads;
        for (uint32_t k = 1; k < workers; ++k) {
            if (!SiteThreadStart()(threads, [this] { Work(); })) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                Report(m_errors, TerminalMessage(plan_texts::kFewerThreads, std::to_string(threads.size() + 1)));
                break;
            }
        }
        Work();
        for (std::thread& thread : threads)
            thread.join();
        Flush();
        if (!WriteLines(m_tally.Line(m_options.jsonLines)))
            m_outputFailed = true;
        if (m_outputFailed) {
            Report(m_errors, TerminalMessage(plan_texts::kOutputFailed));
            return kPlanFileFailed;
        }
        return m_tally.worst;
    }

  private:
    void Work() {
        Plan plan;
        std::string csvBuffer;
        for (;;) {
            const size_t index = m_next.fetch_add(1);
            if (index >= m_folders.size())
                return;
            SiteResult result;
            if (!m_refusals[index].empty()) {
                result.status = kPlanUnusable;
                result.messages = std::move(m_refusals[index]);
                Finish(index, std::move(result));
                continue;
            }
            // No site reads or writes a standard stream: CheckSiteOutputs has refused "-".
            const PlanStreams streams{nullptr, nullptr, nullptr};
            try {
                const PlanOptions site = SiteOptions(m_options, m_folders[index]);
                result.status = PlanSite(site, streams, result.messages, plan, csvBuffer);
                if (result.status == kPlanAllStaffed || result.status == kPlanSomeShort)
                    result.shortSlots = plan.shortRows.size();
            } catch (const std::bad_alloc&) {
                result = OutOfMemory(std::move(result));
            } catch (const std::length_error&) {
                result = OutOfMemory(std::move(result));
            }
            Finish(index, std::move(result));
        }
    }

    // If sites 1 and 2 finish before site 0, they are only stored, as m_written stays at 0; when
    // site 0 finishes, the loop writes 0, 1 and 2 in one go.
    void Finish(size_t index, SiteResult&& result) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_results[index] = std::move(result);
        // Set after the move, which overwrites the flag with the worker's false.
        m_results[index].done = true;
        for (; m_written < m_results.size() && m_results[m_written].done; ++m_written) {
            SiteResult& site = m_results[m_written];
            const std::string& folder = m_folders[m_written];
            m_lines += m_options.jsonLines ? SiteJsonLine(folder, site) : SiteLine(folder, site);
            m_messages += FolderMessages(folder, site.messages);
            m_tally.Add(site);
            // The text has been copied to m_messages; a fresh string lets go of its storage, where
            // clear() would keep it.
            site.messages = std::string();
        }
        if (m_lines.size() + m_messages.size() >= kLineBlock)
            Flush();
    }

    // Call with m_mutex held or after the workers are joined. A failed write is only remembered:
    // the remaining sites are still planned, and Run reports the failure once at the end.
    void Flush() {
        if (!m_messages.empty())
            WriteTerminal(m_errors, m_messages);
        if (!m_lines.empty() && !WriteLines(m_lines))
            m_outputFailed = true;
        m_lines.clear();
        m_messages.clear();
    }

    // JSON is UTF-8 whatever the terminal; the text lines are for a person as much as for a script.
    bool WriteLines(const std::string& lines) {
        return m_options.jsonLines ? WriteBytes(m_output, lines) : WriteTerminal(m_output, lines);
    }

    const PlanOptions& m_options;
    const std::vector<std::string>& m_folders;
    std::vector<std::string> m_refusals;  // per site: why it is not planned, or empty
    std::vector<SiteResult> m_results;
    std::FILE* m_output;
    std::FILE* m_errors;
    // Workers draw from this outside the lock; the members below the mutex change only under it
    // while workers run.
    std::atomic<size_t> m_next{0};
    std::mutex m_mutex;
    // The number of sites, from the front of the list, whose lines have been made.
    size_t m_written = 0;
    std::string m_lines;
    std::string m_messages;
    Tally m_tally;
    bool m_outputFailed = false;
};

}  // namespace

bool StartSystemThread(std::vector<std::thread>& threads, std::function<void()> work) {
    try {
        threads.emplace_back(std::move(work));
        return true;
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

StartThread& SiteThreadStart() {
    static StartThread start = StartSystemThread;
    return start;
}

uint32_t SiteWorkers(uint32_t jobs, uint32_t cores, size_t sites) {
    const uint32_t most = std::max(1u, cores);
    const uint32_t wanted = jobs != 0 ? std::min(jobs, most) : most;
    return static_cast<uint32_t>(std::max<size_t>(1, std::min<size_t>(wanted, sites)));
}

// A list file makes a sites run even if it names a single folder.
bool IsSitesRun(const PlanOptions& options) {
    return options.folders.size() > 1 || !options.sitesPath.empty() || options.jsonLines;
}

PlanOptions SiteOptions(const PlanOptions& options, const std::string& folder) {
    PlanOptions site = options;
    site.folder = folder;
    site.folders.clear();
    site.sitesPath.clear();
    for (std::string& path : site.inputPaths) {
        if (!path.empty())
            path = JoinPath(folder, path);
    }
    if (!site.pinsPath.empty())
        site.pinsPath = JoinPath(folder, site.pinsPath);
    for (const PlanOutput& output : PlanOutputs()) {
        std::string& path = site.*output.path;
        if (!output.perSite)
            path.clear();
        else if (!path.empty() || output.siteFile)
            path = JoinPath(folder, path.empty() ? output.siteFile : path);
    }
    return site;
}

// Read in blocks that double, as a table from a stream is; each growth past the first blocks is asked of
// the memory the process may still have, so that an endless device ends in a message, not a kill.
ListRead ReadSiteListStream(std::FILE* stream, uint64_t limit, std::string& text) {
    constexpr size_t kFirstBlock = size_t{1} << 14;
    constexpr size_t kLargestBlock = size_t{1} << 26;
    constexpr uint64_t kWorthAsking = uint64_t{1} << 20;
    size_t block = kFirstBlock;
    for (;;) {
        const size_t used = text.size();
        if (used > limit)
            return ListRead::kTooLarge;
        const uint64_t grown = static_cast<uint64_t>(used) + block;
        if (grown >= kWorthAsking && grown > MemoryCalls().availableMemory())
            throw std::bad_alloc();
        text.resize(used + block);
        const size_t got = std::fread(text.data() + used, 1, block, stream);
        text.resize(used + got);
        if (got < block)
            break;
        block = std::min(block * 2, kLargestBlock);
    }
    if (text.size() > limit)
        return ListRead::kTooLarge;
    return std::ferror(stream) == 0 ? ListRead::kRead : ListRead::kFailed;
}

// Blank lines are skipped and a last line without a newline counts: "a\r\n\r\nb" gives "a" and
// "b". Spaces are kept as part of the name.
std::vector<std::string> ParseSiteList(std::string_view text) {
    std::vector<std::string> folders;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            folders.emplace_back(line);
        start = end + 1;
    }
    return folders;
}

int RunSites(const PlanOptions& options, std::FILE* output, std::FILE* errors) {
    if (!CheckSiteOutputs(options, errors))
        return kPlanUnusable;
    std::vector<std::string> folders = options.folders;
    if (!options.sitesPath.empty()) {
        std::string list;
        const ListRead read = ReadSiteListFile(options.sitesPath, list);
        if (read != ListRead::kRead) {
            // A list that cannot be read is named with the system's reason, as a table is.
            const std::string reason = read == ListRead::kFailed ? SystemReason(FileCalls().lastError()) : "";
            const std::string subject = reason.empty() ? options.sitesPath : options.sitesPath + ": " + reason;
            Report(errors, TerminalMessage(read == ListRead::kTooLarge ? plan_texts::kSiteListTooLarge
                                                                       : plan_texts::kSiteListUnreadable,
                                           subject));
            return kPlanFileFailed;
        }
        const std::vector<std::string> listed = ParseSiteList(list);
        folders.insert(folders.end(), listed.begin(), listed.end());
    } else if (folders.empty()) {
        folders.push_back(options.folder);  // --json-lines alone: the current folder, as a single call
    }
    const uint32_t workers = SiteWorkers(options.jobs, std::thread::hardware_concurrency(), folders.size());
    SiteRun run(options, folders, CrossSiteRefusals(options, folders, workers), output, errors);
    return run.Run(workers);
}
