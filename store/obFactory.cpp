#include "obFactory.h"

#include "DayZone.h"
#include "obSource.h"

#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlQuote.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace
{

// True when `name` is `prefix` followed by a station number as the store writes it: decimal,
// without leading zeros, a negative one with its minus sign.
bool IsValueTable(const std::string& name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (name.compare(0, length, prefix) != 0)
        return false;
    std::string digits = name.substr(length);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && (digits != "0" || negative)) ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return negative ? -std::stoll(digits) >= INT32_MIN : std::stoll(digits) <= INT32_MAX;
}

// The columns a table of ours must have; null for a table that is not ours.
const sqlRow* Definition(const std::string& name)
{
    static const sqlRow station = obStation::definition();
    static const sqlRow source = obSource::definition();
    if (name == "obStation")
        return &station;
    if (name == obSource::table_name)
        return &source;
    if (IsValueTable(name, "obTempDay_"))
        return &obTempDay::definition();
    if (IsValueTable(name, "obTempMon_"))
        return &obTempMon::definition();
    return nullptr;
}

// The tables of the file in name order, each with the CREATE text it was made with.
std::vector<std::pair<std::string, std::string>> TableTexts(sqlDatabase& database)
{
    std::vector<std::pair<std::string, std::string>> tables;
    const sqlPrepared query(&database, "SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name;",
                            sqlPrepared::ONCE);
    while (query.get() != nullptr && sqlite3_step(query.get()) == SQLITE_ROW)
    {
        const unsigned char* name = sqlite3_column_text(query.get(), 0);
        const unsigned char* sql = sqlite3_column_text(query.get(), 1);
        tables.emplace_back(name != nullptr ? reinterpret_cast<const char*>(name) : "",
                            sql != nullptr ? reinterpret_cast<const char*>(sql) : "");
    }
    return tables;
}

// Our tables are named after the record classes: "ob" and a capital letter. SQLite's own
// tables (sqlite_sequence, sqlite_stat1) belong to no one.
bool IsOurTable(const std::string& name)
{
    return name.size() > 2 && name.compare(0, 2, "ob") == 0 && name[2] >= 'A' && name[2] <= 'Z';
}

// What keeps a file whose tables are all another program's from being ours; empty when it has
// no tables or at least one of ours.
std::string OthersOnly(const std::vector<std::string>& names)
{
    std::vector<std::string> others;
    for (const std::string& name : names)
    {
        if (IsOurTable(name))
            return {};
        if (name.compare(0, 7, "sqlite_") != 0)
            others.push_back(name);
    }
    if (others.empty())
        return {};
    std::string text = "its tables are another program's: ";
    const std::size_t listed = std::min<std::size_t>(others.size(), 3);
    for (std::size_t i = 0; i < listed; ++i)
        text += (i > 0 ? ", " : "") + others[i];
    if (others.size() > listed)
        text += " and " + std::to_string(others.size() - listed) + " more";
    return text;
}

