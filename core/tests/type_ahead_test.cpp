#include "core/type_ahead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "test_support/text_tables.h"

namespace {

TEST(TypeAhead, TextStartsWithTheTypedText) {
    struct Case {
        std::string text;
        std::string typed;
        bool starts;
    };
    const Case cases[] = {
        {"p1", "p", true},
        {"p1", "P", true},  // letters in either case
        {"Pa", "pA", true},
        {"p1", "p1", true},
        {"p1", "p12", false},
        {"p1", "q", false},
        {"山田", "山", true},
        {"山田", "山田", true},
        {"山田", "川", false},
        {"ア", "\x83", false},            // half a character matches nothing
        {"\x83\x41", "\x83\x61", false},  // a trail byte is no letter to fold
        {"\x83\x61", "a", false},
        {"", "p", false},
        {"p", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartsWithTyped(c.text, c.typed), c.starts) << c.text << " / " << c.typed;
}

TEST(TypeAhead, FindsTheFirstRowFromTheStartThenFromTheTop) {
    const TextMatrix cells = MatrixOf({{"p1", "3"}, {"p2", "0"}, {"山田", "1"}, {"q10", "2"}, {"P3", "4"}});
    struct Case {
        std::string typed;
        uint32_t start;
        bool wrap;
        std::optional<uint32_t> row;
    };
    const Case cases[] = {
        {"p", 0, true, 0},
        {"p", 1, true, 1},
        {"p", 2, true, 4},
        {"p", 4, true, 4},
        {"q", 4, true, 3},  // from the top again
        {"q", 4, false, std::nullopt},
        {"p2", 0, true, 1},
        {"山", 0, true, 2},
        {"x", 0, true, std::nullopt},  // nothing to find: no row
        {"3", 0, true, std::nullopt},  // the other columns are not searched
        {"", 0, true, std::nullopt},
        {"p", 9, true, 0},  // a start past the end starts at the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTypedRow(cells, c.typed, c.start, c.wrap), c.row) << c.typed << " from " << c.start;
    EXPECT_EQ(FindTypedRow(TextMatrix(), "p", 0, true), std::nullopt);
}

}  // namespace
