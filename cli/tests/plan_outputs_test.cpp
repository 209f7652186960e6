/*
 * Checks the table of plan outputs from three sides: the fields of its entries, the file RunPlan
 * writes for an output, and which outputs go to standard output together. The first two tests loop
 * over PlanOutputs() and reach an option's path through the entry's pointer to member, so a new
 * entry is tested without a new case here. The standard output cases are spelled out by hand:
 * their arguments are parsed as typed, then NamedOutputs and StandardOutputRefusal are asked about
 * the same options.
 */
#include "cli/plan_outputs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/plan_run.h"
#include "cli/plan_sites.h"
#include "cli/tests/plan_cases.h"
#include "cli/text_encoding.h"
#include "core/path.h"
#include "core/stdio_file.h"
#include "test_support/temp_folder.h"

namespace {

using Arguments = std::vector<std::string>;

// ASSERT cannot be used in a function that returns a value, so a refused parse is recorded with
// the parser's message and the test goes on with whatever the options hold.
PlanOptions Parsed(const Arguments& arguments) {
    PlanOptions options;
    std::string error;
    EXPECT_TRUE(ParsePlanOptions(arguments, options, error)) << error;
    return options;
}

// Empty unless both languages are set, so a text with only one of them counts as missing in the
// comparisons below.
std::string Text(const plan_texts::Bilingual& text) {
    return text.japanese && text.english ? TerminalMessage(text) : std::string();
}

// An entry that lacks a part leaves its output out of the usage, the parser or the writes.
TEST(PlanOutputs, EveryEntryIsComplete) {
    std::set<int> ranks;
    std::set<std::string> names;
    size_t byDefault = 0;
    const std::string usage = PlanUsage();
    for (const PlanOutput& output : PlanOutputs()) {
        SCOPED_TRACE(output.longName);
        EXPECT_EQ(std::string(output.longName).rfind("--", 0), 0u);
        // Long and short names share one set, so a short name may not repeat a long one either.
        EXPECT_TRUE(names.insert(output.longName).second);
        // ASSERT because the lines below apply this pointer to parsed options, which is undefined
        // for a null one.
        ASSERT_NE(output.path, nullptr);
        EXPECT_NE(output.make, nullptr);
        EXPECT_NE(std::string(output.usageJapanese), "");
        EXPECT_NE(std::string(output.usageEnglish), "");
        EXPECT_TRUE(ranks.insert(output.usageRank).second);
        EXPECT_NE(usage.find(OutputUsage(output, false)), std::string::npos);
        EXPECT_NE(usage.find(OutputUsage(output, true)), std::string::npos);
        // An entry that claims standard output needs its refusal in both languages; for the others
        // Text must come out empty.
        EXPECT_EQ(output.standardOutput == StandardOutputUse::kClaims, !Text(output.refusal).empty());
        // A siteFile is allowed only with perSite; perSite without a siteFile passes too.
        EXPECT_TRUE(output.perSite || output.siteFile == nullptr);
        byDefault += output.standardOutput == StandardOutputUse::kByDefault ? 1 : 0;

        // Compares addresses, so the lookup must give the table's own entry and not an equal copy.
        EXPECT_EQ(FindPlanOutput(output.longName), &output);
        EXPECT_EQ(Parsed({output.longName, "x.out"}).*output.path, "x.out");
        EXPECT_EQ(Parsed({std::string(output.longName) + "=y.out"}).*output.path, "y.out");
        if (output.shortName) {
            EXPECT_TRUE(names.insert(output.shortName).second);
            EXPECT_EQ(FindPlanOutput(output.shortName), &output);
            EXPECT_EQ(Parsed({output.shortName, "z.out"}).*output.path, "z.out");
        }
    }
    EXPECT_EQ(byDefault, 1u);
}

// Each output alone, named as a file, is written there in a single run and inside each folder of a
// sites run.
TEST(PlanOutputs, EachOutputIsWrittenWhereItsOptionSays) {
    for (const PlanOutput& output : PlanOutputs()) {
        SCOPED_TRACE(output.longName);
        const TempFolder folder;
        for (const auto& [name, bytes] : plan_cases::WholeRun())
            folder.Write(name, bytes);
        const TempFolder streams;
        {
            // Both streams live only in this block, so they are closed before the files are read
            // back.
            StdioFile out(std::fopen(streams.Path("out").c_str(), "wb"));
            StdioFile errors(std::fopen(streams.Path("err").c_str(), "wb"));
            const Arguments arguments = {folder.Folder(), output.longName, folder.Path("written")};
            // The example day ends with kPlanSomeShort even when the output was written, so this
            // status is the success expected here.
            EXPECT_EQ(RunPlan(arguments, {stdin, out.get(), errors.get()}), kPlanSomeShort);
        }
        EXPECT_NE(ReadBytes(folder.Path("written")), "");
        EXPECT_EQ(ReadBytes(streams.Path("err")), "");

        PlanOptions options;
        options.folders = {"a", "b"};
        options.*output.path = "named.out";
        const PlanOptions site = SiteOptions(options, "b");
        // For folder "b" an output written per site gets "named.out" inside "b"; the others get an
        // empty path.
        EXPECT_EQ(site.*output.path, output.perSite ? JoinPath("b", "named.out") : "");
    }
}

TEST(PlanOutputs, StandardOutputGoesToOneOutputAsTheOptionsSay) {
    struct Case {
        Arguments arguments;
        // In the order NamedOutputs gives, not the order typed: "--shortages - -o r.csv" lists
        // --output first.
        std::vector<std::pair<std::string, std::string>> written;  // option, path
        // Null where the combination is allowed.
        const plan_texts::Bilingual* refusal;
    };
    const plan_texts::Bilingual* const csvAndJson = &plan_texts::kCsvAndJsonOnOutput;
    const plan_texts::Bilingual* const shortages = &plan_texts::kShortagesShareOutput;
    const plan_texts::Bilingual* const staffing = &plan_texts::kStaffingShareOutput;
    // With no arguments the result goes to "-". "--chart -" keeps that default beside it, while
    // "--json -" or "--staffing -" alone takes its place. When -o, --json and --shortages all name
    // "-", the CSV and JSON refusal is the one expected, ahead of the one for shortages.
    const Case cases[] = {
        {{}, {{"--output", "-"}}, nullptr},
        {{"-o", "-"}, {{"--output", "-"}}, nullptr},
        {{"--json", "-"}, {{"--json", "-"}}, nullptr},
        {{"--shortages", "-", "-o", "r.csv"}, {{"--output", "r.csv"}, {"--shortages", "-"}}, nullptr},
        {{"--chart", "-"}, {{"--output", "-"}, {"--chart", "-"}}, nullptr},
        {{"--chart", "-", "--json", "-"}, {{"--json", "-"}, {"--chart", "-"}}, nullptr},
        {{"--json", "j", "--chart", "c", "--shortages", "s", "-o", "r"},
         {{"--output", "r"}, {"--shortages", "s"}, {"--json", "j"}, {"--chart", "c"}},
         nullptr},
        {{"-o", "-", "--json", "-"}, {{"--output", "-"}, {"--json", "-"}}, csvAndJson},
        {{"-o", "-", "--shortages", "-"}, {{"--output", "-"}, {"--shortages", "-"}}, shortages},
        {{"--json", "-", "--shortages", "-"}, {{"--shortages", "-"}, {"--json", "-"}}, shortages},
        {{"--shortages", "-", "--json", "-", "-o", "-"},
         {{"--output", "-"}, {"--shortages", "-"}, {"--json", "-"}},
         csvAndJson},
        {{"--staffing", "-"}, {{"--staffing", "-"}}, nullptr},
        {{"--staffing", "-", "--chart", "-"}, {{"--chart", "-"}, {"--staffing", "-"}}, nullptr},
        {{"--staffing", "-", "-o", "-"}, {{"--output", "-"}, {"--staffing", "-"}}, staffing},
        {{"--staffing", "-", "--shortages", "-"}, {{"--shortages", "-"}, {"--staffing", "-"}}, staffing},
        {{"--staffing", "s", "--shortages", "-"}, {{"--shortages", "-"}, {"--staffing", "s"}}, nullptr},
    };
    for (const Case& c : cases) {
        const PlanOptions options = Parsed(c.arguments);
        std::vector<std::pair<std::string, std::string>> written;
        for (const NamedOutput& output : NamedOutputs(options))
            written.emplace_back(output.output->longName, output.typed);
        EXPECT_EQ(written, c.written) << ::testing::PrintToString(c.arguments);
        // Compares the messages rather than the pointers, with null as an empty text.
        const plan_texts::Bilingual* refusal = StandardOutputRefusal(options);
        EXPECT_EQ(refusal ? Text(*refusal) : "", c.refusal ? Text(*c.refusal) : "")
            << ::testing::PrintToString(c.arguments);
    }
}

}  // namespace
