#pragma once

// A main window that keeps its recent-file list in the test's own configuration file, and
// a message box expectation that checks what the box says.

#include "TundravikFrame.h"
#include "support/GuiTest.h"
#include "support/TempDir.h"

#include <memory>
#include <sqlite3.h>
#include <string>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/fileconf.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include "DataSources.h"
#include "obFactory.h"

namespace test
{

/// Runs one statement on its own connection and gives the first column of the first row.
inline std::string QueryValue(const std::string& database, const std::string& sql)
{
    sqlite3* handle = nullptr;
    std::string value;
    if (sqlite3_open(database.c_str(), &handle) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return value;
}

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

/// The text on the clipboard.
inline std::string ClipboardText()
{
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    return data.GetText().utf8_string();
}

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
