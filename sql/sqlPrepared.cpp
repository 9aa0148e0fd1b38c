/*
 * Lends out compiled statements, taking them from the connection's store when the text is there
 * and idle. The constructor marks a stored entry busy and the destructor clears that mark through
 * busy_, so a set busy_ means the store keeps the statement and a null one means this object must
 * finalize it. The database has to outlive the object, which points into its store.
 */
#include "sqlPrepared.h"

#include "sqlDatabase.h"

#include <sqlite3.h>

namespace
{
// Enough for the statements of many stations at once; beyond it an idle one makes room.
constexpr std::size_t kMaxKeptStatements = 64;
} // namespace

sqlPrepared::sqlPrepared(sqlDatabase* database, const std::string& sql, Reuse reuse) : database_(database)
{
    if (database_ == nullptr || database_->handle() == nullptr)
    {
        result_ = SQLITE_MISUSE;
        return;
    }
    auto& kept = database_->statements_;
    if (reuse == KEEP)
    {
        auto it = kept.find(sql);
        if (it != kept.end() && !it->second.busy)
        {
            it->second.busy = true;
            busy_ = &it->second.busy;
            statement_ = it->second.statement;
            return;
        }
    }
    result_ = sqlite3_prepare_v2(database_->handle(), sql.c_str(), -1, &statement_, nullptr);
    if (result_ != SQLITE_OK)
    {
        result_ = sqlite3_extended_errcode(database_->handle());
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        return;
    }
    // A text of only blanks or comments compiles to null with SQLITE_OK, and a KEEP text still
    // found here is one in use; neither is stored.
    if (reuse != KEEP || statement_ == nullptr || kept.count(sql) != 0)
    {
        return;
    }
    if (kept.size() >= kMaxKeptStatements)
    {
        for (auto it = kept.begin(); it != kept.end(); ++it)
        {
            if (!it->second.busy)
            {
                sqlite3_finalize(it->second.statement);
                kept.erase(it);
                break;
            }
        }
    }
    // With all 64 entries busy nothing was evicted, and the statement stays outside the store.
    if (kept.size() < kMaxKeptStatements)
    {
        // Elements of an unordered_map keep their address when it rehashes, so busy_ stays valid
        // while other texts are added.
        auto& entry = kept[sql];
        entry.statement = statement_;
        entry.busy = true;
        busy_ = &entry.busy;
    }
}

sqlPrepared::~sqlPrepared()
{
    if (statement_ == nullptr)
    {
        return;
    }
    if (busy_ != nullptr)
    {
        // sqlite3_reset keeps the old bindings, and they may point into rows that are gone.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        *busy_ = false;
    }
    else
    {
        sqlite3_finalize(statement_);
    }
}
