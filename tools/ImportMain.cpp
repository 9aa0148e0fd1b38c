// tundravik-import: imports climate reports into a database from the command line.

#include "ImportCommand.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/init.h>

int main(int argc, char** argv)
{
    // The arguments stay the bytes the file system knows the files by. The library is given
    // none of them: it would turn them into text and warn about any that is not valid there.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int libraryArguments = 1;
    wxInitializer initializer(libraryArguments, argv);
    if (!initializer.IsOk())
    {
        std::cerr << "tundravik-import: cannot initialise the wxWidgets library\n";
        return 2;
    }
    return RunImportCommand(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
