#pragma once

// A main window that keeps its recent-file list in the test's own configuration file, and
// a message box expectation that checks what the box says.

#include "TundravikFrame.h"
#include "support/GuiTest.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <wx/fileconf.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include "DataSources.h"
#include "obFactory.h"

namespace test
{

/// A message box with exactly this text, title and buttons, answered with `answer`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    ExpectMessage(const std::string& text, const std::string& title, long buttons = wxOK | wxCENTRE,
                  int answer = wxID_OK)
        : text_(text), title_(title), buttons_(buttons), answer_(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* box) const override
    {
        EXPECT_EQ(box->GetMessage().utf8_string(), text_);
        EXPECT_EQ(box->GetTitle().utf8_string(), title_);
        const long buttonsAndPlace = wxOK | wxCANCEL | wxYES_NO | wxCENTRE;
        EXPECT_EQ(box->GetMessageDialogStyle() & buttonsAndPlace, buttons_) << text_;
        EXPECT_EQ(box->GetMessageDialogStyle() & wxICON_MASK, wxICON_NONE) << text_;
        return answer_;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + text_ + "\""; }

private:
    std::string text_;
    std::string title_;
    long buttons_;
    int answer_;
};

class AppTest : public testing::Test
{
protected:
    void SetUp() override { frame = OpenFrame(); }

    void TearDown() override
    {
        if (frame)
        {
            wxWeakRef<TundravikFrame> alive(frame);
            frame->Close();
            PumpEvents();
            EXPECT_FALSE(alive) << "the main window is still there after closing it";
        }
        obFactory::instance().close();
        DataSources::Get().Clear();
    }

    TundravikFrame* OpenFrame()
    {
        return new TundravikFrame(nullptr, -1,
                                  std::make_unique<wxFileConfig>("Tundravik", "Varnholt", configPath,
                                                                 wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
    }

    TempDir dir;
    std::string configPath = dir.file("tundravik.conf");
    TundravikFrame* frame = nullptr;
};

} // namespace test
