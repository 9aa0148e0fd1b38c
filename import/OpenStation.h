#pragma once

// One station of an open-data file (GHCN-Daily, ECA&D, MET Norway's download, NOAA's CSV, a
// table), as its reader gathered it, and the writer that stores it whole, in one transaction.

#include "ImportProgress.h"
#include "ImportSummary.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class sqlDatabase;

/// No value of a component; what the report import stores for one.
inline constexpr double kNoValue = -9999.0;

/// The lowest and highest temperature a station can have measured; outside is an error.
inline constexpr double kLowestTemperature = -90.0;
inline constexpr double kHighestTemperature = 60.0;

struct OpenValues
{
    double tam = kNoValue;
    double tan = kNoValue;
    double tax = kNoValue;
};

struct OpenStation
{
    std::string source;        ///< one of obSource's source names
    std::string sourceId;      ///< the source's own id of the station
    std::int32_t metNumber = 0; ///< MET Norway's station number, which the reports use too
    std::string name;          ///< empty: named by its id until a station list names it
    std::string country;       ///< country code of the source ("NO"), empty when not known
    std::string licence;
    bool hasPlace = false;
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    bool monthly = false;
    /// Day (or month, day 0) as year * 10000 + month * 100 + day.
    std::map<int, OpenValues> days;

    bool Empty() const { return sourceId.empty() && metNumber == 0; }
};

/// Counts of one file beyond what every import counts.
struct OpenCounts
{
    long tam = 0, tan = 0, tax = 0; ///< values stored per component
    long flagged = 0;               ///< values left out for the source's quality flag
    long flaggedKept = 0;           ///< flagged values kept because the user asked to
    long otherElements = 0;         ///< values of elements that are not temperatures
    long outOfRange = 0;            ///< values outside -90..+60 °C
    long outOfRangeLine = 0;        ///< the first line of one
    long duplicateValues = 0;       ///< values of days already stored, refused
    long skippedLines = 0;          ///< lines without values (blank, no-value rows)
    long invalidDateLine = 0;       ///< the first line of a date that does not exist
    std::vector<std::string> warnings;

    /// ", TAM 365, TAN 365, TAX 365 values, 12 values left out: flagged by ..." for the summary.
    std::string Text() const;
};

/// The ISO code of a country's English name in any case ("NORWAY": "NO"); empty when unknown.
std::string CountryCodeOfName(const std::string& name);
/// Country name for a source's code: ISO codes of ECA&D, FIPS codes of GHCN ids.
std::string CountryName(const std::string& code, bool fips);

/// Stores stations of one file; each Store is one transaction.
class OpenStationWriter
{
public:
    OpenStationWriter(sqlDatabase* database, ImportProgress* progress, const ImportPosition& position);

    /// Stores the station and its days. False with Error() set when the database could not be
    /// written, or with Stopped() when the progress asked to stop (nothing of it then stays).
    bool Store(OpenStation& station);
    /// Sets name, place and country of a station that a station list names, when it is stored;
    /// true when it was.
    bool Describe(const std::string& source, const std::string& sourceId, const std::string& name,
                  double latitude, double longitude, double altitude, const std::string& country);
    /// Keeps `licence` with every station this writer stored.
    void SetLicence(const std::string& licence);
    /// Tells the progress how far the file is; false (and stopped) when asked to stop.
    bool GoOn(int station, int stations);

    const std::string& Error() const { return error_; }
    bool Stopped() const { return stopped_; }
    ImportSummary summary;
    OpenCounts counts;
    /// The station numbers this writer stored days for, in order.
    std::vector<std::int32_t> stored;

private:
    std::int32_t StationNumber(OpenStation& station, bool& isNew);
    bool StoreDay(std::int32_t stno, bool monthly, int date, const OpenValues& values, double jd);
    bool WriteFailed(const char* what);

    sqlDatabase* database_;
    ImportProgress* progress_;
    ImportPosition position_;
    std::string error_;
    bool stopped_ = false;
};
