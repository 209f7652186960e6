#include "engine/first_equal_rows.h"

#include <limits>

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

}  // namespace

// Rows are hashed over their head counts and availability; equal rows are found by comparing them.
std::vector<uint32_t> FirstEqualRows(const SlotInput& input) {
    const IntMatrix& required = input.required;
    const IntMatrix& availability = input.availability;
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
    // Four interleaved hashes, so that each value waits for the multiplication four values back rather
    // than for the one just before it.
    constexpr uint64_t kPrime = 1099511628211u;
    const auto mix = [](uint64_t(&h)[4], const int32_t* values, uint32_t count) {
        uint32_t k = 0;
        for (; k + 4 <= count; k += 4) {
            for (uint32_t lane = 0; lane < 4; ++lane)
                h[lane] = (h[lane] ^ static_cast<uint32_t>(values[k + lane])) * kPrime;
        }
        for (; k < count; ++k)
            h[0] = (h[0] ^ static_cast<uint32_t>(values[k])) * kPrime;
    };
    const auto hash = [&](uint32_t r) {
        constexpr uint64_t kBasis = 1469598103934665603u;
        uint64_t h[4] = {kBasis, kBasis + 1, kBasis + 2, kBasis + 3};
        if (required.Columns() != 0)
            mix(h, required.Row(r), required.Columns());
        if (availability.Columns() != 0)
            mix(h, availability.Row(r), availability.Columns());
        return ((h[0] * kPrime ^ h[1]) * kPrime ^ h[2]) * kPrime ^ h[3];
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
