#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The edits of a table, for undo and redo. A step is a list of cell changes that are undone together
// (a paste); the history never touches the table itself: the caller applies what Undo and Redo return.
//   history.Record({{row, column, before, after}});   // after the caller changed the cell
//   if (const EditStep* step = history.Undo()) { for each change: set (row, column) to before }
struct CellChange {
    uint32_t row = 0;
    uint32_t column = 0;
    std::string before;
    std::string after;
};

using EditStep = std::vector<CellChange>;

class EditHistory {
  public:
    // A new step; the steps undone before it can no longer be redone. An empty step is not kept.
    void Record(EditStep step);
    // Typing: a change of the same cell as the last step's only change, with nothing undone since,
    // joins that step, so that undo takes back the whole typed text at once.
    void RecordTyping(CellChange change);
    // Ends the step that typing is adding to, so that the next typing starts a step of its own.
    void Seal() { m_open = false; }

    // The step to undo (apply each change's `before`, last change first), or null when there is none.
    const EditStep* Undo();
    // The step to redo (apply each change's `after`, first change first), or null.
    const EditStep* Redo();
    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }

  private:
    std::vector<EditStep> m_steps;
    size_t m_done = 0;  // steps [0, m_done) are in effect
    bool m_open = false;
};
