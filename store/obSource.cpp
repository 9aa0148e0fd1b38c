/*
 * Keeps a row per station telling which source its values came from, and builds the names that
 * tell stations of equal name apart. No state is held between calls; everything is read from the
 * database passed in. key_name, find_station and details ask of_station for a station's source,
 * and tag turns that source into the short text that key_name appends and find_station compares. A
 * station without a row is answered as one of the reports', so files lacking the table can be read
 * too.
 */
#include "obSource.h"

#include "obStation.h"
#include "sqlDatabase.h"
#include "sqlQuote.h"
#include "sqlPrepared.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <sqlite3.h>

namespace
{

// The text pointer is fetched before the byte count, since the count belongs to the UTF-8 form
// that fetch yields. A NULL column becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                           : std::string();
}

// Reads by position, so a SELECT feeding it must list Stno, Source, SourceId, Licence, Country in
// that order, and the statement must stand on a row. The texts are copied and outlive the
// statement.
obSourceValues ValuesOf(sqlite3_stmt* statement)
{
    obSourceValues values;
    values.stno = sqlite3_column_int(statement, 0);
    values.source = ColumnText(statement, 1);
    values.source_id = ColumnText(statement, 2);
    values.licence = ColumnText(statement, 3);
    values.country = ColumnText(statement, 4);
    return values;
}

