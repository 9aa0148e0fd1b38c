/*
 * Writes, changes, deletes and reads table rows in a database file made anew for each test, and
 * checks both the SQL text and what ends up stored. Rows start from station_definition(),
 * station() gives three of their columns values, and sqlTable turns them into statements; some
 * tests build an sqlStatement directly to look at its text, error message and result code. An
 * sqlRef pairs a table with a rowid, and a refused insert comes back with rowid -1. Within a test
 * the order of calls matters, because later expectations count on the keys and rows left by
 * earlier steps.
 */
#include "StationDefinition.h"
#include "sqlDatabase.h"
#include "sqlQuery.h"
#include "sqlRow.h"
#include "sqlStatement.h"
#include "sqlTable.h"
#include "support/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

class SqlRowIoTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests use database and
    // stations without checking for null.
    void SetUp() override
    {
        database = sqlDatabase::open(dir.file("rows.clo"));
        ASSERT_NE(database, nullptr);
        stations = database->create_table("obStation", station_definition());
        ASSERT_NE(stations, nullptr);
    }

    // Starts from the full definition and replaces values in place, so rows made here share one
    // nine-column shape. set_value keeps the key flag that the definition gave Stno, although 0 is
    // passed for it.
    sqlRow station(std::int32_t stno, const std::string& name)
    {
        sqlRow row = station_definition();
        row.set_value(sqlColumn("Stno", stno, 0));
        row.set_value(sqlColumn("Name", name, 0));
        row.set_value(sqlColumn("Altitude", 12.5, 0));
        return row;
    }

    // The result of select_rows is ignored because it is false for an empty table, which simply
    // means 0 here. The table must exist: find_table gives null for a name it does not know.
    std::int64_t count(const std::string& table)
    {
        std::vector<sqlRef> refs;
        database->find_table(table)->select_rows("", refs);
        return static_cast<std::int64_t>(refs.size());
    }

    // Declared before database because members are destroyed in reverse order: the database goes
    // first, then the directory that holds its file.
    test::TempDir dir;
    std::unique_ptr<sqlDatabase> database;
    // Borrowed from database, so it must not be used once that object is reset.
    sqlTable* stations = nullptr;
};

TEST_F(SqlRowIoTest, RowTextsForTheStationTable)
{
    const sqlRow row = station_definition();
    const sqlRef ref(stations, 18700);
    EXPECT_EQ(row.insert_sql(ref),
              "INSERT INTO obStation (Altitude,County,Latitude,Longitude,Name,Region,Stno,Vfrom,"
              "Vuntil)  VALUES (?,?,?,?,?,?,?,?,?) ;");
    // The key column Stno is missing from the SET list; the row is picked by the rowid of the
    // reference instead.
    EXPECT_EQ(row.update_sql(ref),
              "UPDATE obStation SET Altitude=?, County=?, Latitude=?, Longitude=?, Name=?, "
              "Region=?, Vfrom=?, Vuntil=? WHERE ROWID=18700;");
    EXPECT_EQ(row.delete_sql(ref), "DELETE FROM obStation WHERE ROWID=18700");
    EXPECT_EQ(row.select_sql(ref),
              "SELECT Altitude, County, Latitude, Longitude, Name, Region, Stno, Vfrom, Vuntil "
              "FROM obStation WHERE ROWID=18700;");

    // This reference carries no rowid, yet the text equals the one made with 18700: an insert
    // takes its key from the row's own Stno value.
    sqlStatement insert(database.get(), sqlRef(stations), station(18700, "A"), SQL_INSERT);
    EXPECT_EQ(insert.sql(), row.insert_sql(ref));
    EXPECT_TRUE(insert.ok());
}

// Stno is the sole INTEGER primary key, which makes it another name for SQLite's rowid. A value
// below 1 counts as "no key given", and SQLite then takes the highest rowid plus one.
TEST_F(SqlRowIoTest, IntegerKeyBelowOneLetsSqliteChoose)
{
    struct Case
    {
        std::int32_t stno;
        std::int64_t rowid;
    };
    // The cases share one table, so their order counts. After 18700, the 0 becomes 18701 and the
    // -5 becomes 18702; the explicit 3 does not lower the maximum, so the -1 becomes 18703.
    const Case cases[] = {{18700, 18700}, {0, 18701}, {-5, 18702}, {3, 3}, {-1, 18703}};
    for (const auto& c : cases)
    {
        const sqlRef ref = stations->insert_row(station(c.stno, "S"));
        EXPECT_EQ(ref.table, stations);
        EXPECT_EQ(ref.rowid, c.rowid) << c.stno;
    }
}

