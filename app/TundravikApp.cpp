#include "TundravikApp.h"

#include "TundravikFrame.h"

#include <wx/image.h>

bool TundravikApp::OnInit()
{
    wxInitAllImageHandlers();
    auto* frame = new TundravikFrame(nullptr, -1);
    frame->Show();
    SetTopWindow(frame);
    return true;
}