bool HasTable(sqlDatabase* database)
{
    return database != nullptr && database->find_table(obSource::table_name) != nullptr;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive this call. An empty
// string is bound as empty text, not as NULL.
void Bind(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

sqlRow obSource::definition()
{
    sqlRow row;
    row.add_column(sqlColumn("Stno", SQL_INTEGER, 1));
    row.add_column(sqlColumn("Source", SQL_TEXT, 0));
    row.add_column(sqlColumn("SourceId", SQL_TEXT, 0));
    row.add_column(sqlColumn("Licence", SQL_TEXT, 0));
    row.add_column(sqlColumn("Country", SQL_TEXT, 0));
    return row;
}

bool obSource::save(sqlDatabase* database, const obSourceValues& values)
{
    if (database == nullptr || database->create_table(table_name, definition()) == nullptr)
        return false;
    // The replacement rests on Stno being marked as the key in definition: a second save for
    // station 1000000000 displaces its first row instead of adding another.
    const sqlPrepared statement(
        database, "INSERT OR REPLACE INTO obSource (Stno, Source, SourceId, Licence, Country) VALUES (?,?,?,?,?);");
    sqlite3_stmt* insert = statement.get();
    if (insert == nullptr)
        return false;
    sqlite3_bind_int(insert, 1, values.stno);
    Bind(insert, 2, values.source);
    Bind(insert, 3, values.source_id);
    Bind(insert, 4, values.licence);
    Bind(insert, 5, values.country);
    const int result = sqlite3_step(insert);
    database->set_last_result(result == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(database->handle()));
    return result == SQLITE_DONE;
}

std::optional<obSourceValues> obSource::find(sqlDatabase* database, const std::string& source,
                                             const std::string& source_id)
{
    if (!HasTable(database))
        return std::nullopt;
    // Nothing in the definition makes source and id unique, so several rows may match; the lowest
    // station number wins, whatever order the rows are stored in.
    const sqlPrepared statement(database, "SELECT Stno, Source, SourceId, Licence, Country FROM obSource "
                                          "WHERE Source=? AND SourceId=? ORDER BY Stno LIMIT 1;");
    sqlite3_stmt* query = statement.get();
    if (query == nullptr)
        return std::nullopt;
    Bind(query, 1, source);
    Bind(query, 2, source_id);
    if (sqlite3_step(query) != SQLITE_ROW)
        return std::nullopt;
    return ValuesOf(query);
}

obSourceValues obSource::of_station(sqlDatabase* database, std::int32_t stno)
{
    if (HasTable(database))
    {
        const sqlPrepared statement(database,
                                    "SELECT Stno, Source, SourceId, Licence, Country FROM obSource WHERE Stno=?;");
        sqlite3_stmt* query = statement.get();
        if (query != nullptr)
        {
            sqlite3_bind_int(query, 1, stno);
            if (sqlite3_step(query) == SQLITE_ROW)
                return ValuesOf(query);
        }
    }
    // Reached alike without a database, table, row or usable statement. Station 18700 then comes
    // back with source "reports" and id "18700", licence and country empty.
    obSourceValues values;
    values.stno = stno;
    values.source = reports;
    values.source_id = std::to_string(stno);
    return values;
}

std::int32_t obSource::next_number(sqlDatabase* database)
{
    // Starting one below the first own number makes a file without stations yield 1000000000. If
    // obStation tops out at 1000000004 and obSource at 1000000006, the result is 1000000007: a
    // number held by obSource alone raises the maximum too.
    std::int64_t highest = first_own_number - 1;
    for (const char* table : {"obStation", table_name})
    {
        if (database == nullptr || database->find_table(table) == nullptr)
            continue;
        const sqlPrepared statement(database, std::string("SELECT MAX(Stno) FROM ") + table + ";");
        // MAX over an empty table still returns one row, holding NULL; the type check keeps that
        // from counting as a number.
        if (statement.get() != nullptr && sqlite3_step(statement.get()) == SQLITE_ROW &&
            sqlite3_column_type(statement.get(), 0) == SQLITE_INTEGER)
            highest = std::max<std::int64_t>(highest, sqlite3_column_int64(statement.get(), 0));
    }
    // Past the last number, the gaps below: someone else's station may hold the highest.
    if (highest < INT32_MAX)
        return static_cast<std::int32_t>(highest + 1);
    // Finds the lowest number free in obStation that directly follows a used one: with 1000000000,
    // 1000000001 and 2147483647 taken it gives 1000000002. The upper limit keeps Stno + 1 within
    // 32 bits.
    const sqlPrepared gap(database, "SELECT MIN(Stno + 1) FROM obStation WHERE Stno >= ? AND Stno < 2147483647 "
                                    "AND Stno + 1 NOT IN (SELECT Stno FROM obStation);");
    if (gap.get() != nullptr)
    {
        sqlite3_bind_int(gap.get(), 1, first_own_number);
        if (sqlite3_step(gap.get()) == SQLITE_ROW && sqlite3_column_type(gap.get(), 0) == SQLITE_INTEGER)
            return static_cast<std::int32_t>(sqlite3_column_int64(gap.get(), 0));
    }
    return 0;
}

// find_station compares this text exactly, so after a change to a prefix, key names built with the
// old one are no longer found.
std::string obSource::tag(const obSourceValues& values)
{
    if (values.source == reports || values.source == met_norway)
        return "MET " + std::to_string(values.stno);
    if (values.source == ghcn_daily)
        return "GHCN " + values.source_id;
    if (values.source == ecad)
        return "ECAD " + values.source_id;
    if (values.source == table)
        return "TABLE " + values.source_id;
    return values.source + " " + values.source_id;
}

std::set<std::string> obSource::shared_names(sqlDatabase* database)
{
    std::set<std::string> names;
    if (database == nullptr || database->find_table("obStation") == nullptr)
        return names;
    const sqlPrepared statement(database, "SELECT Name FROM obStation GROUP BY Name HAVING count(*) > 1;");
    while (statement.get() != nullptr && sqlite3_step(statement.get()) == SQLITE_ROW)
        names.insert(ColumnText(statement.get(), 0));
    return names;
}

std::string obSource::key_name(sqlDatabase* database, const obStationValues& station,
                               const std::set<std::string>& shared)
{
    if (shared.count(station.name) == 0)
        return station.name;
    return station.name + " [" + tag(of_station(database, station.stno)) + "]";
}

bool obSource::find_station(sqlDatabase* database, const std::string& name, sqlRef& ref,
                            std::vector<std::string>* sharing)
{
    // The whole name is tried first, so a station whose stored Name itself ends in a bracketed
    // part is still found by it.
    std::vector<sqlRef> refs;
    obStation::select_by_name(database, name, refs);
    if (refs.size() == 1)
    {
        ref = refs.front();
        return true;
    }
    if (refs.size() > 1)
    {
        if (sharing != nullptr)
        {
            const std::set<std::string> shared{name};
            for (const sqlRef& one : refs)
                sharing->push_back(key_name(database, obStation(one).values(), shared));
        }
        return false;
    }
    // "NAME [TAG ID]": the station of that name whose source gives that tag.
    const std::size_t open = name.rfind(" [");
    if (open == std::string::npos || name.empty() || name.back() != ']')
        return false;
    const std::string bare = name.substr(0, open);
    // The 3 counts the " [" and the closing bracket. For "BERGEN FLORIDA [GHCN NO000050540]" open
    // is 14 and the size 33, so 16 characters from position 16 are taken. As the last character is
    // ']', the length cannot fall below zero.
    const std::string wanted = name.substr(open + 2, name.size() - open - 3);
    obStation::select_by_name(database, bare, refs);
    for (const sqlRef& one : refs)
    {
        if (tag(of_station(database, obStation(one).values().stno)) == wanted)
        {
            ref = one;
            return true;
        }
    }
    return false;
}

std::string obSource::details(sqlDatabase* database, const obStationValues& station)
{
    const obSourceValues source = of_station(database, station.stno);
    std::string text = source.source == reports ? "Reports, station " + std::to_string(station.stno)
                                                : source.source + " " + source.source_id;
    if (!station.county.empty())
        text += ", " + station.county;
    // Both coordinates at zero count as no position, and the altitude is then left out as well.
    if (station.latitude != 0.0 || station.longitude != 0.0)
    {
        char place[80];
        std::snprintf(place, sizeof place, ", %.4f %.4f, %.0f m", station.latitude, station.longitude,
                      station.altitude);
        text += place;
    }
    if (!source.licence.empty())
        text += "; " + source.licence;
    return text;
}
