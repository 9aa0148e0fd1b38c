/*
 * Holds whole snapshots as a present between two stacks: Observe files the old present under undo
 * and drops the redo branch, while Undo and Redo push the present onto the opposite stack and pop
 * theirs.
 */
#include "UndoHistory.h"

namespace
{

// Only keys are compared; equal sizes keep j inside b.
bool SameEntries(const UndoHistory::Entries& a, const UndoHistory::Entries& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first)
            return false;
    return true;
}

} // namespace

void UndoHistory::Reset(const Entries& entries)
{
    present_ = entries;
    undo_.clear();
    redo_.clear();
}

void UndoHistory::Observe(const Entries& entries)
{
    if (SameEntries(entries, present_))
        return;
    undo_.push_back(present_);
    present_ = entries;
    redo_.clear();
}

const UndoHistory::Entries& UndoHistory::Undo()
{
    redo_.push_back(present_);
    present_ = undo_.back();
    undo_.pop_back();
    return present_;
}

const UndoHistory::Entries& UndoHistory::Redo()
{
    undo_.push_back(present_);
    present_ = redo_.back();
    redo_.pop_back();
    return present_;
}
