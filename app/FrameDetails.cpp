// File > Database Details: which file is open, what it holds, and the zone its dates are in.

#include "FrameCommon.h"

#include "DayZone.h"
#include "obFactory.h"
#include "obStation.h"
#include "sqlDatabase.h"

#include <sys/stat.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace
{

/// "2.4 MB", "512 KB", "812 bytes".
wxString FileSize(const std::string& path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        return _("size not known");
    // The size picks the unit before rounding: 2,516,582 bytes give "2.4 MB", while 1,048,575
    // bytes are still below the limit and show as "1024 KB".
    const double bytes = static_cast<double>(status.st_size);
    if (bytes >= 1024.0 * 1024.0)
        return wxString::Format("%.1f MB", bytes / (1024.0 * 1024.0));
    if (bytes >= 1024.0)
        return wxString::Format("%.0f KB", bytes / 1024.0);
    return wxString::Format("%.0f bytes", bytes);
}

} // namespace

const wxWindowID TundravikFrame::ID_MENU_DATABASE_DETAILS = wxNewId();

void TundravikFrame::AddDatabaseDetails(wxMenu* menu)
{
    menu->Append(ID_MENU_DATABASE_DETAILS, _("Database Details..."),
                 _("Show the open database's file, its stations and the time zone its dates are in"));
    menu->Enable(ID_MENU_DATABASE_DETAILS, false); // until a database is open
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowDatabaseDetails(); }, ID_MENU_DATABASE_DETAILS);
    // Asked again whenever the interface updates, so the item follows `databasePath` without the
    // open and close code having to switch it.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!databasePath.empty()); },
         ID_MENU_DATABASE_DETAILS);
}

// Builds the text apart from showing it. The result is UTF-8 and is empty unless there is both a
// path and a connection, which ShowDatabaseDetails takes as nothing to show.
std::string TundravikFrame::DatabaseDetails() const
{
    sqlDatabase* database = obFactory::instance().database();
    if (databasePath.empty() || database == nullptr)
        return std::string();
    // A new file has no station table before its first import: no stations.
    std::vector<sqlRef> stations;
    // The result is not tested, because a failed select simply leaves the list empty and the text
    // then says 0 stations.
    obStation::select_all(database, stations);
    const std::string recorded = RecordedDayZone(*database);
    const std::string computer = ComputerZone();
    // The computer's zone can be unknown; the same wording then serves both lines below that
    // mention it.
    const wxString computerText = computer.empty() ? wxString(_("not known")) : wxString::FromUTF8(computer);
    wxString text = FilePathText(databasePath) + "\n" + FileSize(databasePath) + ", ";
    // The count is passed twice for different ends: first to choose between singular and plural,
    // then as the printed value, cast to match %lu.
    text += wxString::Format(wxPLURAL("%lu station", "%lu stations", stations.size()),
                             static_cast<unsigned long>(stations.size()));
    text += "\n\n";
    if (recorded.empty())
        text += wxString::Format(_("Dates: no time zone is recorded yet; they are read in this computer's "
                                   "(%s) until an import records it."),
                                 computerText);
    else
        text += wxString::Format(_("Dates: in %s time, as recorded in the database."),
                                 wxString::FromUTF8(recorded));
    text += "\n" + wxString::Format(_("This computer: %s."), computerText);
    return text.utf8_string();
}

void TundravikFrame::ShowDatabaseDetails()
{
    // Empty details mean no database is open, and then no box appears.
    const std::string details = DatabaseDetails();
    if (!details.empty())
        wxMessageBox(wxString::FromUTF8(details), _("Database Details"), wxOK | wxCENTRE | wxICON_NONE, this);
}
