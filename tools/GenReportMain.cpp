// tundravik-genreport: writes a made-up climate report for trying the importer.

#include "OpenDataGenerator.h"
#include "ReportGenerator.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace
{

const char* const usage = "Usage: tundravik-genreport [OPTION]...\n"
                          "Writes a climate report in XML with made-up temperatures.\n"
                          "\n"
                          "  --daily             daily values TAM, TAN, TAX (the default)\n"
                          "  --monthly           monthly values TAM, TAMA, TAN, TANM, TAX, TAXM\n"
                          "  --stations N        number of stations (default 10)\n"
                          "  --years N           number of years per station (default 30)\n"
                          "  --first-year YYYY   first year (default 1981)\n"
                          "  --seed N            seed of the random values (default 1)\n"
                          "  --nan SHARE         share of cells written as NaN (default 0.01)\n"
                          "  --missing SHARE     share of cells left out (default 0.01)\n"
                          "  --comma SHARE       share of values with a decimal comma (default 0.25)\n"
                          "  --format F          xml (the default), or made-up open data in the layout of\n"
                          "                      ghcn (GHCN-Daily .dly), ecad (ECA&D series, TG), met\n"
                          "                      (MET Norway's download) or noaa (Climate Data Online CSV);\n"
                          "                      --daily, --stations, --years, --first-year and --seed apply;\n"
                          "                      ecad writes one file per station, TG_STAID<n>.txt, into\n"
                          "                      the folder -o names\n"
                          "  -o, --output FILE   write to FILE instead of standard output\n"
                          "  --help              show this help and exit\n";

// Reads the argument after argv[i] as a number and leaves i on it, so the caller's loop steps past
// it. The whole text has to parse: "12x" stops strtod at the x and fails, and an empty argument
// fails too. With nothing after argv[i] it returns false and moves neither i nor value.
bool NumberArgument(int argc, char** argv, int& i, double& value)
{
    if (i + 1 >= argc)
        return false;
    char* end = nullptr;
    value = std::strtod(argv[++i], &end);
    return *argv[i] != '\0' && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    ReportOptions options;
    std::string output;
    std::string format = "xml";
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        double value = 0;
        // The numeric branches assign ok inside their conditions, so a failed parse or a value out
        // of range does not enter the branch. The option then matches none of the later names and
        // ends in the last else: "--stations -3" parses, fails value >= 0 and is refused there. An
        // option that lacks its value gets there the same way.
        bool ok = true;
        if (option == "--help")
        {
            std::cout << usage;
            return 0;
        }
        else if (option == "--daily" || option == "--monthly")
            options.monthly = option == "--monthly";
        else if (option == "--format" && i + 1 < argc)
        {
            format = argv[++i];
            ok = format == "xml" || format == "ghcn" || format == "ecad" || format == "met" || format == "noaa";
        }
        else if ((option == "-o" || option == "--output") && i + 1 < argc)
            output = argv[++i];
        else if (option == "--stations" && (ok = NumberArgument(argc, argv, i, value)) && value >= 0)
            options.stations = static_cast<int>(value);
        else if (option == "--years" && (ok = NumberArgument(argc, argv, i, value)) && value >= 0)
            options.years = static_cast<int>(value);
        else if (option == "--first-year" && (ok = NumberArgument(argc, argv, i, value)) && value >= 1)
            options.firstYear = static_cast<int>(value);
        else if (option == "--seed" && (ok = NumberArgument(argc, argv, i, value)))
            options.seed = static_cast<std::uint32_t>(value);
        else if (option == "--nan" && (ok = NumberArgument(argc, argv, i, value)))
            options.nanShare = value;
        else if (option == "--missing" && (ok = NumberArgument(argc, argv, i, value)))
            options.missingShare = value;
        else if (option == "--comma" && (ok = NumberArgument(argc, argv, i, value)))
            options.commaShare = value;
        else
            ok = false;
        if (!ok)
        {
            // option still holds the option's name although i may have moved on to its value, so
            // the message names the option. Bad usage exits with 2, a failed write with 1.
            std::cerr << "tundravik-genreport: bad argument '" << option << "'\n" << usage;
            return 2;
        }
    }
    // Tested after the loop because --format and --monthly may come in either order, and a later
    // --daily takes --monthly back.
    if (format != "xml" && options.monthly)
    {
        std::cerr << "tundravik-genreport: made-up open data are daily\n";
        return 2;
    }
    OpenDataOptions open;
    // The last choice also catches "xml", which has no effect: write does not pass open on for
    // that format.
    open.format = format == "ghcn" ? OpenFormat::Ghcn : format == "ecad" ? OpenFormat::Ecad
                  : format == "met" ? OpenFormat::Met : OpenFormat::Noaa;
    open.stations = options.stations;
    open.years = options.years;
    open.firstYear = options.firstYear;
    open.seed = options.seed;
    // Captures by reference, so the changes the loop below makes to open between calls take
    // effect.
    const auto write = [&](std::ostream& out)
    {
        if (format == "xml")
            WriteReport(out, options);
        else
            WriteOpenData(out, open);
    };
    if (format == "ecad" && !output.empty() && open.stations > 1)
    {
        // One station per file, as the source hands them out.
        for (int s = 0; s < options.stations; ++s)
        {
            // The station's index stays s although each file holds one station, so its identifier
            // and its weather are those it would have in a joint file, and the number in the file
            // name agrees with the STAID inside: 900002 for s = 2. The loop counts by
            // options.stations because open.stations becomes 1 here.
            open.firstStation = s;
            open.stations = 1;
            const std::string path = output + "/TG_STAID" + std::to_string(900000 + s) + ".txt";
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            write(file);
            // Closing flushes what is still buffered, so the test after it sees a late write error
            // as well as a failed open, for instance into a folder that does not exist.
            file.close();
            if (!file)
            {
                std::cerr << "tundravik-genreport: cannot write '" << path << "'\n";
                return 1;
            }
        }
        return 0;
    }
    if (output.empty())
    {
        write(std::cout);
        return std::cout ? 0 : 1;
    }
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    write(file);
    file.close();
    if (!file)
    {
        std::cerr << "tundravik-genreport: cannot write '" << output << "'\n";
        return 1;
    }
    return 0;
}
