#pragma once

#include <functional>
#include <string>
#include <vector>
#include <wx/dnd.h>

/// Files dropped on the main window, handed on as the file system's bytes.
class FileDrop : public wxFileDropTarget
{
public:
    using Handler = std::function<void(const std::vector<std::string>& paths)>;

    explicit FileDrop(Handler handler) : handler_(std::move(handler)) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    Handler handler_;
};

/// The dropped files sorted out: the first database among them (ending .clo, any case), and
/// every other file as a report to import, in the order dropped.
struct DroppedFiles
{
    std::string database;
    std::vector<std::string> reports;
};
DroppedFiles SortDroppedFiles(const std::vector<std::string>& paths);

/// The name New Database suggests for a database of `reports`: the first report's file name
/// with ".clo" for its ending ("oslo-2015.xml" gives "oslo-2015.clo"), "climate.clo" without one.
std::string SuggestedDatabaseName(const std::vector<std::string>& reports);
