#include "test_support/slot_families.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>

namespace {

FamilySlot EmptySlot(std::string name, uint32_t workers, uint32_t tasks) {
    FamilySlot slot;
    slot.name = std::move(name);
    slot.aptitude.Resize(workers, tasks);
    slot.required.Resize(1, tasks);
    for (uint32_t t = 0; t < tasks; ++t)
        slot.required.SetAt(0, t, 1);
    return slot;
}

// Workers 0..half-1 form the lower ring (tasks 0..half-1), each able for its task, the one below and
// its upper twin; the upper workers are able for every upper task, so an upper search that cannot
// leave the upper group walks all its pairs. The last upper worker is also able for task 0: the link.
// `extra` more workers are able for the upper tasks alone.
FamilySlot Trap(std::string name, uint32_t size, uint32_t extra) {
    const uint32_t half = size / 2;
    FamilySlot slot = EmptySlot(std::move(name), half * 2 + extra, half * 2);
    for (uint32_t i = 0; i < half; ++i) {
        slot.aptitude.SetAt(i, i, 3);
        slot.aptitude.SetAt((i + 1) % half, i, 3);
        slot.aptitude.SetAt(i, half + i, 3);
        for (uint32_t k = 0; k < half; ++k)
            slot.aptitude.SetAt(half + i, half + k, 3);
    }
    for (uint32_t x = 0; x < extra; ++x) {
        for (uint32_t k = 0; k < half; ++k)
            slot.aptitude.SetAt(half * 2 + x, half + k, 3);
    }
    slot.aptitude.SetAt(2 * half - 1, 0, 3);
    return slot;
}

// The same slot with its workers and its tasks each in a random order.
FamilySlot Shuffled(FamilySlot slot, std::string name, uint64_t seed) {
    std::mt19937_64 random(seed);
    const auto permutation = [&random](uint32_t count) {
        std::vector<uint32_t> order(count);
        std::iota(order.begin(), order.end(), 0u);
        for (uint32_t i = count; i > 1; --i)
            std::swap(order[i - 1], order[static_cast<uint32_t>(random() % i)]);
        return order;
    };
    const uint32_t workers = slot.aptitude.Rows();
    const uint32_t tasks = slot.aptitude.Columns();
    const std::vector<uint32_t> workerOrder = permutation(workers);
    const std::vector<uint32_t> taskOrder = permutation(tasks);
    FamilySlot shuffled = EmptySlot(std::move(name), workers, tasks);
    for (uint32_t w = 0; w < workers; ++w) {
        for (uint32_t t = 0; t < tasks; ++t)
            shuffled.aptitude.SetAt(workerOrder[w], taskOrder[t], slot.aptitude.At(w, t));
    }
    for (uint32_t t = 0; t < tasks; ++t)
        shuffled.required.SetAt(0, taskOrder[t], slot.required.At(0, t));
    return shuffled;
}

// Every worker twice in a row, every task of two positions.
FamilySlot TwoPerTask(const FamilySlot& slot, std::string name) {
    const uint32_t workers = slot.aptitude.Rows();
    const uint32_t tasks = slot.aptitude.Columns();
    FamilySlot twinned = EmptySlot(std::move(name), workers * 2, tasks);
    for (uint32_t w = 0; w < workers * 2; ++w) {
        for (uint32_t t = 0; t < tasks; ++t)
            twinned.aptitude.SetAt(w, t, slot.aptitude.At(w / 2, t));
    }
    for (uint32_t t = 0; t < tasks; ++t)
        twinned.required.SetAt(0, t, 2);
    return twinned;
}

FamilySlot Staircase(std::string name, uint32_t size, uint32_t extra) {
    FamilySlot slot = EmptySlot(std::move(name), size + extra, size);
    for (uint32_t w = 0; w < size + extra; ++w) {
        for (uint32_t t = 0; t < size; ++t)
            slot.aptitude.SetAt(w, t, w <= t ? 3 : 2);
    }
    return slot;
}

FamilySlot NegativeDiagonal(std::string name, uint32_t size) {
    FamilySlot slot = EmptySlot(std::move(name), size, size);
    for (uint32_t w = 0; w < size; ++w) {
        for (uint32_t t = 0; t < size; ++t)
            slot.aptitude.SetAt(w, t, 2 + static_cast<int32_t>(w > t ? w - t : t - w));
    }
    return slot;
}

// Worker w is able for task w mod size, so that every task can be filled, and for two more at random.
FamilySlot WideSparse(std::string name, uint32_t size, uint64_t seed) {
    std::mt19937_64 random(seed);
    FamilySlot slot = EmptySlot(std::move(name), size * 2, size);
    for (uint32_t w = 0; w < size * 2; ++w) {
        slot.aptitude.SetAt(w, w % size, 2 + static_cast<int32_t>(random() % 3));
        for (int k = 0; k < 2; ++k)
            slot.aptitude.SetAt(w, static_cast<uint32_t>(random() % size), 2 + static_cast<int32_t>(random() % 3));
    }
    return slot;
}

// Worker w is able for task w, so that every task can be filled.
FamilySlot SingleRandom(std::string name, uint32_t size, uint64_t seed) {
    std::mt19937_64 random(seed);
    FamilySlot slot = EmptySlot(std::move(name), size, size);
    for (uint32_t w = 0; w < size; ++w) {
        for (uint32_t t = 0; t < size; ++t)
            slot.aptitude.SetAt(w, t, static_cast<int32_t>(random() % 5));
        slot.aptitude.SetAt(w, w, 2 + static_cast<int32_t>(random() % 3));
    }
    return slot;
}

}  // namespace

std::vector<SlotFamily> AllSlotFamilies() {
    return {SlotFamily::kTrap,
            SlotFamily::kTrapWithSurplus,
            SlotFamily::kTrapShuffled,
            SlotFamily::kTrapTwoPerTask,
            SlotFamily::kStaircase,
            SlotFamily::kStaircaseWithSurplus,
            SlotFamily::kNegativeDiagonal,
            SlotFamily::kWideSparse,
            SlotFamily::kSingleRandom};
}

FamilySlot MakeFamilySlot(SlotFamily family, uint32_t size, uint64_t seed) {
    const std::string n = " " + std::to_string(size);
    switch (family) {
        case SlotFamily::kTrap:
            return Trap("trap" + n, size, 0);
        case SlotFamily::kTrapWithSurplus:
            return Trap("trap+surplus" + n, size, size / 4);
        case SlotFamily::kTrapShuffled:
            return Shuffled(Trap("", size, 0), "trap shuffled" + n, seed);
        case SlotFamily::kTrapTwoPerTask:
            return TwoPerTask(Trap("", size / 2, 0), "trap two per task" + n);
        case SlotFamily::kStaircase:
            return Staircase("staircase" + n, size, 0);
        case SlotFamily::kStaircaseWithSurplus:
            return Staircase("staircase+surplus" + n, size, size / 4);
        case SlotFamily::kNegativeDiagonal:
            return NegativeDiagonal("negative diagonal" + n, size);
        case SlotFamily::kWideSparse:
            return WideSparse("wide sparse" + n, size, seed);
        case SlotFamily::kSingleRandom:
            return SingleRandom("single random" + n, size, seed);
    }
    return {};
}
