#pragma once

// Include this instead of <wx/testing.h> in GUI tests: modal dialogs that a test does not
// expect fail the test instead of waiting for a person. So do wxWidgets assertions and errors
// or warnings sent to wxLog (wrap an expected one in a wxLogNull).

#include <gtest/gtest.h>
#include <wx/modalhook.h>

namespace test
{

/// The hook behind wxTEST_DIALOG: a dialog shown unexpectedly, or an expected one that
/// never came, is a test failure.
class FailingModalHook;

/// Delivers every pending and queued event (registry notifications, paint, size) and
/// destroys the windows closed meanwhile.
void PumpEvents();

/// While one lives, modal dialogs show for real, as a person sees them; the test closes them.
class RealDialogs
{
public:
    RealDialogs();
    ~RealDialogs();
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;
};

/// The folder that stands in for the user's home during GUI tests.
const std::string& FakeHome();

} // namespace test

#include <wx/testing.h>

namespace test
{
class FailingModalHook : public wxTestingModalHook
{
public:
    FailingModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func), file_(file), line_(line)
    {
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        // The base class has already reported a dialog it did not expect, then lets it through
        // to be shown, where it would wait for a person: dismiss it instead.
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
    void ReportFailure(const wxString& message) override
    {
        ADD_FAILURE_AT(file_, line_) << message.utf8_string();
    }

private:
    const char* file_;
    int line_;
};
} // namespace test

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS test::FailingModalHook
