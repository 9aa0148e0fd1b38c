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
    // Day numbers are made in the database's own zone; one without a record gets the zone this
    // import made them in, once something was stored.
    const ZoneBeforeImport zone = database != nullptr ? ZoneBeforeImportOf(*database) : ZoneBeforeImport();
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
    if (database != nullptr && zone.unrecorded && (outcome.summary.stations > 0 || outcome.summary.values > 0))
        outcome.zoneNote = AdoptDayZone(*database, zone);
    return outcome;
}
