// The GUI tests rely on these: a dialog is answered by the test or fails it, and never waits
// for a person; wxWidgets' own assertions fail the test that set them off.

#include "support/GuiTest.h"

#include <gtest/gtest-spi.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace
{

TEST(GuiHarness, ExpectedMessageBoxIsAnsweredAsTheTestSays)
{
    const struct
    {
        int answer;
        int result;
    } cases[] = {{wxOK, wxOK}, {wxCANCEL, wxCANCEL}};
    for (const auto& c : cases)
    {
        int result = 0;
        wxTEST_DIALOG(result =
                          wxMessageBox("The file already exists, overwrite? ", "/tmp/x.clo", wxOK | wxCANCEL),
                      wxExpectModal<wxMessageDialog>(c.answer));
        EXPECT_EQ(result, c.result);
    }
}

TEST(GuiHarness, MessageBoxNobodyExpectedFailsAndReturns)
{
    EXPECT_NONFATAL_FAILURE(wxMessageBox("nobody asked for this box"), "nobody asked for this box");
}

TEST(GuiHarness, DialogOtherThanTheExpectedOneFailsOnce)
{
    EXPECT_NONFATAL_FAILURE(
        wxTEST_DIALOG(wxMessageBox("a box instead"), wxExpectModal<wxFileDialog>("/tmp/report.xml")),
        "a box instead");
}

TEST(GuiHarness, ExpectedDialogThatNeverCameFails)
{
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG((void)0, wxExpectModal<wxMessageDialog>(wxOK)), "was not shown");
}

TEST(GuiHarness, WxAssertionsFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("our own check"), "our own check");

    // One inside the library, from a misuse a real handler could make.
    wxMenu menu;
    EXPECT_NONFATAL_FAILURE(menu.Enable(12345, false), "wx assertion");
}

TEST(GuiHarness, AssertionInAQueuedHandlerFailsTheTest)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "harness");
    frame->Bind(wxEVT_MENU, [](wxCommandEvent&) { wxFAIL_MSG("raised while handling a command"); });
    frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU));
    EXPECT_NONFATAL_FAILURE(test::PumpEvents(), "raised while handling a command");
    frame->Destroy();
    test::PumpEvents();
}

TEST(GuiHarness, LoggedErrorsFailTheTestInsteadOfWaitingInABox)
{
    EXPECT_NONFATAL_FAILURE(wxLogError("disk full"), "disk full");
    EXPECT_NONFATAL_FAILURE(wxLogWarning("odd value"), "odd value");
    wxLogMessage("just information");
    wxLogNull quiet;
    wxLogError("an error this test expects");
}

} // namespace
