#pragma once

// 64 bytes of text at a time as four SSE2 registers, and bit masks over them: one bit a byte, the
// lowest for the first. Written out rather than looped, which the compiler would keep as loops with
// shifts by a variable. Only for builds with SSE2; callers keep a byte-by-byte way for the others.

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

struct ByteBlock {
    __m128i parts[4];
};

[[gnu::always_inline]] inline ByteBlock LoadByteBlock(const char* text) {
    const auto load = [text](size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * k)); };
    return {{load(0), load(1), load(2), load(3)}};
}

// The bits of the bytes for which `test`, given 16 bytes, sets all ones.
template <typename Test>
[[gnu::always_inline]] inline uint64_t ByteBits(const ByteBlock& block, Test test) {
    const auto part = [&](size_t k) {
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(test(block.parts[k]))));
    };
    return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
}

// The bits of the bytes equal to `byte`.
[[gnu::always_inline]] inline uint64_t ByteBits(const ByteBlock& block, char byte) {
    const __m128i splat = _mm_set1_epi8(byte);
    return ByteBits(block, [splat](__m128i bytes) { return _mm_cmpeq_epi8(bytes, splat); });
}
#endif
