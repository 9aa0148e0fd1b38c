#include "TundravikApp.h"

#include "CommandLine.h"
#include "OpenProblem.h"
#include "TundravikFrame.h"
#include "UserLocale.h"

#include <memory>
#include <wx/cmdline.h>
#include <wx/image.h>

bool TundravikApp::OnInit()
{
    // The command line has been checked before the display was opened; this takes the file.
    if (!wxApp::OnInit())
        return false;
    wxInitAllImageHandlers();
    UseUserLocale();
    ShowMainWindow(*this, databaseToOpen);
    return true;
}

void TundravikApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    DescribeCommandLine(parser);
}

bool TundravikApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    databaseToOpen = DatabaseToOpen(parser);
    return true;
}

TundravikFrame* ShowMainWindow(wxApp& app, const std::string& database)
{
    // The file is looked over while the window is built and shown; the last database, which
    // the window's settings name, while it is shown.
    std::unique_ptr<OpenLookAhead> lookAhead;
    if (!database.empty())
        lookAhead = std::make_unique<OpenLookAhead>(database);
    auto* frame = new TundravikFrame(nullptr, -1);
    const std::string last = database.empty() ? frame->LastDatabaseToOpen() : std::string();
    if (!last.empty())
        lookAhead = std::make_unique<OpenLookAhead>(last);
    frame->Show();
    app.SetTopWindow(frame);
    if (!database.empty())
        frame->OpenDatabase(database, lookAhead.get());
    else
        frame->OpenLastDatabase(lookAhead.get());
    return frame;
}
