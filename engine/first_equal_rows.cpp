#include "engine/first_equal_rows.h"

#include <limits>

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

}  // namespace

// Rows are hashed over their head counts and availability; equal rows are found by comparing them.
std::vector<uint32_t> FirstEqualRows(const IntMatrix& required, const IntMatrix& availability) {
    const uint32_t rows = required.Rows();
    const auto same = [&](uint32_t a, uint32_t b) {
        for (uint32_t t = 0; t < required.Columns(); ++t) {
            if (required.At(a, t) != required.At(b, t))
                return false;
        }
        for (uint32_t w = 0; w < availability.Columns(); ++w) {
            if (availability.At(a, w) != availability.At(b, w))
                return false;
        }
        return true;
    };
    const auto hash = [&](uint32_t r) {
        uint64_t h = 1469598103934665603u;
        const auto mix = [&h](int32_t value) { h = (h ^ static_cast<uint32_t>(value)) * 1099511628211u; };
        for (uint32_t t = 0; t < required.Columns(); ++t)
            mix(required.At(r, t));
        for (uint32_t w = 0; w < availability.Columns(); ++w)
            mix(availability.At(r, w));
        return h;
    };
    // Open addressing over at least twice as many buckets as rows; each holds a first row or kNone.
    size_t bucketCount = 1;
    while (bucketCount < size_t{rows} * 2)
        bucketCount *= 2;
    std::vector<uint32_t> buckets(bucketCount, kNone);
    std::vector<uint32_t> first(rows);
    for (uint32_t r = 0; r < rows; ++r) {
        first[r] = r;
        for (size_t b = hash(r) & (bucketCount - 1);; b = (b + 1) & (bucketCount - 1)) {
            if (buckets[b] == kNone) {
                buckets[b] = r;
                break;
            }
            if (same(buckets[b], r)) {
                first[r] = buckets[b];
                break;
            }
        }
    }
    return first;
}
