#include "sqlTable.h"

#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlQuery.h"
#include "sqlStatement.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace
{

int type_code(const char* declared)
{
    if (declared == nullptr)
    {
        return SQL_NONE;
    }
    auto has = [declared](const char* word) { return std::strstr(declared, word) != nullptr; };
    if (has("INT"))
    {
        return SQL_INTEGER;
    }
    if (has("CHAR") || has("CLOB") || has("TEXT"))
    {
        return SQL_TEXT;
    }
    if (has("BLOB"))
    {
        return SQL_BLOB;
    }
    if (has("REAL") || has("FLOA") || has("DOUB"))
    {
        return SQL_REAL;
    }
    return SQL_NONE;
}

void read_value(sqlite3_stmt* statement, int index, sqlColumn& column)
{
    if (column.type() != sqlite3_column_type(statement, index))
    {
        return;
    }
    switch (column.type())
    {
    case SQL_INTEGER:
        // All 64 bits: row ids and station numbers are SQLite's 64-bit integers.
        column.set_integer64(sqlite3_column_int64(statement, index));
        break;
    case SQL_REAL:
        column.set_real(sqlite3_column_double(statement, index));
        break;
    case SQL_TEXT:
        column.set_text(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)));
        break;
    case SQL_BLOB:
    {
        const void* data = sqlite3_column_blob(statement, index);
        column.set_blob(sqlBlob(data, sqlite3_column_bytes(statement, index)));
        break;
    }
    default:
        break;
    }
}

} // namespace

sqlTable::sqlTable(sqlDatabase* database, const std::string& name) : database_(database), name_(name)
{
    load_columns();
}

void sqlTable::load_columns()
{
    columns_.clear();
    // Only the result columns of the compiled statement are looked at; it is never stepped.
    sqlPrepared query(database_, "SELECT * FROM " + name_ + " LIMIT 1;", sqlPrepared::ONCE);
    sqlite3_stmt* statement = query.get();
    if (statement == nullptr)
    {
        return;
    }
    int key = 0;
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i)
    {
        const char* name = sqlite3_column_name(statement, i);
        const char* declared = nullptr;
        int primary_key = 0;
        sqlite3_table_column_metadata(database_->handle(), "main", name_.c_str(), name, &declared, nullptr,
                                      nullptr, &primary_key, nullptr);
        int flag = 0;
        if (primary_key != 0)
        {
            flag = key == 0 ? 1 : 2;
            key = flag;
        }
        columns_.add_column(sqlColumn(name, static_cast<sqlType>(type_code(declared)), flag));
    }
}

sqlRef sqlTable::insert_row(const sqlRow& row)
{
    if (!columns_.fits(row))
    {
        database_->set_last_result(SQLITE_MISMATCH);
        return sqlRef();
    }
    sqlQuery insert(database_, this, row, SQL_INSERT);
    if (!insert.ok())
    {
        return sqlRef();
    }
    return sqlRef(this, sqlite3_last_insert_rowid(database_->handle()));
}

bool sqlTable::update_row(const sqlRef& ref, const sqlRow& row)
{
    if (!columns_.fits(row))
    {
        database_->set_last_result(SQLITE_MISMATCH);
        return false;
    }
    return sqlQuery(database_, ref, row, SQL_UPDATE).ok();
}

bool sqlTable::delete_row(const sqlRef& ref)
{
    return sqlQuery(database_, sqlRow().delete_sql(ref)).ok();
}

bool sqlTable::read_row(const sqlRef& ref, sqlRow& row)
{
    if (!ref.usable())
    {
        return false;
    }
    // Only the columns the table has are asked for: a table that lacks one of the row's columns
    // still gives the others, instead of failing the whole text. The row id is bound rather
    // than written into the text, so that one compiled statement serves every row.
    const sqlTable& source = *ref.table;
    const std::string& table = source.name_;
    std::string columns;
    for (const auto& [name, column] : row)
    {
        if (source.columns_.find(name) != nullptr)
        {
            columns += columns.empty() ? "" : ", ";
            columns += name;
        }
    }
    // The text is the same for every row of a series read; it is built once per column list.
    if (columns != read_columns_ || table != read_table_)
    {
        read_sql_ = "SELECT " + columns + " FROM " + table + " WHERE ROWID=?;";
        read_columns_ = std::move(columns);
        read_table_ = table;
    }
    sqlPrepared query(database_, read_sql_);
    sqlite3_stmt* statement = query.get();
    if (statement == nullptr)
    {
        return true;
    }
    sqlite3_bind_int64(statement, 1, ref.rowid);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const int count = sqlite3_column_count(statement);
        auto column = row.begin();
        for (int i = 0; i < count; ++i)
        {
            // The result columns come in the row's order, so the walk usually finds its column
            // without a lookup.
            const char* name = sqlite3_column_name(statement, i);
            if (column == row.end() || column->first != name)
            {
                column =
                    std::find_if(row.begin(), row.end(), [name](const auto& c) { return c.first == name; });
                if (column == row.end())
                {
                    continue;
                }
            }
            read_value(statement, i, column->second);
            ++column;
        }
    }
    database_->set_last_result(result == SQLITE_DONE ? SQLITE_OK
                                                     : sqlite3_extended_errcode(database_->handle()));
    return true;
}

bool sqlTable::select_rows(const std::string& where_text, std::vector<sqlRef>& refs)
{
    sqlPrepared query(database_, "SELECT ROWID FROM " + name_ + " " + where_text + ";");
    sqlite3_stmt* statement = query.get();
    if (statement == nullptr)
    {
        database_->set_last_result(query.result());
        return false;
    }
    const std::size_t before = refs.size();
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
    {
        refs.emplace_back(this, sqlite3_column_int64(statement, 0));
    }
    database_->set_last_result(result == SQLITE_DONE ? SQLITE_OK
                                                     : sqlite3_extended_errcode(database_->handle()));
    return refs.size() > before;
}
