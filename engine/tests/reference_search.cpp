#include "engine/tests/reference_search.h"

#include <algorithm>
#include <limits>

#include "engine/levels.h"

// The assignment wanted is, among all complete assignments of greatest total level, the first in the
// order of an enumeration that fills slots from the last to the first and tries workers in ascending
// position. Enumerating is exponential, so it is found in polynomial time instead:
//
// 1. A maximum-weight assignment of slots to workers by shortest augmenting paths with potentials
//    (the Hungarian method) gives one optimal assignment and an optimal dual. By complementary
//    slackness, the optimal assignments are exactly the complete matchings that use only tight
//    edges (level = slot potential + worker potential) and leave only workers of potential 0 free.
// 2. The slots are then fixed from the last to the first, each to the lowest worker that still
//    admits such a matching. Whether worker w admits one is a reachability question: the current
//    matching can be turned into one that gives slot k to w exactly when an alternating path leads
//    from w back to k's current worker. One reverse search from that worker answers it for all w.
//
// Both steps cost O(S * S * n) for S slots and n workers. Memory holds the n workers' levels and a
// few lists of length S + n, never anything per assignment.

namespace {

constexpr int64_t kInfinity = std::numeric_limits<int64_t>::max() / 4;
constexpr int32_t kNone = -1;

class SlotSearch {
  public:
    SlotSearch(const IntMatrix& aptitude, const std::vector<int32_t>& workers, const std::vector<int32_t>& slots)
        : m_workers(workers), m_slots(slots), m_levels(CopyLevels(aptitude, workers, slots)) {}

    bool Run(std::vector<int32_t>& assignment) {
        if (!Match())
            return false;
        FixInOrder(assignment);
        return true;
    }

  private:
    // The levels of the searched workers, task by task, so that the inner loops over workers read
    // consecutive memory; its size is bounded by the aptitude matrix.
    static std::vector<int32_t> CopyLevels(const IntMatrix& aptitude,
                                           const std::vector<int32_t>& workers,
                                           const std::vector<int32_t>& slots) {
        size_t tasks = 0;
        for (const int32_t t : slots)
            tasks = std::max(tasks, static_cast<size_t>(t) + 1);
        std::vector<int32_t> levels(tasks * workers.size());
        for (size_t t = 0; t < tasks; ++t) {
            for (size_t j = 0; j < workers.size(); ++j)
                levels[t * workers.size() + j] =
                    aptitude.At(static_cast<uint32_t>(workers[j]), static_cast<uint32_t>(t));
        }
        return levels;
    }

    int32_t Level(size_t slot, size_t worker) const {
        return m_levels[static_cast<size_t>(m_slots[slot]) * m_workers.size() + worker];
    }

    bool Tight(size_t slot, size_t worker) const {
        const int32_t level = Level(slot, worker);
        return level >= kAbleLevel && m_slotPotential[slot] + m_workerPotential[worker] == level;
    }

    // Minimum-cost assignment of every slot (cost -level, unable pairs missing). Rows and columns are
    // 1-based so that column 0 can stand for the row being added in each phase.
    bool Match() {
        const size_t slotCount = m_slots.size();
        const size_t workerCount = m_workers.size();
        std::vector<int64_t> u(slotCount + 1, 0), v(workerCount + 1, 0), minv(workerCount + 1);
        std::vector<size_t> p(workerCount + 1, 0), way(workerCount + 1, 0);
        std::vector<char> used(workerCount + 1);
        for (size_t i = 1; i <= slotCount; ++i) {
            p[0] = i;
            size_t j0 = 0;
            std::fill(minv.begin(), minv.end(), kInfinity);
            std::fill(used.begin(), used.end(), 0);
            do {
                used[j0] = 1;
                const size_t i0 = p[j0];
                int64_t delta = kInfinity;
                size_t j1 = 0;
                const int32_t* const levels = &m_levels[static_cast<size_t>(m_slots[i0 - 1]) * workerCount];
                const int64_t rowPotential = u[i0];
                for (size_t j = 1; j <= workerCount; ++j) {
                    if (used[j])
                        continue;
                    const int32_t level = levels[j - 1];
                    if (level >= kAbleLevel) {
                        const int64_t reduced = -int64_t{level} - rowPotential - v[j];
                        if (reduced < minv[j]) {
                            minv[j] = reduced;
                            way[j] = j0;
                        }
                    }
                    if (minv[j] < delta) {
                        delta = minv[j];
                        j1 = j;
                    }
                }
                if (delta == kInfinity)
                    return false;  // no augmenting path: some slot set outnumbers its able workers
                for (size_t j = 0; j <= workerCount; ++j) {
                    if (used[j]) {
                        u[p[j]] += delta;
                        v[j] -= delta;
                    } else if (minv[j] != kInfinity) {
                        minv[j] -= delta;
                    }
                }
                j0 = j1;
            } while (p[j0] != 0);
            do {
                const size_t j1 = way[j0];
                p[j0] = p[j1];
                j0 = j1;
            } while (j0 != 0);
        }
        // The costs were negated levels, so the potentials of the maximisation are the negated ones.
        // Workers never reached keep potential 0, which is what lets them stay free.
        m_slotPotential.resize(slotCount);
        m_workerPotential.resize(workerCount);
        m_slotWorker.assign(slotCount, kNone);
        m_workerSlot.assign(workerCount, kNone);
        for (size_t i = 0; i < slotCount; ++i)
            m_slotPotential[i] = -u[i + 1];
        for (size_t j = 0; j < workerCount; ++j) {
            m_workerPotential[j] = -v[j + 1];
            if (p[j + 1] != 0) {
                m_workerSlot[j] = static_cast<int32_t>(p[j + 1] - 1);
                m_slotWorker[p[j + 1] - 1] = static_cast<int32_t>(j);
            }
        }
        return true;
    }