TEST_F(SqlRowIoTest, DuplicateKeyIsRefusedAsConstraint)
{
    ASSERT_EQ(stations->insert_row(station(18700, "First")).rowid, 18700);
    // Built directly, because insert_row would return just a reference and not the statement's own
    // error and code.
    sqlStatement again(database.get(), sqlRef(stations), station(18700, "Second"), SQL_INSERT);
    EXPECT_FALSE(again.ok());
    // The text itself prepared well, so there is no message; the refusal shows in the result code
    // alone.
    EXPECT_TRUE(again.error().empty());
    // The low byte holds SQLite's primary code; the mask drops the detail an extended code adds
    // above it.
    EXPECT_EQ(again.result_code() & 0xff, SQLITE_CONSTRAINT);

    const sqlRef refused = stations->insert_row(station(18700, "Third"));
    EXPECT_EQ(refused.table, nullptr);
    EXPECT_EQ(refused.rowid, -1);
    EXPECT_TRUE(database->last_failed_on_constraint());

    sqlRow row = station_definition();
    stations->read_row(sqlRef(stations, 18700), row);
    EXPECT_EQ(row.find("Name")->text(), "First");

    // The kept statement must not carry the refused row's state into the next insert.
    EXPECT_EQ(stations->insert_row(station(18701, "Next")).rowid, 18701);
    // The flag describes the latest operation, so a successful insert clears it.
    EXPECT_FALSE(database->last_failed_on_constraint());
}

// Callers can tell a duplicate key from other failures: with query_only set SQLite refuses the
// write as read-only, and insert_row returns the same -1, but the constraint flag stays false.
TEST_F(SqlRowIoTest, WriteThatCannotBeDoneIsNoConstraint)
{
    ASSERT_TRUE(sqlQuery(database.get(), "PRAGMA query_only=1;").ok());
    EXPECT_EQ(stations->insert_row(station(5, "S")).rowid, -1);
    EXPECT_FALSE(database->last_failed_on_constraint());
    EXPECT_EQ(database->last_result() & 0xff, SQLITE_READONLY);
}

TEST_F(SqlRowIoTest, MisfitRowsAreNotWritten)
{
    // Three kinds of misfit: a column the table lacks, an integer where the table has TEXT, and a
    // column with no value type at all. set_value on Name replaces the type along with the value,
    // which is how the last two come about.
    sqlRow extra = station(1, "S");
    extra.add_column(sqlColumn("Extra", 1.0, 0));
    sqlRow other_type = station(2, "S");
    other_type.set_value(sqlColumn("Name", 7, 0));
    sqlRow untyped = station(3, "S");
    untyped.set_value(sqlColumn("Name", SQL_NONE, 0));

    for (const sqlRow* row : {&extra, &other_type})
    {
        EXPECT_EQ(stations->insert_row(*row).rowid, -1);
        EXPECT_FALSE(stations->update_row(sqlRef(stations, 1), *row));
    }
    // A column without a value type passes the fit test of an untyped column only; the
    // statement refuses to bind it.
    sqlStatement no_bind(database.get(), sqlRef(stations), untyped, SQL_INSERT);
    EXPECT_FALSE(no_bind.ok());
    EXPECT_TRUE(no_bind.error().empty());
    EXPECT_EQ(count("obStation"), 0);

    // A null table gives an empty table name, so the text reads INSERT INTO followed directly by
    // the column list and SQLite cannot parse it. Unlike the failed bind above, this leaves a
    // message.
    sqlStatement bad_text(database.get(), sqlRef(nullptr), station(4, "S"), SQL_INSERT);
    EXPECT_FALSE(bad_text.ok());
    EXPECT_FALSE(bad_text.error().empty()); // the prepare message
}

TEST_F(SqlRowIoTest, UpdateAndDelete)
{
    // The reference returned by the insert is what later calls address the row by; the row passed
    // to update_row supplies values but does not choose the target, so 99 goes nowhere.
    const sqlRef ref = stations->insert_row(station(18700, "Before"));
    sqlRow changed = station(99, "After"); // the key column is not part of the update
    EXPECT_TRUE(stations->update_row(ref, changed));
    sqlRow row = station_definition();
    ASSERT_TRUE(stations->read_row(ref, row));
    EXPECT_EQ(row.find("Name")->text(), "After");
    EXPECT_EQ(row.find("Stno")->integer(), 18700);

    EXPECT_TRUE(stations->delete_row(ref));
    EXPECT_EQ(count("obStation"), 0);
    EXPECT_TRUE(stations->delete_row(ref)); // no such row is no failure of the text
}

