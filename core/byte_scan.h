#pragma once

#include <cstddef>
#include <cstdint>

#include "core/byte_block.h"

// Sets of bytes for scans of many zero-terminated texts at once, and the scan itself: whether some text
// holds a byte of one set with a byte of another at or after it. Sets are template arguments, so that
// each scan compiles to its own few comparisons.

struct ByteRange {
    unsigned char first = 0;
    unsigned char count = 0;  // 1 to 255 bytes from `first` on
};

struct ByteSet {
    ByteRange ranges[2] = {};
    uint8_t used = 0;      // ranges in use, 1 or 2
    bool outside = false;  // the bytes in none of the ranges instead
};

constexpr ByteSet BytesIn(ByteRange range) {
    return {{range, {}}, 1, false};
}
constexpr ByteSet BytesIn(ByteRange one, ByteRange other) {
    return {{one, other}, 2, false};
}
constexpr ByteSet BytesOutside(ByteRange range) {
    return {{range, {}}, 1, true};
}

constexpr bool Holds(const ByteSet& set, unsigned char byte) {
    bool in = false;
    for (uint8_t k = 0; k < set.used; ++k)
        in |= static_cast<unsigned char>(byte - set.ranges[k].first) < set.ranges[k].count;
    return in != set.outside;
}

#if defined(__SSE2__)
namespace byte_scan {

// All ones in the bytes of the range.
template <ByteRange kRange>
[[gnu::always_inline]] inline __m128i InRange(__m128i bytes) {
    if constexpr (kRange.count == 1)
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kRange.first)));
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(kRange.first)));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(kRange.count - 1))), offset);
}

template <ByteSet kSet>
[[gnu::always_inline]] inline uint64_t SetBits(const ByteBlock& block) {
    uint64_t bits = 0;
    if constexpr (kSet.used == 1)
        bits = ByteBits(block, [](__m128i b) { return InRange<kSet.ranges[0]>(b); });
    else
        bits = ByteBits(block,
                        [](__m128i b) { return _mm_or_si128(InRange<kSet.ranges[0]>(b), InRange<kSet.ranges[1]>(b)); });
    return kSet.outside ? ~bits : bits;
}

// The bits of `open` at or after a bit of `seeds` in the same run of `open`, and after position 0 too
// when `carry` continues a run from before.
[[gnu::always_inline]] inline uint64_t FillRuns(uint64_t seeds, uint64_t open, bool carry) {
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

}  // namespace byte_scan
#endif

// The scan of the bytes from `begin` to the zero byte at `last`, read 64 at a time up to `end`, the end
// of what may be read: calls found(offset) for each byte of kFollows that stands at or after a byte of
// kLeads in its piece (a run between zero bytes), with its offset from `begin`, in order, until found
// returns true. False, having called nothing, where the scan would read past `end`, and in builds
// without SSE2.
template <ByteSet kLeads, ByteSet kFollows, typename Found>
[[gnu::always_inline]] inline bool ScanPiecesInOrder(const char* begin,
                                                     const char* last,
                                                     const char* end,
                                                     Found&& found) {
#if defined(__SSE2__)
    constexpr size_t kWindow = 64;
    const size_t length = static_cast<size_t>(last - begin) + 1;
    if (static_cast<size_t>(end - begin) < (length + kWindow - 1) / kWindow * kWindow)
        return false;
    bool carry = false;
    for (size_t at = 0; at < length; at += kWindow) {
        const ByteBlock bytes = LoadByteBlock(begin + at);
        const uint64_t inSpan = length - at >= kWindow ? ~uint64_t{0} : (uint64_t{1} << (length - at)) - 1;
        const uint64_t open = inSpan & ~ByteBits(bytes, char{0});
        const uint64_t afterLead = byte_scan::FillRuns(byte_scan::SetBits<kLeads>(bytes), open, carry);
        for (uint64_t hits = afterLead & byte_scan::SetBits<kFollows>(bytes); hits != 0; hits &= hits - 1) {
            if (found(at + static_cast<size_t>(__builtin_ctzll(hits))))
                return true;
        }
        carry = (afterLead >> 63) != 0;
    }
    return true;
#else
    (void)begin;
    (void)last;
    (void)end;
    (void)found;
    return false;
#endif
}

// Whether some piece of the bytes from `begin` to the zero byte at `last` holds a byte of kLeads and, at
// or after it, a byte of kFollows; true, as no answer, where the scan cannot be made. Inlined into the
// caller's loop over rows, as its own function costs a tenth.
template <ByteSet kLeads, ByteSet kFollows>
[[gnu::always_inline]] inline bool PiecesMayHoldInOrder(const char* begin, const char* last, const char* end) {
    bool holds = false;
    const bool scanned = ScanPiecesInOrder<kLeads, kFollows>(begin, last, end, [&holds](size_t) {
        holds = true;
        return true;
    });
    return holds || !scanned;
}
