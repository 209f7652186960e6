#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/plan_options.h"
#include "cli/plan_warnings.h"
#include "cli/texts.h"
#include "core/safe_save.h"

// kolvane-plan's outputs, each declared once: its option, its usage lines, where standard output may
// take it, what a sites run makes of it, and how its bytes are made. Option parsing, the usage text,
// the sites run, the checks before writing and the writes all read the list. Adding an output is one
// entry in plan_outputs.cpp, its writer, and its path in PlanOptions.

struct Plan;
struct Table;

// What a run's outputs are made from, once the day is planned.
struct OutputSource {
    const PlanOptions& options;
    const Plan& plan;
    std::string& buffer;                         // where the result's CSV is made, kept from one site to the next
    const std::vector<TableWarnings>& warnings;  // number cells that read as 0, per table
};

// Where standard output ("-") may take an output.
enum class StandardOutputUse {
    kByDefault,  // there unless the output names a file, or an output that claims standard output takes it
    kClaims,     // "-" takes standard output, and the default output then goes only to a file it names
    kShares,     // "-" writes it to standard output beside whatever else goes there
};

enum class OutputFormat { kCsv, kJson, kHtml };

// Makes an output's content before any output is written, so that a refusal leaves every file as it
// was; false, with the reason appended to `messages`, when the content cannot be written.
using MakeOutput = bool (*)(const OutputSource& source, WriteContent& write, std::string& messages);

// The fields stand in the order an entry reads, not the tightest: the table has a handful of entries.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
struct PlanOutput {
    const char* longName;            // "--json"
    const char* shortName;           // "-o", or nullptr
    std::string PlanOptions::*path;  // as typed; empty when not asked for
    // The usage text after the option and its value, in code page 932 and in English; a line feed
    // continues it on a line of its own, indented as the first.
    const char* usageJapanese;
    const char* usageEnglish;
    // Where the lines stand among the options that plan the day and write it: a new output takes the
    // next rank. Outputs that claim standard output are checked in this order too.
    int usageRank;
    StandardOutputUse standardOutput;
    plan_texts::Bilingual refusal;  // kClaims: why "-" cannot also be an output before it in the usage
    bool perSite;                   // a sites run writes it inside each folder; otherwise a sites run leaves it out
    const char* siteFile;           // perSite: the file in each folder when the option is not given, or nullptr
    OutputFormat format;
    MakeOutput make;
};

// Every output, in the order they are checked and written.
std::span<const PlanOutput> PlanOutputs();

// The output whose long or short option is `name`, or nullptr.
const PlanOutput* FindPlanOutput(std::string_view name);

// An output that a run writes, and its path as typed ("-" for standard output).
struct NamedOutput {
    const PlanOutput* output;
    std::string typed;
};

// The outputs that `options` ask for, in table order; the default output goes to standard output
// unless it is named or another output claims standard output.
std::vector<NamedOutput> NamedOutputs(const PlanOptions& options);

// Why the outputs cannot share standard output as `options` ask, or nullptr when they can.
const plan_texts::Bilingual* StandardOutputRefusal(const PlanOptions& options);

// The option's usage lines (UTF-8), in Japanese or in English.
std::string OutputUsage(const PlanOutput& output, bool english);
// One option's usage line in UTF-8, from code page 932: the option and its value's word, then `text`
// from the text column on, each of its further lines indented to that column.
std::string OptionUsage(const char* shortName, const char* longName, const char* text, bool english);

// A table whose texts the file format cannot hold is reported as the window reports it.
bool Storable(const Table& table, std::string& messages);
