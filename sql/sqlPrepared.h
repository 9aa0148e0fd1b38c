#pragma once

#include <string>

struct sqlite3_stmt;
class sqlDatabase;

/// A prepared statement borrowed for one execution. Reusable texts come from the connection's
/// store of statements and go back to it reset and with their bindings cleared; a text that is
/// already in use, or one meant to run once, is prepared on its own and finalized.
class sqlPrepared
{
public:
    enum Reuse
    {
        KEEP,
        ONCE,
    };

    sqlPrepared(sqlDatabase* database, const std::string& sql, Reuse reuse = KEEP);
    sqlPrepared(const sqlPrepared&) = delete;
    sqlPrepared& operator=(const sqlPrepared&) = delete;
    ~sqlPrepared();

    /// Null when the text could not be prepared.
    sqlite3_stmt* get() const { return statement_; }
    /// The result code of preparing (0 when it worked).
    int result() const { return result_; }

private:
    sqlDatabase* database_;
    sqlite3_stmt* statement_ = nullptr;
    bool* busy_ = nullptr;
    int result_ = 0;
};
