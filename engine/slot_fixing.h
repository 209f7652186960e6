#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/matching.h"

// The tight pairs of a best matching, listed per task and per worker, and the workers that may stay
// without a task. The tasks' lists are made at once; a worker's list when it is first asked for, as
// many searches ask for few of them.
class TightPairs {
  public:
    // `levels` is the matrix that `slot` was gathered from; it, `slot` and `matching` must stay as they
    // are while the lists are asked for.
    void Build(const IntMatrix& levels, const CompactSlot& slot, const LevelMatching& matching);
    std::span<const uint32_t> WorkersOf(uint32_t task) const {
        return {m_taskTight.data() + m_taskStart[task], m_taskTight.data() + m_taskStart[task + 1]};
    }
    std::span<const uint32_t> TasksOf(uint32_t worker) const {
        if (m_workerStart[worker] == kUnlisted)
            ListTasksOf(worker);
        return {m_workerTight.data() + m_workerStart[worker], m_workerLength[worker]};
    }
    size_t Count() const { return m_taskStart.back(); }
    bool EveryWorkerListed() const { return m_everyWorkerListed; }
    bool Freeable(uint32_t worker) const { return m_freeable[worker] != 0; }

  private:
    static constexpr uint32_t kUnlisted = 0xffffffffu;

    void ListTasksOf(uint32_t worker) const;

    const IntMatrix* m_levels = nullptr;
    const CompactSlot* m_slot = nullptr;
    const LevelMatching* m_matching = nullptr;
    std::vector<uint32_t> m_taskStart;
    std::vector<uint32_t> m_taskTight;
    // The potentials in 32 bits, where they fit; the tasks' too where the tasks are one run of columns
    // (m_narrowRows), for the workers' lists.
    std::vector<int32_t> m_narrowPotential;
    std::vector<int32_t> m_narrowTaskPotential;
    bool m_narrowRows = false;
    // The workers' lists, one after another in the order they were asked for; they hold as many pairs
    // as the tasks' lists.
    mutable std::vector<uint32_t> m_workerStart;  // kUnlisted until listed
    mutable std::vector<uint32_t> m_workerLength;
    mutable std::vector<uint32_t> m_workerTight;
    mutable uint32_t m_workerFill = 0;
    bool m_everyWorkerListed = false;
    std::vector<char> m_freeable;  // worker potential 0: may be left without a task
};

// The node of every worker (its task, or the free node after the tasks) and the unfixed workers of each
// node as doubly linked lists. With few tasks, also the moves between each pair of nodes, counted.
class NodeMembers {
  public:
    static constexpr uint32_t kNone = 0xffffffffu;

    // `places` from a matching of `taskCount` tasks, whose free node is taskCount.
    void Build(const std::vector<uint32_t>& places, uint32_t taskCount, const TightPairs& tight);
    uint32_t FreeNode() const { return m_freeNode; }
    uint32_t PlaceOf(uint32_t worker) const { return m_place[worker]; }
    uint32_t First(uint32_t node) const { return m_firstMember[node]; }
    uint32_t Next(uint32_t worker) const { return m_nextMember[worker]; }
    bool UseCounts() const { return m_useCounts; }
    // Unfixed workers at `node` that may move to each node.
    const uint32_t* CountsFrom(uint32_t node) const { return &m_counts[size_t{node} * (m_freeNode + 1)]; }
    // Moves `worker` to `node`'s list (kNone: out of every list, as a fixed worker).
    void Move(uint32_t worker, uint32_t node);

  private:
    void CountMoves(uint32_t worker, uint32_t node, uint32_t change);

    const TightPairs* m_tight = nullptr;
    uint32_t m_freeNode = 0;
    std::vector<uint32_t> m_place;
    std::vector<uint32_t> m_firstMember;
    std::vector<uint32_t> m_nextMember;
    std::vector<uint32_t> m_previousMember;
    bool m_useCounts = false;
    std::vector<uint32_t> m_counts;  // node x node
};

