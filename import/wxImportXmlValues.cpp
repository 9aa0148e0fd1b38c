#include "CNumber.h"
#include "DayNumber.h"
#include "ImportTransaction.h"
#include "wxImportXml.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "obFactory.h"
#include "obTempDay.h"
#include "obTempMon.h"

namespace
{

constexpr double missing = -9999;
const std::array<const char*, 3> dailyCodes{"TAM", "TAN", "TAX"};
const std::array<const char*, 6> monthlyCodes{"TAM", "TAMA", "TAN", "TANM", "TAX", "TAXM"};

// A "St.no" whose number is not a whole decimal int is skipped.
std::optional<int> StationNumber(const pugi::xml_node& station)
{
    const pugi::xml_attribute id = station.attribute("id");
    return WholeInteger(wxImportXml::Underscored(wxImportXml::Trimmed(id ? id.value() : "-1")));
}

// Reads up to `count` integers the way an input stream does: leading blanks skipped, and
// after the first that cannot be read the rest keep 0.
void ReadIntegers(const std::string& text, int* values, int count)
{
    const char* position = text.c_str();
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        const long value = std::strtol(position, &end, 10);
        if (end == position || value < INT_MIN || value > INT_MAX)
            return;
        values[i] = static_cast<int>(value);
        position = end;
    }
}

// The day number of an observation, none when its date text does not give a real date.
std::optional<double> ObservationDayNumber(const pugi::xml_node& observation, bool monthly)
{
    const pugi::xml_attribute attribute = observation.attribute(monthly ? "Month" : "Date");
    std::string date = wxImportXml::Underscored(wxImportXml::Trimmed(attribute ? attribute.value() : ""));
    if (date.size() < (monthly ? 3u : 6u))
        return std::nullopt;
    date[2] = ' ';
    if (monthly)
    {
        int fields[2] = {0, 0};
        ReadIntegers(date, fields, 2);
        return MonthlyDayNumber(wxImportXml::MonthIndex(fields[0]), fields[1]);
    }
    date[5] = ' ';
    int fields[3] = {0, 0, 0};
    ReadIntegers(date, fields, 3);
    return DailyDayNumber(fields[0], wxImportXml::MonthIndex(fields[1]), fields[2]);
}

std::optional<double> CellValue(const pugi::xml_node& cell)
{
    std::string text = cell.child_value();
    if (text == "NaN")
        return std::nullopt;
    for (char& c : text)
        if (c == ',')
            c = '.';
    const std::optional<double> value = WholeNumber(text);
    if (!value || !(std::fabs(*value) < 273.15))
        return std::nullopt;
    return value;
}

// Goes through the observations of one "St.no" element and hands every row with at least
// one value to `save`, which answers false when the store failed for real.
template <std::size_t N, class Save>
bool ImportRows(const pugi::xml_node& station, const wxImportXml::Components& components,
                const std::array<const char*, N>& codes, bool monthly, Save&& save)
{
    for (const pugi::xml_node& observation : station.children())
    {
        if (observation.type() != pugi::node_element)
            continue;
        const std::optional<double> jd = ObservationDayNumber(observation, monthly);
        if (!jd)
            continue;
        std::array<double, N> values;
        values.fill(missing);
        bool empty = true;
        for (const pugi::xml_node& cell : observation.children())
        {
            if (cell.type() != pugi::node_element || components.count(cell.name()) == 0)
                continue;
            const std::optional<double> value = CellValue(cell);
            if (!value)
                continue;
            for (std::size_t i = 0; i < N; ++i)
                if (std::strcmp(codes[i], cell.name()) == 0)
                    values[i] = *value;
            empty = false;
        }
        if (!empty && !save(*jd, values))
            return false;
    }
    return true;
}

} // namespace

bool wxImportXml::ImportDailyTable(const pugi::xml_node& table, const Components& components)
{
    for (const pugi::xml_node& station : table.children("St.no"))
        if (!ImportDailyStation(station, components))
            return false;
    return true;
}

bool wxImportXml::ImportMonthlyTable(const pugi::xml_node& table, const Components& components)
{
    for (const pugi::xml_node& station : table.children("St.no"))
        if (!ImportMonthlyStation(station, components))
            return false;
    return true;
}

bool wxImportXml::ImportDailyStation(const pugi::xml_node& station, const Components& components)
{
    sqlDatabase* database = obFactory::instance().database();
    return InTransaction(
        database,
        [&]
        {
            const std::optional<int> stno = StationNumber(station);
            if (!stno)
                return true;
            return ImportRows(station, components, dailyCodes, false,
                              [&](double jd, const std::array<double, 3>& v)
                              {
                                  obTempDay record(database, *stno);
                                  return record.save_values(obTempDayValues{jd, v[0], v[1], v[2]}, false) ||
                                         !WriteFailed(database, "the daily values of station", *stno);
                              });
        });
}

bool wxImportXml::ImportMonthlyStation(const pugi::xml_node& station, const Components& components)
{
    sqlDatabase* database = obFactory::instance().database();
    return InTransaction(database,
                         [&]
                         {
                             const std::optional<int> stno = StationNumber(station);
                             if (!stno)
                                 return true;
                             return ImportRows(
                                 station, components, monthlyCodes, true,
                                 [&](double jd, const std::array<double, 6>& v)
                                 {
                                     obTempMon record(database, *stno);
                                     return record.save_values(
                                                obTempMonValues{jd, v[0], v[1], v[2], v[3], v[4], v[5]},
                                                false) ||
                                            !WriteFailed(database, "the monthly values of station", *stno);
                                 });
                         });
}
