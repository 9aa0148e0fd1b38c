#include "obFactory.h"

#include "DayZone.h"
#include "obSource.h"

#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>
#include <fcntl.h>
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

std::vector<std::string> TableNames(sqlDatabase& database)
{
    std::vector<std::string> names;
    const sqlPrepared query(&database, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;",
                            sqlPrepared::ONCE);
    while (query.get() != nullptr && sqlite3_step(query.get()) == SQLITE_ROW)
    {
        const unsigned char* name = sqlite3_column_text(query.get(), 0);
        names.emplace_back(name != nullptr ? reinterpret_cast<const char*>(name) : "");
    }
    return names;
}

// The first table of `names` that is ours but lacks one of our columns, as a text; empty when
// every one fits. `columns_of` gives a table's columns.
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

template <class Columns> std::string FirstMisfit(const std::vector<std::string>& names, Columns&& columns_of)
{
    const std::string others = OthersOnly(names);
    if (!others.empty())
        return others;
    for (const std::string& name : names)
    {
        const sqlRow* wanted = Definition(name);
        if (wanted == nullptr)
            continue;
        const sqlRow have = columns_of(name);
        for (const auto& [column, definition] : *wanted)
        {
            const sqlColumn* found = have.find(column);
            if (found == nullptr)
                return "table " + name + " has no column " + column;
            if (found->type() != definition.type())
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
    // Writes into a table of the same name but other columns would all be refused, and an
    // import would store nothing without a word.
    std::vector<std::string> names;
    for (const auto& [name, table] : database_->tables())
        names.push_back(name);
    const std::string mismatch =
        FirstMisfit(names, [&](const std::string& name) { return database_->find_table(name)->columns(); });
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
    return FirstMisfit(TableNames(database),
                       [&](const std::string& name) { return sqlTable(&database, name).columns(); });
}
