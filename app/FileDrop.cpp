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
        std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
        std::transform(ending.begin(), ending.end(), ending.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ending == ".clo")
        {
            if (dropped.database.empty())
                dropped.database = path;
        }
        else
            dropped.reports.push_back(path);
    }
    return dropped;
}
