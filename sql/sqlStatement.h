#pragma once

#include "sqlPrepared.h"
#include "sqlRef.h"

#include <optional>
#include <string>

class sqlDatabase;
class sqlRow;

/// What a row statement does with its row.
enum sqlMode : int
{
    SQL_INSERT = 0,
    SQL_UPDATE = 1,
    SQL_DELETE = 2,
};

/// Inserts, updates or deletes one row, binding the values of a sqlRow; all the work is done by
/// the constructor. Inserts reuse the connection's prepared statement for their text.
class sqlStatement
{
public:
    sqlStatement(sqlDatabase* database, const sqlRef& ref, const sqlRow& row, int mode);
    sqlStatement(const sqlStatement&) = delete;
    sqlStatement& operator=(const sqlStatement&) = delete;
    virtual ~sqlStatement();

    bool ok() const { return ok_; }
    std::string error() const { return error_; }
    /// SQLite's extended result code of the failing call; 0 when the statement succeeded.
    int result_code() const { return result_; }
    const std::string& sql() const { return sql_; }

private:
    bool bind(const sqlRow& row);

    sqlDatabase* database_;
    sqlRef ref_;
    int mode_;
    std::optional<sqlPrepared> handle_;
    std::string sql_;
    std::string error_;
    bool ok_ = false;
    int result_ = 0;
};
