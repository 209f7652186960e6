#include "core/csv_split.h"

#include "core/byte_block.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The scan goes byte by byte through the rules, except over 64-byte blocks that hold no zero byte and
// are not followed by one: there only commas and line feeds outside quotes can act, every such line
// feed starts a row, and the block is handled with SSE2 compares and bit masks. Quotes only switch
// between outside and inside, a doubled one twice, so whether a byte lies inside is the parity of the
// quotes before it, carried from block to block. Builds without SSE2 take the byte rules throughout.

namespace {

constexpr int32_t kBlock = 64;

// A list's pointer and counts as locals: stores into the text are char stores, which may alias any
// memory, so the compiler would reload list members after each of them.
template <typename T>
struct Cursor {
    explicit Cursor(BasicPositionList<T>& list)
        : list(list), data(list.Data()), size(list.Size()), room(list.Capacity()) {}

    void Reserve(size_t count) {
        if (room - size >= count)
            return;
        list.SetSize(size);
        list.MakeRoom(count);
        data = list.Data();
        room = list.Capacity();
    }
    void Push(T value) { data[size++] = value; }
    void Close() { list.SetSize(size); }

    BasicPositionList<T>& list;
    T* data;
    size_t size;
    size_t room;
};

#if defined(__SSE2__)
__m128i Splat(char byte) {
    return _mm_set1_epi8(byte);
}

bool HoldsZeroByte(const ByteBlock& block) {
    const __m128i* const bytes = block.parts;
    const __m128i least = _mm_min_epu8(_mm_min_epu8(bytes[0], bytes[1]), _mm_min_epu8(bytes[2], bytes[3]));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0;
}

// All ones in each of 16 bytes whose bit is set in the low 16 of `bits`, zero in the others.
__m128i ByteMask(uint64_t bits) {
    __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits & 0xFFFF));
    spread = _mm_unpacklo_epi8(spread, spread);
    spread = _mm_unpacklo_epi16(spread, spread);
    spread = _mm_unpacklo_epi32(spread, spread);
    const __m128i lanes = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    return _mm_cmpeq_epi8(_mm_and_si128(spread, lanes), lanes);
}

// Each bit of the result is the parity of the bits of `quotes` up to and including its own.
uint64_t QuoteParity(uint64_t quotes) {
    quotes ^= quotes << 1;
    quotes ^= quotes << 2;
    quotes ^= quotes << 4;
    quotes ^= quotes << 8;
    quotes ^= quotes << 16;
    quotes ^= quotes << 32;
    return quotes;
}
#endif

// The bits set, without the library call that std::popcount makes on plain x86-64.
uint32_t CountBits(uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<uint32_t>((bits * 0x0101010101010101ULL) >> 56);
}

// Writes first + 1 + the position of each bit set in `bits`, lowest first, as T: eight at a time with no
// branch, into spare room whether real or not, so `at` needs room for 64. The last bit keeps the count
// of zeros defined once the bits are used up.
template <typename T>
void WriteStarts(T* at, uint64_t bits, int32_t first) {
    constexpr uint64_t kLastBit = uint64_t{1} << 63;
    const uint32_t count = CountBits(bits);
    const auto writeEight = [&]<int... K>(T * eight, std::integer_sequence<int, K...>) {
        ((eight[K] = static_cast<T>(first + std::countr_zero(bits | kLastBit) + 1), bits &= bits - 1), ...);
    };
    for (uint32_t k = 0; k < count; k += 8)
        writeEight(at + k, std::make_integer_sequence<int, 8>{});
}

// The index among `separators` of the one at the lowest bit of `lines`.
uint32_t IndexOfLowest(uint64_t separators, uint64_t lines) {
    return CountBits(separators & ((uint64_t{1} << std::countr_zero(lines)) - 1));
}

struct ListBounds {
    size_t fields;
    size_t rows;
};

// Every field but the first starts after a comma or a line feed, and every row but the first after a
// line feed, so counting those bytes, quoted or not, bounds both lists. Reserving that much once spares
// the lists' doubling, whose copies of a large list cost several times this pass over the text.
ListBounds CountSeparators(const char* text, int32_t length) {
    size_t commas = 0;
    size_t breaks = 0;
    int32_t i = 0;
#if defined(__SSE2__)
    // Byte-wide counters, summed before any of them can pass 255.
    constexpr int32_t kBytes = 16;
    constexpr int32_t kBlocksPerSum = 255;
    const auto sum = [](__m128i counts) {
        alignas(16) uint64_t halves[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(halves), _mm_sad_epu8(counts, _mm_setzero_si128()));
        return static_cast<size_t>(halves[0] + halves[1]);
    };
    while (length - i >= kBytes) {
        const int32_t end = i + kBytes * std::min(kBlocksPerSum, (length - i) / kBytes);
        __m128i commaCounts = _mm_setzero_si128();
        __m128i breakCounts = _mm_setzero_si128();
        for (; i < end; i += kBytes) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            commaCounts = _mm_sub_epi8(commaCounts, _mm_cmpeq_epi8(bytes, Splat(',')));
            breakCounts = _mm_sub_epi8(breakCounts, _mm_cmpeq_epi8(bytes, Splat('\n')));
        }
        commas += sum(commaCounts);
        breaks += sum(breakCounts);
    }
