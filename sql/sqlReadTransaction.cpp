#include "sqlReadTransaction.h"

#include "sqlDatabase.h"

#include <sqlite3.h>

sqlReadTransaction::sqlReadTransaction(sqlDatabase* database)
{
    if (database != nullptr && database->handle() != nullptr &&
        sqlite3_get_autocommit(database->handle()) != 0 &&
        sqlite3_exec(database->handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
    {
        database_ = database;
        // The first read fixes what the transaction sees; the registry follows it, so that a
        // table another program made since the last look is read rather than taken for missing.
        database_->refresh_tables();
    }
}

sqlReadTransaction::~sqlReadTransaction()
{
    if (database_ != nullptr)
    {
        sqlite3_exec(database_->handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
}
