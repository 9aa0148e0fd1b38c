#include "sqlTransaction.h"

#include "sqlDatabase.h"

#include <exception>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

sqlTransaction::sqlTransaction(sqlDatabase* database)
    : database_(database), uncaught_at_start_(std::uncaught_exceptions())
{
    begin_transaction();
}

sqlTransaction::~sqlTransaction() noexcept(false)
{
    if (std::uncaught_exceptions() > uncaught_at_start_)
    {
        try
        {
            end_transaction();
        }
        catch (const std::runtime_error&)
        {
            // The exception already on its way out is the one the caller must see.
        }
        return;
    }
    end_transaction();
}

void sqlTransaction::rollback()
{
    if (database_ == nullptr)
    {
        return;
    }
    sqlite3* handle = database_->handle();
    if (sqlite3_get_autocommit(handle) == 0)
    {
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    database_->forget_missing_tables();
    database_ = nullptr;
}

void sqlTransaction::begin_transaction()
{
    if (database_ == nullptr)
    {
        return;
    }
    sqlite3* handle = database_->handle();
    // The write lock first (waiting the busy timeout for another writer), then the table list
    // as the file is now: a table another program created since the last look is written into,
    // not created again or taken for missing.
    int result = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (result == SQLITE_OK)
    {
        result = database_->refresh_tables();
        if (result != SQLITE_OK)
        {
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (result != SQLITE_OK)
    {
        database_->set_last_result(sqlite3_extended_errcode(handle) != SQLITE_OK ? sqlite3_extended_errcode(handle)
                                                                                  : result);
        throw std::runtime_error(std::string("FATAL (sqlTransaction::begin_transaction): ") +
                                 sqlite3_errmsg(handle));
    }
}

void sqlTransaction::end_transaction()
{
    if (database_ == nullptr)
    {
        return;
    }
    sqlite3* handle = database_->handle();
    if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
    {
        return;
    }
    database_->set_last_result(sqlite3_extended_errcode(handle));
    const std::string message =
        std::string("FATAL (sqlTransaction::end_transaction): ") + sqlite3_errmsg(handle);
    // A transaction left open would swallow every later write of this connection and make
    // the next guard's BEGIN fail; what was committed before stays in the file.
    if (sqlite3_get_autocommit(handle) == 0)
    {
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Tables created in the transaction are gone again; later writes must create them anew.
    database_->forget_missing_tables();
    throw std::runtime_error(message);
}
