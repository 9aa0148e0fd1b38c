#pragma once

#include <wx/iconbndl.h>

/// The application's thermometer icon at 16, 32 and 64 pixels, in that order: the installed
/// pictures (data/icons/hicolor), compiled in, with their shading at the edges.
wxIconBundle MakeAppIcons();
