/*
 * Checks how ParsePlanOptions turns a command line into a PlanOptions and what text PlanUsage
 * returns. Lines that must be accepted go through the Parse helper, which starts from a fresh
 * PlanOptions, so a field the line does not set shows its default. Refused lines call
 * ParsePlanOptions directly, because there the false result and the error text are what is tested.
 * Input paths sit in one array, and InputIndex turns a Day member into the place of that table's
 * path.
 */
#include "cli/plan_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/text_encoding.h"

namespace {

using Arguments = std::vector<std::string>;

// A refusal is recorded with its error text but does not end the test, as EXPECT_TRUE is not
// fatal; the caller goes on with whatever was filled in. Use this only for lines that must be
// accepted.
PlanOptions Parse(const Arguments& arguments) {
    PlanOptions options;
    std::string error;
    EXPECT_TRUE(ParsePlanOptions(arguments, options, error)) << error;
    return options;
}

TEST(PlanOptions, DefaultsToTheCurrentFolderAndStandardOutput) {
    const PlanOptions options = Parse({});
    EXPECT_EQ(options.folder, ".");
    EXPECT_TRUE(options.inputPaths[InputIndex(&Day::aptitude)].empty());
    EXPECT_TRUE(options.outputPath.empty());
    EXPECT_TRUE(options.jsonPath.empty());
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.continuity);
}

TEST(PlanOptions, ContinuityIsAFlag) {
    const PlanOptions options = Parse({"--continuity", "site"});
    EXPECT_TRUE(options.continuity);
    EXPECT_EQ(options.folder, "site");
}

TEST(PlanOptions, ReadsEveryOptionInBothForms) {
    const PlanOptions options = Parse({"site", "--tekisei", "a.csv", "--timeline=t.csv", "--break", "b.csv", "-o",
                                       "out.csv", "--json=-", "--skip-worker", "p1", "--skip-worker-row", "3",
                                       "--skip-slot", "9:00", "--skip-slot-row=2", "--shortages", "s.csv"});
    EXPECT_EQ(options.folder, "site");
    EXPECT_EQ(options.inputPaths[InputIndex(&Day::aptitude)], "a.csv");
    EXPECT_EQ(options.inputPaths[InputIndex(&Day::timeline)], "t.csv");
    EXPECT_EQ(options.inputPaths[InputIndex(&Day::breaks)], "b.csv");
    EXPECT_EQ(options.outputPath, "out.csv");
    EXPECT_EQ(options.jsonPath, "-");
    EXPECT_EQ(options.shortagesPath, "s.csv");
    ASSERT_EQ(options.skippedWorkers.size(), 2u);
    EXPECT_EQ(options.skippedWorkers[0].name, "p1");
    // Rows count from 1, so row 0 marks an entry given by name, while --skip-worker-row 3 leaves 3
    // in row. Both kinds share one list, in command-line order.
    EXPECT_EQ(options.skippedWorkers[0].row, 0u);
    EXPECT_EQ(options.skippedWorkers[1].row, 3u);
    ASSERT_EQ(options.skippedSlots.size(), 2u);
    EXPECT_EQ(options.skippedSlots[0].name, "9:00");
    EXPECT_EQ(options.skippedSlots[1].row, 2u);
}

// A value is taken as it stands, even when it looks like an option or is a digit string.
TEST(PlanOptions, ValuesAreTakenLiterally) {
    // --skip-worker consumes the argument after it, so --help becomes a name and options.help
    // stays false. After -- the leading dash of -folder no longer makes it an option.
    const PlanOptions options = Parse({"--skip-worker", "--help", "--skip-slot", "12", "--", "-folder"});
    ASSERT_EQ(options.skippedWorkers.size(), 1u);
    EXPECT_EQ(options.skippedWorkers[0].name, "--help");
    EXPECT_FALSE(options.help);
    ASSERT_EQ(options.skippedSlots.size(), 1u);
    EXPECT_EQ(options.skippedSlots[0].name, "12");
    // The digits do not become a row here; that takes --skip-slot-row.
    EXPECT_EQ(options.skippedSlots[0].row, 0u);
    EXPECT_EQ(options.folder, "-folder");
}

TEST(PlanOptions, HelpInEitherSpelling) {
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);
    EXPECT_FALSE(Parse({"--version"}).help);
}

