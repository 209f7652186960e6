#pragma once

#include "engine/pins.h"
#include "engine/texts.h"

// Every message that kolvane-plan gives a person: the Japanese text in code page 932, then the English
// text that follows it in parentheses (see TerminalMessage). The usage text is made in plan_options.cpp
// from the options' own lines.
namespace plan_texts {

struct Bilingual {
    const char* japanese;
    const char* english;
};

// Options.
inline constexpr Bilingual kUnknownOption = {"不明なオプションです: ", "unknown option; see --help"};
inline constexpr Bilingual kTakesNoValue = {"このオプションは値を取りません: ", "the option takes no value"};
inline constexpr Bilingual kNeedsValue = {"オプションに値がありません: ", "the option needs a value"};
inline constexpr Bilingual kBadJobs = {"同時に計画する数は1以上の整数で指定してください: ",
                                       "the number of sites at once is a whole number from 1"};
inline constexpr Bilingual kBadRowNumber = {"行番号は1以上の整数で指定してください: ",
                                            "a row number is a whole number from 1"};

// Rows left out.
inline constexpr Bilingual kNameNotInCodePage = {"表にない名前です (CP932にない文字を含みます): ",
                                                 "not in the table: the name has characters outside code page 932"};
inline constexpr Bilingual kNameNotInTable = {"表にない名前です: ", "not in the table"};
// Each text is followed by the row option's name, then "): " and the name in the Japanese text.
inline constexpr Bilingual kNameInSeveralRows = {"同じ名前が複数の行にあります。行番号で指定してください (",
                                                 "the name stands in several rows; give the row number with "};
inline constexpr Bilingual kNoSuchRow = {"行番号が表の行数を超えています: ", "no such row"};

// Reading the tables; core's not-found message (core_texts::kNotFound) follows the path.
inline constexpr Bilingual kOneTableFromInput = {"標準入力 (-) から読める表は1つだけです。",
                                                 "only one table can come from standard input"};
inline constexpr Bilingual kUnusablePath = {"このパスは使えません: ", "the path cannot be used here"};

// Where the outputs go.
inline constexpr Bilingual kCsvAndJsonOnOutput = {"CSVとJSONを両方とも標準出力には書けません。",
                                                  "CSV and JSON cannot both go to standard output"};
inline constexpr Bilingual kShortagesShareOutput = {
    "人数不足の内訳は、ほかの出力と一緒に標準出力には書けません。",
    "the shortage breakdown cannot share standard output with another output"};
inline constexpr Bilingual kStaffingShareOutput = {
    "人数不足の配置案は、ほかの出力と一緒に標準出力には書けません。",
    "the suggested staffing cannot share standard output with another output"};
inline constexpr Bilingual kOutputOverInput = {"出力先が入力の表と同じファイルです: ",
                                               "an output would replace an input table; nothing was written"};
inline constexpr Bilingual kSameOutputTwice = {"2つの出力先が同じファイルです: ",
                                               "two outputs name the same file; nothing was written"};

// Writing the outputs.
inline constexpr Bilingual kReadOnly = {"書き込みが許可されていないファイルには保存しません: ",
                                        "the file is read-only and was left as it is"};
inline constexpr Bilingual kSaveFailed = {"保存に失敗しました: ", "could not save"};
inline constexpr Bilingual kOutputFailed = {"標準出力への書き込みに失敗しました。",
                                            "could not write to standard output"};
inline constexpr Bilingual kOthersWritten = {"ほかの出力は書き込み済みです: ", "these outputs were written"};
inline constexpr Bilingual kOutOfMemory = {"メモリが足りません。", "out of memory"};

// Many sites.
inline constexpr Bilingual kSitesOwnOutput = {"複数のサイトでは、標準出力には各サイトの行だけが出ます: ",
                                              "with several sites, standard output holds one line per site"};
inline constexpr Bilingual kOutputOverOtherSitesInput = {
    "出力先がほかのサイトの入力の表と同じファイルです: ",
    "an output would replace another site's input table; neither site was planned"};
inline constexpr Bilingual kSitesShareAnOutput = {"2つのサイトの出力先が同じファイルです: ",
                                                  "two sites' outputs name the same file; neither site was planned"};
inline constexpr Bilingual kSitesListTwice = {"--sites は1回だけ指定できます: ",
                                              "--sites takes one list; put every folder in it"};
inline constexpr Bilingual kSiteListUnreadable = {"サイトの一覧を読めません: ", "the list of sites cannot be read"};
inline constexpr Bilingual kSiteListTooLarge = {"サイトの一覧が大きすぎます: ",
                                                "the list of sites is larger than a table may be"};
// Followed by the number of sites that are planned at once instead.
inline constexpr Bilingual kFewerThreads = {"スレッドを作れないため、同時に計画するサイトの数を減らしました: ",
                                            "no more threads could be started; sites planned at once"};

// The pins table: after a pin that cannot hold (engine_texts' words), its row and column from 1 and
// why; after a table of another shape than the break table's.
inline constexpr char kPinRowEnglish[] = " (pin not held: row ";
inline constexpr char kPinColumnEnglish[] = ", column ";
inline constexpr char kPinsShapeEnglish[] =
    " (the pins table does not have the break table's rows and columns; no pin was used)";
constexpr const char* PinFaultEnglish(PinFault fault) {
    switch (fault) {
        case PinFault::kNoSuchTask:
            return "no task of the aptitude table has this name";
        case PinFault::kWorkerUnticked:
            return "the worker is left out";
        case PinFault::kSlotUnticked:
            return "the time slot is left out";
        case PinFault::kOnBreak:
            return "the break table marks the worker unavailable";
    }
    return "";
}

// A number cell that reads as 0: "警告: <path>の<row>行目の<column>列目の値「<text>」は0として読まれます。"
// (the "の", "行目" and "列目" are core's), then the English text with the row and the column.
inline constexpr char kWarning[] = "警告: ";
inline constexpr char kWarningValue[] = "の値「";
inline constexpr const char* kWarningReadsAsZero = engine_texts::kReadsAsZero;
inline constexpr char kWarningRowEnglish[] = " (warning: row ";
inline constexpr char kWarningColumnEnglish[] = ", column ";
inline constexpr char kWarningReadsAsZeroEnglish[] = " reads as 0 but holds a digit)";
// After a table's first warnings: "警告: <path>では、ほかに<count>個の値も0として読まれます。", then the
// English text with the count.
inline constexpr char kMoreWarnings[] = "では、ほかに";
inline constexpr char kMoreWarningsReadAsZero[] = "個の値も0として読まれます。";
inline constexpr char kMoreWarningsEnglish[] = " (warning: ";
inline constexpr char kMoreWarningsEnglishEnd[] = " more cells read as 0 but hold a digit)";

}  // namespace plan_texts
