#include "engine/shortage.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/cell_codes.h"
#include "engine/levels.h"
#include "engine/search.h"

// A slot is short exactly when some set of its tasks needs more positions than there are free workers
// able for any of them (Hall's theorem). A maximum matching of free workers to positions, kept per task
// because the positions of one task are interchangeable, gives both the deficiency and that set: the
// tasks reachable from an unfilled position by alternating paths, each of whose able workers is busy
// inside the set.
//
// The suggested staffing comes from the full search itself, on a derived slot in which open positions
// are vacancy workers placed after every real worker. With exactly as many vacancies as positions that
// must stay open, every complete assignment fills the most positions, so the search's greatest total and
// its enumeration order carry over unchanged, and no level has to be shifted out of its 32 bits.

namespace {

constexpr int32_t kNone = -1;

class ShortageAnalysis {
  public:
    ShortageAnalysis(const SlotInput& input, uint32_t row)
        : m_aptitude(input.levels), m_counts(input.required.Columns(), 0) {
        const IntMatrix& required = input.required;
        m_shortage.row = row;
        for (uint32_t t = 0; t < required.Columns(); ++t) {
            m_counts[t] = std::max(required.At(row, t), 0);
            m_shortage.positions += m_counts[t];
        }
        for (uint32_t w = 0; w < m_aptitude.Rows(); ++w) {
            int32_t mark = CELL_BREAK;
            input.availability.GetAt(row, w, mark);
            // A pinned worker is taken: neither free for the rest of the slot nor away.
            if (mark == 0)
                m_free.push_back(static_cast<int32_t>(w));
            else if (mark == CELL_BREAK)
                m_unavailable.push_back(static_cast<int32_t>(w));
        }
        m_ableTasks.resize(m_free.size());
        m_ableWorkers.resize(m_counts.size());
        for (size_t i = 0; i < m_free.size(); ++i) {
            for (uint32_t t = 0; t < m_counts.size(); ++t) {
                if (m_counts[t] > 0 && Level(m_free[i], t) >= kAbleLevel) {
                    m_ableTasks[i].push_back(t);
                    m_ableWorkers[t].push_back(i);
                }
            }
        }
    }

    SlotShortage Run() {
        m_workerTask.assign(m_free.size(), kNone);
        m_holderAt.assign(m_free.size(), 0);
        m_workerStamp.assign(m_free.size(), 0);
        m_load.assign(m_counts.size(), 0);
        m_holders.resize(m_counts.size());
        m_reachedBy.assign(m_counts.size(), 0);
        m_taskStamp.assign(m_counts.size(), 0);
        m_dead.assign(m_counts.size(), 0);
        for (size_t i = 0; i < m_free.size(); ++i) {
            if (Augment(i))
                ++m_shortage.fillable;
        }
        FindGroups();
        SuggestStaffing();
        return std::move(m_shortage);
    }

  private:
    int32_t Level(int32_t worker, uint32_t task) const {
        int32_t level = 0;
        m_aptitude.GetAt(static_cast<uint32_t>(worker), task, level);
        return level;
    }

    template <typename LevelTest>
    bool AnyTask(int32_t worker, const std::vector<int32_t>& tasks, LevelTest test) const {
        return std::any_of(tasks.begin(), tasks.end(),
                           [&](int32_t t) { return test(Level(worker, static_cast<uint32_t>(t))); });
    }

    // Gives free worker `start` a position, moving other workers along an alternating path if need be.
    // When that fails, every task it reached is full and leads only to full tasks; augmenting paths
    // never pass through them, so later searches skip them.
    bool Augment(size_t start) {
        ++m_stamp;
        m_queue.assign(1, start);
        m_workerStamp[start] = m_stamp;
        for (size_t head = 0; head < m_queue.size(); ++head) {
            const size_t worker = m_queue[head];
            for (const uint32_t t : m_ableTasks[worker]) {
                if (m_taskStamp[t] == m_stamp || m_dead[t])
                    continue;
                m_taskStamp[t] = m_stamp;
                m_reachedBy[t] = worker;
                if (m_load[t] < m_counts[t]) {
                    Shift(t);
                    return true;
                }
                for (const size_t holder : m_holders[t]) {
                    if (m_workerStamp[holder] != m_stamp) {
                        m_workerStamp[holder] = m_stamp;
                        m_queue.push_back(holder);
                    }
                }
            }
        }
        for (size_t t = 0; t < m_counts.size(); ++t) {
            if (m_taskStamp[t] == m_stamp)
                m_dead[t] = 1;
        }
        return false;
    }