// The first table of the file that is ours but lacks one of our columns, as a text; empty when
// every one fits. A table this program made is known by its CREATE text, so a file of a
// thousand stations has no definitions read; others are read, all with one query when several.
std::string FirstMisfit(sqlDatabase& database)
{
    const std::vector<std::pair<std::string, std::string>> tables = TableTexts(database);
    std::vector<std::string> names;
    for (const auto& [name, sql] : tables)
        names.push_back(name);
    const std::string others = OthersOnly(names);
    if (!others.empty())
        return others;
    std::vector<std::string> unlike;
    // A definition's CREATE text is "CREATE TABLE ", the table's name, then the same columns for
    // every table of the kind: those are made once per kind, not once per table.
    const std::string head = "CREATE TABLE ";
    std::map<const sqlRow*, std::string> columnsOf;
    for (const auto& [name, sql] : tables)
    {
        const sqlRow* wanted = Definition(name);
        if (wanted == nullptr)
            continue;
        auto columns = columnsOf.find(wanted);
        if (columns == columnsOf.end())
        {
            std::string made = wanted->create_sql("t");
            made.pop_back(); // SQLite keeps the text without its semicolon
            columns = columnsOf.emplace(wanted, made.substr(head.size() + 1)).first;
        }
        const std::string identifier = sql_identifier(name);
        const bool madeHere = sql.size() == head.size() + identifier.size() + columns->second.size() &&
                              sql.compare(0, head.size(), head) == 0 &&
                              sql.compare(head.size(), identifier.size(), identifier) == 0 &&
                              sql.compare(head.size() + identifier.size(), std::string::npos, columns->second) == 0;
        if (!madeHere)
            unlike.push_back(name);
    }
    std::map<std::string, sqlRow> read;
    const bool all = unlike.size() > 1 && database.read_columns(read);
    for (const std::string& name : unlike)
    {
        const auto found = read.find(name);
        const sqlRow have = all && found != read.end() ? found->second : sqlTable(&database, name).columns();
        for (const auto& [column, definition] : *Definition(name))
        {
            const sqlColumn* present = have.find(column);
            if (present == nullptr)
                return "table " + name + " has no column " + column;
            if (present->type() != definition.type())
                return "column " + column + " of table " + name + " is not of type " + definition.type_name();
        }
    }
    return {};
}

} // namespace

obFactory& obFactory::instance()
{
    static obFactory factory;
    return factory;
}

obFactory::~obFactory() = default;

sqlDatabase* obFactory::open(const std::string& file_name)
{
    close();
    open_error_.clear();
    foreign_ = false;
    int result = SQLITE_OK;
    database_ = sqlDatabase::open(file_name, busy_timeout_ms, &result);
    if (!database_)
    {
        if ((result & 0xff) == SQLITE_BUSY || (result & 0xff) == SQLITE_LOCKED)
            open_error_ = "Another program is writing to it (" + sqlDatabase::result_text(result) + ").";
        else if ((result & 0xff) == SQLITE_CANTOPEN && access(file_name.c_str(), F_OK) != 0)
        {
            // A new file: say why its folder does not take it (read-only file system, no right).
            const std::string::size_type slash = file_name.rfind('/');
            const std::string folder = slash == std::string::npos ? "." : file_name.substr(0, std::max<std::size_t>(slash, 1));
            open_error_ = "The file cannot be created (" +
                          std::string(faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 ? std::strerror(errno)
                                                                       : sqlDatabase::result_text(result)) +
                          ").";
        }
        else if (result == SQLITE_READONLY_ROLLBACK || (result & 0xff) == SQLITE_READONLY)
            open_error_ = "It needs recovery: a program stopped while writing to it, and its journal must be "
                          "rolled back, which cannot be done on a read-only disk or folder. Copy the file "
                          "together with its -journal file to a place that can be written, and open the copy.";
        return nullptr;
    }
    return accept();
}

sqlDatabase* obFactory::open(std::unique_ptr<sqlDatabase> connection, bool fits)
{
    close();
    open_error_.clear();
    foreign_ = false;
    database_ = std::move(connection);
    return database_ ? accept(fits) : nullptr;
}

sqlDatabase* obFactory::accept(bool fits)
{
    // Writes into a table of the same name but other columns would all be refused, and an
    // import would store nothing without a word.
    const std::string mismatch = fits ? std::string() : FirstMisfit(*database_);
    if (!mismatch.empty())
    {
        database_.reset();
        foreign_ = true;
        open_error_ = "It is not a climate observations database: " + mismatch + ".";
        UseDayZone(std::string());
        return nullptr;
    }
    // Its dates are read in the zone they were made in.
    UseDayZone(RecordedDayZone(*database_));
    return database_.get();
}

void obFactory::close()
{
    database_.reset();
    UseDayZone(std::string());
}

std::string obFactory::misfit(sqlDatabase& database)
{
    // Read afresh: another program may have changed the tables since the registry was made.
    return FirstMisfit(database);
}
