#include "engine/matching.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Each task starts at the potential of its best level, and a greedy pass gives every task the free
// workers at that level. Then, while a task lacks workers, a shortest path over the task nodes
// (reduced cost task potential + worker potential - level, O(tasks x workers)) leads to a free worker,
// and the potentials are updated as in the Hungarian method, which keeps the invariant of the header.

namespace {

constexpr int64_t kInfinity = std::numeric_limits<int64_t>::max() / 4;
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// The 32-bit frontier: levels and potentials below kNarrowValue, a settled task's distance and potential
// together below kNarrowBase, so that every distance, the sum of the three, lies below 2^30.
constexpr int64_t kNarrowValue = int64_t{1} << 28;
constexpr int64_t kNarrowBase = int64_t{1} << 29;
constexpr int32_t kNarrowInfinity = std::numeric_limits<int32_t>::max();
constexpr size_t kNarrowWorkers = 16;

bool FitsNarrow(int64_t value) {
    return value > -kNarrowValue && value < kNarrowValue;
}

}  // namespace

void MatchingProblem::FindBestLevels() {
    const uint32_t taskCount = TaskCount();
    taskBest.resize(taskCount);
    for (uint32_t c = 0; c < taskCount; ++c) {
        const int32_t* const row = LevelsOf(c);
        taskBest[c] = workerCount == 0 ? 0 : *std::max_element(row, row + workerCount);
    }
}

bool CompactSlot::Gather(const IntMatrix& levels,
                         const std::vector<int32_t>& available,
                         const std::vector<int32_t>& slots) {
    ListTasks(slots);
    m_workers.assign(available.begin(), available.end());
    m_problem.workerCount = m_workers.size();
    GatherLevels(levels);
    // Workers able for none of the slot's tasks can never be part of an assignment. They are rare, so
    // every free worker's levels are gathered, noting who is able for some task, and only where someone
    // is not are the lists closed up. A task's best level is the same either way wherever it is an able
    // one, the only case where it counts.
    if (std::find(m_able.begin(), m_able.end(), 0) != m_able.end())
        DropUnableWorkers();
    return slots.size() <= m_problem.workerCount;
}

// The slot's tasks in the order of their first slot, each with its head count.
void CompactSlot::ListTasks(const std::vector<int32_t>& slots) {
    int32_t lastTask = -1;
    for (const int32_t t : slots)
        lastTask = std::max(lastTask, t);
    m_compactOf.assign(static_cast<size_t>(lastTask) + 1, -1);
    m_taskIndex.clear();
    std::vector<uint32_t>& demand = m_problem.demand;
    demand.clear();
    for (const int32_t t : slots) {
        int32_t& compact = m_compactOf[static_cast<size_t>(t)];
        if (compact < 0) {
            compact = static_cast<int32_t>(m_taskIndex.size());
            m_taskIndex.push_back(t);
            demand.push_back(0);
        }
        ++demand[static_cast<size_t>(compact)];
    }
}

namespace {

#if defined(__SSE2__)
// The greater of each pair of lanes; SSE2 has no such instruction for 32-bit lanes.
inline __m128i Greater(__m128i a, __m128i b) {
    const __m128i aGreater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(aGreater, a), _mm_andnot_si128(aGreater, b));
}

