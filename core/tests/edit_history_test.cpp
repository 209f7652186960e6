/*
 * Checks which edits EditHistory joins into one step and what undo and redo hand back. The history
 * only records changes and returns steps; the small Table here owns the cells and applies each
 * returned step itself. Every edit is recorded with the old text before the cell changes, and a
 * null step means that there is nothing to undo or redo.
 */
#include "core/edit_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A one-row table of three cells that the history's steps are applied to.
struct Table {
    std::vector<std::string> cells = {"a", "b", "c"};
    EditHistory history;

    void Set(uint32_t column, const std::string& text) {
        // Recording must come before the assignment, because it reads the old text from the cell.
        // The other way round, `before` would equal `after` and an undo would change nothing.
        history.Record({{0, column, cells[column], text}});
        cells[column] = text;
    }
    void Type(uint32_t column, const std::string& text) {
        history.RecordTyping({0, column, cells[column], text});
        cells[column] = text;
    }
    bool Undo() {
        const EditStep* step = history.Undo();
        if (!step)
            return false;
        // Changes are taken back last to first, so a cell changed twice in one step ends with its
        // oldest text.
        for (auto change = step->rbegin(); change != step->rend(); ++change)
            cells[change->column] = change->before;
        return true;
    }
    bool Redo() {
        const EditStep* step = history.Redo();
        if (!step)
            return false;
        for (const CellChange& change : *step)
            cells[change.column] = change.after;
        return true;
    }
};

using Cells = std::vector<std::string>;

}  // namespace

TEST(EditHistory, UndoAndRedoGoStepByStep) {
    Table table;
    EXPECT_FALSE(table.Undo());
    table.Set(0, "x");
    table.Set(1, "y");
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.cells, (Cells{"x", "b", "c"}));
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.cells, (Cells{"a", "b", "c"}));
    EXPECT_FALSE(table.Undo());
    ASSERT_TRUE(table.Redo());
    EXPECT_EQ(table.cells, (Cells{"x", "b", "c"}));
    ASSERT_TRUE(table.Redo());
    EXPECT_FALSE(table.Redo());
    EXPECT_EQ(table.cells, (Cells{"x", "y", "c"}));
}

// A paste of several cells, one of them twice, is one step and comes back whole.
TEST(EditHistory, AStepOfSeveralChangesIsUndoneWhole) {
    Table table;
    // Cell 0 goes from "a" to "p" to "r" within the step. Undone backwards it passes "p" and ends
    // at "a"; undone forwards it would stop at "p".
    table.history.Record({{0, 0, "a", "p"}, {0, 2, "c", "q"}, {0, 0, "p", "r"}});
    // The history does not touch the cells, so the pasted state is set by hand.
    table.cells = {"r", "b", "q"};
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.cells, (Cells{"a", "b", "c"}));
    ASSERT_TRUE(table.Redo());
    EXPECT_EQ(table.cells, (Cells{"r", "b", "q"}));
}

// Undoing "y" and then setting "z" leaves two steps, "x" and "z". Two undos therefore reach the
// first state, and "y" is gone for good.
TEST(EditHistory, ANewEditAfterAnUndoDropsWhatCouldBeRedone) {
    Table table;
    table.Set(0, "x");
    table.Set(1, "y");
    table.Undo();
    table.Set(2, "z");
    EXPECT_FALSE(table.Redo());
    table.Undo();
    table.Undo();
    EXPECT_EQ(table.cells, (Cells{"a", "b", "c"}));
    EXPECT_FALSE(table.history.CanUndo());
}

// Six entries make three steps: "1" to "123" in cell 0, "4" in cell 1, and "45" in the same cell
// but after the seal. Each undo below takes back one of them.
TEST(EditHistory, TypingIntoOneCellIsOneStepUntilAnotherCellOrASeal) {
    Table table;
    table.Type(0, "1");
    table.Type(0, "12");
    table.Type(0, "123");
    table.Type(1, "4");
    table.history.Seal();
    table.Type(1, "45");
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.cells, (Cells{"123", "4", "c"}));
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.cells, (Cells{"123", "b", "c"}));
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.cells, (Cells{"a", "b", "c"}));
    ASSERT_TRUE(table.Redo());
    table.Type(0, "1234");  // after an undo or redo, typing starts a step of its own
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.cells, (Cells{"123", "b", "c"}));
}

// A kept empty step would make one undo appear to do nothing.
TEST(EditHistory, AnEmptyStepIsNotKept) {
    EditHistory history;
    history.Record({});
    EXPECT_FALSE(history.CanUndo());
}
