#pragma once

#include "sqlRef.h"

#include <string>

class sqlDatabase;
class sqlRow;
class sqlTable;

/// One execution, run at construction: SQL text, or one row statement (see sqlStatement).
class sqlQuery
{
public:
    sqlQuery(sqlDatabase* database, const std::string& sql);
    /// Runs the row statement of `mode` for a new row of `table` (used for inserts).
    sqlQuery(sqlDatabase* database, sqlTable* table, const sqlRow& row, int mode);
    /// Runs the row statement of `mode` for the row `ref` names (used for updates).
    sqlQuery(sqlDatabase* database, const sqlRef& ref, const sqlRow& row, int mode);
    virtual ~sqlQuery() = default;

    bool ok() const { return ok_; }
    std::string error() const { return error_; }
    /// SQLite's extended result code of the execution; 0 when it succeeded.
    int result_code() const { return result_; }

private:
    void run_statement(sqlDatabase* database, const sqlRef& ref, const sqlRow& row, int mode);

    std::string error_;
    bool ok_ = false;
    int result_ = 0;
};
