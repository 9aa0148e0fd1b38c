#include "ReportImport.h"

#include "DayZone.h"

#include "wxImportXml.h"

#include <exception>

std::string ReportOutcome::SummaryText(const std::string& path) const
{
    return FileNameOf(path) + ": " + summary.Text();
}

std::string ReportOutcome::StoppedText(const std::string& path) const
{
    return "Imported " + std::to_string(stationsDone) + " of " + std::to_string(stations) +
           " stations from " + FileNameOf(path) + "; stopped by the user";
}

ReportOutcome ImportReport(sqlDatabase* database, const std::string& path, ImportProgress* progress,
                           const ImportPosition& position)
{
    ReportOutcome outcome;
    // Its day numbers are made in the database's own zone, recorded now if it has none.
    if (database != nullptr)
        outcome.zoneNote = AdoptDayZone(*database);
    wxImportXml importer;
    importer.SetProgress(progress, position);
    try
    {
        outcome.imported = importer.Import(database, path);
        outcome.error = importer.GetError();
    }
    catch (const std::exception& failure)
    {
        // A BEGIN or COMMIT the database refused (locked, read-only, full): what was
        // committed before stays in the file.
        outcome.failure = failure.what();
    }
    outcome.stopped = importer.WasStopped();
    outcome.readError = importer.GetReadError();
    outcome.summary = importer.GetSummary();
    outcome.stationsDone = importer.StationsDone();
    outcome.stations = importer.StationsInReport();
    return outcome;
}
