#pragma once

// The Import command's work: the chosen reports go in one after the other behind a progress
// dialog whose Cancel stops them, each failure is shown as it happens, and what came in is
// told in the status bar, and in a box when there were several reports.

#include "ImportProgress.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct OpenImportOptions;
class wxFrame;
class wxProgressDialog;
class wxWindow;

/// The dialog's text for `position`: the report, the stage with its station, the rows.
std::string ProgressText(const ImportPosition& position);

/// Shows how far a run of imports is in a progress dialog; its Cancel asks the run to stop.
class ProgressDialogSink : public ImportProgress
{
public:
    /// The dialog is sized for the longest of `paths`.
    ProgressDialogSink(wxWindow* parent, const std::vector<std::string>& paths);
    ~ProgressDialogSink() override;
    ProgressDialogSink(const ProgressDialogSink&) = delete;
    ProgressDialogSink& operator=(const ProgressDialogSink&) = delete;

    bool Update(const ImportPosition& position) override;
    wxProgressDialog* Dialog() const { return dialog_; }

private:
    wxProgressDialog* dialog_;
    int report_ = 0;
    std::chrono::steady_clock::time_point shown_;
};

/// Imports `paths`, in this order, into the open database from `frame`, telling `progress`
/// (by default a progress dialog) how far it is; `reload` runs after every report tried. Files
/// of every format go in; station lists after the series files.
void RunImports(wxFrame* frame, const std::vector<std::string>& paths, const std::function<void()>& reload,
                ImportProgress* progress = nullptr);
void RunImports(wxFrame* frame, const std::vector<std::string>& paths, const std::function<void()>& reload,
                ImportProgress* progress, const OpenImportOptions& options);
