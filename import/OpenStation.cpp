/*
 * Writes gathered stations into the SQLite database, one transaction for each call of Store. Store
 * finds or creates the station's number through StationNumber, turns each date into a day number
 * through a memo shared by the whole process, and hands the row to StoreDay, which inserts it or
 * fills the gaps of a row already there. WriteFailed tells a refused duplicate from a real failure
 * by the database's last result, so it has to follow the failing statement directly. A stop asked
 * for by the progress and a write failure both roll the station back. SetLicence works on the
 * numbers Store has gathered, so it belongs after the last Store.
 */
#include "OpenStation.h"

#include "DayNumber.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sqlite3.h>
#include <stdexcept>

#include "obSource.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlTransaction.h"

namespace
{

std::string Count(long count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Anything at or below absolute zero counts as no value, so kNoValue (-9999) fails the test while
// a reading of -40.2 passes.
bool Given(double value)
{
    return value > -273.15;
}

/// The stored value of `column` in the row of `jd`; no value when NULL, text or absent.
double StoredValue(sqlDatabase* database, const std::string& table, const char* column, double jd)
{
    // SQLite cannot bind identifiers, so table and column are put into the text; only the day
    // number is bound.
    const sqlPrepared statement(database, "SELECT " + std::string(column) + " FROM \"" + table + "\" WHERE JD=?;");
    sqlite3_stmt* query = statement.get();
    if (query == nullptr)
        return kNoValue;
    sqlite3_bind_double(query, 1, jd);
    if (sqlite3_step(query) != SQLITE_ROW || sqlite3_column_type(query, 0) != SQLITE_FLOAT)
        return kNoValue;
    return sqlite3_column_double(query, 0);
}

// Day numbers of the dates met so far in the time zone in use, kept from file to file of a run:
// every station of a run has the same dates, and with TZ unset each new one costs the C library
// a look at the zone file. A change of TZ starts it afresh.
std::unordered_map<int, double>& DayNumberMemoOfZone()
{
    static std::unordered_map<int, double> memo;
    // Starts with a text that can equal neither form built below, so the first call always takes
    // the current zone.
    static std::string zone = "\x01 not yet asked";
    const char* now = std::getenv("TZ");
    // The "=" keeps a TZ that is set but empty ("=") apart from one that is not set at all ("").
    const std::string text = now != nullptr ? std::string("=") + now : std::string();
    if (text != zone)
    {
        memo.clear();
        zone = text;
    }
    return memo;
}

} // namespace

// Each part brings its own leading separator, so the result can be appended to another text and is
// empty when there is nothing to tell. 365 values of each component and 12 flagged ones give "
// (TAM 365, TAN 365, TAX 365), 12 values left out: flagged by the source's quality checks".
std::string OpenCounts::Text() const
{
    std::string text;
    if (tam + tan + tax > 0)
        text += " (TAM " + std::to_string(tam) + ", TAN " + std::to_string(tan) + ", TAX " + std::to_string(tax) + ")";
    if (flagged > 0)
        text += ", " + Count(flagged, "value", "values") + " left out: flagged by the source's quality checks";
    if (flaggedKept > 0)
        text += ", " + Count(flaggedKept, "value", "values") + " flagged by the source's quality checks kept";
    if (duplicateValues > 0)
        text += ", " + Count(duplicateValues, "value", "values") + " of days already stored refused";
    if (outOfRange > 0)
        text += ", " + Count(outOfRange, "value", "values") + " outside -90..+60 °C refused (first on line " +
                std::to_string(outOfRangeLine) + ")";
    if (otherElements > 0)
        text += ", " + Count(otherElements, "value", "values") + " of other elements left out";
    if (skippedLines > 0)
        text += ", " + Count(skippedLines, "line", "lines") + " without values skipped";
    if (invalidDateLine > 0)
        text += " (first invalid date on line " + std::to_string(invalidDateLine) + ")";
    for (const std::string& warning : warnings)
        text += "; " + warning;
    return text;
}

namespace
{

struct Country
{
    const char* iso;
    const char* fips;
    const char* name;
};

// The two code columns disagree for many countries, so a code means nothing without its scheme:
// "AU" is Austria in the FIPS column and has no entry in the ISO one.
const Country countries[] = {
        {"NO", "NO", "Norway"},   {"SE", "SW", "Sweden"},         {"FI", "FI", "Finland"},
        {"DK", "DA", "Denmark"},  {"IS", "IC", "Iceland"},        {"DE", "GM", "Germany"},
        {"GB", "UK", "United Kingdom"}, {"IE", "EI", "Ireland"}, {"NL", "NL", "Netherlands"},
        {"BE", "BE", "Belgium"},  {"FR", "FR", "France"},         {"ES", "SP", "Spain"},
        {"PT", "PO", "Portugal"}, {"IT", "IT", "Italy"},          {"CH", "SZ", "Switzerland"},
        {"AT", "AU", "Austria"},  {"PL", "PL", "Poland"},         {"CZ", "EZ", "Czechia"},
        {"EE", "EN", "Estonia"},  {"LV", "LG", "Latvia"},         {"LT", "LH", "Lithuania"},
        {"RU", "RS", "Russia"},   {"SJ", "SV", "Svalbard"},       {"US", "US", "United States"},
        {"CA", "CA", "Canada"},   {"GL", "GL", "Greenland"},      {"FO", "FO", "Faroe Islands"},
};

} // namespace

// Lengths are compared first because std::equal reads as many characters from `name` as `known`
// has. The casts keep bytes above 127 from reaching toupper as negative numbers, which is
// undefined.
std::string CountryCodeOfName(const std::string& name)
{
    for (const Country& country : countries)
    {
        const std::string known = country.name;
        if (known.size() == name.size() &&
            std::equal(known.begin(), known.end(), name.begin(),
                       [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) ==
                                                   std::toupper(static_cast<unsigned char>(b)); }))
            return country.iso;
    }
    return {};
}

