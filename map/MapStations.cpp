/*
 * Reads the stations of a database into map records and gives each one the value its dot is
 * coloured by. LoadMapStations runs first and notes which tables a station has; ApplyColouring
 * relies on those flags to choose what to read. A colouring is described by a ColourChoice, which
 * Parse splits from a key without a station and KeyFor joins again with one. The values come from
 * the raw series of a station, derived as the key says and reduced to one number by ValueOf.
 */
#include "MapStations.h"

#include "DataSource.h"
#include "DataSources.h"
#include "DerivedSeries.h"
#include "MapDrawing.h"
#include "StoredText.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlDatabase.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sqlite3.h>

namespace
{

const std::string kSeparator = "-|-";

/// The local calendar year of the day a stored day number stands for. Stored numbers are cut
/// to three decimals, up to 86 seconds before the moment they stand for; noon of that day
/// is safely inside it.
int YearOf(double julianDay)
{
    // 2440587.5 is the Julian day of the Unix epoch, and 43200 seconds move the moment half a day
    // on. For 2440587.499, cut a little short of midnight, this gives -86.4 + 43200, or 43113
    // seconds: still 1 January 1970 in UTC instead of the last minutes of 1969.
    const std::time_t moment = static_cast<std::time_t>(std::floor((julianDay - 2440587.5) * 86400.0 + 43200.0));
    std::tm local{};
    if (!localtime_r(&moment, &local))
        return 0;
    return local.tm_year + 1900;
}

/// Widens [first, last] by the years of the table's first and last day; false without a table.
void AddYears(sqlite3* handle, const std::string& table, int& first, int& last)
{
    // A table name cannot be bound as a parameter, so it is written into the statement as a quoted
    // identifier.
    const std::string sql = "SELECT MIN(JD), MAX(JD) FROM \"" + table + "\"";
    sqlite3_stmt* statement = nullptr;
    // A missing table makes the prepare fail, and both years then stay as they were.
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    {
        sqlite3_finalize(statement);
        return;
    }
    // MIN and MAX over an empty table still return one row, holding NULL, so the type has to be
    // checked as well as the row.
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
    {
        const int low = YearOf(sqlite3_column_double(statement, 0));
        const int high = YearOf(sqlite3_column_double(statement, 1));
        // A `first` of 0 means no year so far; a plain minimum would keep the 0 for good. Starting
        // from 0 and 0, daily values of 1957-2020 and then monthly ones of 1900-1990 give
        // 1900-2020.
        first = first == 0 ? low : std::min(first, low);
        last = std::max(last, high);
    }
    sqlite3_finalize(statement);
}

/// The value an entry's series stands for: the slope of a trend line in °C per decade, or the
/// mean of the values.
bool ValueOf(const obTimeSeries& series, bool trend, double& value)
{
    if (series.size() == 0)
        return false;
    if (trend)
    {
        // Only the two end points count, which is enough because the points of a trend lie on a
        // straight line.
        const obPoint first = *series.begin();
        const obPoint last = *(series.end() - 1);
        // The line runs over whole years: its rise per year, not per day of uneven years.
        const int years = YearOf(last.x) - YearOf(first.x);
        // A line within a single year has no rise per year, and dividing by 0 is avoided.
        if (years <= 0)
            return false;
        // A line from 5.0 in 1961 to 6.5 in 1991 gives 1.5 / 30 * 10 = 0.5 °C per decade.
        value = (last.y - first.y) / years * 10.0;
        return std::isfinite(value);
    }
    double sum = 0.0;
    for (const obPoint& point : series)
        sum += point.y;
    value = sum / static_cast<double>(series.size());
    // `value` is already written when this returns false, so callers must go by the result.
    return std::isfinite(value);
}

} // namespace

std::vector<MapStation> LoadMapStations(sqlDatabase* db, int& withoutPosition)
{
    // Set before the test for a database, so the count is valid even when the list comes back
    // empty.
    withoutPosition = 0;
    std::vector<MapStation> stations;
    if (!db)
        return stations;
    std::vector<sqlRef> refs;
    obStation::select_all(db, refs);
    for (const sqlRef& ref : refs)
    {
        const obStationValues values = obStation(ref).values();
        if (!IsKnownPosition(values.latitude, values.longitude))
        {
            ++withoutPosition;
            continue;
        }
        MapStation station;
        station.stno = values.stno;
        station.name = values.name;
        station.county = values.county;
        station.latitude = values.latitude;
        station.longitude = values.longitude;
        station.place = PlaceOf(values.latitude, values.longitude);
        // These flags decide which tables are asked for years here and, later, which stations
        // ApplyColouring reads.
        station.daily = obTempDay(db, values.stno).exists();
        station.monthly = obTempMon(db, values.stno).exists();
        const std::string number = std::to_string(values.stno);
        if (station.daily)
            AddYears(db->handle(), "obTempDay_" + number, station.firstYear, station.lastYear);
        if (station.monthly)
            AddYears(db->handle(), "obTempMon_" + number, station.firstYear, station.lastYear);
        stations.push_back(std::move(station));
    }
    std::sort(stations.begin(), stations.end(),
              [](const MapStation& a, const MapStation& b) { return a.stno < b.stno; });
    return stations;
}

