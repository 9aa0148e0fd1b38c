// Edit > Undo and Redo, and the chart's entries kept per database between sessions.
#include "FrameCommon.h"

#include "DataSources.h"
#include "FilePath.h"
#include "Workspace.h"
#include "obFactory.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"

#include <set>
#include <wx/textentry.h>

void TundravikFrame::StepHistory(bool forward)
{
    wxTextEntry* text = frame::FocusedText();
    // A text field with the keyboard goes first, but only while it has a step of its own in this
    // direction; after that the same command steps the chart's entries.
    if (text != nullptr && (forward ? text->CanRedo() : text->CanUndo()))
        forward ? text->Redo() : text->Undo();
    else
        forward ? Redo() : Undo();
}

void TundravikFrame::Undo()
{
    // The history is moved only when it has a step, and the entries it returns replace the whole
    // registry, not just the entry that changed.
    if (CanUndo())
        DataSources::Get().Replace(history.Undo());
}

void TundravikFrame::Redo()
{
    if (CanRedo())
        DataSources::Get().Replace(history.Redo());
}

// Has to run while `databasePath`, the registry and the chart still belong to the database being
// left, which is why the open and create paths call it before the store changes over. Without a
// path or a connection it does nothing.
void TundravikFrame::KeepWorkspace()
{
    if (databasePath.empty() || obFactory::instance().database() == nullptr)
        return;
    Workspace workspace;
    for (const auto& entry : DataSources::Get().Sources())
        workspace.entries.push_back(entry.first);
    // Hidden entries are kept by key beside the full list, so they come back on the chart's list
    // but still hidden.
    workspace.hidden = graphPanel->chartView->GetHiddenKeys();
    workspace.settings = graphPanel->chartView->chartSettings;
    SaveWorkspace(*config, databasePath, workspace);
    // Into the shared file, in place of this database's part only.
    std::string error;
    if (!configPath.empty() && !UserConfig::KeepWorkspace(configPath, databasePath, workspace, error))
        SetStatusText(FilePathText(error));
}

// Restores in a fixed order: settings, then entries, then what is hidden, then one rebuild of the
// chart. A database with no kept workspace leaves everything as it is.
void TundravikFrame::RestoreWorkspace(const std::string& path)
{
    std::vector<std::string> damaged;
    const std::optional<Workspace> workspace = LoadWorkspace(*config, path, &damaged);
    if (!workspace)
        return;
    wxChartPanelGraph& view = *graphPanel->chartView;
    view.chartSettings = workspace->settings;
    graphPanel->LoadOptions();
    UndoHistory::Entries entries;
    // A key that cannot be read back is skipped. The map uses the key the entry itself gives, not
    // the stored text, so later lookups match the registry.
    for (const std::string& key : workspace->entries)
        if (const std::optional<DataSource> entry = DataSource::FromKey(key))
            entries.emplace(entry->Key(), *entry);
    const std::vector<std::string> dropped = RestoreEntries(entries);
    // This must follow RestoreEntries, since only then does the registry hold just the entries
    // that survived; hidden keys of dropped ones are passed over.
    for (const std::string& key : workspace->hidden)
        if (DataSources::Get().Find(key) != nullptr)
            view.SetHidden(key, true);
    view.RebuildChart();
    // Names the first unreadable part and counts the rest: three damaged parts read as the first
    // "and 2 more". The note on dropped entries below replaces this one when both apply.
    if (!damaged.empty())
        SetStatusText(wxString::Format(_("Left out of the kept workspace, not readable: %s"),
                                       wxString::FromUTF8(damaged.front())) +
                      (damaged.size() > 1 ? wxString::Format(_(" and %zu more"), damaged.size() - 1) : wxString()));
    if (!dropped.empty())
    {
        // A name that other stations have taken since is not gone: say which stations bear it.
        const std::string shared = DataSources::SharedNameNote(dropped.front());
        wxString note = !shared.empty() ? _("Left out of the chart: ") + ToDisplay(shared)
                                        : wxString::Format(_("Left out of the chart, no longer in this database: %s"),
                                                           ToDisplay(dropped.front()));
        if (dropped.size() > 1)
            note += wxString::Format(_(" and %zu more"), dropped.size() - 1);
        SetStatusText(note);
    }
}

// Puts the entries into the registry, keeps those that yield a series and returns the keys of the
// others. Undo starts afresh from the result, so steps from before the call cannot be taken back.
std::vector<std::string> TundravikFrame::RestoreEntries(const UndoHistory::Entries& entries)
{
    DataSources& registry = DataSources::Get();
    std::vector<std::string> dropped;
    if (!entries.empty())
    {
        // All entries have to go in first, because whether one still has data shows only in the
        // series the registry computes.
        registry.Replace(entries);
        // An entry whose station or table is gone computes no series: leave it out.
        std::set<std::string> computed;
        for (const auto& series : registry.Series())
            computed.insert(series->key());
        UndoHistory::Entries kept;
        for (const auto& entry : entries)
        {
            if (computed.count(entry.first) > 0)
                kept.insert(entry);
            else
                dropped.push_back(entry.first);
        }
        // The second replacement is needed only when something was dropped; otherwise the registry
        // already holds the right set.
        if (!dropped.empty())
            registry.Replace(kept);
    }
    history.Reset(registry.Sources());
    UpdateFirstLook();
    return dropped;
}
