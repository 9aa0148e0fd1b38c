/*
 * Exercises a scope-bound transaction on a real file: constructing sqlTransaction begins it,
 * leaving the scope commits it, and rollback() gives it up. A second SQLite connection can hold a
 * read lock that makes the commit fail, which shows when the destructor throws and what state it
 * leaves behind. SQLite's autocommit flag serves as the outside witness: 0 while a transaction is
 * open, nonzero otherwise. Tests that take the read lock must release it before they expect
 * further writes to succeed.
 */
#include "sqlTransaction.h"
#include "sqlDatabase.h"
#include "sqlQuery.h"
#include "sqlRow.h"
#include "sqlTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace
{

class SqlTransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = sqlDatabase::open(dir.file("tx.clo"));
        ASSERT_NE(database, nullptr);
        sqlRow definition;
        definition.add_column(sqlColumn("v", SQL_INTEGER, 0));
        table = database->create_table("t", definition);
        ASSERT_NE(table, nullptr);
    }

    // Runs after a failed test too, and before the members are destroyed, so the second connection
    // is closed while the database and its directory still exist.
    void TearDown() override
    {
        if (other != nullptr)
        {
            sqlite3_close(other);
        }
    }

    // The column v is no key, so SQLite picks the rowid and equal values may repeat. A failed
    // assertion leaves this helper alone; the calling test goes on.
    void insert(std::int32_t value)
    {
        sqlRow row;
        row.add_column(sqlColumn("v", value, 0));
        ASSERT_GE(table->insert_row(row).rowid, 1);
    }

    int stored_rows()
    {
        std::vector<sqlRef> refs;
        table->select_rows("", refs);
        return static_cast<int>(refs.size());
    }

    /// A second connection that reads inside an open transaction, so that this one cannot
    /// commit (no busy timeout: the COMMIT fails at once).
    void hold_read_lock()
    {
        ASSERT_EQ(sqlite3_open(dir.file("tx.clo").c_str(), &other), SQLITE_OK);
        // BEGIN by itself takes no lock in SQLite. The SELECT takes the shared lock, and the open
        // transaction keeps it until release_read_lock().
        ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT * FROM t;", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    void release_read_lock() { sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr); }

    test::TempDir dir;
    std::unique_ptr<sqlDatabase> database;
    sqlTable* table = nullptr;
    sqlite3* other = nullptr;
};

TEST_F(SqlTransactionTest, CommitsAtEndOfScope)
{
    {
        // The inner block is needed so that the destructor, and with it the commit, has run before
        // the checks below.
        sqlTransaction transaction(database.get());
        insert(1);
        insert(2);
        EXPECT_EQ(sqlite3_get_autocommit(database->handle()), 0);
    }
    EXPECT_NE(sqlite3_get_autocommit(database->handle()), 0);
    EXPECT_EQ(stored_rows(), 2);
}

TEST_F(SqlTransactionTest, NestedTransactionThrows)
{
    // The inner object is never fully constructed, so its destructor does not run and cannot
    // commit the outer transaction, which ends with the test.
    sqlTransaction outer(database.get());
    try
    {
        sqlTransaction inner(database.get());
        FAIL() << "a second BEGIN must throw";
    }
    catch (const std::runtime_error& e)
    {
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(e.what()).rfind("FATAL (sqlTransaction::begin_transaction): ", 0), 0u)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("within a transaction"), std::string::npos);
    }
}

TEST_F(SqlTransactionTest, NullDatabaseDoesNothing)
{
    EXPECT_NO_THROW({ sqlTransaction nothing(nullptr); });
}

TEST_F(SqlTransactionTest, FailedCommitThrowsAndLeavesConnectionUsable)
{
    insert(1); // committed before: must survive
    hold_read_lock();
    std::string message;
    try
    {
        // The exception comes from the destructor at the closing brace of the try block, after
        // insert(2) has succeeded.
        sqlTransaction transaction(database.get());
        insert(2);
    }
    catch (const std::runtime_error& e)
    {
        message = e.what();
    }
    EXPECT_EQ(message, "FATAL (sqlTransaction::end_transaction): database is locked");
    // Still the code of the failed COMMIT, although the transaction has been ended since.
    EXPECT_EQ(database->last_result() & 0xff, SQLITE_BUSY);
    EXPECT_EQ(sqlDatabase::result_text(database->last_result()), "database is locked");
    release_read_lock();

    // SQLite leaves a transaction open when COMMIT reports busy, so it has to be rolled back
    // before a new BEGIN can work.
    EXPECT_NE(sqlite3_get_autocommit(database->handle()), 0); // no transaction left open
    {
        sqlTransaction again(database.get());
        insert(3);
    }
    // Values 1 and 3; the 2 went with the failed commit.
    EXPECT_EQ(stored_rows(), 2);
}

// A destructor that throws while another exception is unwinding the stack ends the program through
// std::terminate. The commit failure must therefore stay silent here and let the logic_error
// through.
TEST_F(SqlTransactionTest, FailedCommitDuringUnwindingKeepsTheFirstException)
{
    hold_read_lock();
    try
    {
        sqlTransaction transaction(database.get());
        insert(1);
        throw std::logic_error("import stopped");
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "import stopped");
    }
    release_read_lock();
    EXPECT_NE(sqlite3_get_autocommit(database->handle()), 0);
}

// An exception alone does not undo the writes: what was inserted before the throw is committed.
// Code that wants them gone has to call rollback().
TEST_F(SqlTransactionTest, UnwindingStillCommits)
{
    try
    {
        sqlTransaction transaction(database.get());
        insert(1);
        throw std::logic_error("stop");
    }
    catch (const std::logic_error&)
    {
    }
    EXPECT_EQ(stored_rows(), 1);
}

TEST_F(SqlTransactionTest, RollbackUndoesTheWritesAndTheTablesCreatedMeanwhile)
{
    insert(1);
    sqlRow definition;
    definition.add_column(sqlColumn("w", SQL_INTEGER, 0));
    {
        sqlTransaction transaction(database.get());
        insert(2);
        ASSERT_NE(database->create_table("u", definition), nullptr);
        // After this the destructor has nothing left to commit and must not throw.
        transaction.rollback();
    }
    EXPECT_NE(sqlite3_get_autocommit(database->handle()), 0);
    EXPECT_EQ(stored_rows(), 1);
    // The registry no longer claims the table the rollback took away, so it is made again.
    EXPECT_EQ(database->find_table("u"), nullptr);
    // The same pointer as before: tables that existed before the transaction keep their objects,
    // so table stays usable.
    EXPECT_EQ(database->find_table("t"), table);
    sqlTable* again = database->create_table("u", definition);
    ASSERT_NE(again, nullptr);
    sqlRow row;
    row.add_column(sqlColumn("w", std::int32_t{5}, 0));
    EXPECT_GE(again->insert_row(row).rowid, 1);
}

TEST_F(SqlTransactionTest, AFailedCommitForgetsTheTablesItsTransactionCreated)
{
    hold_read_lock();
    sqlRow definition;
    definition.add_column(sqlColumn("w", SQL_INTEGER, 0));
    // The lock blocks the COMMIT but not the CREATE before it, so the throw comes at the end of
    // the inner block, when the table is already registered.
    EXPECT_THROW(
        {
            sqlTransaction transaction(database.get());
            database->create_table("u", definition);
        },
        std::runtime_error);
    release_read_lock();
    EXPECT_EQ(database->find_table("u"), nullptr);
    EXPECT_NE(database->create_table("u", definition), nullptr);
}

} // namespace
