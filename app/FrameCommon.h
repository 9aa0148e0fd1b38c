#pragma once
// Helpers shared by the files that hold the main window's command groups.

#include "TundravikFrame.h"

#include "FilePath.h"
#include "StoredText.h"
#include "wxPanelSelect.h"

#include <exception>
#include <string>
#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

class sqlDatabase;
class wxTextEntry;

namespace frame
{

/// A message about the file at `path`, titled with that path.
int ShowMessage(const wxString& text, const std::string& path, long style = wxOK | wxCENTRE);

/// The paths the user chose in a file dialog, none when the dialog was cancelled.
wxArrayString ChooseFiles(wxWindow* parent, const wxString& title, const wxString& defaultFile,
                          const wxString& wildcard, long style);

/// The text field that has the keyboard, if one has.
wxTextEntry* FocusedText();

bool HasStations(sqlDatabase* database);

} // namespace frame

template <class Work> void TundravikFrame::Guarded(const std::string& path, Work&& work)
{
    try
    {
        work();
    }
    catch (const std::exception& failure)
    {
        // A BEGIN or COMMIT the database refused (locked, read-only, full) or a report the
        // importer could not take apart: what was committed before stays in the file.
        frame::ShowMessage(ToDisplay(failure.what()), path);
        selectPanel->Reload();
    }
}
