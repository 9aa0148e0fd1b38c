#pragma once

#include <wx/aboutdlg.h>

/// Everything the About box shows: name, version, owner notice, web site and description.
wxAboutDialogInfo MakeAboutInfo();
