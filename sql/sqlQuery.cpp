/*
 * Runs one SQL text or one row statement inside the constructor and keeps the outcome. Plain text
 * goes straight to sqlite3_exec and its code is recorded on the connection here; a row statement
 * is built, bound and stepped by sqlStatement, whose outcome is copied.
 */
#include "sqlQuery.h"

#include "sqlDatabase.h"
#include "sqlStatement.h"

#include <sqlite3.h>

sqlQuery::sqlQuery(sqlDatabase* database, const std::string& sql)
{
    if (database == nullptr || database->handle() == nullptr)
    {
        result_ = SQLITE_MISUSE;
        return;
    }
    char* message = nullptr;
    const int result = sqlite3_exec(database->handle(), sql.c_str(), nullptr, nullptr, &message);
    if (result == SQLITE_OK)
    {
        ok_ = true;
    }
    else
    {
        result_ = sqlite3_extended_errcode(database->handle());
        // Falls back to the returned code, so that a failed execution cannot report 0.
        if (result_ == SQLITE_OK)
        {
            result_ = result;
        }
        error_ = message != nullptr ? message : "";
        sqlite3_free(message);
    }
    database->set_last_result(result_);
}

sqlQuery::sqlQuery(sqlDatabase* database, sqlTable* table, const sqlRow& row, int mode)
{
    // Row id -1 names no row; an insert text needs only the table.
    run_statement(database, sqlRef(table, -1), row, mode);
}

sqlQuery::sqlQuery(sqlDatabase* database, const sqlRef& ref, const sqlRow& row, int mode)
{
    run_statement(database, ref, row, mode);
}

void sqlQuery::run_statement(sqlDatabase* database, const sqlRef& ref, const sqlRow& row, int mode)
{
    sqlStatement statement(database, ref, row, mode);
    ok_ = statement.ok();
    result_ = statement.result_code();
    if (!ok_)
    {
        error_ = statement.error();
    }
}
