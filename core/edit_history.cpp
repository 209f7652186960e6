/*
 * Undo and redo only move m_done across one vector of steps; the pointer they return holds until
 * the next recording.
 */
#include "core/edit_history.h"

#include <utility>

void EditHistory::Record(EditStep step) {
    m_open = false;
    if (step.empty())
        return;
    m_steps.resize(m_done);
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
}

void EditHistory::RecordTyping(CellChange change) {
    if (m_open && m_done == m_steps.size() && m_done > 0) {
        EditStep& last = m_steps.back();
        if (last.size() == 1 && last[0].row == change.row && last[0].column == change.column) {
            // The first `before` stays: typing a to ab, then ab to abc, undoes straight to a.
            last[0].after = std::move(change.after);
            return;
        }
    }
    Record({std::move(change)});
    // Set last, because Record clears it.
    m_open = true;
}

const EditStep* EditHistory::Undo() {
    m_open = false;
    if (m_done == 0)
        return nullptr;
    return &m_steps[--m_done];
}

const EditStep* EditHistory::Redo() {
    m_open = false;
    if (m_done == m_steps.size())
        return nullptr;
    return &m_steps[m_done++];
}
