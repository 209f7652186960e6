/*
 * Checks the two forms a plan leaves in: tables as CSV bytes, through a stream or a saved file,
 * and the JSON document with its escapes, short slots and warnings. Plans are not computed here:
 * HandPlan fills a Day and a Plan directly, and the tests compare what PlanJson or WritePlanJson
 * makes of them with exact bytes. Japanese literals are CP932, as the tables hold them, while the
 * expected JSON spells out UTF-8 bytes. Failures are provoked with a full device, a missing folder
 * and a replaced write call.
 */
#include "cli/plan_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "core/safe_save.h"
#include "core/stdio_file.h"
#include "core/table_save.h"
#include "core/tests/file_calls.h"
#include "engine/cell_codes.h"
#include "test_support/temp_folder.h"
#include "test_support/text_tables.h"

namespace {

// A plan set by hand over a day whose tables hold only what it names: the tasks, the workers, and each
// result row's time label at its timeline row (counted from 0). No row's breakdown is worked out.
struct HandPlan {
    // Needs slots in ascending row order, since the last one sets the timeline's height. Each row
    // of codes belongs to one slot and holds one code per worker; shortRows are indexes into those
    // rows, not timeline rows.
    HandPlan(const Names& tasks,
             const Names& workers,
             const std::vector<std::pair<int32_t, std::string>>& slots,
             const IntGrid& codes,
             std::vector<uint32_t> shortRows) {
        day.aptitude.header = {"name"};
        // The worker name column comes first, so task t has its name in header column t + 1.
        day.aptitude.header.insert(day.aptitude.header.end(), tasks.begin(), tasks.end());
        day.aptitude.cells.Resize(static_cast<uint32_t>(workers.size()), 1);
        for (uint32_t w = 0; w < workers.size(); ++w) {
            day.aptitude.cells.SetAt(w, 0, workers[w]);
            plan.workerRows.push_back(static_cast<int32_t>(w));
        }
        // Slots at rows 1 and 3 give 3 + 1 = 4 timeline rows; the rows between them stay without a
        // label.
        const int32_t timelineRows = slots.empty() ? 0 : slots.back().first + 1;
        day.timeline.cells.Resize(static_cast<uint32_t>(timelineRows), 1);
        for (const auto& [row, label] : slots) {
            day.timeline.cells.SetAt(static_cast<uint32_t>(row), 0, label);
            plan.slotRows.push_back(row);
        }
        plan.day = &day;
        // The worker count is passed beside the codes, because a plan without rows has no row to
        // show its width.
        plan.codes = IntMatrixOf(static_cast<uint32_t>(workers.size()), codes);
        plan.shortRows = std::move(shortRows);
        plan.shortagesExplained = true;
    }
    // plan.day points at this object's own day. A copied HandPlan would hold a pointer to the
    // original's day, which dangles once the original is gone.
    HandPlan(const HandPlan&) = delete;
    HandPlan& operator=(const HandPlan&) = delete;

    Day day;
    Plan plan;
};

// Writes the table to a temporary file and reads it back. The write's result goes out through
// written, so the caller can check it apart from the bytes. tmpfile opens in binary mode, which
// keeps \r\n as it is on Windows too.
std::string StreamBytes(const Table& table, bool& written) {
    StdioFile stream(std::tmpfile());
    written = WriteTable(stream.get(), table);
    // C requires a repositioning between writing and reading on one stream; this also takes the
    // reading back to the first byte.
    std::rewind(stream.get());
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0)
        bytes.append(buffer, got);
    return bytes;
}

