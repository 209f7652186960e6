// Times the slot search on the compared slots and writes the same slots for another solver to time.
//   slot_driver FILE [PART]   writes FILE and prints one line per slot: its name, a tab, seconds per
//                             slot; with PART, only the slots whose names hold it.
// FILE holds per slot: a line "slot NAME", a line "TASKS WORKERS", a line of head counts, then one
// line of levels per task over the workers able for some task (the positions x workers matrix
// repeats each task's line once per position).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/instances.h"
#include "engine/levels.h"
#include "engine/search.h"

namespace {

bool WriteSlot(std::ofstream& file, const SlotInstance& slot) {
    const uint32_t tasks = slot.aptitude.Columns();
    std::vector<uint32_t> able;
    for (uint32_t w = 0; w < slot.aptitude.Rows(); ++w) {
        for (uint32_t t = 0; t < tasks; ++t) {
            if (slot.required.At(0, t) > 0 && slot.aptitude.At(w, t) >= kAbleLevel) {
                able.push_back(w);
                break;
            }
        }
    }
    file << "slot " << slot.name << '\n' << tasks << ' ' << able.size() << '\n';
    for (uint32_t t = 0; t < tasks; ++t)
        file << (t ? " " : "") << slot.required.At(0, t);
    file << '\n';
    for (uint32_t t = 0; t < tasks; ++t) {
        for (size_t j = 0; j < able.size(); ++j)
            file << (j ? " " : "") << slot.aptitude.At(able[j], t);
        file << '\n';
    }
    return static_cast<bool>(file);
}

// The best of several batches, each long enough for the clock, with one solver kept throughout.
double SecondsPerSlot(const SlotInstance& slot) {
    using Clock = std::chrono::steady_clock;
    SlotSolver solver;
    SlotOutcome outcome;
    solver.Solve({slot.aptitude, slot.required, slot.availability}, 0, outcome);
    long calls = 1;
    double best = 1e300;
    for (int batch = 0; batch < 7;) {
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < calls; ++i)
            solver.Solve({slot.aptitude, slot.required, slot.availability}, 0, outcome);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (seconds < 0.02) {
            calls *= 2;
            continue;
        }
        best = std::min(best, seconds / static_cast<double>(calls));
        ++batch;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: slot_driver FILE [PART]\n");
        return 2;
    }
    std::vector<SlotInstance> slots = ComparedSlots();
    if (argc == 3) {
        const std::string part = argv[2];
        std::erase_if(slots, [&part](const SlotInstance& slot) { return slot.name.find(part) == std::string::npos; });
    }
    std::ofstream file(argv[1]);
    for (const SlotInstance& slot : slots) {
        if (!WriteSlot(file, slot)) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    }
    file.close();
    for (const SlotInstance& slot : slots)
        std::printf("%s\t%.9g\n", slot.name.c_str(), SecondsPerSlot(slot));
    return 0;
}
