#pragma once

// Include this instead of <wx/testing.h> in GUI tests: modal dialogs that a test does not
// expect fail the test instead of waiting for a person.

#include <gtest/gtest.h>
#include <wx/modalhook.h>

namespace test
{

/// The hook behind wxTEST_DIALOG: a dialog shown unexpectedly, or an expected one that
/// never came, is a test failure.
class FailingModalHook;

/// Delivers every pending and queued event (registry notifications, paint, size).
void PumpEvents();

/// The folder that stands in for the user's home during GUI tests.
const std::string& FakeHome();

} // namespace test

#include <wx/testing.h>

namespace test
{
class FailingModalHook : public wxTestingModalHook
{
public:
    FailingModalHook(const char* file, int line, const char* func) : wxTestingModalHook(file, line, func) {}

protected:
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_string(); }
};
} // namespace test

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS test::FailingModalHook
