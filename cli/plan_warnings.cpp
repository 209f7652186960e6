#include "cli/plan_warnings.h"

#include <cstdint>
#include <string_view>

#include "cli/text_encoding.h"
#include "cli/texts.h"
#include "core/byte_block.h"
#include "core/code_page.h"
#include "engine/number.h"

namespace {

// Digits 1 to 9, in ASCII or full width (0x8250 to 0x8258); a zero alone is a real 0. Walked by
// characters, since a trail byte may equal an ASCII digit's neighbours. The text ends at its size, or
// with kToZero at its first zero byte.
template <bool kToZero>
bool HoldsNonZeroDigitIn(const char* text, size_t size) {
    const auto within = [&](size_t i) { return kToZero ? text[i] != 0 : i < size; };
    for (size_t i = 0; within(i); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte >= '1' && byte <= '9')
            return true;
        if (IsLeadByte(byte) && within(i + 1)) {
            const unsigned char trail = static_cast<unsigned char>(text[++i]);
            if (byte == 0x82 && trail >= 0x50 && trail <= 0x58)
                return true;
        }
    }
    return false;
}

bool HoldsNonZeroDigit(std::string_view text) {
    return HoldsNonZeroDigitIn<false>(text.data(), text.size());
}

#if defined(__SSE2__)
// The bytes from first to first + count - 1.
__m128i InRange(__m128i bytes, char first, char count) {
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(first));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(count - 1))), offset);
}

// The bits of `open` at or after a bit of `seeds` in the same run of `open`, and after position 0 too
// when `carry` continues a run from before.
uint64_t FillRuns(uint64_t seeds, uint64_t open, bool carry) {
    uint64_t filled = (seeds | (carry ? 1 : 0)) & open;
    uint64_t runs = open;
    const auto step = [&](int shift) {
        filled |= (filled << shift) & runs;
        runs &= runs << shift;
    };
    step(1);
    step(2);
    step(4);
    step(8);
    step(16);
    step(32);
    return filled;
}
#endif

// Whether some piece of the span (a run of bytes between zeros) holds a byte that is not an ASCII digit,
// and at or after it a digit 1 to 9 or a full-width digit's lead byte. Each cell's text is the end of
// a piece, and a text that reads as 0 but holds a digit 1 to 9 has such a pair: the lead byte is no
// ASCII digit itself, and before an ASCII digit 1 to 9 there must be another byte, or the digits would
// read as a number of at least 1. So a span where no piece has one has no such cell.
bool MayHoldZeroReading(const TextMatrix::TextSpan& span) {
    if (span.begin == nullptr)
        return false;
#if defined(__SSE2__)
    constexpr size_t kWindow = 64;
    const size_t length = static_cast<size_t>(span.last - span.begin) + 1;
    if (static_cast<size_t>(span.sharedEnd - span.begin) < (length + kWindow - 1) / kWindow * kWindow)
        return true;  // the last window would read past the text
    bool otherRuns = false;
    for (size_t at = 0; at < length; at += kWindow) {
        const ByteBlock bytes = LoadByteBlock(span.begin + at);
        const uint64_t inSpan = length - at >= kWindow ? ~uint64_t{0} : (uint64_t{1} << (length - at)) - 1;
        const uint64_t zeros = ByteBits(bytes, char{0});
        const uint64_t digits = ByteBits(bytes, [](__m128i b) { return InRange(b, '0', 10); });
        const uint64_t strong = ByteBits(bytes, [](__m128i b) {
            return _mm_or_si128(InRange(b, '1', 9), _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0x82))));
        });
        const uint64_t open = inSpan & ~zeros;
        const uint64_t others = open & ~digits;
        const uint64_t afterOther = FillRuns(others, open, otherRuns);
        if ((afterOther & strong) != 0)
            return true;
        otherRuns = (afterOther >> 63) != 0;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

// A cell that starts with a digit 1 to 9 reads as at least 1, and a lone 0 is a real 0: most cells are
// one of these, or empty. They are told by their first bytes, and only the other cells are read in
// full. The second byte is read only where the first is not the text's end.
void FindZeroReadings(const char* table,
                      const TextMatrix& cells,
                      const std::vector<char>& ticks,
                      std::vector<CellWarning>& warnings) {
    std::vector<uint32_t> doubtful(cells.Columns());
    // Where every cell's text ends at its first zero byte, most of the doubtful cells are told at once.
    const bool zeroEnded = cells.TextsEndAtZero();
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        if (r >= ticks.size() || !ticks[r])
            continue;
        TextMatrix::TextSpan span;
        if (cells.RowSpan(r, 1, span) && !MayHoldZeroReading(span))
            continue;
        uint32_t* const marked = doubtful.data();
        size_t count = 0;
        cells.VisitRow(r, 1, [marked, &count](uint32_t column, const char* text) {
            const unsigned char first = static_cast<unsigned char>(text[0]);
            const bool plain =
                static_cast<unsigned char>(first - '1') < 9 || first == 0 || ((first == '0') & (text[first != 0] == 0));
            marked[count] = column;
            count += plain ? 0 : 1;
        });
        for (size_t k = 0; k < count; ++k) {
            const uint32_t c = doubtful[k];
            if (zeroEnded && !HoldsNonZeroDigitIn<true>(cells.CStr(r, c), 0))
                continue;
            const std::string_view text(cells.At(r, c));
            if (HoldsNonZeroDigit(text) && CellNumber(text) == 0)
                warnings.push_back({table, r + 1, c + 1, std::string(text)});
        }
    }
}

std::string DescribeWarning(const CellWarning& warning, const std::string& typedPath) {
    using namespace plan_texts;
    const std::string row = std::to_string(warning.row);
    const std::string column = std::to_string(warning.column);
    const std::string where = row + kWarningRow + column + kWarningColumn;
    return Cp932ToUtf8(kWarning) + typedPath + Cp932ToUtf8(kWarningOf + where + kWarningValue) +
           Cp932ToUtf8(warning.text) + Cp932ToUtf8(kWarningReadsAsZero) + kWarningRowEnglish + row +
           kWarningColumnEnglish + column + kWarningReadsAsZeroEnglish;
}