// Four workers' rows at a time: each four of their levels are turned into four tasks' rows in
// registers, and the tasks' best levels and the workers' able marks are kept in registers on the way.
// Where the slot's tasks are one run of the matrix's columns, the four levels are loaded at once, else
// one by one. Returns the workers done, a multiple of four.
template <bool kOneRun>
size_t GatherFours(const IntMatrix& levels,
                   const int32_t* workers,
                   size_t workerCount,
                   const int32_t* tasks,
                   size_t taskCount,
                   int32_t* out,
                   int32_t* taskBest,
                   char* able) {
    const __m128i unable = _mm_set1_epi32(kAbleLevel - 1);
    size_t first = 0;
    for (; first + 4 <= workerCount; first += 4) {
        const int32_t* rows[4];
        for (size_t k = 0; k < 4; ++k)
            rows[k] = levels.Row(static_cast<uint32_t>(workers[first + k]));
        __m128i ableMarks[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
        size_t c = 0;
        for (; c + 4 <= taskCount; c += 4) {
            __m128i row[4];
            for (size_t k = 0; k < 4; ++k) {
                const int32_t* const levelsOf = rows[k];
                if constexpr (kOneRun)
                    row[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levelsOf + tasks[0] + c));
                else
                    row[k] = _mm_setr_epi32(levelsOf[tasks[c]], levelsOf[tasks[c + 1]], levelsOf[tasks[c + 2]],
                                            levelsOf[tasks[c + 3]]);
                ableMarks[k] = _mm_or_si128(ableMarks[k], _mm_cmpgt_epi32(row[k], unable));
            }
            __m128i* const best = reinterpret_cast<__m128i*>(taskBest + c);
            _mm_storeu_si128(best,
                             Greater(Greater(_mm_loadu_si128(best), Greater(row[0], row[1])), Greater(row[2], row[3])));
            const __m128i low01 = _mm_unpacklo_epi32(row[0], row[1]);
            const __m128i low23 = _mm_unpacklo_epi32(row[2], row[3]);
            const __m128i high01 = _mm_unpackhi_epi32(row[0], row[1]);
            const __m128i high23 = _mm_unpackhi_epi32(row[2], row[3]);
            const auto store = [out, workerCount, first, c](size_t k, __m128i lanes) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (c + k) * workerCount + first), lanes);
            };
            store(0, _mm_unpacklo_epi64(low01, low23));
            store(1, _mm_unpackhi_epi64(low01, low23));
            store(2, _mm_unpacklo_epi64(high01, high23));
            store(3, _mm_unpackhi_epi64(high01, high23));
        }
        for (size_t k = 0; k < 4; ++k) {
            bool isAble = _mm_movemask_epi8(ableMarks[k]) != 0;
            for (size_t t = c; t < taskCount; ++t) {
                const int32_t level = rows[k][tasks[t]];
                out[t * workerCount + first + k] = level;
                taskBest[t] = std::max(taskBest[t], level);
                isAble = isAble || level >= kAbleLevel;
            }
            able[first + k] = isAble ? 1 : 0;
        }
    }
    return first;
}
#endif

}  // namespace

// Worker rows in blocks, so that both the reads and the task-major writes stay in cache lines. Each
// task's best level comes along, which spares the matching a pass over the levels. The block's worker
// rows are looked up once: held in locals, no store of a level makes the compiler read them again.
void CompactSlot::GatherLevels(const IntMatrix& levels) {
    constexpr size_t kBlock = 16;
    const size_t taskCount = m_taskIndex.size();
    const size_t workerCount = m_problem.workerCount;
    m_problem.levels.resize(taskCount * workerCount);
    m_problem.taskBest.assign(taskCount, std::numeric_limits<int32_t>::min());
    m_able.assign(workerCount, 0);
    size_t done = 0;
#if defined(__SSE2__)
    // Many slots need every task, or a run of them, in the matrix's order.
    bool oneRun = taskCount != 0;
    for (size_t c = 0; c < taskCount && oneRun; ++c)
        oneRun = m_taskIndex[c] == m_taskIndex.front() + static_cast<int32_t>(c);
    int32_t* const out = m_problem.levels.data();
    if (oneRun)
        done = GatherFours<true>(levels, m_workers.data(), workerCount, m_taskIndex.data(), taskCount, out,
                                 m_problem.taskBest.data(), m_able.data());
    else
        done = GatherFours<false>(levels, m_workers.data(), workerCount, m_taskIndex.data(), taskCount, out,
                                  m_problem.taskBest.data(), m_able.data());
#endif
    const int32_t* rows[kBlock];
    for (size_t first = done; first < workerCount; first += kBlock) {
        const size_t count = std::min(kBlock, workerCount - first);
        for (size_t j = 0; j < count; ++j)
            rows[j] = levels.Row(static_cast<uint32_t>(m_workers[first + j]));
        char* const able = m_able.data() + first;
        for (size_t c = 0; c < taskCount; ++c) {
            const int32_t task = m_taskIndex[c];
            int32_t* const out = m_problem.levels.data() + c * workerCount + first;
            int32_t best = m_problem.taskBest[c];
            for (size_t j = 0; j < count; ++j) {
                const int32_t level = rows[j][task];
                out[j] = level;
                best = std::max(best, level);
                able[j] |= level >= kAbleLevel ? 1 : 0;
            }
            m_problem.taskBest[c] = best;
        }
    }
}

