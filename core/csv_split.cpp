#include "core/csv_split.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The scan goes byte by byte through the rules, except over 16-byte blocks that hold no quote and no
// zero byte and are not followed by a zero byte: there only commas and line feeds can act, every line
// feed starts a row, and the block is handled with SSE2 compares and bit masks. Builds without SSE2
// take the byte rules throughout.

namespace {

constexpr int32_t kBlock = 16;

// The list's pointer and counts as locals: stores into the text are char stores, which may alias any
// memory, so the compiler would reload list members after each of them.
struct Cursor {
    explicit Cursor(PositionList& list) : list(list), data(list.Data()), size(list.Size()), room(list.Capacity()) {}

    void Reserve(size_t count) {
        if (room - size >= count)
            return;
        list.SetSize(size);
        list.MakeRoom(count);
        data = list.Data();
        room = list.Capacity();
    }
    void Push(int32_t value) { data[size++] = value; }
    void Close() { list.SetSize(size); }

    PositionList& list;
    int32_t* data;
    size_t size;
    size_t room;
};

#if defined(__SSE2__)
__m128i Splat(char byte) {
    return _mm_set1_epi8(byte);
}

// Handles the block at `i` when it is plain and returns true; false leaves it to the byte rules.
// Separators and the carriage returns right before line feeds are zeroed with one store. Each
// separator's field (and, for a line feed, row) is written without a branch: the first four always,
// into spare room, with the counts advanced only for real ones.
bool SplitBlock(char* text, int32_t i, int32_t length, Cursor& fields, Cursor& rows) {
    if (length - i < kBlock || text[i + kBlock] == 0)
        return false;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, Splat('"')), _mm_cmpeq_epi8(bytes, Splat(0)));
    if (_mm_movemask_epi8(special) != 0)
        return false;
    const __m128i breaks = _mm_cmpeq_epi8(bytes, Splat('\n'));
    const __m128i separators = _mm_or_si128(_mm_cmpeq_epi8(bytes, Splat(',')), breaks);
    uint32_t rest = static_cast<uint32_t>(_mm_movemask_epi8(separators));
    if (rest == 0)
        return true;
    const uint32_t breakBits = static_cast<uint32_t>(_mm_movemask_epi8(breaks));
    const __m128i returns = _mm_and_si128(_mm_cmpeq_epi8(bytes, Splat('\r')), _mm_srli_si128(breaks, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text + i), _mm_andnot_si128(_mm_or_si128(separators, returns), bytes));
    if ((breakBits & 1) != 0 && i > 0 && text[i - 1] == '\r')
        text[i - 1] = 0;

    size_t field = fields.size;
    size_t row = rows.size;
    for (int k = 0; k < 4; ++k) {
        const uint32_t present = rest != 0 ? 1 : 0;
        const int bit = std::countr_zero(rest) & 31;
        fields.data[field] = i + bit + 1;
        rows.data[row] = static_cast<int32_t>(field);
        row += present & (breakBits >> bit);
        field += present;
        rest &= rest - 1;
    }
    while (rest != 0) {
        const int bit = std::countr_zero(rest);
        fields.data[field] = i + bit + 1;
        rows.data[row] = static_cast<int32_t>(field);
        row += (breakBits >> bit) & 1;
        ++field;
        rest &= rest - 1;
    }
    fields.size = field;
    rows.size = row;
    return true;
}
#else
bool SplitBlock(char*, int32_t, int32_t, Cursor&, Cursor&) {
    return false;
}
#endif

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
    constexpr int32_t kBlocksPerSum = 255;
    const auto sum = [](__m128i counts) {
        alignas(16) uint64_t halves[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(halves), _mm_sad_epu8(counts, _mm_setzero_si128()));
        return static_cast<size_t>(halves[0] + halves[1]);
    };
    while (length - i >= kBlock) {
        const int32_t end = i + kBlock * std::min(kBlocksPerSum, (length - i) / kBlock);
        __m128i commaCounts = _mm_setzero_si128();
        __m128i breakCounts = _mm_setzero_si128();
        for (; i < end; i += kBlock) {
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

}  // namespace

// text[length] is zero, so looking one byte ahead never leaves the buffer.
void SplitText(char* text, int32_t length, PositionList& fieldList, PositionList& rowList) {
    const ListBounds bounds = CountSeparators(text, length);
    Cursor fields(fieldList);
    Cursor rows(rowList);
    fields.Reserve(bounds.fields + kBlock);
    rows.Reserve(bounds.rows + kBlock);
    fields.Push(0);
    rows.Push(0);
    int32_t i = 0;
    while (i < length) {
        fields.Reserve(kBlock);
        rows.Reserve(kBlock);
        if (SplitBlock(text, i, length, fields, rows)) {
            i += kBlock;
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
                fields.Push(i + 1);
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
                rows.Push(static_cast<int32_t>(fields.size));
                fields.Push(i + 1);
                ++i;
                break;
            default:  // field text; a zero byte inside the file ends its field's text but not the scan
                ++i;
                break;
        }
    }
    fields.Close();
    rows.Close();
}
