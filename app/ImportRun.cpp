#include "ImportRun.h"

#include "FilePath.h"
#include "LogCapture.h"
#include "OpenDataImport.h"
#include "ReportImport.h"
#include "StoredText.h"
#include "obFactory.h"

#include <algorithm>
#include <memory>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

namespace
{

// The gauge counts thousandths of the whole run.
constexpr int gaugeRange = 1000;

int GaugeValue(const ImportPosition& at)
{
    double inReport = 0;
    if (at.stations > 0 && !at.stationList)
        inReport = static_cast<double>(at.station) / at.stations;
    const double done = (at.report - 1 + inReport) / std::max(at.reports, 1);
    return std::clamp(static_cast<int>(done * gaugeRange), 0, gaugeRange - 1);
}

void ShowMessage(const wxString& text, const std::string& path)
{
    wxMessageBox(text, FilePathText(path), wxOK | wxCENTRE | wxICON_NONE, nullptr);
}

} // namespace

std::string ProgressText(const ImportPosition& at)
{
    std::string text = "Report " + std::to_string(at.report) + " of " + std::to_string(at.reports) + ": " +
                       FileNameOf(at.path) + "\n";
    if (at.stations == 0)
        text += "Reading the file";
    else if (at.stationList)
        text += "Storing the station list: " + std::to_string(std::min(at.station + 1, at.stations)) +
                " of " + std::to_string(at.stations);
    else
        text += "Storing station " + std::to_string(std::min(at.station + 1, at.stations)) + " of " +
                std::to_string(at.stations);
    return text + "\n" + std::to_string(at.rows) + " values stored";
}

ProgressDialogSink::ProgressDialogSink(wxWindow* parent, const std::vector<std::string>& paths)
{
    // The dialog keeps the size its first text asks for: make that the widest it will show.
    ImportPosition widest;
    widest.report = widest.reports = std::max<int>(static_cast<int>(paths.size()), 99);
    widest.stations = widest.station = 9999;
    widest.rows = 99999999;
    for (const std::string& path : paths)
        if (FileNameOf(path).size() > FileNameOf(widest.path).size())
            widest.path = path;
    dialog_ = new wxProgressDialog(_("Importing"), FilePathText(ProgressText(widest)), gaugeRange, parent,
                                   wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
}

ProgressDialogSink::~ProgressDialogSink()
{
    // Gone at once, like the stack object the dialog is made to be: a deferred destruction
    // could outlive the window it belongs to.
    delete dialog_;
}

bool ProgressDialogSink::Update(const ImportPosition& at)
{
    // A new report at once, otherwise ten times a second: every update lets the windows
    // repaint and the Cancel button be clicked.
    const auto now = std::chrono::steady_clock::now();
    if (at.report == report_ && now - shown_ < std::chrono::milliseconds(100))
        return !dialog_->WasCancelled();
    report_ = at.report;
    shown_ = now;
    return dialog_->Update(GaugeValue(at), FilePathText(ProgressText(at)));
}

void RunImports(wxFrame* frame, const std::vector<std::string>& chosen, const std::function<void()>& reload,
                ImportProgress* progress, const OpenImportOptions& options)
{
    // Station lists after the series files, so that they name the stations those bring.
    const std::vector<std::string> paths = ImportOrder(chosen);
    sqlDatabase* database = obFactory::instance().database();
    if (database == nullptr)
    {
        for (const std::string& path : paths)
            ShowMessage("Could not import XML, no database open", path);
        return;
    }
    // Another program may have changed its tables since it was opened: an import would then
    // store nothing.
    const std::string misfit = obFactory::misfit(*database);
    if (!misfit.empty())
    {
        for (const std::string& path : paths)
            ShowMessage("Could not import XML, the database is not a climate observations database: " +
                            ToDisplay(misfit) + ".",
                        path);
        return;
    }
    std::unique_ptr<ProgressDialogSink> dialog;
    if (!progress)
    {
        dialog = std::make_unique<ProgressDialogSink>(frame, paths);
        progress = dialog.get();
    }
    ImportPosition position;
    position.reports = static_cast<int>(paths.size());
    std::vector<std::string> lines;
    std::string zoneNote;
    int imported = 0;
    bool stopped = false;
    for (const std::string& path : paths)
    {
        if (stopped)
        {
            lines.push_back("Not started: " + FileNameOf(path));
            continue;
        }
        ++position.report;
        FileOutcome outcome;
        {
            // The reader's complaint about a file it could not read comes back in the outcome
            // and goes into this report's one box, not into a log window of its own.
            LogCapture complaints;
            outcome = ImportFile(database, path, progress, position, options);
        }
        if (!outcome.zoneNote.empty())
            zoneNote = outcome.zoneNote;
        if (outcome.imported)
        {
            ++imported;
            lines.push_back("Imported " + outcome.SummaryText(path));
        }
        else if (outcome.stopped)
        {
            stopped = true;
            lines.push_back(outcome.StoppedText(path));
        }
        else
        {
            lines.push_back("Could not import " + FileNameOf(path));
            const std::string reason = outcome.error.empty() ? outcome.readError : outcome.error;
            const char* prefix = outcome.format == FileFormat::XmlReport ? "Could not import XML, " : "Could not import: ";
            ShowMessage(outcome.failure.empty() ? prefix + ToDisplay(reason)
                                                : ToDisplay(outcome.failure),
                        path);
        }
        // Stations stored before a failure or a stop are there to choose as well.
        reload();
    }
    dialog.reset();
    // The zone note stands after the outcome, on the same line.
    if (!zoneNote.empty())
        lines.front() += " (" + zoneNote + ")";
    if (paths.size() == 1)
    {
        frame->SetStatusText(FilePathText(lines.front()));
        if (stopped)
            ShowMessage(FilePathText(lines.front()), paths.front());
        return;
    }
    frame->SetStatusText(FilePathText("Imported " + std::to_string(imported) + " of " +
                                      std::to_string(paths.size()) + " reports" +
                                      (stopped ? "; stopped by the user" : "")));
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    wxMessageBox(FilePathText(text), _("Import"), wxOK | wxCENTRE | wxICON_NONE, nullptr);
}

void RunImports(wxFrame* frame, const std::vector<std::string>& paths, const std::function<void()>& reload,
                ImportProgress* progress)
{
    RunImports(frame, paths, reload, progress, OpenImportOptions{});
}
