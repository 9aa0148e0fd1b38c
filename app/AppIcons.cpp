#include "AppIcons.h"

#include "WindowIconPngs.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

wxIconBundle MakeAppIcons()
{
    // Read with a handler of its own: the program's need not be registered yet.
    wxPNGHandler png;
    wxIconBundle icons;
    for (const EmbeddedFile& file : kWindowIconPngs)
    {
        wxMemoryInputStream in(file.data, file.size);
        wxImage image;
        if (!png.LoadFile(&image, in, false))
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}
