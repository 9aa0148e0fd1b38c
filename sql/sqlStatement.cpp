#include "sqlStatement.h"

#include "sqlDatabase.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <sqlite3.h>

sqlStatement::sqlStatement(sqlDatabase* database, const sqlRef& ref, const sqlRow& row, int mode)
    : database_(database), ref_(ref), mode_(mode)
{
    switch (mode_)
    {
    case SQL_INSERT:
        // The same text for every row of a table: the table keeps it rather than have it
        // built for each imported row.
        sql_ = ref_.table != nullptr ? ref_.table->insert_sql(row) : row.insert_sql(ref_);
        break;
    case SQL_UPDATE:
        sql_ = row.update_sql(ref_);
        break;
    case SQL_DELETE:
        sql_ = row.delete_sql(ref_);
        break;
    default:
        result_ = SQLITE_MISUSE;
        return;
    }
    if (database_ == nullptr || database_->handle() == nullptr)
    {
        result_ = SQLITE_MISUSE;
        return;
    }
    // Update and delete texts carry the row id, so each is used once; an insert text is the
    // same for every row of a table and runs once per imported row.
    handle_.emplace(database_, sql_, mode_ == SQL_INSERT ? sqlPrepared::KEEP : sqlPrepared::ONCE);
    sqlite3_stmt* statement = handle_->get();
    if (statement == nullptr)
    {
        error_ = sqlite3_errmsg(database_->handle());
        result_ = handle_->result() != SQLITE_OK ? handle_->result() : SQLITE_MISUSE;
        database_->set_last_result(result_);
        return;
    }
    if (mode_ != SQL_DELETE && !bind(row))
    {
        database_->set_last_result(result_);
        return;
    }
    const int step = sqlite3_step(statement);
    ok_ = step == SQLITE_DONE;
    result_ = ok_ ? SQLITE_OK : sqlite3_extended_errcode(database_->handle());
    database_->set_last_result(result_);
}

sqlStatement::~sqlStatement() = default;

bool sqlStatement::bind(const sqlRow& row)
{
    sqlite3_stmt* statement = handle_->get();
    int index = 1;
    for (const auto& [name, column] : row)
    {
        const bool key = column.key() != 0;
        if (mode_ == SQL_UPDATE && key && column.type() >= SQL_INTEGER && column.type() <= SQL_BLOB)
        {
            continue;
        }
        int result = SQLITE_OK;
        switch (column.type())
        {
        case SQL_INTEGER:
            // A key below 1 lets SQLite choose the row id.
            result = key && column.integer() < 1 ? sqlite3_bind_null(statement, index)
                                                 : sqlite3_bind_int64(statement, index, column.integer());
            break;
        case SQL_REAL:
            result = sqlite3_bind_double(statement, index, column.real());
            break;
        case SQL_TEXT:
            result = sqlite3_bind_text(statement, index, column.text().data(),
                                       static_cast<int>(column.text().size()), SQLITE_STATIC);
            break;
        case SQL_BLOB:
            result = sqlite3_bind_blob(statement, index, column.blob().data(), column.blob().size(),
                                       SQLITE_STATIC);
            break;
        default:
            result = SQLITE_MISMATCH;
            break;
        }
        if (result != SQLITE_OK)
        {
            result_ = result;
            return false;
        }
        ++index;
    }
    return true;
}
