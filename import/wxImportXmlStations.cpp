/*
 * Stores the station list of a report that was read whole, and holds the helpers for station
 * fields, capitals and integers that the streamed import also relies on. ImportStations gathers
 * the child texts of each station into a map and passes it to SaveStation within a transaction of
 * its own; the stream fills the same kind of map and calls SaveStation too. On the way, position
 * tells the progress how far the list is and summary counts what was stored.
 */
#include "CNumber.h"
#include "ImportTransaction.h"
#include "wxImportXml.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "obFactory.h"
#include "obStation.h"

namespace
{

std::string Field(const std::map<std::string, std::string>& fields, const char* name)
{
    const auto field = fields.find(name);
    return field == fields.end() ? std::string() : field->second;
}

double FieldNumber(const std::map<std::string, std::string>& fields, const char* name)
{
    return LeadingNumber(Field(fields, name).c_str());
}

} // namespace

bool wxImportXml::ImportStations(const pugi::xml_node& root)
{
    sqlDatabase* database = obFactory::instance().database();
    // A report without this table gives a null node with no children, so both loops do nothing and
    // the import goes on.
    const pugi::xml_node table = FindChild(root, "table", "name", "STATIONS");
    position.stationList = true;
    position.station = 0;
    position.stations = 0;
    for (const pugi::xml_node& station : table.children())
        position.stations += station.type() == pugi::node_element ? 1 : 0;
    for (const pugi::xml_node& station : table.children())
    {
        // Comments and stray text between stations are not stations numbered -1.
        if (station.type() != pugi::node_element)
            continue;
        // Asked before the transaction opens, so a stop here keeps the stations already stored.
        if (!GoOn())
            return false;
        const bool written = InTransaction(database,
                                           [&]
                                           {
                                               std::map<std::string, std::string> fields;
                                               // A field that occurs twice keeps its last text.
                                               for (const pugi::xml_node& field : station.children())
                                                   if (field.type() == pugi::node_element)
                                                       fields[field.name()] =
                                                           LatinCapitals(field.child_value());
                                               const pugi::xml_attribute id = station.attribute("id");
                                               return SaveStation(database, id ? id.value() : nullptr,
                                                                  fields);
                                           });
        if (!written)
            return false;
        // Also counts stations that were skipped or refused, unlike summary.stations.
        ++position.station;
    }
    return true;
}

bool wxImportXml::SaveStation(sqlDatabase* database, const char* id,
                              const std::map<std::string, std::string>& fields)
{
    obStationValues values;
    try
    {
        // A missing id becomes station -1, but an empty one or "12a" throws and the station is
        // skipped.
        values.stno = LexicalCast(Trimmed(id ? id : "-1"));
    }
    catch (const std::invalid_argument&)
    {
        // A station without a usable number cannot be stored; the values import skips such
        // a station the same way.
        return true;
    }
    values.name = Field(fields, "NAME");
    values.valid_from = Field(fields, "OPERATES_FROM");
    values.valid_until = Field(fields, "OPERATES_UNTIL");
    values.altitude = FieldNumber(fields, "ALTITUDE");
    values.latitude = FieldNumber(fields, "LATITUDE");
    values.longitude = FieldNumber(fields, "LONGITUDE");
    values.county = Field(fields, "COUNTY");
    values.region = Field(fields, "REGION");
    obStation record(database);
    // WriteFailed looks at the database's last result, so no other statement may run in between. A
    // refused station still returns true.
    if (!record.save_values(values, false))
        return !WriteFailed(database, "station", values.stno);
    ++summary.stations;
    return true;
}

std::string wxImportXml::LatinCapitals(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The bytes C3 98 become D8, while C3 A6 passes through unchanged, as does a C3 that ends
        // the text.
        if (text[i] == '\xC3' && i + 1 < text.size())
        {
            const char next = text[i + 1];
            const char latin = next == '\x86'   ? '\xC6'
                               : next == '\x98' ? '\xD8'
                               : next == '\x85' ? '\xC5'
                                                : '\0';
            if (latin != '\0')
            {
                result += latin;
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

int wxImportXml::LexicalCast(const std::string& text)
{
    std::stringstream stream;
    stream << text;
    int value = 0;
    stream >> value;
    // Taken before the blanks are skipped: reading "12" already reaches the end, and skipping from
    // there can set the fail bit.
    const bool read = !stream.fail();
    if (read)
        stream >> std::ws;
    // "42x" stops short of the end and throws; empty text and numbers too large for an int fail
    // the read itself.
    if (!read || !stream.eof())
        throw std::invalid_argument(std::string("Bad lexical cast: from ") + typeid(std::string).name() +
                                    " to " + typeid(int).name());
    return value;
}
