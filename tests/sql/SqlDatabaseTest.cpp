#include "sqlDatabase.h"
#include "sqlQuery.h"
#include "sqlReadTransaction.h"
#include "sqlRow.h"
#include "sqlTable.h"
#include "sqlTransaction.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

namespace
{

class SqlDatabaseTest : public ::testing::Test
{
protected:
    std::unique_ptr<sqlDatabase> open(const std::string& name = "data.clo")
    {
        return sqlDatabase::open(dir.file(name));
    }

    test::TempDir dir;
};

TEST_F(SqlDatabaseTest, NewFileIsCreatedEmpty)
{
    auto database = open();
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->tables().empty());
    EXPECT_EQ(database->find_table("obStation"), nullptr);
    EXPECT_EQ(database->file_name(), dir.file("data.clo"));
    database.reset();
    EXPECT_TRUE(test::ReadFile(dir.file("data.clo")).empty()); // no table is made by opening
}

TEST_F(SqlDatabaseTest, RegistryLoadsTablesInNameOrderWithColumns)
{
    {
        auto database = open();
        ASSERT_TRUE(sqlQuery(database.get(), "CREATE TABLE zeta (a INTEGER);").ok());
        ASSERT_TRUE(sqlQuery(database.get(),
                             "CREATE TABLE Alpha (k2 INTEGER, v REAL, k1 TEXT, w VARCHAR(9), "
                             "b BLOB, f FLOAT, d DOUBLE, n, lower varchar(9), PRIMARY KEY (k1, k2));")
                        .ok());
        ASSERT_TRUE(sqlQuery(database.get(), "CREATE VIEW beta AS SELECT * FROM zeta;").ok());
    }
    auto database = open();
    ASSERT_NE(database, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, table] : database->tables())
    {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "zeta"})); // byte order, views left out

    const sqlRow& columns = database->find_table("Alpha")->columns();
    struct Expected
    {
        const char* name;
        int type;
        int key;
    };
    // The first key column met in result order is 1, a further one 2.
    const Expected expected[] = {
        {"k2", SQL_INTEGER, 1}, {"v", SQL_REAL, 0}, {"k1", SQL_TEXT, 2}, {"w", SQL_TEXT, 0},
        {"b", SQL_BLOB, 0},     {"f", SQL_REAL, 0}, {"d", SQL_REAL, 0},  {"n", SQL_NONE, 0},
        {"lower", SQL_NONE, 0}}; // the type search is case-sensitive
    ASSERT_EQ(columns.size(), std::size(expected));
    for (const auto& e : expected)
    {
        const sqlColumn* column = columns.find(e.name);
        ASSERT_NE(column, nullptr) << e.name;
        EXPECT_EQ(column->type(), e.type) << e.name;
        EXPECT_EQ(column->key(), e.key) << e.name;
    }
}

// A file's definitions are read with one query when it opens, and table by table when a
// single table comes new: both must give the same columns, types and key flags.
TEST_F(SqlDatabaseTest, DefinitionsReadAtOnceMatchThoseReadTableByTable)
{
    const char* const tables[] = {
        "CREATE TABLE obTempDay_1 (JD REAL, TAM REAL, TAN REAL, TAX REAL, PRIMARY KEY (JD));",
        "CREATE TABLE \"odd \"\"name\"\"\" (\"a b\" INTEGER PRIMARY KEY, c);",
        "CREATE TABLE keyed (k2 INTEGER, k1 TEXT, v DOUBLE, PRIMARY KEY (k1, k2)) WITHOUT ROWID;",
        "CREATE TABLE plain (x, y BLOB, z lower_int);",
        "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude REAL, Name TEXT, "
        "Region TEXT, Stno INTEGER, Vfrom TEXT, Vuntil TEXT, PRIMARY KEY (Stno));",
    };
    {
        auto database = open();
        for (const char* sql : tables)
        {
            ASSERT_TRUE(sqlQuery(database.get(), sql).ok()) << sql;
        }
        ASSERT_TRUE(sqlQuery(database.get(), "CREATE VIEW seen AS SELECT * FROM plain;").ok());
    }
    auto database = open();
    std::map<std::string, sqlRow> at_once;
    ASSERT_TRUE(database->read_columns(at_once));
    ASSERT_EQ(at_once.size(), std::size(tables)); // the view is no table
    for (const auto& [name, table] : database->tables())
    {
        SCOPED_TRACE(name);
        const sqlTable one_by_one(database.get(), name); // reads its own on first use
        const sqlRow& expected = one_by_one.columns();
        ASSERT_FALSE(expected.empty());
        const sqlRow* reads[] = {&at_once[name], &table->columns()};
        for (const sqlRow* read : reads)
        {
            ASSERT_EQ(read->size(), expected.size());
            for (const auto& [column, definition] : expected)
            {
                const sqlColumn* found = read->find(column);
                ASSERT_NE(found, nullptr) << column;
                EXPECT_EQ(found->type(), definition.type()) << column;
                EXPECT_EQ(found->key(), definition.key()) << column;
            }
        }
    }
    EXPECT_EQ(at_once["keyed"].find("k1")->key(), 2);
    EXPECT_EQ(at_once["keyed"].find("k2")->key(), 1);
    EXPECT_EQ(at_once["odd \"name\""].find("a b")->key(), 1);
}

