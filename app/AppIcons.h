#pragma once

#include <wx/iconbndl.h>

/// The application's thermometer icon at 16, 32 and 64 pixels, in that order.
wxIconBundle MakeAppIcons();
