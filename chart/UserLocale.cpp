#include "UserLocale.h"

#include <clocale>
#include <wx/uilocale.h>

void UseUserLocale()
{
    // The framework's controls (the date pickers) ask its own locale object; the C library's
    // formatting follows the process locale.
    wxUILocale::UseDefault();
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}
