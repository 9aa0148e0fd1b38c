#pragma once

#include "support/GuiTest.h"

#include <wx/msgdlg.h>

namespace test
{

/// Expects one message box, answers OK and keeps its text (title, a blank line, message).
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    explicit ExpectMessage(wxString& seen) : seen_(&seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *seen_ = dialog->GetTitle() + "\n\n" + dialog->GetMessage();
        return wxID_OK;
    }

private:
    wxString* seen_;
};

} // namespace test
