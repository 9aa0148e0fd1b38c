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
    }
}

sqlReadTransaction::~sqlReadTransaction()
{
    if (database_ != nullptr)
    {
        sqlite3_exec(database_->handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
}
