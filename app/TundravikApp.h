#pragma once

#include <string>
#include <wx/app.h>

class TundravikFrame;

class TundravikApp : public wxApp
{
public:
    bool OnInit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

private:
    std::string databaseToOpen;
};

/// Creates and shows the main window of `app`; then opens `database`, if one is named, as
/// Open Database would.
TundravikFrame* ShowMainWindow(wxApp& app, const std::string& database);
