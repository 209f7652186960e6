#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/position_list.h"

// Splits `text` (length bytes and a zero byte after them) in place into fields and rows: zeroes every
// byte that ends a field and appends each field's start to `fields` and each row's first-field index
// to `rowStarts`. Both lists start empty.
void SplitText(char* text, int32_t length, PositionList& fields, PositionList& rowStarts);

// A field that starts this many bytes or more after its line's first field.
constexpr uint32_t kFarDistance = 0xFFFE;

struct FarField {
    uint32_t field;  // its index among all the fields
    int32_t offset;  // its start in the text
};

// The split with each field's start told by its distance from its line's first field: half the
// memory of offsets. A field kFarDistance or more away has that distance, and its offset in `farFields`.
struct LineFields {
    LineFields() = default;
    // Lists that ready their blocks with `pages`.
    explicit LineFields(PageFaulter* pages) : rowStarts(pages), lineOffsets(pages), distances(pages) {}

    PositionList rowStarts;           // each line's first field, as an index into `distances`
    PositionList lineOffsets;         // each line's first field, as an offset into the text
    DistanceList distances;           // every field of the file
    std::vector<FarField> farFields;  // in field order

    void Clear();
    // The start of field `field` (an index into `distances`) of `line`.
    int32_t Offset(size_t line, size_t field) const {
        const uint16_t distance = distances[field];
        return distance < kFarDistance ? lineOffsets[line] + distance : FarOffset(field);
    }
    int32_t FarOffset(size_t field) const;
};

// The entry of field `field` among `fields`, which are in field order and hold it.
const FarField& FindFarField(const std::vector<FarField>& fields, size_t field);

// SplitText, into lines of distances. `fields` starts empty.
void SplitTextByLines(char* text, int32_t length, LineFields& fields);
