#include "cli/plan_warnings.h"

#include <cstdint>
#include <string_view>

#include "cli/text_encoding.h"
#include "cli/texts.h"
#include "core/code_page.h"
#include "core/texts.h"
#include "engine/number.h"

namespace {

// A text that reads as 0 but holds a digit 1 to 9 has a byte that is no ASCII digit and, at or after
// it, a digit 1 to 9 or a full-width digit's lead byte: the lead byte is no ASCII digit itself, and
// before an ASCII digit 1 to 9 there must be another byte, or the digits would read as a number of at
// least 1. So a row where no cell has such a pair has no cell to warn about.
constexpr ByteSet kNotDigits = BytesOutside({'0', 10});
constexpr ByteSet kNonZeroDigitStarts = BytesIn({'1', 9}, {0x82, 1});

}  // namespace

// A cell that starts with a digit 1 to 9 reads as at least 1, and a lone 0 is a real 0: most cells are
// one of these, or empty. A loaded row's scan passes over every cell without such a pair of bytes, the
// cells visited are told by their first bytes, and only the others are read in full.
void FindZeroReadings(const char* table,
                      const TextMatrix& cells,
                      const std::vector<char>& ticks,
                      size_t keep,
                      TableWarnings& found) {
    std::vector<uint32_t> doubtful(cells.Columns());
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        if (r >= ticks.size() || !ticks[r])
            continue;
        uint32_t* const marked = doubtful.data();
        size_t count = 0;
        cells.VisitMayHoldInOrder<kNotDigits, kNonZeroDigitStarts>(
            r, 1, [marked, &count](uint32_t column, const char* text) {
                // Without branches: the cells' first bytes follow no pattern that a branch could predict.
                const unsigned char first = static_cast<unsigned char>(text[0]);
                const unsigned char second = static_cast<unsigned char>(text[first != 0]);
                const bool plain =
                    (static_cast<unsigned char>(first - '1') < 9) | (first == 0) | ((first == '0') & (second == 0));
                marked[count] = column;
                count += plain ? 0 : 1;
            });
        for (size_t k = 0; k < count; ++k) {
            const uint32_t c = doubtful[k];
            const std::string_view text(cells.At(r, c));
            if (!ReadsAsZeroButHoldsDigit(text))
                continue;
            if (found.first.size() < keep)
                found.first.push_back({table, r + 1, c + 1, std::string(text)});
            ++found.count;
        }
    }
}

std::string DescribeWarning(const CellWarning& warning, const std::string& typedPath) {
    using namespace plan_texts;
    const std::string row = std::to_string(warning.row);
    const std::string column = std::to_string(warning.column);
    const std::string where = row + core_texts::kRowOrdinal + core_texts::kOf + column + core_texts::kColumnOrdinal;
    return Cp932ToUtf8(kWarning) + typedPath + Cp932ToUtf8(core_texts::kOf + where + kWarningValue) +
           Cp932ToUtf8(warning.text) + Cp932ToUtf8(kWarningReadsAsZero) + kWarningRowEnglish + row +
           kWarningColumnEnglish + column + kWarningReadsAsZeroEnglish;
}

std::string DescribeMoreWarnings(uint64_t more, const std::string& typedPath) {
    using namespace plan_texts;
    const std::string count = std::to_string(more);
    return Cp932ToUtf8(kWarning) + typedPath + Cp932ToUtf8(kMoreWarnings) + count +
           Cp932ToUtf8(kMoreWarningsReadAsZero) + kMoreWarningsEnglish + count + kMoreWarningsEnglishEnd;
}
