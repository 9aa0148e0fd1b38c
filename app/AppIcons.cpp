/*
 * Builds one icon bundle from three XPM pictures compiled into the program, so no icon file is
 * looked up at run time.
 */
#include "AppIcons.h"

#include "icons/thermometer16.xpm"
#include "icons/thermometer32.xpm"
#include "icons/thermometer64.xpm"

wxIconBundle MakeAppIcons()
{
    wxIconBundle icons;
    icons.AddIcon(wxIcon(thermometer16_xpm));
    icons.AddIcon(wxIcon(thermometer32_xpm));
    icons.AddIcon(wxIcon(thermometer64_xpm));
    return icons;
}
