/*
 * Checks the parts that need no open database: the SQL text a row produces, how columns hold and
 * print values, how rows are compared and filled, blob copying, and the quoting of text literals.
 * Columns go into a row, the row keeps them by name, and its texts list them in that order. The
 * cases work on values built on the spot and share no state.
 */
#include "StationDefinition.h"
#include "sqlColumn.h"
#include "sqlQuote.h"
#include "sqlRow.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace
{

TEST(SqlText, StationTextsInNameOrder)
{
    // Texts only need a table name from the reference, so a null table gives an empty one;
    // the table-bound texts are checked against a real table in SqlRowIoTest.
    const sqlRow row = station_definition();
    // Stno is added first in station_definition() but comes seventh here, since names decide the
    // order; its key flag produces the PRIMARY KEY clause.
    EXPECT_EQ(row.create_sql("obStation"),
              "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude REAL, Name TEXT, "
              "Region TEXT, Stno INTEGER, Vfrom TEXT, Vuntil TEXT, PRIMARY KEY (Stno));");
    EXPECT_EQ(row.column_list(), "Altitude, County, Latitude, Longitude, Name, Region, Stno, Vfrom, Vuntil");
}

TEST(SqlText, CreateTextKeyClause)
{
    struct Case
    {
        std::vector<sqlColumn> columns;
        const char* expected;
    };
    // Without a key flag the clause is left out. With two, the keys are listed in name order, B
    // before Z, and the unflagged M stays outside. A column of type SQL_NONE is declared as BLOB.
    const Case cases[] = {
        {{sqlColumn("B", SQL_REAL, 0), sqlColumn("A", SQL_TEXT, 0)}, "CREATE TABLE t (A TEXT, B REAL);"},
        {{sqlColumn("Z", SQL_INTEGER, 1), sqlColumn("M", SQL_REAL, 0), sqlColumn("B", SQL_TEXT, 1)},
         "CREATE TABLE t (B TEXT, M REAL, Z INTEGER, PRIMARY KEY (B, Z));"},
        {{sqlColumn("X", SQL_NONE, 0), sqlColumn("Y", SQL_BLOB, 0)}, "CREATE TABLE t (X BLOB, Y BLOB);"},
    };
    for (const auto& c : cases)
    {
        sqlRow row;
        for (const auto& column : c.columns)
        {
            row.add_column(column);
        }
        EXPECT_EQ(row.create_sql("t"), c.expected);
    }
}

// The printed form is for display, not for storing: reals keep six significant digits, so
// 2451545.5 becomes 2.45155e+06, and a blob gives a fixed marker instead of its bytes.
TEST(SqlText, ColumnToString)
{
    const std::uint8_t bytes[] = {1, 2, 3};
    struct Case
    {
        sqlColumn column;
        const char* expected;
    };
    const Case cases[] = {
        {sqlColumn("a", std::int64_t{5000000000}, 0), "5000000000"},
        {sqlColumn("a", -7, 0), "-7"},
        {sqlColumn("a", 2451545.5, 0), "2.45155e+06"},
        {sqlColumn("a", 30.0, 0), "30"},
        {sqlColumn("a", std::string("\xC5s"), 0), "\xC5s"},
        {sqlColumn("a", sqlBlob(bytes, 3), 0), "**BLOB**"},
        {sqlColumn(), "**UNKNOWN**"},
        {sqlColumn("a", SQL_NONE, 0), "**UNKNOWN**"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.column.to_string(), c.expected);
    }
}

// A column's type stays fixed under its setters: a mismatch returns false and leaves the old
// value, and even an integer is not converted for a real column.
TEST(SqlText, SettersRefuseOtherTypes)
{
    sqlColumn real("r", 1.5, 0);
    EXPECT_FALSE(real.set_integer(3));
    EXPECT_FALSE(real.set_text("x"));
    EXPECT_FALSE(real.set_blob(sqlBlob()));
    EXPECT_DOUBLE_EQ(real.real(), 1.5);
    EXPECT_TRUE(real.set_real(2.5));
    EXPECT_DOUBLE_EQ(real.real(), 2.5);

    sqlColumn integer("i", SQL_INTEGER, 1);
    EXPECT_TRUE(integer.set_integer(-1));
    EXPECT_EQ(integer.integer(), -1); // sign-extended
    EXPECT_FALSE(integer.set_real(1.0));

    sqlColumn wide("w", std::int64_t{5000000000}, 0);
    // The low 32 bits are kept: 5000000000 - 4294967296 = 705032704.
    EXPECT_EQ(wide.integer32(), 705032704);
}

TEST(SqlText, RowValueAndFit)
{
    sqlRow definition = station_definition();
    EXPECT_TRUE(definition.set_value(sqlColumn("Stno", 18700, 0)));
    EXPECT_EQ(definition.find("Stno")->key(), 1); // key flag kept
    EXPECT_EQ(definition.find("Stno")->integer(), 18700);
    // set_value changes existing columns and refuses an unknown name, whereas add_column brings
    // new ones in.
    EXPECT_FALSE(definition.set_value(sqlColumn("Nope", 1, 0)));
    EXPECT_EQ(definition.find("Nope"), nullptr);

    sqlRow subset;
    subset.add_column(sqlColumn("Name", SQL_TEXT, 0));
    subset.add_column(sqlColumn("Stno", SQL_INTEGER, 0)); // key flags are not compared
    // The fit has a direction: each column of the argument must exist in the definition with the
    // same type, while the definition may have more.
    EXPECT_TRUE(definition.fits(subset));
    EXPECT_FALSE(subset.fits(definition));
    subset.add_column(sqlColumn("Stno", SQL_TEXT, 0));
    EXPECT_FALSE(definition.fits(subset));

    // column() adds a missing name as an untyped column, so merely asking changes the row; find()
    // returns null and adds nothing.
    EXPECT_EQ(definition.column("Fresh").type(), SQL_NONE);
    EXPECT_NE(definition.find("Fresh"), nullptr);
}

TEST(SqlText, BlobCopies)
{
    const char bytes[] = "abcdef";
    sqlBlob blob(bytes, 6);
    sqlBlob copy = blob;
    sqlBlob assigned;
    assigned = copy;
    EXPECT_NE(copy.data(), blob.data());
    char buffer[4] = {};
    // Six bytes meet a buffer of four: the copy stops at the given size and returns the number
    // copied. No terminator is written, so the string below is built with an explicit length.
    EXPECT_EQ(assigned.copy_to(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(sqlBlob().copy_to(buffer, 4), 0);
}

TEST(SqlText, QuoteDoublesEveryQuote)
{
    EXPECT_EQ(sql_quote(""), "''");
    EXPECT_EQ(sql_quote("O'Hara"), "'O''Hara'");
    EXPECT_EQ(sql_quote("x'; DROP TABLE obStation; --"), "'x''; DROP TABLE obStation; --'");
    // Two quotes become four, and the enclosing pair makes six.
    EXPECT_EQ(sql_quote("''"), "''''''");
}

} // namespace
