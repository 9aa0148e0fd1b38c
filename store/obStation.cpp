/*
 * Stores stations as rows of table obStation and finds them again by county, name or a condition
 * the caller writes. The selects append row references only; building an obStation from such a
 * reference then reads the values. Saving goes through the base class, which creates the table
 * when it is lacking, while the static queries only look for it and never create it.
 */
#include "obStation.h"

#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlQuote.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <cstdint>
#include <sqlite3.h>

namespace
{

sqlTable* station_table(sqlDatabase* database)
{
    return database != nullptr ? database->find_table("obStation") : nullptr;
}

} // namespace

sqlRow obStation::definition()
{
    sqlRow row;
    row.add_column(sqlColumn("Stno", SQL_INTEGER, 1));
    row.add_column(sqlColumn("Name", SQL_TEXT, 0));
    row.add_column(sqlColumn("Vfrom", SQL_TEXT, 0));
    row.add_column(sqlColumn("Vuntil", SQL_TEXT, 0));
    row.add_column(sqlColumn("Altitude", SQL_REAL, 0));
    row.add_column(sqlColumn("Latitude", SQL_REAL, 0));
    row.add_column(sqlColumn("Longitude", SQL_REAL, 0));
    row.add_column(sqlColumn("County", SQL_TEXT, 0));
    row.add_column(sqlColumn("Region", SQL_TEXT, 0));
    return row;
}

// The base takes the reference first, since load needs the database from it. The outcome is not
// reported here: after a failed load the values keep their defaults, with station number 0.
obStation::obStation(const sqlRef& ref) : obObject(ref)
{
    load(ref);
}

bool obStation::save_values(const obStationValues& values, bool keep)
{
    sqlRow row = definition();
    sqlTable* table = own_table(row);
    // Set before the check, so without a table the record is left with a null table and this
    // number; otherwise insert replaces the reference with that of the new row.
    set_ref(sqlRef(table, values.stno));
    if (table == nullptr)
    {
        return false;
    }
    row.set_value(sqlColumn("Stno", values.stno, 0));
    row.set_value(sqlColumn("Name", values.name, 0));
    row.set_value(sqlColumn("Vfrom", values.valid_from, 0));
    row.set_value(sqlColumn("Vuntil", values.valid_until, 0));
    row.set_value(sqlColumn("County", values.county, 0));
    row.set_value(sqlColumn("Region", values.region, 0));
    row.set_value(sqlColumn("Altitude", values.altitude, 0));
    row.set_value(sqlColumn("Latitude", values.latitude, 0));
    row.set_value(sqlColumn("Longitude", values.longitude, 0));
    const bool saved = insert(table, row);
    if (keep)
    {
        values_ = values;
    }
    return saved;
}

bool obStation::load(const sqlRef& ref)
{
    sqlRow row = definition();
    // values_ is written only after a successful read, so a failed load leaves the earlier values
    // as they were.
    if (!read(ref, row))
    {
        return false;
    }
    values_.stno = row.column("Stno").integer32();
    values_.name = row.column("Name").text();
    values_.valid_from = row.column("Vfrom").text();
    values_.valid_until = row.column("Vuntil").text();
    values_.county = row.column("County").text();
    values_.region = row.column("Region").text();
    values_.altitude = row.column("Altitude").real();
    values_.latitude = row.column("Latitude").real();
    values_.longitude = row.column("Longitude").real();
    return true;
}

// where_text brings its own WHERE keyword and is used as SQL, so the caller must quote the values
// in it, as select_by_county does.
bool obStation::select_where(sqlDatabase* database, const std::string& where_text, std::vector<sqlRef>& refs)
{
    sqlTable* table = station_table(database);
    return table != nullptr && table->select_rows(where_text, refs);
}

bool obStation::select_all(sqlDatabase* database, std::vector<sqlRef>& refs)
{
    sqlTable* table = station_table(database);
    if (table == nullptr)
    {
        return false;
    }
    // The result is dropped because it is false for an empty table too, which counts as success
    // here.
    table->select_rows("", refs);
    return true;
}

bool obStation::select_by_county(sqlDatabase* database, const std::string& county, std::vector<sqlRef>& refs)
{
    // County and station names come from report files: as quoted literals they can never end
    // the text early.
    return select_where(database, "WHERE County=" + sql_quote(county), refs);
}

bool obStation::select_by_name(sqlDatabase* database, const std::string& name, std::vector<sqlRef>& refs)
{
    sqlTable* table = station_table(database);
    if (table == nullptr)
    {
        return false;
    }
    // A name is a bound value, so one statement serves every name: a text per name would be
    // prepared each time and crowd the connection's kept statements out.
    const sqlPrepared query(database, "SELECT ROWID FROM obStation WHERE Name=?;");
    sqlite3_stmt* statement = query.get();
    if (statement == nullptr)
    {
        database->set_last_result(query.result());
        return false;
    }
    sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    std::vector<std::int64_t> ids;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
    {
        ids.push_back(sqlite3_column_int64(statement, 0));
    }
    // Once the table is found, a false return means no match or a failure; this last result tells
    // the two apart.
    database->set_last_result(result == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(database->handle()));
    refs.reserve(refs.size() + ids.size());
    for (const std::int64_t id : ids)
    {
        refs.emplace_back(table, id);
    }
    return !ids.empty();
}

bool obStation::find_by_name(sqlDatabase* database, const std::string& name, sqlRef& ref)
{
    // Starts empty because select_by_name appends: the size then counts the matches alone. Two
    // stations named alike give 2 and so false.
    std::vector<sqlRef> refs;
    if (!select_by_name(database, name, refs) || refs.size() != 1)
    {
        return false;
    }
    ref = refs.front();
    return true;
}

void obStation::counties(sqlDatabase* database, std::set<std::string>& set)
{
    // One query for the lot: loading every station on its own takes a thousand of them.
    if (station_table(database) == nullptr)
        return;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(database->handle(), "SELECT DISTINCT County FROM obStation;", -1, &query, nullptr) ==
        SQLITE_OK)
    {
        while (sqlite3_step(query) == SQLITE_ROW)
        {
            // NULL and zero-length counties both come back as a null pointer and enter the set as
            // an empty string.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, 0));
            set.insert(bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(query, 0)))
                             : std::string());
        }
    }
    // A failed prepare leaves query null, which sqlite3_finalize accepts, so one call covers both
    // paths.
    sqlite3_finalize(query);
}
