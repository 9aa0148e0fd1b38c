#pragma once

#include <wx/frame.h>

class TundravikFrame : public wxFrame
{
public:
    TundravikFrame(wxWindow* parent, wxWindowID id);
};