void CompactSlot::DropUnableWorkers() {
    const size_t taskCount = m_taskIndex.size();
    const size_t workerCount = m_problem.workerCount;
    size_t kept = 0;
    for (size_t j = 0; j < workerCount; ++j) {
        if (m_able[j])
            m_workers[kept++] = m_workers[j];
    }
    for (size_t c = 0; c < taskCount; ++c) {
        const int32_t* const from = m_problem.levels.data() + c * workerCount;
        int32_t* to = m_problem.levels.data() + c * kept;
        for (size_t j = 0; j < workerCount; ++j) {
            if (m_able[j])
                *to++ = from[j];
        }
    }
    m_workers.resize(kept);
    m_problem.levels.resize(taskCount * kept);
    m_problem.workerCount = kept;
}

bool LevelMatching::Match(const MatchingProblem& problem) {
    m_problem = &problem;
    const uint32_t taskCount = problem.TaskCount();
    if (!PlaceAtBestLevels())
        return false;
    m_distance.resize(taskCount);
    m_viaTask.resize(taskCount);
    m_viaWorker.resize(taskCount);
    m_settled.assign(taskCount, 0);
    // Only grow, so that no slot pays for clearing them.
    const size_t workerCount = problem.workerCount;
    if (m_frontier.size() < workerCount) {
        m_frontier.resize(workerCount);
        m_freeWorkers.resize(workerCount + 1);
        m_placedWorkers.resize(workerCount + 1);
        m_narrow.workers.resize(workerCount);
        m_narrow.potential.resize(workerCount);
        m_narrow.slack.resize(workerCount);
        m_narrow.via.resize(workerCount);
    }
    // The task potentials start at the best levels and the worker potentials at 0; ShiftAlongPath
    // tells when one may have left the bound.
    m_narrowFits = std::all_of(problem.taskBest.begin(), problem.taskBest.end(), FitsNarrow);
    m_potentialReach = 0;
    for (uint32_t c = 0; c < taskCount; ++c) {
        while (m_filled[c] < problem.demand[c]) {
            if (!Augment(c))
                return false;  // some set of tasks needs more workers than are able for it
        }
    }
    return true;
}

// Every task at the potential of its best level, with as many of its free workers at that level as it
// needs; false when a task has no able worker at all.
bool LevelMatching::PlaceAtBestLevels() {
    const MatchingProblem& problem = *m_problem;
    const uint32_t taskCount = problem.TaskCount();
    const size_t workerCount = problem.workerCount;
    m_taskPotential.assign(taskCount, 0);
    m_workerPotential.assign(workerCount, 0);
    m_place.assign(workerCount, FreeNode());
    m_filled.assign(taskCount, 0);
    // The workers before `firstFree` are all placed, so no task looks at them again.
    size_t firstFree = 0;
    for (uint32_t c = 0; c < taskCount; ++c) {
        const int32_t* const levels = problem.LevelsOf(c);
        const int32_t best = problem.taskBest[c];
        if (best < kAbleLevel)
            return false;
        m_taskPotential[c] = best;
        while (firstFree < workerCount && m_place[firstFree] != FreeNode())
            ++firstFree;
        for (size_t j = firstFree; j < workerCount && m_filled[c] < problem.demand[c]; ++j) {
            if (levels[j] == best && m_place[j] == FreeNode()) {
                m_place[j] = c;
                ++m_filled[c];
            }
        }
    }
    return true;
}

// One more worker for `source`: Dijkstra up to the nearest free worker, where reaching a placed
// worker settles its task. Then the potentials move so that the path is tight, and the workers along
// it shift by one task. Workers of settled tasks leave the scanned list, so each step costs only the
// workers still out of reach.
bool LevelMatching::Augment(uint32_t source) {
#if defined(__SSE2__)
    // A few workers take the plain scan, which needs no joining of lanes.
    bool narrow = m_narrowFits && m_problem->workerCount >= kNarrowWorkers;
#else
    bool narrow = false;
#endif
    ListFrontier(source, narrow);
    m_settledList.clear();
    m_distance[source] = 0;
    m_settled[source] = 1;
    m_settledList.push_back(source);
    uint32_t current = source;
    bool lazyRemoval = false;
    bool found = false;
    for (;;) {
        Nearest nearest{};
        if (narrow) {
            const int64_t base = m_distance[current] + m_taskPotential[current];
            narrow = base > -kNarrowBase && base < kNarrowBase;
            if (narrow)
                nearest = ScanNarrowFrontier(current, static_cast<int32_t>(base), lazyRemoval);
            else
                WidenFrontier();
        }
        if (!narrow)
            nearest = ScanFrontier(current, lazyRemoval);
        const auto [bestIndex, best] = nearest;
        if (best == kInfinity)
            break;  // no free worker within reach
        const uint32_t worker = narrow ? m_narrow.workers[bestIndex] : m_frontier[bestIndex].worker;
        const uint32_t via = narrow ? m_narrow.via[bestIndex] : m_frontier[bestIndex].via;
        if (m_place[worker] == FreeNode()) {
            ShiftAlongPath(source, worker, via, best);
            found = true;
            break;
        }
        current = m_place[worker];
        // The reached worker is the only one of a one-worker task, so it alone leaves the list;
        // the other workers of a larger task leave as the scans meet them.
        if (m_filled[current] == 1) {
            if (narrow)
                m_narrow.Remove(bestIndex, m_frontierSize);
            else
                m_frontier[bestIndex] = m_frontier[m_frontierSize - 1];
            --m_frontierSize;
        } else {
            lazyRemoval = true;
        }
        Settle(current, via, worker, best);
    }
    for (const uint32_t c : m_settledList)
        m_settled[c] = 0;
    return found;
}