// A code that is not in the table still gives a usable text: "XX" becomes "Country XX".
std::string CountryName(const std::string& code, bool fips)
{
    for (const Country& country : countries)
        if (code == (fips ? country.fips : country.iso))
            return country.name;
    return code.empty() ? "Unknown country" : "Country " + code;
}

OpenStationWriter::OpenStationWriter(sqlDatabase* database, ImportProgress* progress, const ImportPosition& position)
    : database_(database), progress_(progress), position_(position)
{
}

// A stop is final for this writer: once stopped_ is set the progress is not asked again and each
// later call returns false. Without a progress the work goes on.
bool OpenStationWriter::GoOn(int station, int stations)
{
    if (progress_ == nullptr || stopped_)
        return !stopped_;
    position_.station = station;
    position_.stations = stations;
    position_.rows = summary.values;
    stopped_ = !progress_->Update(position_);
    return !stopped_;
}

// Returns false for a constraint failure, which StoreDay takes to mean that the row exists
// already; any other result fills error_ and returns true.
bool OpenStationWriter::WriteFailed(const char* what)
{
    if (database_->last_failed_on_constraint())
        return false;
    const int result = database_->last_result();
    error_ = std::string("Writing ") + what + " failed: " + sqlDatabase::result_text(result) + ".";
    return true;
}

// The number comes from the first of three places that has one: the station's own metNumber, the
// number stored earlier for the same source and id, or the next free one. Returns 0 with error_
// set when no number is left or a record cannot be written.
std::int32_t OpenStationWriter::StationNumber(OpenStation& station, bool& isNew)
{
    isNew = false;
    std::int32_t stno = station.metNumber;
    std::optional<obSourceValues> known;
    if (stno == 0)
    {
        known = obSource::find(database_, station.source, station.sourceId);
        if (known)
            stno = known->stno;
    }
    else
        known = obSource::find(database_, station.source, station.sourceId);
    sqlRef ref;
    std::vector<sqlRef> refs;
    // A station that is stored already keeps its name, place and county; those are written here
    // only for a new one.
    const bool stored = stno != 0 && obStation::select_where(database_, "WHERE Stno=" + std::to_string(stno), refs);
    if (!stored)
    {
        if (stno == 0)
            stno = obSource::next_number(database_);
        if (stno == 0)
        {
            error_ = "No station number is left for a new station.";
            return 0;
        }
        obStationValues values;
        values.stno = stno;
        values.name = station.name.empty() ? station.sourceId : station.name;
        values.county = CountryName(station.country, station.source == obSource::ghcn_daily);
        values.latitude = station.latitude;
        values.longitude = station.longitude;
        values.altitude = station.altitude;
        obStation record(database_);
        if (!record.save_values(values, false))
        {
            // WriteFailed sets no text for a constraint failure, so that case needs its own.
            if (!WriteFailed("station"))
                error_ = "Station " + std::to_string(stno) + " could not be stored.";
            return 0;
        }
        isNew = true;
    }
    // The source record is written when there is none yet, or when the file brings a licence that
    // differs from the stored one. An empty licence never replaces a known one.
    if (!known || (!station.licence.empty() && known->licence != station.licence))
    {
        obSourceValues source;
        source.stno = stno;
        source.source = station.source;
        source.source_id = station.sourceId;
        source.licence = station.licence.empty() && known ? known->licence : station.licence;
        source.country = station.country;
        if (!obSource::save(database_, source))
        {
            WriteFailed("the station's source");
            if (error_.empty())
                error_ = "The station's source could not be stored.";
            return 0;
        }
    }
    return stno;
}

