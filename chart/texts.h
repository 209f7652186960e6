#pragma once

// Every text that the day chart gives a person, in code page 932: the figures of a worker and the
// page's headings and legend (the window draws its own from ui/texts.h).
namespace chart_texts {

inline constexpr char kWorked[] = "稼働 ";      // before the slots worked
inline constexpr char kIdle[] = " / 空き ";     // before the idle slots
inline constexpr char kFiguresApart[] = " / ";  // between the idle slots and the slots per task
inline constexpr char kTasksApart[] = "・";     // between two tasks' slots

inline constexpr char kWorkerHeading[] = "作業者";
inline constexpr char kFiguresHeading[] = "稼働・空き・作業別";
inline constexpr char kBreakLegend[] = "休憩";
inline constexpr char kIdleLegend[] = "空き";
inline constexpr char kShortLegend[] = "人数不足";
inline constexpr char kChartTitle[] = "配置図";
inline constexpr char kTitleApart[] = "　";  // between the title and the folder's name

}  // namespace chart_texts
