#include "obFactory.h"

#include "obSource.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <cstdint>
#include <cstring>
#include <sqlite3.h>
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
template <class Columns> std::string FirstMisfit(const std::vector<std::string>& names, Columns&& columns_of)
{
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
    }
    return database_.get();
}

void obFactory::close()
{
    database_.reset();
}

std::string obFactory::misfit(sqlDatabase& database)
{
    // Read afresh: another program may have changed the tables since the registry was made.
    return FirstMisfit(TableNames(database),
                       [&](const std::string& name) { return sqlTable(&database, name).columns(); });
}