// Back to 64 bits, in the same order, for a search that has gone too far for 32.
void LevelMatching::WidenFrontier() {
    FrontierWorker* const frontier = m_frontier.data();
    for (size_t i = 0; i < m_frontierSize; ++i) {
        const int32_t slack = m_narrow.slack[i];
        frontier[i] = {slack == kNarrowInfinity ? kInfinity : slack, m_workerPotential[m_narrow.workers[i]],
                       m_narrow.workers[i], m_narrow.via[i]};
    }
}

void LevelMatching::NarrowWorkers::Remove(size_t index, size_t size) {
    workers[index] = workers[size - 1];
    potential[index] = potential[size - 1];
    slack[index] = slack[size - 1];
    via[index] = via[size - 1];
}

// Free workers first: among equally near workers the first wins, and a free one ends the search.
// Only placed workers leave the list, and always for one from its end, so the order holds. Each worker
// is written and kept only when it belongs, into one spare entry at most.
void LevelMatching::ListFrontier(uint32_t source, bool narrow) {
    const size_t workerCount = m_problem->workerCount;
    const uint32_t freeNode = FreeNode();
    // Both lists are filled in one pass, each worker written to both and kept in the one it belongs to.
    uint32_t* const freeWorkers = m_freeWorkers.data();
    uint32_t* const placedWorkers = m_placedWorkers.data();
    const uint32_t* const place = m_place.data();
    size_t freeCount = 0;
    size_t placedCount = 0;
    for (size_t j = 0; j < workerCount; ++j) {
        const uint32_t node = place[j];
        freeWorkers[freeCount] = static_cast<uint32_t>(j);
        placedWorkers[placedCount] = static_cast<uint32_t>(j);
        freeCount += node == freeNode ? 1 : 0;
        placedCount += node != source && node != freeNode ? 1 : 0;
    }
    const int64_t* const potential = m_workerPotential.data();
    const auto fill = [&](auto put) {
        for (size_t i = 0; i < freeCount; ++i)
            put(i, freeWorkers[i]);
        for (size_t i = 0; i < placedCount; ++i)
            put(freeCount + i, placedWorkers[i]);
    };
    if (narrow) {
        uint32_t* const workers = m_narrow.workers.data();
        int32_t* const narrowPotential = m_narrow.potential.data();
        int32_t* const slack = m_narrow.slack.data();
        uint32_t* const via = m_narrow.via.data();
        fill([&](size_t i, uint32_t j) {
            workers[i] = j;
            narrowPotential[i] = static_cast<int32_t>(potential[j]);
            slack[i] = kNarrowInfinity;
            via[i] = kNone;
        });
    } else {
        FrontierWorker* const frontier = m_frontier.data();
        fill([&](size_t i, uint32_t j) { frontier[i] = {kInfinity, potential[j], j, kNone}; });
    }
    m_frontierSize = freeCount + placedCount;
}

namespace {

// Brings `entry` nearer over the pair with `task`, without a branch: which pairs bring a worker nearer
// follows no pattern the processor could learn.
template <typename Entry>
void Relax(Entry& entry, int32_t level, int64_t base, uint32_t task) {
    const int64_t distance = base + entry.potential - level;
    const bool nearer = (level >= kAbleLevel) & (distance < entry.slack);
    entry.slack = nearer ? distance : entry.slack;
    entry.via = nearer ? task : entry.via;
}

}  // namespace