// Tries a plain insert first and looks at the stored row only when a constraint refuses it, so new
// days cost one statement. Returns false only when the station has to be given up; a refused
// duplicate returns true.
bool OpenStationWriter::StoreDay(std::int32_t stno, bool monthly, int date, const OpenValues& values, double jd)
{
    bool saved;
    if (monthly)
    {
        obTempMonValues row;
        row.jd = jd;
        row.tam = values.tam;
        row.tan = values.tan;
        row.tax = values.tax;
        // The files give only the three main components, so the other columns of a month are
        // marked as having no value.
        row.tama = row.tanm = row.taxm = kNoValue;
        saved = obTempMon(database_, stno).save_values(row, false);
    }
    else
        saved = obTempDay(database_, stno).save_values(obTempDayValues{jd, values.tam, values.tan, values.tax}, false);
    // 20240315 splits into 2024, 3 and 15; a month such as 20240300 gives day 0.
    const ImportSummary::Date when{date / 10000, date / 100 % 100, date % 100};
    if (saved)
    {
        summary.Stored(when);
        counts.tam += Given(values.tam);
        counts.tan += Given(values.tan);
        counts.tax += Given(values.tax);
        return true;
    }
    if (WriteFailed(monthly ? "month" : "day"))
        return false;
    // The day is stored: fill in the components it lacks (another file of the same station
    // brings them, say ECA&D's TN_ after its TG_), refuse those it has.
    const std::string table = std::string(monthly ? "obTempMon_" : "obTempDay_") + std::to_string(stno);
    bool added = false;
    bool refused = false;
    const std::pair<const char*, double> components[] = {{"TAM", values.tam}, {"TAN", values.tan}, {"TAX", values.tax}};
    for (const auto& [column, value] : components)
    {
        if (!Given(value))
            continue;
        // If the row holds a TAM and the file brings TAM and TAN, TAM is counted as a duplicate
        // value and left as stored, while TAN is added by the update below.
        if (Given(StoredValue(database_, table, column, jd)))
        {
            refused = true;
            ++counts.duplicateValues;
            continue;
        }
        const sqlPrepared statement(database_, "UPDATE \"" + table + "\" SET " + column + "=? WHERE JD=?;");
        if (statement.get() == nullptr)
            continue;
        sqlite3_bind_double(statement.get(), 1, value);
        sqlite3_bind_double(statement.get(), 2, jd);
        const int result = sqlite3_step(statement.get());
        // This statement is stepped directly, so its result is handed to the database object,
        // where WriteFailed reads it.
        database_->set_last_result(result == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(database_->handle()));
        if (result != SQLITE_DONE)
            return !WriteFailed(monthly ? "month" : "day");
        added = true;
        // The third letter tells the components apart: TAM, TAN, TAX.
        long& count = column[2] == 'M' ? counts.tam : column[2] == 'N' ? counts.tan : counts.tax;
        ++count;
    }
    // A day counts as a duplicate only when it brought nothing new; one added component is enough
    // to keep it out of the count.
    if (refused && !added)
        ++summary.duplicates;
    return true;
}

