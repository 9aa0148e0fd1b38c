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
    // Our own texts are English: the toolkit's (the buttons of a message box, the questions of
    // a file dialog) speak English too, so that no box mixes two languages. Dates, month
    // names and the calendar keep the user's locale.
    std::setlocale(LC_MESSAGES, "C");
}
