#pragma once

// The small day that the programs' tests share, as the three files beside the program: three workers
// and two tasks over two time slots; at 10:00 p2 is not
// there (the day's last slot, so outside p2's hours) and the day goes short.
namespace example_day {

constexpr char kAptitude[] = "name,A,B\r\np1,3,0\r\np2,2,4\r\np3,1,2\r\n";
constexpr char kTimeline[] = "time,A,B\r\n9:00,1,1\r\n10:00,2,0\r\n";
constexpr char kBreak[] = "time,p1,p2,p3\r\n9:00,,,\r\n10:00,,x,\r\n";
// The result CSV of the day with every row ticked.
constexpr char kResult[] = ",p1,p2,p3\r\n9:00,A,B,\r\n10:00,人数不足,休憩,人数不足\r\n";

}  // namespace example_day