#endif
    for (; i < length; ++i) {
        commas += text[i] == ',' ? 1 : 0;
        breaks += text[i] == '\n' ? 1 : 0;
    }
    return {commas + breaks + 1, breaks + 1};
}

// Where the split puts its fields: each field's start as an offset into the text.
class Offsets {
  public:
    Offsets(PositionList& fields, PositionList& rowStarts) : m_fields(fields), m_rows(rowStarts) {}

    void Reserve(size_t fields, size_t rows) {
        m_fields.Reserve(fields);
        m_rows.Reserve(rows);
    }
    void StartLine(int32_t start) {
        m_rows.Push(static_cast<int32_t>(m_fields.size));
        m_fields.Push(start);
    }
    void AddField(int32_t start) { m_fields.Push(start); }
    // Takes the fields that start after the `separators` of the block at `i`; a line starts after each
    // of them that `lines` marks.
    void AddBlock(int32_t i, uint64_t separators, uint64_t lines) {
        WriteStarts(m_fields.data + m_fields.size, separators, i);
        for (; lines != 0; lines &= lines - 1)
            m_rows.Push(static_cast<int32_t>(m_fields.size + IndexOfLowest(separators, lines)));
        m_fields.size += CountBits(separators);
    }
    void Close() {
        m_fields.Close();
        m_rows.Close();
    }

  private:
    Cursor<int32_t> m_fields;
    Cursor<int32_t> m_rows;
};

// Where the split puts its fields: each field's distance from its line's first field.
class Distances {
  public:
    explicit Distances(LineFields& fields)
        : m_distances(fields.distances),
          m_rows(fields.rowStarts),
          m_lines(fields.lineOffsets),
          m_far(fields.farFields) {}

    void Reserve(size_t fields, size_t rows) {
        m_distances.Reserve(fields);
        m_rows.Reserve(rows);
        m_lines.Reserve(rows);
    }
    void StartLine(int32_t start) {
        m_rows.Push(static_cast<int32_t>(m_distances.size));
        m_lines.Push(start);
        m_line = start;
        m_distances.Push(0);
    }
    void AddField(int32_t start) {
        const uint32_t distance = static_cast<uint32_t>(start - m_line);
        if (distance >= kFarDistance)
            m_far.push_back({static_cast<uint32_t>(m_distances.size), start});
        m_distances.Push(static_cast<uint16_t>(std::min(distance, kFarDistance)));
    }
    // A block's fields lie within 64 bytes of it, so where its end is near its line's start they are all
    // near theirs. They are then written as distances from that line's start, and those after each line
    // feed brought down to the line that starts there.
    void AddBlock(int32_t i, uint64_t separators, uint64_t lines) {
        if (static_cast<uint32_t>(i + kBlock - m_line) >= kFarDistance) {
            AddFarBlock(i, separators, lines);
            return;
        }
        uint16_t* const out = m_distances.data + m_distances.size;
        const uint32_t count = CountBits(separators);
        WriteStarts(out, separators, i - m_line);
        for (; lines != 0; lines &= lines - 1) {
            const uint32_t first = IndexOfLowest(separators, lines);
            const int32_t line = i + std::countr_zero(lines) + 1;
            const uint16_t shift = static_cast<uint16_t>(line - m_line);
            for (uint32_t k = first; k < count; ++k)
                out[k] = static_cast<uint16_t>(out[k] - shift);
            m_rows.Push(static_cast<int32_t>(m_distances.size + first));
            m_lines.Push(line);
            m_line = line;
        }
        m_distances.size += count;
    }
    void Close() {
        m_distances.Close();
        m_rows.Close();
        m_lines.Close();
    }

  private:
    // The rare block where some field may be far from its line's start: field by field.
    void AddFarBlock(int32_t i, uint64_t separators, uint64_t lines) {
        for (; separators != 0; separators &= separators - 1) {
            const uint64_t bit = separators & (~separators + 1);
            const int32_t start = i + std::countr_zero(separators) + 1;
            if ((lines & bit) != 0)
                StartLine(start);
            else
                AddField(start);
        }
    }

