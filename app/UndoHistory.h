#pragma once

#include "DataSources.h"

#include <vector>

/// Undo and redo of the registry's entries: a snapshot of all entries per change, taken as
/// the registry tells its listeners, so that every panel's change (Add, Remove, Remove All,
/// a double click that replaces the chart, running averages and summaries) is one step.
class UndoHistory
{
public:
    using Entries = DataSources::SourceMap;

    /// Starts a new history whose present is `entries` (after New, Open, an import).
    void Reset(const Entries& entries);
    /// Takes `entries` as the present; when they differ from it, the present so far becomes
    /// the step Undo goes back to, and what could be redone is forgotten.
    void Observe(const Entries& entries);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    /// The entries one step back, which become the present; the present can be redone.
    /// Only when CanUndo.
    const Entries& Undo();
    /// The entries one step forward again. Only when CanRedo.
    const Entries& Redo();

private:
    Entries present_;
    std::vector<Entries> undo_;
    std::vector<Entries> redo_;
};
