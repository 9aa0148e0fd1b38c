#pragma once

// One report of a run of imports, as the window and the command-line importer both do it:
// the importer told where it is in the run, every failure caught and kept as text.

#include "ImportProgress.h"
#include "ImportSummary.h"

#include <string>

class sqlDatabase;

struct ReportOutcome
{
    bool imported = false;
    bool stopped = false;  ///< the progress asked to stop
    std::string error;     ///< the importer's text after "Could not import XML, "
    std::string readError; ///< why the file could not be read, also sent to the log
    std::string failure;   ///< the text of a BEGIN or COMMIT the database refused
    ImportSummary summary;
    int stationsDone = 0; ///< value stations stored whole
    int stations = 0;     ///< value stations of the report, 0 when it was not read
    /// Said once, when the import found a database with values but no record of their zone.
    std::string zoneNote;

    /// "daily.xml: 12 stations, ..." for a report that went in.
    std::string SummaryText(const std::string& path) const;
    /// "Imported 23 of 50 stations from daily.xml; stopped by the user"
    std::string StoppedText(const std::string& path) const;
};

/// Why a station's transaction could not be started or committed, for SQLite's `result`, in
/// the user's words: what happened and that the station in hand was not stored.
std::string StoreFailureText(int result);

/// Imports the report at `path` (`position` of a run) into `database`, telling `progress`
/// (may be null) how far it got.
ReportOutcome ImportReport(sqlDatabase* database, const std::string& path, ImportProgress* progress,
                           const ImportPosition& position);