TEST_F(SqlRowIoTest, ReadRowFillsWhatMatches)
{
    // SQLite stores a value that cannot be converted to the column's declared type as it is. The
    // second row uses this to put text into i, r and n, a blob into t and an integer into b, so no
    // column holds its expected type. The lone byte C5 is not valid UTF-8 and would show up a
    // conversion of the text.
    ASSERT_TRUE(sqlQuery(database.get(),
                         "CREATE TABLE mixed (i INTEGER, r REAL, t TEXT, b BLOB, n INTEGER);"
                         "INSERT INTO mixed VALUES (5000000000, 2.5, 'gr\xC5', x'00FF10', NULL);"
                         "INSERT INTO mixed VALUES ('text', 'abc', x'01', 5, 'n');")
                    .ok());
    // The table was made by plain SQL and not by create_table. The first database object is
    // destroyed before the file is opened again, and stations is not touched after this point.
    database.reset();
    database = sqlDatabase::open(dir.file("rows.clo"));
    sqlTable* mixed = database->find_table("mixed");
    ASSERT_NE(mixed, nullptr);

    sqlRow row;
    row.add_column(sqlColumn("i", SQL_INTEGER, 0));
    row.add_column(sqlColumn("r", SQL_REAL, 0));
    row.add_column(sqlColumn("t", SQL_TEXT, 0));
    row.add_column(sqlColumn("b", SQL_BLOB, 0));
    // Starts at 77 and not 0, so that a NULL read as zero would be noticed.
    row.add_column(sqlColumn("n", std::int64_t{77}, 0));
    ASSERT_TRUE(mixed->read_row(sqlRef(mixed, 1), row));
    EXPECT_EQ(row.find("i")->integer(), 5000000000); // all 64 bits
    EXPECT_DOUBLE_EQ(row.find("r")->real(), 2.5);
    EXPECT_EQ(row.find("t")->text(), "gr\xC5"); // bytes as stored
    ASSERT_EQ(row.find("b")->blob().size(), 3);
    EXPECT_EQ(row.find("b")->blob().data()[1], 0xFF);
    EXPECT_EQ(row.find("n")->integer(), 77); // NULL leaves the value alone

    // Stored values of another type leave every column as it was.
    sqlRow before = row;
    ASSERT_TRUE(mixed->read_row(sqlRef(mixed, 2), row));
    for (const auto& [name, column] : before)
    {
        EXPECT_EQ(row.find(name)->to_string(), column.to_string()) << name;
    }
    EXPECT_EQ(row.find("i")->integer(), 5000000000);

    // True means that the read could be carried out, not that a row was found: rowid 99 does not
    // exist, yet gives true and changes nothing. Rowids below 1 are refused.
    struct Case
    {
        std::int64_t rowid;
        bool result;
    };
    for (const Case& c : {Case{99, true}, Case{0, false}, Case{-1, false}})
    {
        sqlRow untouched = row;
        EXPECT_EQ(mixed->read_row(sqlRef(mixed, c.rowid), untouched), c.result) << c.rowid;
        EXPECT_EQ(untouched.find("i")->integer(), 5000000000);
    }
    sqlRow any;
    EXPECT_FALSE(mixed->read_row(sqlRef(nullptr, 1), any));

    // A column the table lacks is left out of the text; the others are still read.
    sqlRow extra;
    extra.add_column(sqlColumn("nope", 1.0, 0));
    extra.add_column(sqlColumn("r", SQL_REAL, 0));
    EXPECT_TRUE(mixed->read_row(sqlRef(mixed, 1), extra));
    EXPECT_DOUBLE_EQ(extra.find("nope")->real(), 1.0);
    EXPECT_DOUBLE_EQ(extra.find("r")->real(), 2.5);
}

