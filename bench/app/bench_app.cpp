// The Import command of the main window (busy cursor and message, importer, selection panel
// reload) next to the bare importer on the same report in the same run: the command should
// cost no more than the import it runs. Needs a display, as the program does.

#include "BenchFile.h"
#include "BenchGui.h"
#include "ReportGenerator.h"
#include "TundravikFrame.h"
#include "obFactory.h"
#include "wxImportXml.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>

namespace
{

using bench::Pump;

} // namespace

int main(int argc, char** argv)
{
    if (!bench::StartGui(argc, argv, "bench_app"))
        return 1;
    {
        bench::ScratchFile report("bench-app-report");
        ReportOptions options;
        options.stations = 10;
        options.years = 30;
        long rows = 0;
        {
            std::ofstream out(report.path(), std::ios::binary);
            rows = WriteReport(out, options);
        }
        bench::ScratchFile config("bench-app-config");
        auto* frame =
            new TundravikFrame(nullptr, -1,
                               std::make_unique<wxFileConfig>("Tundravik", "Varnholt", config.path(),
                                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
        frame->Show();
        Pump();

        double command = 0, direct = 0;
        for (int round = 0; round < 3; ++round)
        {
            bench::ScratchFile viaCommand("bench-app-command");
            frame->CreateDatabase(viaCommand.path());
            command += bench::time_ms([&] { frame->ImportXmlFile(report.path()); });
            obFactory::instance().close();

            bench::ScratchFile bare("bench-app-direct");
            sqlDatabase* database = obFactory::instance().open(bare.path());
            direct += bench::time_ms(
                [&]
                {
                    wxImportXml importer;
                    importer.Import(database, report.path());
                });
            obFactory::instance().close();
        }
        std::printf("Daily report, %d stations x %d years, %ld rows, 3 rounds each\n", options.stations,
                    options.years, rows);
        bench::report("Import command / bare importer", command, direct, 1.1);
        frame->Close();
        Pump();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
