#include "FrameCommon.h"

#include "obStation.h"
#include "sqlDatabase.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/textentry.h>

namespace frame
{

/// A message about the file at `path`, titled with that path.
int ShowMessage(const wxString& text, const std::string& path, long style)
{
    return wxMessageBox(text, FilePathText(path), style | wxICON_NONE, nullptr);
}

/// The paths the user chose in a file dialog, none when the dialog was cancelled.
wxArrayString ChooseFiles(wxWindow* parent, const wxString& title, const wxString& defaultFile,
                          const wxString& wildcard, long style)
{
    wxFileDialog dialog(parent, title, wxEmptyString, defaultFile, wildcard, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    // GTK's dialog takes a name of its own whatever the constructor was given.
    dialog.SetName("filedlg");
    // Inside the screen the window is on, a 1024x768 one too.
    const int screen = wxDisplay::GetFromWindow(parent != nullptr ? parent : wxTheApp->GetTopWindow());
    const wxRect room = wxDisplay(screen == wxNOT_FOUND ? 0u : static_cast<unsigned>(screen)).GetClientArea();
    dialog.SetSize(wxSize(std::min(860, room.width - 40), std::min(580, room.height - 60)));
    wxArrayString paths;
    if (dialog.ShowModal() == wxID_OK)
        dialog.GetPaths(paths);
    return paths;
}

/// The text field that has the keyboard, if one has.
wxTextEntry* FocusedText()
{
    return dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
}

bool HasStations(sqlDatabase* database)
{
    std::vector<sqlRef> stations;
    return database != nullptr && obStation::select_all(database, stations) && !stations.empty();
}

} // namespace frame
