/*
 * Turns dropped names into byte paths, sorts them into one database and a list of reports, and
 * derives a database name from the reports. Sorting and naming are plain string work and do not
 * look at the disk.
 */
#include "FileDrop.h"

#include "FilePath.h"

#include <algorithm>
#include <cctype>

bool FileDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    std::vector<std::string> paths;
    for (const wxString& name : names)
        paths.push_back(FilePathBytes(name));
    handler_(paths);
    return true;
}

DroppedFiles SortDroppedFiles(const std::vector<std::string>& paths)
{
    DroppedFiles dropped;
    for (const std::string& path : paths)
    {
        // A path shorter than four bytes gets an empty ending and so counts as a report;
        // "Oslo.CLO" gives ".clo".
        std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
        std::transform(ending.begin(), ending.end(), ending.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ending == ".clo")
        {
            // Further databases in the same drop are left out altogether; they do not become
            // reports.
            if (dropped.database.empty())
                dropped.database = path;
        }
        else
            dropped.reports.push_back(path);
    }
    return dropped;
}

std::string SuggestedDatabaseName(const std::vector<std::string>& reports)
{
    if (reports.empty())
        return "climate.clo";
    const std::string& first = reports.front();
    const std::string::size_type slash = first.find_last_of('/');
    std::string stem = slash == std::string::npos ? first : first.substr(slash + 1);
    // Only the last ending goes: "/data/oslo.2015.xml" becomes "oslo.2015.clo", while ".xml"
    // leaves an empty stem and falls back to "climate.clo".
    const std::string::size_type dot = stem.find_last_of('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    // A name of dots and blanks alone names no file of its own.
    if (stem.find_first_not_of(". ") == std::string::npos)
        return "climate.clo";
    return stem + ".clo";
}
