#pragma once

// Every text that the day chart gives a person, in code page 932, besides the engine's words it shows
// (engine/texts.h): the figures of a worker and the headings, legend and title of the page, the chart
// window and the printed chart.
namespace chart_texts {

inline constexpr char kAtWork[] = "勤務 ";      // before the time at work
inline constexpr char kWorked[] = " / 稼働 ";   // before the time worked
inline constexpr char kIdle[] = " / 空き ";     // before the idle time
inline constexpr char kFiguresApart[] = " / ";  // before the time on break (then 休憩) and the time per task

inline constexpr char kWorkerHeading[] = "作業者";
inline constexpr char kFiguresHeading[] = "勤務・稼働・空き・休憩・作業別";
inline constexpr char kIdleLegend[] = "空き";
inline constexpr char kOutsideHours[] = "勤務外";  // the hours before and after a worker's shift
inline constexpr char kCellTextOpen[] = "（";      // around the break table's own text in a tip
inline constexpr char kCellTextClose[] = "）";
inline constexpr char kChartTitle[] = "配置図";  // also the result window's button that opens it
inline constexpr char kTitleApart[] = "　";      // between the parts of a title (what, the folder, the date) or a tip
// After a title when the plan was made with continuity, as the main window's check box names it.
inline constexpr char kContinuityMark[] = "（作業の継続を優先）";
inline constexpr char kMadeOn[] = "作成日 ";      // before the date a page was made on
inline constexpr char kSheetsTitle[] = "個人別";  // each worker's own sheet of the day
inline constexpr char kTimesApart[] = "～";       // between a stretch's start and end

}  // namespace chart_texts
