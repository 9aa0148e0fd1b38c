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
    // Comes before the window, whose texts are translated while it is built.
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
    // The file named is looked over while the window is built and shown; the last database,
    // which the window's settings name, while it is shown.
    std::unique_ptr<OpenLookAhead> lookAhead;
    if (!database.empty())
        lookAhead = std::make_unique<OpenLookAhead>(database);
    auto* frame = new TundravikFrame(nullptr, -1);
    const std::string path = database.empty() ? frame->LastDatabaseToOpen() : database;
    if (lookAhead == nullptr && !path.empty())
        lookAhead = std::make_unique<OpenLookAhead>(path);
    frame->Show();
    app.SetTopWindow(frame);
    if (!path.empty())
        frame->OpenDatabase(path, lookAhead.get());
    return frame;
}