// Relaxes every worker still out of reach over the pairs of `task`, just settled, and gives the
// nearest of them, the first in the list among equals. With lazy removal, workers of settled tasks
// leave the list as the scan meets them.
LevelMatching::Nearest LevelMatching::ScanFrontier(uint32_t task, bool lazyRemoval) {
    const int64_t base = m_distance[task] + m_taskPotential[task];
    const int32_t* const levels = m_problem->LevelsOf(task);
    FrontierWorker* const frontier = m_frontier.data();
    size_t end = m_frontierSize;
    if (lazyRemoval) {
        const uint32_t freeNode = FreeNode();
        const uint32_t* const places = m_place.data();
        const char* const settled = m_settled.data();
        int64_t best = kInfinity;
        size_t bestIndex = 0;
        for (size_t i = 0; i < end;) {
            FrontierWorker& entry = frontier[i];
            const uint32_t place = places[entry.worker];
            if (place != freeNode && settled[place]) {
                entry = frontier[--end];
                continue;
            }
            Relax(entry, levels[entry.worker], base, task);
            const bool better = entry.slack < best;
            best = better ? entry.slack : best;
            bestIndex = better ? i : bestIndex;
            ++i;
        }
        m_frontierSize = end;
        return {bestIndex, best};
    }
    // Two minima, of the even and of the odd entries, so that no entry waits for the comparison of
    // the one before it; the first of equals wins when they are joined.
    int64_t best[2] = {kInfinity, kInfinity};
    size_t bestIndex[2] = {0, 0};
    size_t i = 0;
    for (; i + 1 < end; i += 2) {
        FrontierWorker& even = frontier[i];
        FrontierWorker& odd = frontier[i + 1];
        Relax(even, levels[even.worker], base, task);
        Relax(odd, levels[odd.worker], base, task);
        const bool evenBetter = even.slack < best[0];
        best[0] = evenBetter ? even.slack : best[0];
        bestIndex[0] = evenBetter ? i : bestIndex[0];
        const bool oddBetter = odd.slack < best[1];
        best[1] = oddBetter ? odd.slack : best[1];
        bestIndex[1] = oddBetter ? i + 1 : bestIndex[1];
    }
    if (i < end) {
        FrontierWorker& last = frontier[i];
        Relax(last, levels[last.worker], base, task);
        const bool better = last.slack < best[0];
        best[0] = better ? last.slack : best[0];
        bestIndex[0] = better ? i : bestIndex[0];
    }
    const bool oddWins = best[1] < best[0] || (best[1] == best[0] && bestIndex[1] < bestIndex[0]);
    return oddWins ? Nearest{bestIndex[1], best[1]} : Nearest{bestIndex[0], best[0]};
}

void LevelMatching::Settle(uint32_t task, uint32_t via, uint32_t worker, int64_t distance) {
    m_distance[task] = distance;
    m_viaTask[task] = via;
    m_viaWorker[task] = worker;
    m_settled[task] = 1;
    m_settledList.push_back(task);
}

