#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace test
{

/// Runs `sql` on the database file at `path` through a connection of its own, as another
/// program would; a failure fails the test with SQLite's message.
inline void ExecuteSql(const std::string& path, const std::string& sql)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(connection);
}

} // namespace test