// Standard output and a saved file must get the same bytes, every edge of the format included.
TEST(PlanOutput, StreamBytesEqualSavedFileBytes) {
    struct Case {
        Names header;
        Grid rows;
        std::string bytes;
    };
    // Quotes are part of the cell's own text: the cell "x,y" already carries them and leaves
    // unchanged, so the writer adds none. A header of one empty cell still makes a line, and two
    // empty rows add two more.
    const Case cases[] = {
        {{""}, {}, "\r\n"},
        {{""}, {{""}, {""}}, "\r\n\r\n\r\n"},
        {{"", "p1", "p2", "p3"},
         {{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}},
         ",p1,p2,p3\r\n9:00,A,B,\r\n10:00,人数不足,休憩,人数不足\r\n"},
        {{"a", "b"},
         {{"\"x,y\"", "\"q\""}, {"\"line\r\nbreak\"", ""}},
         "a,b\r\n\"x,y\",\"q\"\r\n\"line\r\nbreak\",\r\n"},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        const Table table = MakeTable(c.header, c.rows);
        bool written = false;
        EXPECT_EQ(StreamBytes(table, written), c.bytes);
        EXPECT_TRUE(written);
        // The path is the same for each case, so from the second case on the save replaces an
        // existing file.
        const std::string path = folder.Path("saved.csv");
        ASSERT_TRUE(SaveTable(path.c_str(), table));
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

#ifndef _WIN32
// /dev/full can be opened, but writing to it fails for lack of space. The table is only six bytes,
// which fit in a usual stdio buffer, so the error may not show before a flush; WriteTable has to
// report it before it returns.
TEST(PlanOutput, FullDeviceIsAFailedWrite) {
    const StdioFile full(std::fopen("/dev/full", "wb"));
    ASSERT_TRUE(full);
    EXPECT_FALSE(WriteTable(full.get(), MakeTable({"a"}, {{"x"}})));
    // With no bytes to write there is nothing for the device to refuse, so the save succeeds; two
    // bytes are enough to make it fail at the write step.
    EXPECT_EQ(SaveFile("/dev/full", [](std::FILE* stream) { return WriteBytes(stream, ""); }).step, SaveStep::kNone);
    EXPECT_EQ(SaveFile("/dev/full", [](std::FILE* stream) { return WriteBytes(stream, "{}"); }).step, SaveStep::kWrite);
}
#endif

TEST(PlanOutput, JsonStringsAreUtf8WithEscapes) {
    struct Case {
        std::string cp932;
        std::string json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"休憩", "\"\xE4\xBC\x91\xE6\x86\xA9\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"x\r\ny\t", "\"x\\u000d\\u000ay\\u0009\""},
        {"\xFF", "\"\\udcff\""},  // an undecodable byte as the lone surrogate of its value
        {"a\x81", "\"a\\udc81\""},
        {"\x81\x20表", "\"\\udc81 \xE8\xA1\xA8\""},  // a lead byte before no trail byte; the rest still reads
        {"表", "\"\xE8\xA1\xA8\""},
        {"\x1B[2J\x7F", "\"\\u001b[2J\\u007f\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonString(c.cp932), c.json);
}

// Names from the command line or a list of sites are bytes: what is not UTF-8 is escaped so that the
// bytes come back from the JSON, and what is UTF-8 stays as it is.
TEST(PlanOutput, JsonOfBytesThatAreNotUtf8) {
    struct Case {
        std::string utf8;
        std::string json;
    };
    const Case cases[] = {
        {"store-9", "\"store-9\""},
        {"\xE4\xBC\x91", "\"\xE4\xBC\x91\""},                          // 休
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                  // beyond the BMP
        {"x\n/srv/store-9/\t0", "\"x\\u000a/srv/store-9/\\u00090\""},  // a forged line stays in its string
        {"\xFF\xFE", "\"\\udcff\\udcfe\""},
        {"\xE4\xBC", "\"\\udce4\\udcbc\""},                        // cut off
        {"\xC0\xAF", "\"\\udcc0\\udcaf\""},                        // overlong slash
        {"\xED\xA0\x80", "\"\\udced\\udca0\\udc80\""},             // an encoded surrogate
        {"\xF4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},  // beyond U+10FFFF
        {"\xC2\x9B", "\"\\u009b\""},                               // C1 control
        {"\xC2\xA0", "\"\xC2\xA0\""},
        {"\x80"
         "a",
         "\"\\udc80a\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonUtf8String(c.utf8), c.json) << c.json;
}

TEST(PlanOutput, JsonHoldsColumnsRowsAndShortSlots) {
    // resultRow counts from 0 and timelineRow from 1: the short slot is result row 1, set at
    // timeline row 3, so the JSON says 4. A free cell becomes an empty string. With plan.shortages
    // left empty, the short entry has no breakdown.
    const HandPlan hand({"A"}, {"p1", "p2"}, {{1, "9:00"}, {3, "10:00"}}, {{0, CELL_FREE}, {CELL_SHORT, CELL_BREAK}},
                        {1});
    const std::string json = PlanJson(hand.plan, {});
    EXPECT_EQ(
        json,
        "{\"columns\":[\"\",\"p1\",\"p2\"],\"rows\":[[\"9:00\",\"A\",\"\"],\n"
        "[\"10:00\",\"\xE4\xBA\xBA\xE6\x95\xB0\xE4\xB8\x8D\xE8\xB6\xB3\",\"\xE4\xBC\x91\xE6\x86\xA9\"]],"
        "\"short\":[{\"resultRow\":1,\"timelineRow\":4,\"slot\":\"10:00\"}],\"warnings\":[],\"warningCount\":0}\n");
}

// Names come from the result's header for workers and from the task names for tasks; every list keeps
// its order, and an empty list stays an empty array.
TEST(PlanOutput, JsonHoldsTheBreakdownOfEachShortSlot) {
    constexpr int32_t kShort = CELL_SHORT;
    HandPlan hand({"A", "B", "発注"}, {"p1", "p\"2", "山田"}, {{0, "9:00"}, {1, "9:30"}, {2, "10:00"}},
                  {{kShort, kShort, kShort}, {0, 1, CELL_FREE}, {kShort, kShort, kShort}}, {0, 2});
    SlotShortage nine;
    nine.row = 0;
    // The JSON's unfilled is not set here; it follows as positions less fillable, 5 - 2 = 3.
    nine.positions = 5;
    nine.fillable = 2;
    // Each group lists its tasks, positions, free able workers, missing count, able workers on
    // break and unskilled free workers. Tasks and workers are indexes: {0, 2} becomes A and 発注,
    // and worker 2 becomes 山田.
    nine.groups = {{{0, 2}, 3, {2}, 2, {0, 1}, {}}, {{1}, 1, {}, 1, {}, {1}}};
    // Each entry is a task, its suggested workers and the places still open.
    nine.staffing = {{0, {2}, 1}, {1, {}, 1}, {2, {0}, 0}};
    SlotShortage ten;
    ten.row = 2;
    ten.positions = 1;
    ten.fillable = 0;
    ten.groups = {{{1}, 1, {}, 1, {}, {}}};
    ten.staffing = {{1, {}, 1}};
    hand.plan.shortages = {nine, ten};
    const std::string json = PlanJson(hand.plan, {});
    // Columns and rows are cut off, so the comparison covers the text from the short list to the
    // end of the document.
    const std::string shortSlots = json.substr(json.find("\"short\":"));
    EXPECT_EQ(
        shortSlots,
        "\"short\":[{\"resultRow\":0,\"timelineRow\":1,\"slot\":\"9:00\",\"breakdown\":{\"positions\":5,"
        "\"fillable\":2,\"unfilled\":3,\"groups\":[{\"tasks\":[\"A\",\"\xE7\x99\xBA\xE6\xB3\xA8\"],\"positions\":3,"
        "\"freeAble\":[\"\xE5\xB1\xB1\xE7\x94\xB0\"],\"missing\":2,\"onBreakAble\":[\"p1\",\"p\\\"2\"],"
        "\"unskilledFree\":[]},{\"tasks\":[\"B\"],\"positions\":1,\"freeAble\":[],\"missing\":1,\"onBreakAble\":[],"
        "\"unskilledFree\":[\"p\\\"2\"]}],\"staffing\":[{\"task\":\"A\",\"workers\":[\"\xE5\xB1\xB1\xE7\x94\xB0\"],"
        "\"open\":1},{\"task\":\"B\",\"workers\":[],\"open\":1},{\"task\":\"\xE7\x99\xBA\xE6\xB3\xA8\",\"workers\":"
        "[\"p1\"],\"open\":0}]}},{\"resultRow\":2,\"timelineRow\":3,\"slot\":\"10:00\",\"breakdown\":{\"positions\":1,"
        "\"fillable\":0,\"unfilled\":1,\"groups\":[{\"tasks\":[\"B\"],\"positions\":1,\"freeAble\":[],\"missing\":1,"
        "\"onBreakAble\":[],\"unskilledFree\":[]}],\"staffing\":[{\"task\":\"B\",\"workers\":[],\"open\":1}]}}],"
        "\"warnings\":[],\"warningCount\":0}\n");
}

TEST(PlanOutput, JsonOfAPlanWithoutRows) {
    // The worker's column must appear even though no row exists to show it.
    const HandPlan hand({}, {"p1"}, {}, {}, {});
    EXPECT_EQ(PlanJson(hand.plan, {}),
              "{\"columns\":[\"\",\"p1\"],\"rows\":[],\"short\":[],\"warnings\":[],\"warningCount\":0}\n");
}

// The warnings list each cell with its table, row and column; the cell's text is UTF-8 as every text.
TEST(PlanOutput, JsonListsTheWarnings) {
    const HandPlan hand({}, {"p1"}, {}, {}, {});
    // Each table has its list of warnings followed by its own count; the JSON adds the counts up,
    // here 1 + 1 = 2.
    const std::vector<TableWarnings> warnings = {{{{"tekisei.csv", 2, 3, "３"}}, 1},
                                                 {{{"timeline.csv", 1, 2, "人3"}}, 1}};
    EXPECT_EQ(PlanJson(hand.plan, warnings),
              "{\"columns\":[\"\",\"p1\"],\"rows\":[],\"short\":[],\"warnings\":[{\"table\":\"tekisei.csv\",\"row\":2,"
              "\"column\":3,\"text\":\"\xEF\xBC\x93\"},{\"table\":\"timeline.csv\",\"row\":1,\"column\":2,\"text\":"
              "\"\xE4\xBA\xBA"
              "3\"}],\"warningCount\":2}\n");
}

// The list stops at 1,000 entries, the tables' in turn, while warningCount counts every warning.
TEST(PlanOutput, JsonListsTheFirstThousandWarningsAndCountsAll) {
    const HandPlan hand({}, {"p1"}, {}, {}, {});
    // kept and count are separate because a table may hold fewer warnings than it counted, such as
    // 1,000 of 5,000.
    const auto table = [](const char* name, uint32_t kept, uint64_t count) {
        TableWarnings warnings;
        for (uint32_t i = 0; i < kept; ++i)
            warnings.first.push_back({name, i + 1, 2, "x"});
        warnings.count = count;
        return warnings;
    };
    struct Case {
        std::vector<TableWarnings> tables;
        size_t listedFromAptitude;
        size_t listedFromTimeline;
        uint64_t count;
    };
    // In the second case 999 entries from the first table leave room for one of the second's
    // three, yet the count is 999 + 3 = 1002. In the first case the limit is used up before the
    // second table gets a turn.
    const Case cases[] = {
        {{table("tekisei.csv", 1000, 5000), table("timeline.csv", 2, 2)}, 1000, 0, 5002},
        {{table("tekisei.csv", 999, 999), table("timeline.csv", 3, 3)}, 999, 1, 1002},
        {{table("tekisei.csv", 0, 0), table("timeline.csv", 1000, 1001)}, 0, 1000, 1001},
        {{table("tekisei.csv", 0, 0), table("timeline.csv", 0, 0)}, 0, 0, 0},
    };
    const auto occurrences = [](const std::string& text, const std::string& part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    };
    for (const Case& c : cases) {
        const std::string json = PlanJson(hand.plan, c.tables);
        EXPECT_EQ(occurrences(json, "{\"table\":\"tekisei.csv\""), c.listedFromAptitude);
        EXPECT_EQ(occurrences(json, "{\"table\":\"timeline.csv\""), c.listedFromTimeline);
        // The list closes with }] when it has entries and with [] when it has none, as in the last
        // case. On failure the last 80 characters are shown; the min keeps the subtraction from
        // wrapping on a shorter text.
        EXPECT_TRUE(json.ends_with("}],\"warningCount\":" + std::to_string(c.count) + "}\n") ||
                    json.ends_with("[],\"warningCount\":" + std::to_string(c.count) + "}\n"))
            << json.substr(json.size() - std::min<size_t>(json.size(), 80));
    }
}

TEST(PlanOutput, JsonSavedThroughTheSafeSaveReplacesTheFileAndFailsOnAMissingFolder) {
    const TempFolder folder;
    // The old content is longer than the new, so bytes left behind by an overwrite in place would
    // show in the comparison.
    const std::string path = folder.Write("out.json", "old content that is longer");
    const auto json = [](std::FILE* stream) { return WriteBytes(stream, "{}"); };
    ASSERT_EQ(SaveFile(path.c_str(), json).step, SaveStep::kNone);
    EXPECT_EQ(ReadBytes(path), "{}");
    EXPECT_EQ(SaveFile(folder.Path("no-such-folder/x.json").c_str(), json).step, SaveStep::kCreate);
}

// A large day's document leaves in blocks as it is made, never whole, and the blocks are the
// document's bytes; a write that fails stops it.
TEST(PlanOutput, JsonIsWrittenInBlocksAsItIsMade) {
    Names workers;
    for (int w = 0; w < 40; ++w)
        workers.push_back("p" + std::to_string(w));
    std::vector<std::pair<int32_t, std::string>> slots;
    IntGrid codes;
    for (int32_t r = 0; r < 4000; ++r) {
        slots.emplace_back(r, "slot " + std::to_string(r));
        std::vector<int32_t> row;
        // The remainder runs over 0, 1 and 2, so the codes run over -1, 0 and 1; worker 0 in row 0
        // gets -1, a free cell.
        for (int w = 0; w < 40; ++w)
            row.push_back((r + w) % 3 - 1);  // CELL_FREE, task 0, task 1
        codes.push_back(row);
    }
    const HandPlan hand({"A", "B"}, workers, slots, codes, {});
    const std::string whole = PlanJson(hand.plan, {});
    ASSERT_GT(whole.size(), size_t{8} << 16);

    // The replacement below captures nothing, so it can reach these two only because they are
    // static. They outlive a case, which is why the loop resets both.
    static std::vector<size_t> writes;
    static size_t failAt;
    ScopedFileCalls calls;
    calls.Calls().writeStream = [](const void* data, size_t size, std::FILE* stream) {
        writes.push_back(size);
        // The call is counted before the comparison, so size is at least 1 and failAt 0 matches no
        // write. Returning 0 reports that nothing was written; other calls go on to the real
        // write, so the bytes can be read back.
        return writes.size() == failAt ? 0 : PlatformFileAccess().writeStream(data, size, stream);
    };
    struct Case {
        size_t failAt;  // the write that fails, from 1; 0 for none
        bool written;
    };
    for (const Case& c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.failAt);
        writes.clear();
        failAt = c.failAt;
        StdioFile stream(std::tmpfile());
        ASSERT_TRUE(stream);
        EXPECT_EQ(WritePlanJson(stream.get(), hand.plan, {}), c.written);
        if (!c.written) {
            // The failed write must be the last one: with failAt 2, a third call would mean that
            // the writer went on after the failure.
            EXPECT_EQ(writes.size(), c.failAt);
            continue;
        }
        // The document is over 8 * 65536 = 524288 bytes and a block stays under 65536 + 4096 =
        // 69632, so seven blocks could not hold it. The 4096 leaves room for a block to run a
        // little past 64 KiB.
        EXPECT_GE(writes.size(), 8u);
        EXPECT_LT(*std::max_element(writes.begin(), writes.end()), (size_t{64} << 10) + 4096);
        std::rewind(stream.get());
        // One byte more than expected is asked for, so a file that is too long fails the
        // comparison instead of being cut to the right length.
        std::string bytes(whole.size() + 1, '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream.get()));
        EXPECT_EQ(bytes, whole);
    }
}

}  // namespace
