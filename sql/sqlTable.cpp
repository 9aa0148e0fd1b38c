#include "sqlTable.h"

#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlQuery.h"
#include "sqlQuote.h"
#include "sqlRowReader.h"
#include "sqlStatement.h"

#include <cstring>
#include <sqlite3.h>

namespace
{

sqlType type_code(const char* declared)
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

} // namespace

void add_table_column(sqlRow& columns, const char* name, const char* declared, bool primary_key, int& key)
{
    // The first key column is marked 1, any further one 2.
    int flag = 0;
    if (primary_key)
    {
        flag = key == 0 ? 1 : 2;
        key = flag;
    }
    columns.add_column(sqlColumn(name != nullptr ? name : "", type_code(declared), flag));
}

sqlTable::sqlTable(sqlDatabase* database, const std::string& name) : database_(database), name_(name)
{
}

const sqlRow& sqlTable::columns() const
{
    if (!columns_read_)
    {
        load_columns();
    }
    return columns_;
}

sqlTable::~sqlTable() = default;

void sqlTable::load_columns() const
{
    columns_.clear();
    // Only the result columns of the compiled statement are looked at; it is never stepped.
    sqlPrepared query(database_, "SELECT * FROM " + sql_identifier(name_) + " LIMIT 1;", sqlPrepared::ONCE);
    sqlite3_stmt* statement = query.get();
    if (statement == nullptr)
    {
        // Asked again next time: a lock held elsewhere for a moment must not leave it without any.
        return;
    }
    columns_read_ = true;
    int key = 0;
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i)
    {
        const char* name = sqlite3_column_name(statement, i);
        const char* declared = nullptr;
        int primary_key = 0;
        sqlite3_table_column_metadata(database_->handle(), "main", name_.c_str(), name, &declared, nullptr,
                                      nullptr, &primary_key, nullptr);
        add_table_column(columns_, name, declared, primary_key != 0, key);
    }
}

const sqlTable::InsertShape& sqlTable::insert_shape(const sqlRow& row)
{
    InsertShape& shape = insert_shape_;
    bool same = shape.known && shape.columns.size() == row.size();
    if (same)
    {
        auto known = shape.columns.begin();
        for (const auto& [name, column] : row)
        {
            if (known->second != column.type() || known->first != name)
            {
                same = false;
                break;
            }
            ++known;
        }
    }
    if (!same)
    {
        shape.columns.clear();
        for (const auto& [name, column] : row)
        {
            shape.columns.emplace_back(name, column.type());
        }
        // The fit depends on names and types alone, and the table's columns never change.
        shape.fits = columns().fits(row);
        shape.sql = row.insert_sql(sqlRef(this));
        shape.known = true;
    }
    return shape;
}

const std::string& sqlTable::insert_sql(const sqlRow& row)
{
    return insert_shape(row).sql;
}

sqlRef sqlTable::insert_row(const sqlRow& row)
{
    if (!insert_shape(row).fits)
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
    if (!columns().fits(row))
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
    if (sqlRowReader* reader = ref.table->kept_reader(row))
    {
        return reader->read(ref.rowid, row);
    }
    return sqlRowReader(ref.table, row, sqlPrepared::KEEP).read(ref.rowid, row);
}

sqlRowReader* sqlTable::kept_reader(const sqlRow& row)
{
    // Enough for every record class; rows of further shapes are read without keeping a reader.
    constexpr std::size_t kMaxReaders = 8;
    for (const auto& reader : readers_)
    {
        if (reader->matches(row))
        {
            return reader.get();
        }
    }
    if (readers_.size() >= kMaxReaders)
    {
        return nullptr;
    }
    // The reader owns its statement: kept in the connection's store for the table's lifetime, it
    // would crowd out the statements of other tables.
    readers_.push_back(std::make_unique<sqlRowReader>(this, row, sqlPrepared::ONCE));
    return readers_.back().get();
}

bool sqlTable::select_rows(const std::string& where_text, std::vector<sqlRef>& refs)
{
    sqlPrepared query(database_, "SELECT ROWID FROM " + sql_identifier(name_) + " " + where_text + ";");
    sqlite3_stmt* statement = query.get();
    if (statement == nullptr)
    {
        database_->set_last_result(query.result());
        return false;
    }
    // The ids are gathered first and the references made once their number is known: growing a
    // list of references copies each one at every step, a list of plain ids only moves bytes.
    std::vector<std::int64_t> ids;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
    {
        ids.push_back(sqlite3_column_int64(statement, 0));
    }
    database_->set_last_result(result == SQLITE_DONE ? SQLITE_OK
                                                     : sqlite3_extended_errcode(database_->handle()));
    refs.reserve(refs.size() + ids.size());
    for (const std::int64_t id : ids)
    {
        refs.emplace_back(this, id);
    }
    return !ids.empty();
}
