/*
 * Gives a test its own database in a temporary folder, opened before the test body runs. Tests
 * store rows through save_station or plain SQL through run, both on the same connection. After run
 * creates or replaces a table, reopen is needed before lookups that rely on the registry.
 */
#pragma once

#include "obStation.h"
#include "sqlDatabase.h"
#include "sqlQuery.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

/// A fresh climate database file per test.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = sqlDatabase::open(path());
        ASSERT_NE(database, nullptr);
    }

    std::string path() const { return dir.file("climate.clo"); }

    /// Opens the file again, so that the registry reads what the file holds.
    void reopen()
    {
        // Closes the old connection before the file is opened again.
        database.reset();
        database = sqlDatabase::open(path());
        ASSERT_NE(database, nullptr);
    }

    void run(const std::string& sql) { ASSERT_TRUE(sqlQuery(database.get(), sql).ok()) << sql; }

    /// The CREATE TABLE text SQLite keeps for `table` (without the closing ";").
    std::string schema(const std::string& table)
    {
        // Stays empty when there is no such table.
        std::string text;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database->handle(), "SELECT sql FROM sqlite_master WHERE name=?;", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
        {
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return text;
    }

    // Returns the result instead of asserting it, so tests can also expect a refusal.
    bool save_station(std::int32_t stno, const std::string& name, const std::string& county = "C")
    {
        obStationValues values;
        values.stno = stno;
        values.name = name;
        values.county = county;
        return obStation(database.get()).save_values(values, false);
    }

    // Declared before database, so it is destroyed after it: the file is closed before its folder
    // goes.
    test::TempDir dir;
    std::unique_ptr<sqlDatabase> database;
};
