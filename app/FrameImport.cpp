// File > Import and files dropped on the window.
#include "FrameCommon.h"

#include "DataSources.h"
#include "FileDrop.h"
#include "ImportDialog.h"
#include "ImportRun.h"
#include "obFactory.h"

#include <wx/menu.h>
#include <wx/statusbr.h>

namespace
{

const char* const reportWildcard = "Obsidra XML file (*.xml)|*.xml|All files (*.*)|*.*";

} // namespace

void TundravikFrame::OnImportXml(wxCommandEvent&)
{
    const wxArrayString chosen =
        frame::ChooseFiles(this, _("Import Obsidra XML file"), wxEmptyString, reportWildcard,
                    wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    // A cancelled dialog gives no paths, so nothing is imported.
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
        paths.push_back(FilePathBytes(path));
    if (!paths.empty())
        ImportReports(paths);
}

void TundravikFrame::ImportReports(const std::vector<std::string>& paths)
{
    // Reloading the selection after each report empties the registry; the chart keeps what
    // it showed, with the new values.
    const UndoHistory::Entries shown = DataSources::Get().Sources();
    // `shown` is a copy taken before this call; a reference into the registry would be emptied
    // along with it.
    ImportXmlFiles(paths);
    // Restoring also resets undo, so an import cannot be stepped back over. The keys of dropped
    // entries are not reported here, unlike in ImportOpenData.
    if (obFactory::instance().database() != nullptr)
        RestoreEntries(shown);
}

// A dropped database is opened before the reports are imported, so that files dropped together end
// up in it: "a.clo" with "b.xml" opens the first and then imports the second.
void TundravikFrame::DropFiles(const std::vector<std::string>& paths)
{
    const DroppedFiles dropped = SortDroppedFiles(paths);
    if (!dropped.database.empty())
        OpenDatabase(dropped.database);
    // Reports dropped on a window without a database: a new one for them, named after the first.
    if (!dropped.reports.empty() && obFactory::instance().database() == nullptr && dropped.database.empty())
    {
        // The save dialog is not asked to confirm overwriting, because CreateDatabase puts that
        // question itself.
        const wxArrayString chosen =
            frame::ChooseFiles(this, _("New Climate Observations database"),
                               FilePathText(SuggestedDatabaseName(dropped.reports)),
                               "Climate Observations database (*.clo)|*.clo|All files (*.*)|*.*", wxFD_SAVE);
        // Cancelling the name cancels the whole drop; the reports would have no database to go
        // into.
        if (chosen.empty())
            return;
        CreateDatabase(FilePathBytes(chosen[0]));
    }
    if (!dropped.reports.empty())
        ImportReports(dropped.reports);
}

void TundravikFrame::ImportXmlFile(const std::string& path)
{
    ImportXmlFiles({path});
}

void TundravikFrame::ImportXmlFiles(const std::vector<std::string>& paths)
{
    // The callback brings the window up to date with the stored data: the station list first, then
    // the flag that says whether there are stations, then the hint, which has to come last because
    // it follows that flag.
    RunImports(this, paths,
               [this]
               {
                   selectPanel->Reload();
                   databaseHasStations = frame::HasStations(obFactory::instance().database());
                   UpdateFirstLook();
               });
}

void TundravikFrame::AddOpenDataImport(wxMenu* menu)
{
    // The ids are made here and used only for the two items and their handlers, so no other code
    // can refer to these commands by id.
    const wxWindowID openData = wxWindow::NewControlId();
    const wxWindowID table = wxWindow::NewControlId();
    // In a menu label a single & marks the shortcut letter, so the name needs && to show one; the
    // help text is shown as it stands and has just one.
    menu->Append(openData, _("Open Data (GHCN-Daily, ECA&&D, MET Norway, NOAA CSV)..."),
                 _("Import station series of GHCN-Daily, ECA&D, MET Norway's download or NOAA's CSV, and their "
                   "station lists"));
    menu->Append(table, _("Table with a Date Column..."),
                 _("Import a table of dates and temperatures after choosing its columns"));
    Bind(wxEVT_MENU, &TundravikFrame::OnImportOpenData, this, openData);
    Bind(wxEVT_MENU, &TundravikFrame::OnImportTable, this, table);
}

void TundravikFrame::OnImportOpenData(wxCommandEvent&)
{
    const wxArrayString chosen = frame::ChooseFiles(this, _("Import open station data"), wxEmptyString,
                                                    openDataWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (chosen.empty())
        return;
    // The options are asked once, after the files, and hold for all the files chosen. Cancelling
    // either dialog imports nothing.
    OpenDataDialog choices(this);
    if (choices.ShowModal() != wxID_OK)
        return;
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
        paths.push_back(FilePathBytes(path));
    ImportOpenData(paths, choices.Options());
}

void TundravikFrame::OnImportTable(wxCommandEvent&)
{
    // Only one file can be chosen here, since the columns picked in the next dialog are those of
    // this particular table.
    const wxArrayString chosen = frame::ChooseFiles(this, _("Import a table"), wxEmptyString,
                                                    "Text tables (*.csv;*.txt;*.tsv)|*.csv;*.txt;*.tsv|All files (*.*)|*.*",
                                                    wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chosen.empty())
        return;
    const std::string path = FilePathBytes(chosen[0]);
    TableImportDialog mapping(this, path);
    if (mapping.ShowModal() != wxID_OK)
        return;
    ImportOpenData({path}, mapping.Options());
}

// Works like ImportReports but passes the reading options along and looks at which entries were
// lost. The shown entries are copied before the import for the same reason as there.
void TundravikFrame::ImportOpenData(const std::vector<std::string>& paths, const OpenImportOptions& options)
{
    const UndoHistory::Entries shown = DataSources::Get().Sources();
    RunImports(this, paths,
               [this]
               {
                   selectPanel->Reload();
                   databaseHasStations = frame::HasStations(obFactory::instance().database());
                   UpdateFirstLook();
               },
               nullptr, options);
    // Without a database there is nothing to restore the entries against, and the registry is left
    // as it is.
    if (obFactory::instance().database() == nullptr)
        return;
    // An entry whose station now shares its name with a station just imported names no
    // station any more: say so rather than drop it without a word.
    for (const std::string& key : RestoreEntries(shown))
    {
        const std::string shared = DataSources::SharedNameNote(key);
        // An empty note means the entry was dropped for another reason than a shared name, and it
        // is passed over without a message.
        if (!shared.empty())
        {
            // Added to the text already in the status bar, so that what stood there is not lost.
            // Only the first shared name is told, which keeps the line short.
            SetStatusText(GetStatusBar()->GetStatusText() + "; " + _("left out of the chart: ") + ToDisplay(shared));
            break;
        }
    }
}