    // Each worker on the path to task t moves to the task that reached it; the first one held none.
    void Shift(uint32_t t) {
        ++m_load[t];
        int32_t task = static_cast<int32_t>(t);
        while (task != kNone) {
            const size_t mover = m_reachedBy[static_cast<size_t>(task)];
            const int32_t left = std::exchange(m_workerTask[mover], task);
            if (left != kNone) {
                std::vector<size_t>& holders = m_holders[static_cast<size_t>(left)];
                const size_t at = m_holderAt[mover];
                holders[at] = holders.back();
                m_holderAt[holders[at]] = at;
                holders.pop_back();
            }
            m_holderAt[mover] = m_holders[static_cast<size_t>(task)].size();
            m_holders[static_cast<size_t>(task)].push_back(mover);
            task = left;
        }
    }

    // The tasks reachable from an unfilled position: from a task to every free worker able for it, from
    // a worker to the task it holds. Tasks that share a reached worker form one bottleneck.
    void FindGroups() {
        const size_t taskCount = m_counts.size();
        std::vector<char> taskReached(taskCount, 0);
        std::vector<char> workerReached(m_free.size(), 0);
        std::vector<uint32_t> queue;
        for (uint32_t t = 0; t < taskCount; ++t) {
            if (m_load[t] < m_counts[t]) {
                taskReached[t] = 1;
                queue.push_back(t);
            }
        }
        for (size_t head = 0; head < queue.size(); ++head) {
            for (const size_t worker : m_ableWorkers[queue[head]]) {
                if (workerReached[worker])
                    continue;
                workerReached[worker] = 1;
                const int32_t held = m_workerTask[worker];  // never free: that would be an augmenting path
                if (held != kNone && !taskReached[static_cast<size_t>(held)]) {
                    taskReached[static_cast<size_t>(held)] = 1;
                    queue.push_back(static_cast<uint32_t>(held));
                }
            }
        }
        std::vector<uint32_t> root(taskCount);
        std::iota(root.begin(), root.end(), 0u);
        const auto find = [&root](uint32_t t) {
            while (root[t] != t)
                t = root[t] = root[root[t]];
            return t;
        };
        for (size_t worker = 0; worker < m_free.size(); ++worker) {
            if (!workerReached[worker])
                continue;
            const uint32_t held = static_cast<uint32_t>(m_workerTask[worker]);
            for (const uint32_t t : m_ableTasks[worker]) {
                if (taskReached[t])
                    root[find(t)] = find(held);
            }
        }
        std::vector<int32_t> groupOf(taskCount, kNone);
        for (uint32_t t = 0; t < taskCount; ++t) {
            if (!taskReached[t])
                continue;
            const uint32_t r = find(t);
            if (groupOf[r] == kNone) {
                groupOf[r] = static_cast<int32_t>(m_shortage.groups.size());
                m_shortage.groups.emplace_back();
            }
            ShortGroup& group = m_shortage.groups[static_cast<size_t>(groupOf[r])];
            group.tasks.push_back(static_cast<int32_t>(t));
            group.positions += m_counts[t];
        }
        for (ShortGroup& group : m_shortage.groups)
            DescribeWorkers(group);
    }

    void DescribeWorkers(ShortGroup& group) const {
        const auto able = [](int32_t level) { return level >= kAbleLevel; };
        const auto unskilled = [](int32_t level) { return level == kUnskilledLevel; };
        for (const int32_t w : m_free) {
            if (AnyTask(w, group.tasks, able))
                group.freeAble.push_back(w);
            else if (AnyTask(w, group.tasks, unskilled))
                group.unskilledFree.push_back(w);
        }
        for (const int32_t w : m_unavailable) {
            if (AnyTask(w, group.tasks, able))
                group.onBreakAble.push_back(w);
        }
        group.missing = group.positions - static_cast<int64_t>(group.freeAble.size());
    }

