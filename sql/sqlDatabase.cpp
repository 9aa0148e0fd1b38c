#include "sqlDatabase.h"

#include "sqlPrepared.h"
#include "sqlQuery.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <set>
#include <sqlite3.h>
#include <vector>

std::unique_ptr<sqlDatabase> sqlDatabase::open(const std::string& file_name, int busy_timeout_ms, int* result)
{
    int ignored = SQLITE_OK;
    int& outcome = result != nullptr ? *result : ignored;
    sqlite3* handle = nullptr;
    // Read-write and created when missing, as sqlite3_open does. A connection is used by one
    // thread only, so it goes without the per-call mutex that every column read would take.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    outcome = sqlite3_open_v2(file_name.c_str(), &handle, flags, nullptr);
    if (outcome != SQLITE_OK)
    {
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_busy_timeout(handle, busy_timeout_ms);
    std::unique_ptr<sqlDatabase> database(new sqlDatabase(handle, file_name));
    // sqlite3_open accepts any file; only the first read tells that it is no database (or a
    // cut-off one), and a connection to it would accept every later write only to fail it.
    // A table list that stays locked would leave the registry empty: every table of the file
    // would then look missing, and creating it again would fail.
    outcome = database->load_tables();
    switch (outcome & 0xff)
    {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return nullptr;
    default:
        outcome = SQLITE_OK;
        return database;
    }
}

sqlDatabase::sqlDatabase(sqlite3* handle, const std::string& file_name)
    : handle_(handle), file_name_(file_name)
{
}

sqlDatabase::~sqlDatabase()
{
    clear_tables();
    clear_statements();
    if (handle_ != nullptr)
    {
        sqlite3_close(handle_);
        handle_ = nullptr;
    }
    file_name_.clear();
}

int sqlDatabase::load_tables()
{
    clear_tables();
    std::vector<std::string> names;
    int result = SQLITE_OK;
    {
        sqlPrepared query(this, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;",
                          sqlPrepared::ONCE);
        if (query.get() == nullptr)
        {
            return query.result();
        }
        while ((result = sqlite3_step(query.get())) == SQLITE_ROW)
        {
            const unsigned char* name = sqlite3_column_text(query.get(), 0);
            names.emplace_back(name != nullptr ? reinterpret_cast<const char*>(name) : "");
        }
    }
    for (const auto& name : names)
    {
        tables_[name] = std::make_unique<sqlTable>(this, name);
    }
    return result == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(handle_);
}

void sqlDatabase::forget_missing_tables()
{
    std::set<std::string> present;
    {
        sqlPrepared query(this, "SELECT name FROM sqlite_master WHERE type='table';", sqlPrepared::ONCE);
        if (query.get() == nullptr)
        {
            return;
        }
        while (sqlite3_step(query.get()) == SQLITE_ROW)
        {
            const unsigned char* name = sqlite3_column_text(query.get(), 0);
            present.emplace(name != nullptr ? reinterpret_cast<const char*>(name) : "");
        }
    }
    for (auto table = tables_.begin(); table != tables_.end();)
    {
        table = present.count(table->first) != 0 ? std::next(table) : tables_.erase(table);
    }
}

void sqlDatabase::clear_tables()
{
    tables_.clear();
}

void sqlDatabase::clear_statements()
{
    for (auto& [sql, kept] : statements_)
    {
        sqlite3_finalize(kept.statement);
    }
    statements_.clear();
}

sqlTable* sqlDatabase::find_table(const std::string& name) const
{
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
}

sqlTable* sqlDatabase::create_table(const std::string& name, const sqlRow& columns)
{
    if (sqlTable* table = find_table(name))
    {
        return table->columns().fits(columns) ? table : nullptr;
    }
    sqlQuery create(this, columns.create_sql(name));
    if (!create.ok())
    {
        return nullptr;
    }
    auto& table = tables_[name];
    table = std::make_unique<sqlTable>(this, name);
    return table.get();
}

void sqlDatabase::drop_table(const std::string& name)
{
    sqlQuery drop(this, "DROP TABLE " + name + ";");
    if (drop.ok())
    {
        tables_.erase(name);
    }
}

bool sqlDatabase::last_failed_on_constraint() const
{
    return (last_result_ & 0xff) == SQLITE_CONSTRAINT;
}

std::string sqlDatabase::result_text(int code)
{
    return sqlite3_errstr(code);
}
