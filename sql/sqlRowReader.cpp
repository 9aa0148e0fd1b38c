#include "sqlRowReader.h"

#include "sqlDatabase.h"
#include "sqlQuote.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <sqlite3.h>

namespace
{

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

sqlRowReader::sqlRowReader(sqlTable* table, const sqlRow& shape, sqlPrepared::Reuse reuse) : table_(table)
{
    names_.reserve(shape.size());
    types_.reserve(shape.size());
    // Only the columns the table has are asked for: a table that lacks one of the row's columns
    // still gives the others, instead of failing the whole text. The row id is bound rather than
    // written into the text, so that one compiled statement serves every row.
    std::string columns;
    for (const auto& [name, column] : shape)
    {
        if (table_->columns().find(name) != nullptr)
        {
            columns += columns.empty() ? "" : ", ";
            columns += name;
            positions_.push_back(names_.size());
        }
        names_.push_back(name);
        types_.push_back(column.type());
    }
    targets_.reserve(positions_.size());
    statement_.emplace(table_->database(),
                       "SELECT " + columns + " FROM " + sql_identifier(table_->name()) + " WHERE ROWID=?;",
                       reuse);
}

bool sqlRowReader::matches(const sqlRow& row) const
{
    if (row.size() != names_.size())
    {
        return false;
    }
    auto name = names_.begin();
    for (const auto& column : row)
    {
        if (column.first != *name++)
        {
            return false;
        }
    }
    return true;
}

bool sqlRowReader::step(std::int64_t rowid)
{
    sqlite3_stmt* statement = statement_->get();
    if (statement == nullptr)
    {
        return false;
    }
    sqlite3_bind_int64(statement, 1, rowid);
    const int step = sqlite3_step(statement);
    result_ = step == SQLITE_ROW || step == SQLITE_DONE
                  ? SQLITE_OK
                  : sqlite3_extended_errcode(table_->database()->handle());
    return step == SQLITE_ROW;
}

void sqlRowReader::finish()
{
    // A text that could not be prepared ran nothing, so it leaves the last outcome alone.
    if (sqlite3_stmt* statement = statement_->get())
    {
        // The next bind replaces the row id, the only binding, so the bindings need no clearing.
        sqlite3_reset(statement);
        table_->database()->set_last_result(result_);
    }
}

bool sqlRowReader::read(std::int64_t rowid, sqlRow& row)
{
    if (rowid < 1)
    {
        return false;
    }
    if (step(rowid))
    {
        targets_.clear();
        std::size_t position = 0;
        auto wanted = positions_.begin();
        for (auto& column : row)
        {
            if (wanted != positions_.end() && *wanted == position)
            {
                targets_.push_back(&column.second);
                ++wanted;
            }
            ++position;
        }
        sqlite3_stmt* statement = statement_->get();
        for (std::size_t i = 0; i < targets_.size(); ++i)
        {
            read_value(statement, static_cast<int>(i), *targets_[i]);
        }
    }
    finish();
    return true;
}

bool sqlRowReader::read_reals(std::int64_t rowid, double* values)
{
    if (rowid < 1)
    {
        return false;
    }
    if (step(rowid))
    {
        sqlite3_stmt* statement = statement_->get();
        for (std::size_t i = 0; i < positions_.size(); ++i)
        {
            const std::size_t position = positions_[i];
            if (types_[position] == SQL_REAL &&
                sqlite3_column_type(statement, static_cast<int>(i)) == SQLITE_FLOAT)
            {
                values[position] = sqlite3_column_double(statement, static_cast<int>(i));
            }
        }
    }
    finish();
    return true;
}