TEST_F(SqlRowIoTest, SelectRows)
{
    std::vector<sqlRef> refs;
    EXPECT_FALSE(stations->select_rows("", refs)); // empty table
    EXPECT_TRUE(refs.empty());

    // Inserted out of order, while the references come back by ascending rowid: 10, 20, 30.
    for (std::int32_t stno : {30, 10, 20})
    {
        stations->insert_row(station(stno, stno == 20 ? "Twenty" : "Other"));
    }
    EXPECT_TRUE(stations->select_rows("", refs));
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].rowid, 10);
    EXPECT_EQ(refs[0].table, stations);

    EXPECT_TRUE(stations->select_rows("where Name='Twenty'", refs)); // appends
    ASSERT_EQ(refs.size(), 4u);
    EXPECT_EQ(refs[3].rowid, 20);

    // No match, an unknown column and a syntax error all give the same false. The result speaks
    // for this call alone: refs still holds the four earlier references.
    EXPECT_FALSE(stations->select_rows("WHERE Name='None'", refs));
    EXPECT_FALSE(stations->select_rows("WHERE Nope=1", refs));
    EXPECT_FALSE(stations->select_rows("WHERE (", refs));
    EXPECT_EQ(refs.size(), 4u);
}

TEST_F(SqlRowIoTest, ReadsWithOneShapeAfterAnother)
{
    // A table keeps what it needs to read rows of each shape it met; reading with shapes in turn,
    // more of them than it keeps, must still fill each row from its own columns.
    sqlRow stored = station(18700, "Oslo");
    stored.set_value(sqlColumn("County", std::string("Viken"), 0));
    stored.set_value(sqlColumn("Latitude", 59.9, 0));
    ASSERT_EQ(stations->insert_row(stored).rowid, 18700);
    const sqlRef ref(stations, 18700);

    // Nine columns, each read alone and with Zz beside it, make 18 shapes, and the whole row is
    // one more. The second round meets all 19 again after the others have passed through.
    for (int round = 0; round < 2; ++round)
    {
        sqlRow whole = station_definition();
        ASSERT_TRUE(stations->read_row(ref, whole));
        for (const auto& [name, column] : stored)
        {
            EXPECT_EQ(whole.find(name)->to_string(), column.to_string()) << name;
            // The same column alone, and next to a column the table lacks.
            sqlRow single;
            single.add_column(sqlColumn(name, static_cast<sqlType>(column.type()), 0));
            sqlRow with_extra = single;
            with_extra.add_column(sqlColumn("Zz", 7.0, 0));
            ASSERT_TRUE(stations->read_row(ref, single));
            ASSERT_TRUE(stations->read_row(ref, with_extra));
            EXPECT_EQ(single.find(name)->to_string(), column.to_string()) << name;
            EXPECT_EQ(with_extra.find(name)->to_string(), column.to_string()) << name;
            EXPECT_DOUBLE_EQ(with_extra.find("Zz")->real(), 7.0);
        }
    }
    // What the table keeps for its reads does not hold the table against a drop.
    database->drop_table("obStation");
    EXPECT_EQ(database->find_table("obStation"), nullptr);
}

TEST_F(SqlRowIoTest, InsertsOfDifferentShapesInTurn)
{
    // The table keeps the text and the fit of the last row shape it inserted; a row of another
    // shape, even one that differs in a type alone, must be judged on its own.
    sqlRow extra_column = station(2, "S");
    extra_column.add_column(sqlColumn("Nope", 1.0, 0));
    sqlRow number_as_real = station(3, "S");
    // add_column replaces the Stno already there, so the row keeps its column names and differs
    // from the table in one type: REAL for INTEGER.
    number_as_real.add_column(sqlColumn("Stno", 3.0, 1));
    sqlRow fewer;
    fewer.add_column(sqlColumn("Stno", std::int32_t{4}, 1));
    fewer.add_column(sqlColumn("Name", std::string("Four"), 0));

    // The two refused rows stand between accepted ones, so a judgement carried over from the
    // previous shape would show either way. Stations 1, 4 and 5 remain, hence the count of 3.
    EXPECT_EQ(stations->insert_row(station(1, "S")).rowid, 1);
    EXPECT_EQ(stations->insert_row(number_as_real).rowid, -1);
    EXPECT_EQ(stations->insert_row(extra_column).rowid, -1);
    EXPECT_EQ(stations->insert_row(fewer).rowid, 4);
    EXPECT_EQ(stations->insert_row(station(5, "S")).rowid, 5);
    EXPECT_EQ(count("obStation"), 3);

    sqlStatement insert(database.get(), sqlRef(stations), fewer, SQL_INSERT);
    EXPECT_EQ(insert.sql(), "INSERT INTO obStation (Name,Stno)  VALUES (?,?) ;");
    EXPECT_FALSE(insert.ok()); // station 4 is there already

    sqlRow name(station_definition());
    ASSERT_TRUE(stations->read_row(sqlRef(stations, 4), name));
    EXPECT_EQ(name.find("Name")->text(), "Four");
}

} // namespace
