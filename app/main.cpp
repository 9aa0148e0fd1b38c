#include "CommandLine.h"
#include "TundravikApp.h"

#include <iostream>

wxIMPLEMENT_APP_NO_MAIN(TundravikApp);

int main(int argc, char** argv)
{
    // --help and --version also work where there is no display to open.
    int status = 0;
    if (!AnswerCommandLine(argc, argv, std::cout, std::cerr, status))
        return status;
    return wxEntry(argc, argv);
}