    // Nodes of the alternating graph: slots, then workers, then one node for "free". A worker points
    // to its partner (its slot, or free), which would have to take another worker if it lost this one;
    // a partner points to every worker it could take over a tight edge.
    size_t WorkerNode(size_t worker) const { return m_slots.size() + worker; }
    size_t FreeNode() const { return m_slots.size() + m_workers.size(); }

    // Marks every node from which an alternating path leads to `target`, recording the next step.
    void ReachTarget(size_t target) {
        const size_t slotCount = m_slots.size();
        const size_t workerCount = m_workers.size();
        std::fill(m_next.begin(), m_next.end(), kUnreached);
        m_queue.clear();
        m_next[WorkerNode(target)] = WorkerNode(target);
        m_queue.push_back(WorkerNode(target));
        const auto reach = [this](size_t node, size_t next) {
            if (m_next[node] == kUnreached) {
                m_next[node] = next;
                m_queue.push_back(node);
            }
        };
        for (size_t head = 0; head < m_queue.size(); ++head) {
            const size_t node = m_queue[head];
            if (node < slotCount) {
                reach(WorkerNode(static_cast<size_t>(m_slotWorker[node])), node);
            } else if (node < FreeNode()) {
                const size_t worker = node - slotCount;
                for (size_t s = 0; s < slotCount; ++s) {
                    if (m_next[s] == kUnreached && !m_slotFixed[s] && static_cast<int32_t>(s) != m_workerSlot[worker] &&
                        Tight(s, worker))
                        reach(s, node);
                }
                if (m_workerSlot[worker] != kNone && m_workerPotential[worker] == 0)
                    reach(FreeNode(), node);
            } else {
                for (size_t w = 0; w < workerCount; ++w) {
                    if (!m_workerFixed[w] && m_workerSlot[w] == kNone)
                        reach(WorkerNode(w), node);
                }
            }
        }
    }

    void FixInOrder(std::vector<int32_t>& assignment) {
        const size_t slotCount = m_slots.size();
        const size_t workerCount = m_workers.size();
        m_slotFixed.assign(slotCount, 0);
        m_workerFixed.assign(workerCount, 0);
        m_next.resize(slotCount + workerCount + 1);
        assignment.assign(slotCount, kNone);
        for (size_t k = slotCount; k-- > 0;) {
            const size_t target = static_cast<size_t>(m_slotWorker[k]);
            m_slotFixed[k] = 1;
            ReachTarget(target);
            size_t chosen = 0;
            while (m_workerFixed[chosen] || m_next[WorkerNode(chosen)] == kUnreached || !Tight(k, chosen))
                ++chosen;  // stops at the latest at target, which is k's own tight partner
            Rotate(k, chosen, target);
            m_workerFixed[chosen] = 1;
            assignment[k] = m_workers[chosen];
        }
    }

    // Gives `worker` to slot k and shifts every partner along the path to k's old worker `target`.
    void Rotate(size_t k, size_t worker, size_t target) {
        size_t partner = k;
        size_t current = worker;
        for (;;) {
            if (partner == FreeNode()) {
                m_workerSlot[current] = kNone;
            } else {
                m_slotWorker[partner] = static_cast<int32_t>(current);
                m_workerSlot[current] = static_cast<int32_t>(partner);
            }
            if (current == target)
                return;
            partner = m_next[WorkerNode(current)];
            current = m_next[partner] - m_slots.size();
        }
    }

    static constexpr size_t kUnreached = std::numeric_limits<size_t>::max();

    const std::vector<int32_t>& m_workers;
    const std::vector<int32_t>& m_slots;
    const std::vector<int32_t> m_levels;
    std::vector<int64_t> m_slotPotential;
    std::vector<int64_t> m_workerPotential;
    std::vector<int32_t> m_slotWorker;  // index into m_workers
    std::vector<int32_t> m_workerSlot;  // index into m_slots, or kNone when free
    std::vector<char> m_slotFixed;
    std::vector<char> m_workerFixed;
    std::vector<size_t> m_next;
    std::vector<size_t> m_queue;
};

}  // namespace

bool ReferenceSearchAssignments(const IntMatrix& aptitude,
                                const std::vector<int32_t>& available,
                                const std::vector<int32_t>& slots,
                                std::vector<int32_t>& assignment) {
    assignment.clear();
    // Workers able for none of the slots can never be part of an assignment.
    std::vector<int32_t> workers;
    for (const int32_t w : available) {
        for (const int32_t t : slots) {
            if (aptitude.At(static_cast<uint32_t>(w), static_cast<uint32_t>(t)) >= kAbleLevel) {
                workers.push_back(w);
                break;
            }
        }
    }
    if (slots.size() > workers.size())
        return false;
    SlotSearch search(aptitude, workers, slots);
    return search.Run(assignment);
}
