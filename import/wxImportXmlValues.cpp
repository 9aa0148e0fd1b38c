/*
 * Stores the daily and monthly value tables of a parsed XML document, one transaction for each
 * station. Both public table methods run through ImportTable, which walks the station elements and
 * calls the member it was given on each. That member opens the transaction, and ImportRows turns
 * observations into a day and an array of values for SaveRow. CountRow then judges the outcome: a
 * false from it ends the station's rows, and a false from a station ends the table. Cells, dates
 * and station numbers that cannot be read are passed over without ending anything.
 */
#include "CNumber.h"
#include "ImportTransaction.h"
#include "wxImportXml.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "obFactory.h"

namespace
{

// The position of a code is its index in the row's value array, and SaveRow hands v[0], v[1] and
// so on to the store by position. The order here and there must change together.
const std::array<const char*, 3> dailyCodes{"TAM", "TAN", "TAX"};
const std::array<const char*, 6> monthlyCodes{"TAM", "TAMA", "TAN", "TANM", "TAX", "TAXM"};

// How often, in rows, a long station tells the progress how far it is.
constexpr long rowsBetweenUpdates = 2048;

// Goes through the observations of one "St.no" element and hands every row with at least one
// value to `save`, which answers false when the import must end (the store failed for real,
// or the progress asked to stop).
template <class Save>
bool ImportRows(const pugi::xml_node& station, bool monthly, DayNumberMemo& dayNumbers, long& invalidDates,
                Save&& save)
{
    std::size_t count = 0;
    const char* const* codes = wxImportXml::RowCodes(monthly, count);
    for (const pugi::xml_node& observation : station.children())
    {
        if (observation.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute attribute = observation.attribute(monthly ? "Month" : "Date");
        const char* text = attribute ? attribute.value() : "";
        const DayNumberMemo::Day& day = monthly ? dayNumbers.Monthly(text) : dayNumbers.Daily(text);
        std::array<double, 6> values;
        values.fill(wxImportXml::missingValue);
        bool empty = true;
        for (const pugi::xml_node& cell : observation.children())
        {
            if (cell.type() != pugi::node_element)
                continue;
            // Every code of the kind is read, whether "ELEMENTS" lists it or not.
            std::size_t code = 0;
            // A name that matches no code leaves code equal to count and the cell is passed over.
            // A code that occurs twice keeps its last readable value.
            while (code < count && std::strcmp(codes[code], cell.name()) != 0)
                ++code;
            if (code == count)
                continue;
            const std::optional<double> value = wxImportXml::CellNumber(cell.child_value());
            if (!value)
                continue;
            values[code] = *value;
            empty = false;
        }
        // Tested before the date, so a row without values never adds to invalidDates, whatever its
        // date looks like.
        if (empty)
            continue;
        if (!day.jd)
        {
            ++invalidDates;
            continue;
        }
        if (!save(day, values.data()))
            return false;
    }
    return true;
}

} // namespace

const char* const* wxImportXml::RowCodes(bool monthly, std::size_t& count)
{
    count = monthly ? monthlyCodes.size() : dailyCodes.size();
    return monthly ? monthlyCodes.data() : dailyCodes.data();
}

std::optional<int> wxImportXml::StationNumber(const char* id)
{
    // A null id is read as the text "-1", while an empty one goes through as it is.
    return WholeInteger(Underscored(Trimmed(id ? id : "-1")));
}

std::optional<double> wxImportXml::CellNumber(std::string text)
{
    if (text == "NaN")
        return std::nullopt;
    // A decimal comma counts as a point: "3,5" is read as 3.5.
    for (char& c : text)
        if (c == ',')
            c = '.';
    const std::optional<double> value = WholeNumber(text);
    // Both bounds are open: 273.14 passes, 273.15 and -273.15 do not. The negated less-than also
    // refuses a NaN, for which a plain "too large" test would be false.
    if (!value || !(std::fabs(*value) < 273.15))
        return std::nullopt;
    return value;
}

wxImportXml::StationRows::StationRows(sqlDatabase* database, int stno, bool monthlyRows)
{
    // Just one of the two members is filled; SaveRow tells the kind of row by whether monthly
    // holds something.
    if (monthlyRows)
        monthly.emplace(database, stno);
    else
        daily.emplace(database, stno);
}

bool wxImportXml::SaveRow(StationRows& rows, sqlDatabase* database, int stno, const DayNumberMemo::Day& day,
                          const double* v)
{
    // day.jd is dereferenced unchecked in both branches, so the caller must have sorted out days
    // without one, as ImportRows does.
    if (rows.monthly)
    {
        const bool saved = rows.monthly->save(obTempMonValues{*day.jd, v[0], v[1], v[2], v[3], v[4], v[5]});
        return CountRow(saved, day.date, database, "the monthly values of station", stno);
    }
    const bool saved = rows.daily->save(obTempDayValues{*day.jd, v[0], v[1], v[2]});
    return CountRow(saved, day.date, database, "the daily values of station", stno);
}

int wxImportXml::StationElements(const pugi::xml_node& table)
{
    int count = 0;
    for (const pugi::xml_node& station : table.children("St.no"))
        count += station.type() == pugi::node_element ? 1 : 0;
    return count;
}

bool wxImportXml::ImportDailyTable(const pugi::xml_node& table, const Components& components)
{
    return ImportTable(table, components, &wxImportXml::ImportDailyStation);
}

bool wxImportXml::ImportMonthlyTable(const pugi::xml_node& table, const Components& components)
{
    return ImportTable(table, components, &wxImportXml::ImportMonthlyStation);
}

bool wxImportXml::ImportTable(const pugi::xml_node& table, const Components& components,
                              StationImport importStation)
{
    // The station counts start afresh with each table, but position.rows is left alone and keeps
    // counting.
    position.stationList = false;
    position.station = 0;
    position.stations = valueStations = StationElements(table);
    valueStationsDone = 0;
    for (const pugi::xml_node& station : table.children("St.no"))
    {
        if (!GoOn() || !(this->*importStation)(station, components))
            return false;
        // Raised only once the station is done: three stations take the progress from 0 through 1
        // and 2 to 3.
        position.station = ++valueStationsDone;
    }
    return true;
}

bool wxImportXml::CountRow(bool saved, const ImportSummary::Date& date, sqlDatabase* database,
                           const char* what, int stno)
{
    if (saved)
    {
        summary.Stored(date);
        ++position.rows;
        // Only rows 2048, 4096 and so on ask GoOn; for the others the left side is already true.
        return position.rows % rowsBetweenUpdates != 0 || GoOn();
    }
    // A real failure ends the import. A row refused by a constraint is counted as a duplicate and
    // the next row follows.
    if (WriteFailed(database, what, stno))
        return false;
    if (database->last_failed_on_constraint())
        ++summary.duplicates;
    return true;
}

bool wxImportXml::ImportDailyStation(const pugi::xml_node& station, const Components&)
{
    return ImportValuesStation(station, false);
}

bool wxImportXml::ImportMonthlyStation(const pugi::xml_node& station, const Components&)
{
    return ImportValuesStation(station, true);
}

bool wxImportXml::ImportValuesStation(const pugi::xml_node& station, bool monthly)
{
    sqlDatabase* database = obFactory::instance().database();
    return InTransaction(database,
                         [&]
                         {
                             const pugi::xml_attribute id = station.attribute("id");
                             const std::optional<int> stno = StationNumber(id ? id.value() : nullptr);
                             // True, because a station without a usable number is left out while
                             // the rest of the table goes on.
                             if (!stno)
                                 return true;
                             // Made inside the lambda, so it is destroyed before InTransaction
                             // receives the answer.
                             StationRows rows(database, *stno, monthly);
                             return ImportRows(station, monthly, dayNumbers, summary.invalidDates,
                                               [&](const DayNumberMemo::Day& day, const double* values)
                                               { return SaveRow(rows, database, *stno, day, values); });
                         });
}
