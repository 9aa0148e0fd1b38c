// File menu: New Database, Open Database and the recent files.
#include "FrameCommon.h"

#include "DataSources.h"
#include "DayZone.h"
#include "OpenProblem.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"
#include "obFactory.h"
#include "sqlDatabase.h"

#include <cstdio>
#include <wx/filename.h>
#include <wx/menu.h>

using frame::ShowMessage;

namespace
{

const char* const databaseWildcard = "Climate Observations database (*.clo)|*.clo|All files (*.*)|*.*";

/// "Could not open database ", followed by the store's reason when it knows more than that
/// SQLite refused the file (a database of another kind, or one another program keeps locked).
wxString CouldNotOpenText()
{
    const std::string& reason = obFactory::instance().open_error();
    return "Could not open database " + (reason.empty() ? wxString() : "\n\n" + ToDisplay(reason));
}

/// Whether a new file `path` can be made: its folder exists and takes new files.
bool CanCreateIn(const std::string& path)
{
    const wxString folder = wxFileName(FilePathText(path)).GetPath();
    const wxString where = folder.empty() ? wxString(".") : folder;
    return wxFileName::DirExists(where) && wxFileName::IsDirWritable(where);
}

} // namespace

void TundravikFrame::LoadFileHistory()
{
    fileHistory.Load(*config);
    for (size_t i = 0; i < fileHistory.GetCount(); ++i)
        recentAtStart.push_back(fileHistory.GetHistoryFile(i));
    fileHistory.UseMenu(fileMenu);
    fileHistory.AddFilesToMenu();
}

void TundravikFrame::OnNewDatabase(wxCommandEvent&)
{
    const wxArrayString paths =
        frame::ChooseFiles(this, _("New Climate Observations database"), "climate.clo", databaseWildcard, wxFD_SAVE);
    if (!paths.empty())
        CreateDatabase(FilePathBytes(paths[0]));
}

void TundravikFrame::CreateDatabase(const std::string& path)
{
    Guarded(path,
            [&]
            {
                if (wxFileName::FileExists(FilePathText(path)))
                {
                    if (ShowMessage("The file already exists, overwrite? ", path, wxOK | wxCANCEL) != wxOK)
                        return;
                    KeepWorkspace();
                    obFactory::instance().close();
                    std::remove(path.c_str());
                }
                else if (!CanCreateIn(path))
                {
                    // Told before the store lets go of the current database, which stays open.
                    ShowMessage("Could not create database", path);
                    return;
                }
                KeepWorkspace();
                if (obFactory::instance().open(path) == nullptr)
                {
                    ShowMessage("Could not create database", path);
                    ShowDatabaseClosed();
                    return;
                }
                ShowDatabaseOpened(path);
            });
}

void TundravikFrame::OnOpenDatabase(wxCommandEvent&)
{
    const wxArrayString paths = frame::ChooseFiles(this, _("Select Climate Observations database"), wxEmptyString,
                                            databaseWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!paths.empty())
        OpenDatabase(FilePathBytes(paths[0]));
}

void TundravikFrame::OnRecentFile(wxCommandEvent& event)
{
    const wxString path = fileHistory.GetHistoryFile(static_cast<size_t>(event.GetId() - wxID_FILE1));
    if (!path.empty())
        OpenDatabase(FilePathBytes(path));
}

void TundravikFrame::OpenDatabase(const std::string& path, OpenLookAhead* lookAhead)
{
    Guarded(path,
            [&]
            {
                if (!wxFileName::FileExists(FilePathText(path)))
                {
                    ShowMessage("The file does not exist: ", path);
                    RemoveFromHistory(path);
                    return;
                }
                // Looked at before the store lets go of the current database: a file that
                // will not open leaves that one open and on screen.
                std::unique_ptr<sqlDatabase> connection;
                const std::string problem = lookAhead != nullptr && lookAhead->path() == path
                                                ? lookAhead->Take(&connection)
                                                : OpenProblem(path, &connection);
                if (!problem.empty())
                {
                    ShowMessage("Could not open database (" + problem + ")", path);
                    RemoveFromHistory(path);
                    return;
                }
                KeepWorkspace();
                // The connection that looked the file over becomes the store's, as it found it.
                if (obFactory::instance().open(std::move(connection), true) == nullptr)
                {
                    ShowMessage(CouldNotOpenText(), path);
                    RemoveFromHistory(path);
                    ShowDatabaseClosed();
                    return;
                }
                ShowDatabaseOpened(path);
                RestoreWorkspace(path);
            });
}

void TundravikFrame::ShowDatabaseOpened(const std::string& path)
{
    fileHistory.AddFileToHistory(FilePathText(path));
    fileMenu->Enable(fileMenu->FindItem("Import"), true);
    StartWithWholeData();
    SetTitle("Tundravik - " + FilePathText(path));
    selectPanel->Reload();
    databasePath = path;
    databaseHasStations = frame::HasStations(obFactory::instance().database());
    history.Reset(DataSources::Get().Sources());
    UpdateFirstLook();
    // The line of what happened to the previous database goes; the zone of this one's dates
    // is said when it is not the computer's own.
    const std::string zone = DayZoneInUse();
    const std::string computer = ComputerZone();
    if (!zone.empty() && !SameZone(zone, computer))
        SetStatusText(wxString::Format(_("The dates of this database are in %s time, as it was made; this computer is in %s."),
                                       wxString::FromUTF8(zone), wxString::FromUTF8(computer.empty() ? "another zone" : computer)));
    else
        SetStatusText(wxString());
}

void TundravikFrame::ShowDatabaseClosed()
{
    // The store let go of the database it had before failing: nothing on screen may claim it.
    SetTitle(_("Tundravik - Norwegian climate data made easy"));
    SetStatusText(wxString());
    StartWithWholeData();
    selectPanel->Reload();
    DataSources::Get().Clear();
    DataSources::Get().NotifyListeners();
    databasePath.clear();
    databaseHasStations = false;
    history.Reset(DataSources::Get().Sources());
    UpdateFirstLook();
}

void TundravikFrame::StartWithWholeData()
{
    // Limits and a zoom chosen for the previous database would cut this one's data away.
    graphPanel->chartView->ResetView();
    graphPanel->LoadOptions();
    graphPanel->UpdateStatistics();
}

void TundravikFrame::RemoveFromHistory(const std::string& path)
{
    const wxString text = FilePathText(path);
    for (size_t i = 0; i < fileHistory.GetCount(); ++i)
    {
        if (fileHistory.GetHistoryFile(i) == text)
        {
            fileHistory.RemoveFileFromHistory(i);
            return;
        }
    }
}