    Cursor<uint16_t> m_distances;
    Cursor<int32_t> m_rows;
    Cursor<int32_t> m_lines;
    std::vector<FarField>& m_far;
    int32_t m_line = 0;
};

#if defined(__SSE2__)
// Handles the block at `i` when it holds no zero byte and is not followed by one, and returns whether
// it did; otherwise the byte rules must go on, as they must at a zero byte. `inside` tells whether a
// quote is open at i, and then at the block's end. Separators and the carriage returns right before
// line feeds are zeroed with a store per 16 bytes that hold any.
template <typename Out>
bool SplitBlock(char* text, int32_t i, int32_t length, Out& out, bool& inside) {
    if (length - i < kBlock || text[i + kBlock] == 0)
        return false;
    char* const block = text + i;
    const ByteBlock bytes = LoadByteBlock(block);
    if (HoldsZeroByte(bytes))
        return false;
    const uint64_t quotes = ByteBits(bytes, '"');
    uint64_t quoted = inside ? ~uint64_t{0} : 0;
    if (quotes != 0) {
        quoted ^= QuoteParity(quotes);
        inside = (quoted >> (kBlock - 1)) != 0;
    }
    const uint64_t open = ~quoted;
    const uint64_t breakBits = ByteBits(bytes, '\n') & open;
    const uint64_t rest = (ByteBits(bytes, ',') & open) | breakBits;
    if (rest == 0)
        return true;
    const uint64_t zeroed = rest | (ByteBits(bytes, '\r') & (breakBits >> 1));
    const auto zero = [&](size_t k) {
        const uint64_t part = zeroed >> (16 * k);
        if ((part & 0xFFFF) != 0)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 16 * k),
                             _mm_andnot_si128(ByteMask(part), bytes.parts[k]));
    };
    zero(0);
    zero(1);
    zero(2);
    zero(3);
    if ((breakBits & 1) != 0 && i > 0 && text[i - 1] == '\r')
        text[i - 1] = 0;

    out.AddBlock(i, rest, breakBits);
    return true;
}
#else
template <typename Out>
bool SplitBlock(char*, int32_t, int32_t, Out&, bool&) {
    return false;
}
#endif

// text[length] is zero, so looking one byte ahead never leaves the buffer.
template <typename Out>
void Split(char* text, int32_t length, Out&& out) {
    const ListBounds bounds = CountSeparators(text, length);
    out.Reserve(bounds.fields + kBlock, bounds.rows + kBlock);
    out.StartLine(0);
    int32_t i = 0;
    bool inside = false;  // a quote that the blocks opened is still open at i
    while (i < length) {
        out.Reserve(kBlock, kBlock);
        if (SplitBlock(text, i, length, out, inside)) {
            i += kBlock;
            continue;
        }
        if (inside) {
            inside = false;
            const void* closing = std::memchr(text + i, '"', static_cast<size_t>(length - i));
            i = closing ? static_cast<int32_t>(static_cast<const char*>(closing) - text) + 1 : length;
            continue;
        }
        switch (text[i]) {
            case '"': {
                if (text[i + 1] == '"') {
                    i += 2;
                    break;
                }
                const void* closing = std::memchr(text + i + 1, '"', static_cast<size_t>(length - i - 1));
                if (!closing) {
                    i = length;
                    break;
                }
                i = static_cast<int32_t>(static_cast<const char*>(closing) - text) + 1;
                break;
            }
            case ',':
                text[i] = 0;
                out.AddField(i + 1);
                ++i;
                break;
            case '\n':
                text[i] = 0;
                if (i > 0 && text[i - 1] == '\r')
                    text[i - 1] = 0;
                if (text[i + 1] == 0) {
                    i = length;
                    break;
                }
                out.StartLine(i + 1);
                ++i;
                break;
            default:  // field text; a zero byte inside the file ends its field's text but not the scan
                ++i;
                break;
        }
    }
    out.Close();
}

}  // namespace

void SplitText(char* text, int32_t length, PositionList& fields, PositionList& rowStarts) {
    Split(text, length, Offsets(fields, rowStarts));
}

void SplitTextByLines(char* text, int32_t length, LineFields& fields) {
    Split(text, length, Distances(fields));
}

void LineFields::Clear() {
    rowStarts.Clear();
    lineOffsets.Clear();
    distances.Clear();
    farFields.clear();
}

int32_t LineFields::FarOffset(size_t field) const {
    return FindFarField(farFields, field).offset;
}

const FarField& FindFarField(const std::vector<FarField>& fields, size_t field) {
    return *std::lower_bound(fields.begin(), fields.end(), field,
                             [](const FarField& entry, size_t index) { return entry.field < index; });
}