// ScanFrontier in 32 bits, four workers at a time where no worker leaves the list: each lane keeps the
// first of its nearest, and the first of equals wins when the lanes are joined.
LevelMatching::Nearest LevelMatching::ScanNarrowFrontier(uint32_t task, int32_t base, bool lazyRemoval) {
    const int32_t* const levels = m_problem->LevelsOf(task);
    uint32_t* const workers = m_narrow.workers.data();
    int32_t* const potential = m_narrow.potential.data();
    int32_t* const slack = m_narrow.slack.data();
    uint32_t* const via = m_narrow.via.data();
    size_t end = m_frontierSize;
    int32_t best = kNarrowInfinity;
    size_t bestIndex = 0;
    const auto relax = [&](size_t i) {
        const int32_t level = levels[workers[i]];
        // In 64 bits, as an unable level may lie anywhere.
        const int64_t distance = int64_t{base} + potential[i] - level;
        const bool nearer = (level >= kAbleLevel) & (distance < slack[i]);
        slack[i] = nearer ? static_cast<int32_t>(distance) : slack[i];
        via[i] = nearer ? task : via[i];
        const bool better = slack[i] < best;
        best = better ? slack[i] : best;
        bestIndex = better ? i : bestIndex;
    };
    size_t i = 0;
    if (lazyRemoval) {
        const uint32_t freeNode = FreeNode();
        const uint32_t* const places = m_place.data();
        const char* const settled = m_settled.data();
        while (i < end) {
            const uint32_t place = places[workers[i]];
            if (place != freeNode && settled[place]) {
                m_narrow.Remove(i, end--);
                continue;
            }
            relax(i++);
        }
        m_frontierSize = end;
    } else {
#if defined(__SSE2__)
        const __m128i baseLanes = _mm_set1_epi32(base);
        const __m128i unable = _mm_set1_epi32(kAbleLevel - 1);
        const __m128i taskLanes = _mm_set1_epi32(static_cast<int32_t>(task));
        const auto select = [](__m128i mask, __m128i yes, __m128i no) {
            return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
        };
        __m128i bestLanes = _mm_set1_epi32(kNarrowInfinity);
        __m128i bestIndexes = _mm_setzero_si128();
        __m128i indexes = _mm_setr_epi32(0, 1, 2, 3);
        const __m128i four = _mm_set1_epi32(4);
        // Indexes fit in 32 bits: a problem has fewer workers.
        for (; i + 4 <= end; i += 4) {
            const uint32_t* const w = workers + i;
            const __m128i level = _mm_setr_epi32(levels[w[0]], levels[w[1]], levels[w[2]], levels[w[3]]);
            const __m128i distance = _mm_sub_epi32(
                _mm_add_epi32(baseLanes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(potential + i))), level);
            __m128i* const slackLanes = reinterpret_cast<__m128i*>(slack + i);
            __m128i* const viaLanes = reinterpret_cast<__m128i*>(via + i);
            const __m128i oldSlack = _mm_loadu_si128(slackLanes);
            const __m128i nearer = _mm_and_si128(_mm_cmpgt_epi32(level, unable), _mm_cmpgt_epi32(oldSlack, distance));
            const __m128i newSlack = select(nearer, distance, oldSlack);
            _mm_storeu_si128(slackLanes, newSlack);
            _mm_storeu_si128(viaLanes, select(nearer, taskLanes, _mm_loadu_si128(viaLanes)));
            const __m128i better = _mm_cmpgt_epi32(bestLanes, newSlack);
            bestLanes = select(better, newSlack, bestLanes);
            bestIndexes = select(better, indexes, bestIndexes);
            indexes = _mm_add_epi32(indexes, four);
        }
        alignas(16) int32_t laneBest[4];
        alignas(16) int32_t laneIndex[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(laneBest), bestLanes);
        _mm_store_si128(reinterpret_cast<__m128i*>(laneIndex), bestIndexes);
        for (size_t k = 0; k < 4; ++k) {
            const auto index = static_cast<size_t>(static_cast<uint32_t>(laneIndex[k]));
            if (laneBest[k] < best || (laneBest[k] == best && laneBest[k] != kNarrowInfinity && index < bestIndex)) {
                best = laneBest[k];
                bestIndex = index;
            }
        }
#endif
        for (; i < end; ++i)
            relax(i);
    }
    return {bestIndex, best == kNarrowInfinity ? kInfinity : int64_t{best}};
}

// The potentials move so that the path to `freeWorker` is tight, and each worker on it takes the task
// that reached it.
void LevelMatching::ShiftAlongPath(uint32_t source, uint32_t freeWorker, uint32_t freeVia, int64_t freeDistance) {
    const size_t workerCount = m_problem->workerCount;
    const uint32_t freeNode = FreeNode();
    for (const uint32_t c : m_settledList)
        m_taskPotential[c] -= freeDistance - m_distance[c];
    // Held in locals: no store of a potential makes the compiler read them again.
    const uint32_t* const places = m_place.data();
    const char* const settled = m_settled.data();
    const int64_t* const distance = m_distance.data();
    int64_t* const workerPotential = m_workerPotential.data();
    for (size_t j = 0; j < workerCount; ++j) {
        const uint32_t place = places[j];
        if (place != freeNode && settled[place])
            workerPotential[j] += freeDistance - distance[place];
    }
    // No task potential falls and no worker potential rises by more than the path's distance.
    m_potentialReach += freeDistance;
    m_narrowFits = m_narrowFits && FitsNarrow(m_potentialReach);
    uint32_t task = freeVia;
    m_place[freeWorker] = task;
    for (; task != source; task = m_viaTask[task])
        m_place[m_viaWorker[task]] = m_viaTask[task];
    ++m_filled[source];
}