bool ColourChoice::Parse(const std::string& text, ColourChoice& choice)
{
    // Starting from the default means that a refused text leaves the choice at None, never half
    // filled.
    choice = ColourChoice();
    if (text.empty() || text == "none")
        return true;
    if (text == "length")
    {
        choice.kind = Kind::RecordLength;
        return true;
    }
    const std::size_t first = text.find(kSeparator);
    if (first == std::string::npos)
        return false;
    const std::size_t second = text.find(kSeparator, first + kSeparator.size());
    choice.kind = Kind::Entry;
    choice.entryKind = text.substr(0, first);
    choice.component = text.substr(first + kSeparator.size(),
                                   second == std::string::npos ? std::string::npos : second - first - kSeparator.size());
    // The ending keeps its leading separator, so KeyFor can append it as it is.
    // "MONTHLY_TEMPERATURE-|-TAM-|-ANNUAL-|-TREND" is split at 19 and 25, which leaves
    // "-|-ANNUAL-|-TREND" here; with no second separator the ending is empty.
    choice.ending = second == std::string::npos ? std::string() : text.substr(second);
    // Valid when the kind has the component and a station's key made of it names an entry.
    if (DataSources::ComponentCode(choice.entryKind, choice.component) < 0 ||
        !DataSource::FromKey(choice.KeyFor("STATION")))
    {
        choice = ColourChoice();
        return false;
    }
    return true;
}

std::string ColourChoice::KeyFor(const std::string& station) const
{
    return entryKind + kSeparator + component + kSeparator + station + ending;
}

void ApplyColouring(sqlDatabase* db, const ColourChoice& choice, MapScene& scene)
{
    // Values of the previous colouring go first, because the loop below skips stations it cannot
    // read and would leave their old values standing.
    for (MapStation& station : scene.stations)
    {
        station.hasValue = false;
        station.value = 0.0;
    }
    switch (choice.kind)
    {
    case ColourChoice::Kind::None:
        scene.colouring = Colouring::None;
        scene.legendTitle.clear();
        break;
    case ColourChoice::Kind::RecordLength:
        scene.colouring = Colouring::RecordLength;
        scene.legendTitle = "Length of record (years)";
        break;
    case ColourChoice::Kind::Entry:
    {
        scene.colouring = Colouring::Value;
        // The legend needs an entry that belongs to no station. A key with an empty station is
        // tried first, then one with "-" in its place.
        const std::optional<DataSource> named = DataSource::FromKey(choice.KeyFor(std::string()));
        const std::optional<DataSource> model = named ? named : DataSource::FromKey(choice.KeyFor("-"));
        const bool trend = model && model->trend;
        // "TAM monthly mean · annual means · trend": the entry's name without the station's.
        std::string words = model ? model->ReadableName() : choice.ending;
        const std::string dot = " \xC2\xB7 ";
        // Everything up to and including the first dot is dropped: "A · B · C" becomes "B · C". A
        // name without a dot is used whole.
        const std::size_t cut = words.find(dot);
        if (cut != std::string::npos)
            words = words.substr(cut + dot.size());
        scene.legendTitle = ToDisplay(words).utf8_string() + (trend ? " (\u00b0C/decade)" : " (\u00b0C)");
        const int code = DataSources::ComponentCode(choice.entryKind, choice.component);
        const bool monthly = choice.entryKind == kMonthlyTemperature;
        for (MapStation& station : scene.stations)
        {
            if (!db || code < 0 || !(monthly ? station.monthly : station.daily))
                continue;
            const std::optional<DataSource> source = DataSource::FromKey(choice.KeyFor(station.name));
            if (!source)
                continue;
            // The raw series is named after the plain entry, without the derivation; DerivedSeries
            // then works out what the full key asks for.
            obTimeSeries raw(RawSeriesName(DataSource(source->kind, source->component, source->station)));
            const bool read = monthly ? obTempMon::read_series(db, station.stno, -1.0, -1.0, code, raw)
                                      : obTempDay::read_series(db, station.stno, -1.0, -1.0, code, raw);
            if (!read)
                continue;
            // Without a derived series the station keeps hasValue false from the reset above.
            if (const std::unique_ptr<obTimeSeries> series = DerivedSeries(*source, raw))
                station.hasValue = ValueOf(*series, source->trend, station.value);
        }
        break;
    }
    }
    // Called last for every choice, so that it sees the colouring and the values just set.
    scene.UpdateScale();
}