// A station without id and number is nothing to store and counts as success. After a stop the
// result is false with no error text, so callers have to ask Stopped() to tell it from a failure.
bool OpenStationWriter::Store(OpenStation& station)
{
    if (station.Empty())
        return true;
    summary.monthly = station.monthly;
    std::unordered_map<int, double>& dayNumbers = DayNumberMemoOfZone();
    bool written = true;
    try
    {
        sqlTransaction transaction(database_);
        bool isNew = false;
        const std::int32_t stno = StationNumber(station, isNew);
        written = stno != 0;
        long rows = 0;
        for (auto it = station.days.begin(); written && it != station.days.end(); ++it)
        {
            const auto& [date, values] = *it;
            // A date with no value in any component gets no row.
            if (!Given(values.tam) && !Given(values.tan) && !Given(values.tax))
                continue;
            // Months are kept under negated keys, so that March 2024 (-20240300) can never meet a
            // day's key in the shared memo.
            auto memo = dayNumbers.find(date * (station.monthly ? -1 : 1));
            if (memo == dayNumbers.end())
            {
                const int year = date / 10000, month = date / 100 % 100, day = date % 100;
                // Both functions take the month counted from 0, hence month - 1.
                const std::optional<double> jd =
                    station.monthly ? MonthlyDayNumber(month - 1, year) : DailyDayNumber(day, month - 1, year);
                // A date that does not exist is remembered as 0.0, so it is not worked out again
                // for the next station.
                memo = dayNumbers.emplace(date * (station.monthly ? -1 : 1), jd ? *jd : 0.0).first;
            }
            if (memo->second == 0.0)
            {
                ++summary.invalidDates;
                continue;
            }
            written = StoreDay(stno, station.monthly, date, values, memo->second);
            // Asks the progress after every 4096 dates, about eleven years of daily values. The
            // break leaves `written` true; it is stopped_ that leads to the rollback below.
            if (written && ++rows % 4096 == 0 && !GoOn(position_.station, position_.stations))
                break;
        }
        if (stopped_ || !written)
        {
            transaction.rollback();
            database_->forget_missing_tables();
        }
        else
        {
            summary.stations += isNew;
            // Existing stations are listed too, since they may have received days.
            stored.push_back(stno);
        }
    }
    catch (const std::runtime_error& failure)
    {
        // When a write has failed already, error_ holds the cause, and an exception from the
        // rollback must not replace it.
        if (written)
        {
            error_ = failure.what();
            written = false;
        }
    }
    return written && !stopped_;
}

// False means that the source and id are unknown, that no station row has the number, or that the
// update failed; only a failed step may leave a text in Error().
bool OpenStationWriter::Describe(const std::string& source, const std::string& sourceId, const std::string& name,
                                 double latitude, double longitude, double altitude, const std::string& country)
{
    const std::optional<obSourceValues> known = obSource::find(database_, source, sourceId);
    if (!known)
        return false;
    const sqlPrepared statement(database_, "UPDATE obStation SET Name=?, Latitude=?, Longitude=?, Altitude=?, "
                                           "County=? WHERE Stno=?;");
    sqlite3_stmt* update = statement.get();
    if (update == nullptr)
        return false;
    const std::string county = CountryName(country, source == obSource::ghcn_daily);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(update, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(update, 2, latitude);
    sqlite3_bind_double(update, 3, longitude);
    sqlite3_bind_double(update, 4, altitude);
    sqlite3_bind_text(update, 5, county.data(), static_cast<int>(county.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(update, 6, known->stno);
    const int result = sqlite3_step(update);
    database_->set_last_result(result == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(database_->handle()));
    if (result != SQLITE_DONE)
    {
        WriteFailed("a station's name");
        return false;
    }
    // The update also succeeds when it matches no row, so the number of changed rows decides.
    return sqlite3_changes(database_->handle()) > 0;
}

// Stations whose source is the reports keep their licence, and one that has this licence already
// is not written again, so a number listed twice does no harm.
void OpenStationWriter::SetLicence(const std::string& licence)
{
    for (std::int32_t stno : stored)
    {
        obSourceValues source = obSource::of_station(database_, stno);
        if (source.source == obSource::reports || source.licence == licence)
            continue;
        source.licence = licence;
        obSource::save(database_, source);
    }
}
