#include "chart/chart_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/cell_colours.h"
#include "test_support/text_tables.h"

namespace {

// Two workers over four slots: w0 does t0 twice, then t1; w1 is on break, idle, then short twice.
DayChart SmallDay() {
    DayChart chart;
    chart.workers = {"w0", "a<b&c"};
    chart.slots = {"9:00", "9:30", "10:00", "10:30"};
    chart.tasks = {"t0", "t1"};
    chart.codes = IntMatrixOf({{0, CELL_BREAK}, {0, CELL_FREE}, {1, CELL_SHORT}, {1, CELL_SHORT}});
    chart.shortSlots = {0, 0, 1, 1};
    return chart;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(ChartPage, StretchesOfATaskAreOneCellInItsColour) {
    const std::string page = ChartPageHtml(SmallDay(), {"f0", "f1"}, "配置図 <store>");
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>配置図 &lt;store&gt;</title>"), std::string::npos);
    // w0: t0 over two slots, t1 over two; the other worker's texts are escaped.
    EXPECT_NE(page.find("<td class=\"slot t0\" colspan=\"2\">t0</td><td class=\"slot t1\" colspan=\"2\">t1</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<th class=\"name\">a&lt;b&amp;c</th><td class=\"slot break\"></td><td class=\"slot "
                        "free\"></td><td class=\"slot short\" colspan=\"2\"></td><td class=\"figures\">f1</td>"),
              std::string::npos);
    // Short slots marked on the axis, the others plain.
    EXPECT_EQ(Count(page, "<th class=\"short\">"), 2u);
    EXPECT_NE(page.find("<th>9:00</th><th>9:30</th><th class=\"short\">10:00</th>"), std::string::npos);
    // The same colours as the windows and the paper.
    const Rgb colour = TaskColour(1);
    char hex[8];
    std::snprintf(hex, sizeof(hex), "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    EXPECT_NE(page.find(std::string(".t1{background:") + hex + "}"), std::string::npos);
    EXPECT_NE(page.find("@page{size:A4 landscape"), std::string::npos);
}
