// Runs the GUI tests inside one real wxApp that shows nothing to a person. The user's
// home and configuration are replaced by a temporary folder before wxWidgets starts.

#include "support/GuiTest.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <memory>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/window.h>

namespace
{

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

bool realDialogs = false;

/// Last line of defence: any modal dialog no test asked for fails the run and is cancelled.
class UnexpectedDialogHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (realDialogs)
            return wxID_NONE;
        wxString text = dialog->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            text += " / " + box->GetMessage();
        ADD_FAILURE() << "unexpected modal dialog: " << text.utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

/// wxWidgets would collect errors and warnings and show them in a modal box when the log is
/// flushed, which may be after the tests, at exit, with nobody to close it. Here they fail the
/// test that logged them (wrap an expected one in wxLogNull); other messages go to stderr.
class FailingLog : public wxLog
{
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override
    {
        if (level <= wxLOG_Warning)
            ADD_FAILURE() << "wx log: " << message.utf8_string();
        else
            fprintf(stderr, "%s\n", message.utf8_string().c_str());
    }
};

std::unique_ptr<test::TempDir> fakeHome;

} // namespace

namespace test
{

void PumpEvents()
{
    for (int round = 0; round < 5; ++round)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

RealDialogs::RealDialogs()
{
    realDialogs = true;
}

RealDialogs::~RealDialogs()
{
    realDialogs = false;
}

const std::string& FakeHome()
{
    return fakeHome->path();
}

} // namespace test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    fakeHome = std::make_unique<test::TempDir>();
    setenv("HOME", fakeHome->path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fakeHome->path() + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (fakeHome->path() + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (fakeHome->path() + "/.cache").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start wxWidgets (is there a display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    delete wxLog::SetActiveTarget(new FailingLog);
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
        {
            ADD_FAILURE_AT(file.utf8_string().c_str(), line)
                << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
                << msg.utf8_string();
        });

    int result;
    {
        UnexpectedDialogHook guard;
        guard.Register();
        result = RUN_ALL_TESTS();
        guard.Unregister();
    }

    wxTheApp->OnExit();
    wxEntryCleanup();
    fakeHome.reset();
    return result;
}
