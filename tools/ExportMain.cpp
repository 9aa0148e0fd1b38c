// tundravik-export: the chart or table of a climate database's entries written to a file,
// from a script or a cron job. It opens no display.

#include "ExportCommand.h"
#include "MapExport.h"

#include <iostream>
#include <string>
#include <vector>
#include <wx/init.h>

int main(int argc, char** argv)
{
    // The arguments stay the bytes the file system knows the files by. The library is given
    // none of them: it would turn them into text and warn about any that is not valid there.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int libraryArguments = 1;
    // The library without its windows: no application object, so GTK is never started.
    wxInitializer initializer(libraryArguments, argv);
    if (!initializer.IsOk())
    {
        std::cerr << "tundravik-export: cannot initialise the wxWidgets library\n";
        return 1;
    }
    if (AsksForMap(arguments))
        return RunMapExport(arguments, std::cout, std::cerr);
    return RunExportCommand(arguments, std::cout, std::cerr);
}
