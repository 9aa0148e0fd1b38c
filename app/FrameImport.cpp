// File > Import and files dropped on the window.
#include "FrameCommon.h"

#include "DataSources.h"
#include "FileDrop.h"
#include "ImportRun.h"
#include "obFactory.h"

namespace
{

const char* const reportWildcard = "Obsidra XML file (*.xml)|*.xml|All files (*.*)|*.*";

} // namespace

void TundravikFrame::OnImportXml(wxCommandEvent&)
{
    const wxArrayString chosen =
        frame::ChooseFiles(this, _("Import Obsidra XML file"), wxEmptyString, reportWildcard,
                    wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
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
    ImportXmlFiles(paths);
    if (obFactory::instance().database() != nullptr)
        RestoreEntries(shown);
}

void TundravikFrame::DropFiles(const std::vector<std::string>& paths)
{
    const DroppedFiles dropped = SortDroppedFiles(paths);
    if (!dropped.database.empty())
        OpenDatabase(dropped.database);
    if (!dropped.reports.empty())
        ImportReports(dropped.reports);
}

void TundravikFrame::ImportXmlFile(const std::string& path)
{
    ImportXmlFiles({path});
}

void TundravikFrame::ImportXmlFiles(const std::vector<std::string>& paths)
{
    RunImports(this, paths,
               [this]
               {
                   selectPanel->Reload();
                   databaseHasStations = frame::HasStations(obFactory::instance().database());
                   UpdateFirstLook();
               });
}