TEST_F(SqlDatabaseTest, FilesThatAreNoDatabaseDoNotOpen)
{
    std::string real;
    {
        auto database = open("real.clo");
        sqlQuery(database.get(), "CREATE TABLE a (x INTEGER); CREATE TABLE b (y REAL);");
    }
    real = test::ReadFile(dir.file("real.clo"));
    ASSERT_GT(real.size(), 4096u);

    const std::pair<const char*, std::string> cases[] = {
        {"short text", "hello\n"},
        {"long text", std::string(5000, 'x')},
        {"header only", real.substr(0, 50)},
        {"cut after first page", real.substr(0, 4096)},
    };
    for (const auto& [what, bytes] : cases)
    {
        test::WriteFile(dir.file("bad.clo"), bytes);
        EXPECT_EQ(open("bad.clo"), nullptr) << what;
        EXPECT_EQ(test::ReadFile(dir.file("bad.clo")), bytes) << what; // left as it was
    }
    EXPECT_EQ(sqlDatabase::open(dir.file("missing-folder/x.clo")), nullptr);
    test::WriteFile(dir.file("empty.clo"), "");
    EXPECT_NE(open("empty.clo"), nullptr); // an empty file is an empty database
}

TEST_F(SqlDatabaseTest, CreateTableFitTest)
{
    auto database = open();
    sqlRow definition;
    definition.add_column(sqlColumn("JD", SQL_REAL, 1));
    definition.add_column(sqlColumn("TAM", SQL_REAL, 0));
    sqlTable* table = database->create_table("t", definition);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(database->find_table("t"), table);
    EXPECT_EQ(table->columns().find("JD")->key(), 1);

    sqlRow fewer; // a table may have more columns than asked for
    fewer.add_column(sqlColumn("TAM", SQL_REAL, 0));
    EXPECT_EQ(database->create_table("t", fewer), table);

    sqlRow other_type;
    other_type.add_column(sqlColumn("TAM", SQL_TEXT, 0));
    EXPECT_EQ(database->create_table("t", other_type), nullptr);

    sqlRow missing = definition;
    missing.add_column(sqlColumn("TAX", SQL_REAL, 0));
    EXPECT_EQ(database->create_table("t", missing), nullptr);
    EXPECT_EQ(table->columns().size(), 2u); // file untouched

    // Made behind the registry's back: CREATE TABLE fails, so there is no table to hand out.
    ASSERT_TRUE(sqlQuery(database.get(), "CREATE TABLE hidden (JD REAL);").ok());
    EXPECT_EQ(database->create_table("hidden", definition), nullptr);
    EXPECT_EQ(database->find_table("hidden"), nullptr);

    // SQLite keeps names starting "sqlite_" for itself: the CREATE fails.
    EXPECT_EQ(database->create_table("sqlite_own", definition), nullptr);
    // Names that are not plain identifiers are quoted in the statements, so they work too.
    EXPECT_NE(database->create_table("obTempDay_-1", definition), nullptr);
    EXPECT_NE(database->create_table("bad name", definition), nullptr);
}

TEST_F(SqlDatabaseTest, DropTable)
{
    auto database = open();
    sqlRow definition;
    definition.add_column(sqlColumn("a", SQL_INTEGER, 0));
    ASSERT_NE(database->create_table("t", definition), nullptr);
    database->drop_table("unknown"); // not in the file: nothing changes
    EXPECT_NE(database->find_table("t"), nullptr);
    database->drop_table("t");
    EXPECT_EQ(database->find_table("t"), nullptr);
    EXPECT_NE(database->create_table("t", definition), nullptr);
}

