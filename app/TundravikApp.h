#pragma once

#include <wx/app.h>

class TundravikApp : public wxApp
{
public:
    bool OnInit() override;
};
