#include "sqlDatabase.h"

#include "sqlPrepared.h"
#include "sqlQuery.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <sqlite3.h>
#include <vector>

std::unique_ptr<sqlDatabase> sqlDatabase::open(const std::string& file_name, int busy_timeout_ms, int* result)
{
    int ignored = SQLITE_OK;
    int& outcome = result != nullptr ? *result : ignored;
    sqlite3* handle = nullptr;
    // Read-write and created when missing, as sqlite3_open does. A connection is used by one
    // thread at a time (the one that looked a file over may hand it on), so it goes without the
    // per-call mutex that every column read would take.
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
    // A hot journal that cannot be rolled back (the file or its folder is read-only): every read
    // fails, and the file would look empty.
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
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
    return refresh_tables();
}

namespace
{

// The schema cookie, which every change of the file's tables by any connection moves on;
// -1 when it cannot be read.
long long schema_version(sqlDatabase* database)
{
    sqlPrepared query(database, "PRAGMA schema_version;", sqlPrepared::KEEP);
    if (query.get() == nullptr || sqlite3_step(query.get()) != SQLITE_ROW)
    {
        return -1;
    }
    const long long version = sqlite3_column_int64(query.get(), 0);
    sqlite3_reset(query.get());
    return version;
}

} // namespace

int sqlDatabase::refresh_tables()
{
    const long long version = schema_version(this);
    if (version < 0)
    {
        const int result = sqlite3_extended_errcode(handle_);
        return result != SQLITE_OK ? result : SQLITE_ERROR;
    }
    if (version == schema_version_)
    {
        return SQLITE_OK;
    }
    std::map<std::string, std::string> present;
    int result = SQLITE_OK;
    {
        sqlPrepared query(this, "SELECT name, sql FROM sqlite_master WHERE type='table';", sqlPrepared::ONCE);
        if (query.get() == nullptr)
        {
            return query.result();
        }
        while ((result = sqlite3_step(query.get())) == SQLITE_ROW)
        {
            const unsigned char* name = sqlite3_column_text(query.get(), 0);
            const unsigned char* sql = sqlite3_column_text(query.get(), 1);
            present[name != nullptr ? reinterpret_cast<const char*>(name) : ""] =
                sql != nullptr ? reinterpret_cast<const char*>(sql) : "";
        }
    }
    if (result != SQLITE_DONE)
    {
        // A half-read list would make tables look missing: the registry stays as it was.
        return sqlite3_extended_errcode(handle_);
    }
    for (auto table = tables_.begin(); table != tables_.end();)
    {
        table = present.count(table->first) != 0 ? std::next(table) : tables_.erase(table);
    }
    // A new or redefined table reads its definitions when first used: opening a file of a
    // thousand tables reads none of them.
    for (const auto& [name, sql] : present)
    {
        auto& known = tables_[name];
        auto& known_sql = table_sql_[name];
        if (known == nullptr || known_sql != sql)
        {
            known = std::make_unique<sqlTable>(this, name);
            known_sql = sql;
        }
    }
    for (auto text = table_sql_.begin(); text != table_sql_.end();)
    {
        text = present.count(text->first) != 0 ? std::next(text) : table_sql_.erase(text);
    }
    schema_version_ = version;
    return SQLITE_OK;
}

bool sqlDatabase::read_columns(std::map<std::string, sqlRow>& columns)
{
    columns.clear();
    sqlPrepared query(this,
                      "SELECT m.name, c.name, c.type, c.pk FROM sqlite_master AS m, pragma_table_info(m.name) AS c "
                      "WHERE m.type = 'table' ORDER BY m.name, c.cid;",
                      sqlPrepared::ONCE);
    if (query.get() == nullptr)
    {
        return false;
    }
    sqlite3_stmt* statement = query.get();
    std::string table;
    sqlRow* definition = nullptr;
    int key = 0;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (definition == nullptr || table != (name != nullptr ? name : ""))
        {
            table = name != nullptr ? name : "";
            definition = &columns[table];
            key = 0;
        }
        add_table_column(*definition, reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                         reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)),
                         sqlite3_column_int(statement, 3) != 0, key);
    }
    if (result != SQLITE_DONE)
    {
        columns.clear();
        return false;
    }
    return true;
}

void sqlDatabase::forget_missing_tables()
{
    // The schema cookie goes back with a ROLLBACK as well: read the list whatever it says.
    schema_version_ = -1;
    refresh_tables();
}

void sqlDatabase::clear_tables()
{
    tables_.clear();
    table_sql_.clear();
    schema_version_ = -1;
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
    // The text as the file holds it, so that the next refresh keeps this object for the table.
    std::string& sql = table_sql_[name];
    sql.clear();
    {
        sqlPrepared query(this, "SELECT sql FROM sqlite_master WHERE type='table' AND name=?;", sqlPrepared::KEEP);
        if (query.get() != nullptr)
        {
            sqlite3_bind_text(query.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            if (sqlite3_step(query.get()) == SQLITE_ROW && sqlite3_column_text(query.get(), 0) != nullptr)
            {
                sql = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
            }
            sqlite3_reset(query.get());
        }
    }
    // When the cookie moved on by just this CREATE, the registry still matches the file and the
    // next refresh need not read the list again (an import creates a table per station).
    const long long version = schema_version(this);
    if (schema_version_ >= 0 && version == schema_version_ + 1)
    {
        schema_version_ = version;
    }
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
