#pragma once

// One transaction around the writes of one station element.

#include "wxImportXml.h"

#include <stdexcept>

#include "sqlTransaction.h"

template <class Writes> bool wxImportXml::InTransaction(sqlDatabase* database, Writes&& writes)
{
    bool written = true;
    try
    {
        sqlTransaction transaction(database);
        written = writes();
        // Stopped half-way through: nothing of this station stays.
        if (stopped)
            transaction.rollback();
    }
    catch (const std::runtime_error&)
    {
        // BEGIN and COMMIT failures reach the caller, except a COMMIT that fails because a
        // failed write already ended the transaction: the write's error is the one to tell.
        if (written)
            throw;
    }
    return written;
}
