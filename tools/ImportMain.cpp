// tundravik-import: imports climate reports into a database from the command line.

#include "ImportCommand.h"

#include <iostream>
#include <string>
#include <vector>
#include <wx/init.h>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
    {
        std::cerr << "tundravik-import: cannot initialise the wxWidgets library\n";
        return 2;
    }
    return RunImportCommand(arguments, std::cout, std::cerr);
}