TEST_F(SqlDatabaseTest, FailedTextKeepsMessageAndCode)
{
    auto database = open();
    sqlQuery bad(database.get(), "SELEC nothing;");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("syntax error"), std::string::npos);
    EXPECT_EQ(bad.result_code(), SQLITE_ERROR);
    EXPECT_EQ(database->last_result(), SQLITE_ERROR);

    sqlQuery nowhere(nullptr, "SELECT 1;");
    EXPECT_FALSE(nowhere.ok());

    sqlQuery good(database.get(), "SELECT 1;");
    EXPECT_TRUE(good.ok());
    EXPECT_TRUE(good.error().empty());
    EXPECT_EQ(database->last_result(), SQLITE_OK);
}

} // namespace

namespace
{

// Another connection changes the file's tables after this one read its list: the next
// transaction, write or read, sees the tables as they are when it starts.
TEST_F(SqlDatabaseTest, TransactionsSeeTablesAnotherConnectionChanged)
{
    struct Case
    {
        const char* name;
        const char* other;          // SQL run by the other connection
        bool write;                 // a write transaction, else a read one
        const char* table;          // the table looked up afterwards
        const char* column;         // a column it must have, or null when it must be missing
    };
    const Case cases[] = {
        {"created, write", "CREATE TABLE made (x REAL);", true, "made", "x"},
        {"created, read", "CREATE TABLE made (x REAL);", false, "made", "x"},
        {"dropped", "DROP TABLE kept;", true, "kept", nullptr},
        {"redefined", "DROP TABLE kept; CREATE TABLE kept (b TEXT);", true, "kept", "b"},
        {"untouched", "CREATE TABLE other (y INTEGER);", true, "kept", "a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name).substr(0, 4) + (c.write ? "w" : "r") + ".clo";
        auto database = open(file);
        ASSERT_NE(database, nullptr);
        ASSERT_TRUE(sqlQuery(database.get(), "CREATE TABLE kept (a INTEGER);").ok());
        database = open(file);
        ASSERT_NE(database->find_table("kept"), nullptr);
        const sqlTable* before = database->find_table("kept");

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file(file).c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.other, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);

        if (c.write)
        {
            sqlTransaction transaction(database.get());
            const sqlTable* table = database->find_table(c.table);
            ASSERT_EQ(table != nullptr, c.column != nullptr);
            if (table != nullptr)
            {
                EXPECT_NE(table->columns().find(c.column), nullptr);
            }
            if (std::string(c.name) == "untouched")
            {
                EXPECT_EQ(table, before) << "a table nobody changed keeps its object";
            }
        }
        else
        {
            sqlReadTransaction transaction(database.get());
            const sqlTable* table = database->find_table(c.table);
            ASSERT_NE(table, nullptr);
            EXPECT_NE(table->columns().find(c.column), nullptr);
        }
    }
}

// Tables this connection creates need no second look at the list; tables of another
// connection made in between still get one.
TEST_F(SqlDatabaseTest, OwnTablesAndOthersBothStayRegistered)
{
    auto database = open();
    sqlRow columns;
    columns.add_column(sqlColumn("v", SQL_REAL, 0));
    for (int k = 0; k < 3; ++k)
    {
        sqlTransaction transaction(database.get());
        ASSERT_NE(database->create_table("own" + std::to_string(k), columns), nullptr);
        if (k == 1)
        {
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(dir.file("data.clo").c_str(), &other), SQLITE_OK);
            sqlite3_busy_timeout(other, 0);
            // The other connection must wait for this transaction's lock.
            EXPECT_NE(sqlite3_exec(other, "CREATE TABLE theirs (w REAL);", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        }
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("data.clo").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE theirs (w REAL);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    {
        sqlTransaction transaction(database.get());
        ASSERT_NE(database->create_table("own3", columns), nullptr);
    }
    for (const char* name : {"own0", "own1", "own2", "own3", "theirs"})
        EXPECT_NE(database->find_table(name), nullptr) << name;
    // A CREATE of a table another program made in the meantime is not tried again.
    sqlTransaction transaction(database.get());
    EXPECT_NE(database->create_table("theirs", [] {
        sqlRow row;
        row.add_column(sqlColumn("w", SQL_REAL, 0));
        return row;
    }()), nullptr);
}

} // namespace