    // A task never gets more positions filled than it has able workers or than the slot can fill. The
    // positions beyond that stay open in every staffing, and they come first in their task's run of
    // positions, so leaving them out of the derived slot changes neither the best total nor the order.
    void SuggestStaffing() {
        std::vector<int32_t> staffable;
        for (size_t i = 0; i < m_free.size(); ++i) {
            if (!m_ableTasks[i].empty())
                staffable.push_back(m_free[i]);
        }
        std::vector<int32_t> slots;
        for (uint32_t t = 0; t < m_counts.size(); ++t) {
            const int64_t fillable =
                std::min<int64_t>({m_counts[t], static_cast<int64_t>(m_ableWorkers[t].size()), m_shortage.fillable});
            slots.insert(slots.end(), static_cast<size_t>(fillable), static_cast<int32_t>(t));
            if (m_counts[t] > 0)
                m_shortage.staffing.push_back({static_cast<int32_t>(t), {}, m_counts[t]});
        }
        if (slots.empty())
            return;
        const size_t vacancies = slots.size() - static_cast<size_t>(m_shortage.fillable);
        IntMatrix derived;
        derived.Resize(static_cast<uint32_t>(staffable.size() + vacancies), static_cast<uint32_t>(m_counts.size()));
        for (uint32_t r = 0; r < derived.Rows(); ++r) {
            for (uint32_t t = 0; t < derived.Columns(); ++t)
                derived.SetAt(r, t, r < staffable.size() ? Level(staffable[r], t) : kAbleLevel);
        }
        std::vector<int32_t> everyone(derived.Rows());
        std::iota(everyone.begin(), everyone.end(), 0);
        // Always found: the matching above, with vacancies in the open positions, is a complete assignment.
        std::vector<int32_t> assignment;
        SearchAssignments(derived, everyone, slots, assignment);
        for (size_t k = 0; k < assignment.size(); ++k) {
            if (static_cast<size_t>(assignment[k]) >= staffable.size())
                continue;
            const auto entry = std::find_if(m_shortage.staffing.begin(), m_shortage.staffing.end(),
                                            [&](const TaskStaffing& s) { return s.task == slots[k]; });
            entry->workers.push_back(staffable[static_cast<size_t>(assignment[k])]);
            --entry->open;
        }
        for (TaskStaffing& entry : m_shortage.staffing)
            std::sort(entry.workers.begin(), entry.workers.end());
    }

    const IntMatrix& m_aptitude;
    std::vector<int64_t> m_counts;
    std::vector<int32_t> m_free;
    std::vector<int32_t> m_unavailable;
    std::vector<std::vector<uint32_t>> m_ableTasks;  // per free worker (index into m_free)
    std::vector<std::vector<size_t>> m_ableWorkers;  // per task, indexes into m_free
    std::vector<int32_t> m_workerTask;               // per free worker, the task it holds
    std::vector<size_t> m_holderAt;                  // per free worker, its place among its task's holders
    std::vector<int64_t> m_load;                     // per task, the positions held
    std::vector<std::vector<size_t>> m_holders;      // per task, the free workers that hold it
    std::vector<char> m_dead;                        // per task, whether no augmenting path passes it
    // Search marks: an entry is current when its stamp is the search's.
    uint32_t m_stamp = 0;
    std::vector<uint32_t> m_workerStamp;
    std::vector<uint32_t> m_taskStamp;
    std::vector<size_t> m_reachedBy;  // per task, the worker that reached it
    std::vector<size_t> m_queue;
    SlotShortage m_shortage;
};

}  // namespace

SlotShortage ExplainShortage(const SlotInput& input, uint32_t row) {
    return ShortageAnalysis(input, row).Run();
}

void KeepWorkersOnBreak(SlotShortage& shortage, const std::vector<WorkerShift>& shifts) {
    for (ShortGroup& group : shortage.groups) {
        std::erase_if(group.onBreakAble, [&](int32_t w) {
            return static_cast<size_t>(w) >= shifts.size() || !shifts[static_cast<size_t>(w)].Covers(shortage.row);
        });
    }
}