// Strongly connected components of the node graph, an edge for each unfixed worker's possible move.
class NodeComponents {
  public:
    void Find(const NodeMembers& members, const TightPairs& tight, const std::vector<char>& fixed);
    uint32_t Of(uint32_t node) const { return m_component[node]; }
    // Whether `node` is the only node of its component.
    bool Alone(uint32_t node) const { return m_nodesOf[m_component[node]] == 1; }
    uint32_t OfWorker(uint32_t worker) const { return m_workerComponent[worker]; }
    // `nodes` and their unfixed workers as a component of their own.
    void Split(const std::vector<uint32_t>& nodes, const NodeMembers& members);

  private:
    void ListEdges(const NodeMembers& members, const TightPairs& tight, const std::vector<char>& fixed);
    void FindByTarjan();
    void FindInWords(const NodeMembers& members, const TightPairs& tight, const std::vector<char>& fixed);

    uint32_t m_nodeCount = 0;
    std::vector<uint32_t> m_edgeStart;
    std::vector<uint32_t> m_edges;
    std::vector<uint32_t> m_component;
    std::vector<uint32_t> m_workerComponent;
    uint32_t m_componentCount = 0;
    std::vector<uint32_t> m_nodesOf;  // per component: its nodes
    // Tarjan's working lists.
    std::vector<uint32_t> m_order;
    std::vector<uint32_t> m_low;
    std::vector<uint32_t> m_nextEdge;
    std::vector<uint32_t> m_sccStack;
    std::vector<uint32_t> m_callStack;
};

// A breadth-first search over nodes that remembers, for each node reached, the node it was reached
// over and the worker that makes the move (kNone when counts stand for the workers).
class NodeSearch {
  public:
    void Reset(uint32_t nodeCount);
    void Start(uint32_t node) {
        ++m_stamp;
        m_seen[node] = m_stamp;
        m_queue.assign(1, node);
        m_head = 0;
    }
    bool Seen(uint32_t node) const { return m_seen[node] == m_stamp; }
    void Reach(uint32_t node, uint32_t link, uint32_t via) {
        m_seen[node] = m_stamp;
        m_steps[node] = {link, via};
        m_queue.push_back(node);
    }
    size_t Waiting() const { return m_queue.size() - m_head; }
    uint32_t TakeNext() { return m_queue[m_head++]; }
    uint32_t Root() const { return m_queue.front(); }
    const std::vector<uint32_t>& Reached() const { return m_queue; }
    uint32_t Link(uint32_t node) const { return m_steps[node].link; }
    uint32_t Via(uint32_t node) const { return m_steps[node].via; }

  private:
    struct Step {
        uint32_t link;
        uint32_t via;
    };

    std::vector<uint32_t> m_seen;
    uint32_t m_stamp = 0;
    std::vector<Step> m_steps;
    std::vector<uint32_t> m_queue;
    size_t m_head = 0;
};

// The one assignment wanted among the best: the slots fixed from the last to the first, each to the
// lowest worker that still admits a best assignment. Its working storage is kept from one call to the
// next.
class OrderedFixing {
  public:
    // The shortcut where every task can have all its positions at its own best level; false, with the
    // matching still to come, where some task runs out.
    bool TakeBestInOrder(const CompactSlot& slot, const std::vector<int32_t>& slots, std::vector<int32_t>& assignment);
    // `matching` is a best matching of `slot`'s problem, gathered from `levels`; `slots` its slot list
    // in task indexes.
    void FixInOrder(const IntMatrix& levels,
                    const CompactSlot& slot,
                    const LevelMatching& matching,
                    const std::vector<int32_t>& slots,
                    std::vector<int32_t>& assignment);

  private:
    bool Admits(uint32_t worker, uint32_t task);
    bool Reach(uint32_t node);
    void Expand(uint32_t node);
    void ExpandBack(uint32_t node);
    bool CanMove(uint32_t worker, uint32_t node) const;
    void Rotate(uint32_t worker, uint32_t task);

    const LevelMatching* m_matching = nullptr;
    uint32_t m_freeNode = 0;
    TightPairs m_tight;
    NodeMembers m_members;
    NodeComponents m_components;
    bool m_componentsFound = false;
    std::vector<char> m_fixed;
    std::vector<uint32_t> m_cursor;  // per task: the first of its tight workers still to try
    NodeSearch m_forward;            // from the task being fixed
    NodeSearch m_back;               // back from the candidate's node
    uint32_t m_meet = 0;             // the first node both searches reached
};
