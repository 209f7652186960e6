#include "bench/instances.h"

#include <random>

namespace {

SlotInstance EmptySlot(std::string name, uint32_t workers, uint32_t tasks) {
    SlotInstance slot;
    slot.name = std::move(name);
    slot.aptitude.Resize(workers, tasks);
    slot.required.Resize(1, tasks);
    slot.availability.Resize(1, workers);
    for (uint32_t w = 0; w < workers; ++w)
        slot.availability.SetAt(0, w, 0);
    return slot;
}

void RandomLevels(SlotInstance& slot, std::mt19937_64& random, int32_t lowest, int32_t count) {
    for (uint32_t w = 0; w < slot.aptitude.Rows(); ++w) {
        for (uint32_t t = 0; t < slot.aptitude.Columns(); ++t)
            slot.aptitude.SetAt(w, t, lowest + static_cast<int32_t>(random() % static_cast<uint64_t>(count)));
    }
}

}  // namespace

SlotInstance TiedSlot(uint32_t positions, uint32_t workers, uint32_t tasks, uint64_t seed) {
    SlotInstance slot =
        EmptySlot(std::to_string(positions) + "x" + std::to_string(workers) + " (" + std::to_string(tasks) + " tasks)",
                  workers, tasks);
    std::mt19937_64 random(seed);
    RandomLevels(slot, random, 0, 5);
    for (uint32_t t = 0; t < tasks; ++t)
        slot.required.SetAt(0, t, static_cast<int32_t>(positions / tasks + (t < positions % tasks ? 1 : 0)));
    return slot;
}

SlotInstance DenseSlot(uint32_t size, uint64_t seed) {
    SlotInstance slot = EmptySlot("dense " + std::to_string(size), size, size);
    std::mt19937_64 random(seed);
    RandomLevels(slot, random, 2, 100);
    for (uint32_t t = 0; t < size; ++t)
        slot.required.SetAt(0, t, 1);
    return slot;
}

SlotInstance OneTaskSlot(uint32_t size, uint64_t seed) {
    SlotInstance slot = EmptySlot("one task " + std::to_string(size), size, 1);
    std::mt19937_64 random(seed);
    RandomLevels(slot, random, 2, 3);
    slot.required.SetAt(0, 0, static_cast<int32_t>(size));
    return slot;
}

SlotInstance CutSlot(uint32_t size) {
    const uint32_t half = size / 2;
    SlotInstance slot = EmptySlot("cut " + std::to_string(half * 2), half * 2, half * 2);
    // Workers 0..half-1 form the lower ring (tasks 0..half-1), each able for its task, the one below
    // and its upper twin; the upper workers are able for every upper task, so an upper search that
    // cannot leave the upper ring walks all its pairs.
    for (uint32_t i = 0; i < half; ++i) {
        slot.aptitude.SetAt(i, i, 3);
        slot.aptitude.SetAt((i + 1) % half, i, 3);
        slot.aptitude.SetAt(i, half + i, 3);
        for (uint32_t k = 0; k < half; ++k)
            slot.aptitude.SetAt(half + i, half + k, 3);
        slot.required.SetAt(0, i, 1);
        slot.required.SetAt(0, half + i, 1);
    }
    slot.aptitude.SetAt(2 * half - 1, 0, 3);  // the link
    return slot;
}

std::vector<SlotInstance> ComparedSlots() {
    constexpr uint64_t kSeed = 12345;
    std::vector<SlotInstance> slots;
    slots.push_back(TiedSlot(10, 20, 4, kSeed));
    slots.push_back(TiedSlot(40, 80, 8, kSeed));
    slots.push_back(TiedSlot(100, 300, 10, kSeed));
    slots.push_back(TiedSlot(200, 400, 10, kSeed));
    slots.push_back(TiedSlot(2000, 3000, 10, kSeed));
    slots.push_back(OneTaskSlot(2000, kSeed));
    for (const uint32_t size : {500u, 600u, 700u, 2000u})
        slots.push_back(DenseSlot(size, kSeed));
    for (const uint32_t size : {500u, 1000u, 2000u})
        slots.push_back(CutSlot(size));
    return slots;
}

Day RandomDay(uint32_t slots, uint32_t workers, uint32_t tasks, uint64_t seed) {
    std::mt19937_64 random(seed);
    Day t;
    t.aptitude.header = {"name"};
    t.timeline.header = {"time"};
    t.breaks.header = {"time"};
    for (uint32_t k = 0; k < tasks; ++k) {
        t.aptitude.header.push_back("task" + std::to_string(k));
        t.timeline.header.push_back("task" + std::to_string(k));
    }
    t.aptitude.cells.Resize(workers, tasks + 1);
    for (uint32_t w = 0; w < workers; ++w) {
        t.breaks.header.push_back("worker" + std::to_string(w));
        t.aptitude.cells.SetAt(w, 0, "worker" + std::to_string(w));
        for (uint32_t k = 0; k < tasks; ++k)
            t.aptitude.cells.SetAt(w, k + 1, std::to_string(random() % 5));
    }
    t.timeline.cells.Resize(slots, tasks + 1);
    t.breaks.cells.Resize(slots, workers + 1);
    for (uint32_t r = 0; r < slots; ++r) {
        const std::string label = std::to_string(r / 4) + ":" + std::to_string(r % 4 * 15);
        t.timeline.cells.SetAt(r, 0, label);
        t.breaks.cells.SetAt(r, 0, label);
        for (uint32_t k = 0; k < tasks; ++k)
            t.timeline.cells.SetAt(r, k + 1, std::to_string(random() % 5));
        for (uint32_t w = 0; w < workers; ++w)
            t.breaks.cells.SetAt(r, w + 1, random() % 10 == 0 ? "x" : "");
    }
    t.aptitudeTicks = EveryRowTicked(t.aptitude);
    t.timelineTicks = EveryRowTicked(t.timeline);
    return t;
}