// Windows programs answer "/?"; elsewhere it is a folder's name like any other.
TEST(PlanOptions, SlashQuestionMarkIsHelpOnWindowsOnly) {
    const PlanOptions options = Parse({"/?"});
#ifdef _WIN32
    EXPECT_TRUE(options.help);
    EXPECT_EQ(options.folder, ".");
#else
    EXPECT_FALSE(options.help);
    EXPECT_EQ(options.folder, "/?");
#endif
}

// The first folder is the folder of a single run; every folder, the list and the jobs make a sites run.
TEST(PlanOptions, ReadsFoldersInOrderAndTheSitesOptions) {
    const PlanOptions options = Parse({"a", "--sites", "list.txt", "b", "-j", "3", "--json-lines", "--", "-c"});
    EXPECT_EQ(options.folder, "a");
    // The outer parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(options.folders, (Arguments{"a", "b", "-c"}));
    EXPECT_EQ(options.sitesPath, "list.txt");
    EXPECT_EQ(options.jobs, 3u);
    EXPECT_TRUE(options.jsonLines);
    EXPECT_EQ(Parse({"--jobs=12"}).jobs, 12u);
    EXPECT_EQ(Parse({"-j7"}).jobs, 7u);
    // 0 stands for no number given; it cannot come from the command line, where -j 0 is refused.
    EXPECT_EQ(Parse({}).jobs, 0u);
}

TEST(PlanOptions, UnusableArgumentsAreRefusedWithTheirReason) {
    struct Case {
        Arguments arguments;
        std::string inMessage;
    };
    // --helper shows that an option must match in full, not by its beginning. --version= is
    // refused although its value is empty, and --skip-worker-row= fails as a bad number, not as a
    // missing value. 99999999999 is above 4294967295, the largest unsigned 32-bit number.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option"},
        {{"-x"}, "unknown option"},
        {{"--help=yes"}, "--help=yes (the option takes no value)"},
        {{"--version="}, "--version= (the option takes no value)"},
        {{"--helper"}, "unknown option"},
        {{"--tekisei"}, "needs a value"},
        {{"site", "-o"}, "needs a value"},
        {{"-j", "0"}, "number of sites at once"},
        {{"--jobs=two"}, "number of sites at once"},
        {{"-j0"}, "number of sites at once"},
        {{"a", "b", "-j"}, "needs a value"},
        {{"--skip-worker-row", "0"}, "whole number from 1"},
        {{"--skip-slot-row", "x"}, "whole number from 1"},
        {{"--skip-slot-row", "-1"}, "whole number from 1"},
        {{"--skip-slot-row", "99999999999"}, "whole number from 1"},
        {{"--skip-worker-row="}, "whole number from 1"},
        {{"--sites", "a.txt", "--sites", "b.txt"}, "b.txt (--sites takes one list"},
        {{"--sites=-", "x", "--sites=a.txt"}, "--sites takes one list"},
    };
    for (const Case& c : cases) {
        PlanOptions options;
        std::string error;
        // The first argument labels a failure, so a case needs at least one.
        EXPECT_FALSE(ParsePlanOptions(c.arguments, options, error)) << c.arguments[0];
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << error;
    }
}

TEST(PlanOptions, UsageIsInJapaneseAndEnglish) {
    const std::string usage = PlanUsage();
    // The literals hold CP932 bytes while the usage is UTF-8, hence the conversion before the
    // search.
    EXPECT_NE(usage.find(Cp932ToUtf8("使い方")), std::string::npos);
    EXPECT_NE(usage.find("Usage: kolvane-plan"), std::string::npos);
    EXPECT_NE(usage.find("row 1 is the first row under the column names"), std::string::npos);
    // The padding before the description is part of the searched text, so realigning the usage
    // columns breaks this check and those below.
    EXPECT_NE(usage.find(Cp932ToUtf8("--shortages ファイル       人数不足の内訳")), std::string::npos);
    EXPECT_NE(usage.find("--shortages FILE           save the shortage breakdown"), std::string::npos);
    EXPECT_NE(usage.find(Cp932ToUtf8("--staffing ファイル        人数不足の配置案")), std::string::npos);
    EXPECT_NE(usage.find("--staffing FILE            save the suggested staffing of the short slots"),
              std::string::npos);
    EXPECT_NE(usage.find("--sites FILE               also plan the folder on each line"), std::string::npos);
    EXPECT_NE(usage.find(Cp932ToUtf8("-j, --jobs 数              同時に計画するサイトの数")), std::string::npos);
}

}  // namespace
