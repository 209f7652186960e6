#pragma once

// Every text that the engine gives a person, in code page 932: the input tables' titles and load
// message, the output command's check messages, the result table's words and the shortage breakdown's
// columns and words. The layers above use these words rather than writing them again.
namespace engine_texts {

// The input tables' titles, which their editor windows show (kDayInputs in engine/day.h).
inline constexpr char kAptitudeTitle[] = "技能表";
inline constexpr char kTimelineTitle[] = "作業タイムライン";
inline constexpr char kBreakTitle[] = "休憩時間及び予約時間";
// What each input file holds: kolvane-plan's usage words (Japanese, then English) and the main
// window's description of its rows and columns.
inline constexpr char kAptitudeUsage[] = "技能表のファイル";
inline constexpr char kAptitudeUsageEnglish[] = "the aptitude table";
inline constexpr char kAptitudeContents[] =
    "横軸作業名、縦軸作業者名、データは熟練度あるいは優先度\r\n"
    "(0:適正無し、1:未熟、2:可能、3:熟練、4:優先)等";
inline constexpr char kTimelineUsage[] = "タイムラインのファイル";
inline constexpr char kTimelineUsageEnglish[] = "the timeline table";
inline constexpr char kTimelineContents[] = "横軸作業名、縦軸時間の所要人数の表";
inline constexpr char kBreakUsage[] = "休憩表のファイル";
inline constexpr char kBreakUsageEnglish[] = "the break table";
inline constexpr char kBreakContents[] = "横軸作業者名、縦軸時間の休憩時間の表";
// The pins table, which is no editor's: kolvane-plan's usage words and what it holds.
inline constexpr char kPinsTitle[] = "固定";
inline constexpr char kPinsUsage[] = "固定のファイル (省略可)";
inline constexpr char kPinsUsageEnglish[] = "the pins table (optional)";
inline constexpr char kPinsContents[] = "休憩表と同じ形で、セルに固定する作業名または空き";
inline constexpr char kLoadFailed[] = "の読み込みに失敗しました。";  // after an input's file name

inline constexpr char kWorkersMismatch[] = "技能表の名簿行数と、休憩表の名簿列数が一致しません。";
inline constexpr char kTasksMismatch[] = "技能表の工程数と、タイムラインの工程数が一致しません。";
inline constexpr char kSlotsMismatch[] = "休憩表の行数と、タイムラインの行数が一致しません。";
inline constexpr char kNoWorkerTicked[] = "技能表にチェックが付いていません。";
inline constexpr char kNoSlotTicked[] = "タイムラインにチェックが付いていません。";

// After a number cell's text that reads as 0 although it holds a digit, in kolvane-plan's warning
// and in the input editors' tip.
inline constexpr char kReadsAsZero[] = "」は0として読まれます。";

inline constexpr char kShortOfStaff[] = "人数不足";
// A pins table's cell that keeps its worker free in its slot.
inline constexpr char kKeptFree[] = "空き";
// A pin that cannot hold: "<label>（<row>行目）の<worker>（<column>列目）の「<text>」は固定できません: <why>"
// (the ordinals are core's), and why.
inline constexpr char kPinOpen[] = "（";
inline constexpr char kPinClose[] = "）";
inline constexpr char kPinTextOpen[] = "の「";
inline constexpr char kPinCannotHold[] = "」は固定できません: ";
inline constexpr char kPinNoSuchTask[] = "技能表にない作業名です";
inline constexpr char kPinWorkerUnticked[] = "作業者にチェックが付いていません";
inline constexpr char kPinSlotUnticked[] = "時間帯にチェックが付いていません";
inline constexpr char kPinOnBreak[] = "休憩表でふさがっています";
// The result window's menu on a worker's cell: each choice with what it does to the slot's total,
// "レジ（±0）", "品出し（合計 −1）", "発注（人数不足になります）".
inline constexpr char kChangeOpen[] = "（";
inline constexpr char kChangeClose[] = "）";
inline constexpr char kNoChange[] = "±0";
inline constexpr char kTotal[] = "合計 ";
inline constexpr char kPlus[] = "+";
inline constexpr char kMinus[] = "−";
inline constexpr char kBecomesShort[] = "人数不足になります";
inline constexpr char kStaysShort[] = "人数不足のまま";
inline constexpr char kNoLongerShort[] = "人数不足が解消・合計 ";
// A pins table of another shape than the break table's: "<pins>は<breaks>と行数か列数が違うため、固定を
// 使いません（<pins> 12行・5列、<breaks> 13行・5列）。"
inline constexpr char kPinsShapeIs[] = "は";
inline constexpr char kPinsShapeDiffers[] = "と行数か列数が違うため、固定を使いません（";
inline constexpr char kPinsRows[] = "行・";
inline constexpr char kPinsColumns[] = "列";
inline constexpr char kPinsShapeSeparator[] = "、";
inline constexpr char kPinsShapeEnd[] = "）。";
inline constexpr char kOnBreak[] = "休憩";

// The first column of the breakdown and of the staffing. The breakdown's other headings stand in its
// list of columns (shortage_table.cpp), one entry per column with its text and colour.
inline constexpr char kTimeHeading[] = "時間帯";
inline constexpr char kListSeparator[] = "・";
inline constexpr char kPeople[] = "人";     // after a count of workers
inline constexpr char kNamesOpen[] = "（";  // around the names that follow the count
inline constexpr char kNamesClose[] = "）";
inline constexpr char kTaskOf[] = "：";     // between a task and whoever fills a position of it
inline constexpr char kVacancy[] = "欠員";  // a position that nobody can fill; the staffing's last column
inline constexpr char kTimes[] = "×";       // before a number of vacancies

}  // namespace engine_texts
