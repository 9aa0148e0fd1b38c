#include "ReportImport.h"

#include "DayZone.h"

#include "wxImportXml.h"

#include <exception>
#include <sqlite3.h>

#include "sqlDatabase.h"

std::string StoreFailureText(int result)
{
    const std::string reason = sqlite3_errstr(result);
    const std::string lost = ": nothing of the station in hand was stored; the stations before it are in the database.";
    switch (result & 0xff)
    {
    case SQLITE_FULL:
        return "The disk is full" + lost;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "Another program is writing to the database (" + reason + ")" + lost;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "The database cannot be written (" + reason + ")" + lost;
    case SQLITE_IOERR:
        return "The disk could not be written (" + reason + ")" + lost;
    default:
        return "The database refused the station (" + reason + ")" + lost;
    }
}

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
        // committed before stays in the file. Told in the user's words, from the code.
        const int result = database != nullptr ? database->last_result() : SQLITE_OK;
        outcome.failure = result != SQLITE_OK ? StoreFailureText(result) : failure.what();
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
