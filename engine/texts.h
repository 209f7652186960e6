#pragma once

// Every text that the engine gives a person, in code page 932: the input tables' titles and load
// message, the output command's check messages, the result table's words and the shortage breakdown's
// columns and words.
namespace engine_texts {

// The input tables' titles, which their editor windows show (kDayInputs in engine/day.h).
inline constexpr char kAptitudeTitle[] = "技能表";
inline constexpr char kTimelineTitle[] = "作業タイムライン";
inline constexpr char kBreakTitle[] = "休憩時間及び予約時間";
inline constexpr char kLoadFailed[] = "の読み込みに失敗しました。";  // after an input's file name

inline constexpr char kWorkersMismatch[] = "技能表の名簿行数と、休憩表の名簿列数が一致しません。";
inline constexpr char kTasksMismatch[] = "技能表の工程数と、タイムラインの工程数が一致しません。";
inline constexpr char kSlotsMismatch[] = "休憩表の行数と、タイムラインの行数が一致しません。";
inline constexpr char kNoWorkerTicked[] = "技能表にチェックが付いていません。";
inline constexpr char kNoSlotTicked[] = "タイムラインにチェックが付いていません。";

inline constexpr char kShortOfStaff[] = "人数不足";
inline constexpr char kOnBreak[] = "休憩";

// The first column of the breakdown and of the staffing. The breakdown's other headings stand in its
// list of columns (shortage_table.cpp), one entry per column with its text and colour.
inline constexpr char kTimeHeading[] = "時間帯";
inline constexpr char kListSeparator[] = "・";
inline constexpr char kPeople[] = "人";     // after a count of workers
inline constexpr char kNamesOpen[] = "（";  // around the names that follow the count
inline constexpr char kNamesClose[] = "）";
inline constexpr char kTaskOf[] = "：";     // between a task and whoever fills a position of it
inline constexpr char kVacancy[] = "欠員";  // a position that nobody can fill
inline constexpr char kTimes[] = "×";       // before a number of vacancies

// The suggested staffing laid out as the result is (staffing_table): its last column.
inline constexpr char kStaffingOpenHeading[] = "欠員";

}  // namespace engine_texts
