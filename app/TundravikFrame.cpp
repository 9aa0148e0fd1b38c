#include "TundravikFrame.h"

TundravikFrame::TundravikFrame(wxWindow* parent, wxWindowID id)
    : wxFrame(parent, id, _("Tundravik - Norwegian climate data made easy"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "id")
{
    SetClientSize(1200, 740);
}
