/*
 * Saves a few stations, then checks what the obStation lookups return for them by list, county and
 * name. Found rows come back as sqlRef values whose rowid is the station number, so the tests
 * identify a station by that number alone. A false result covers a missing table as well as a name
 * with no match or several, and the caller's reference then keeps its old content.
 */
#include "StoreFixture.h"
#include "obStation.h"
#include "sqlTable.h"

#include <set>

namespace
{

using StationQueriesTest = StoreFixture;

TEST_F(StationQueriesTest, NoStationTable)
{
    std::vector<sqlRef> refs;
    // Starts at 42 so that a failed lookup that wrote to it would show.
    sqlRef ref(nullptr, 42);
    std::set<std::string> counties;
    EXPECT_FALSE(obStation::select_all(database.get(), refs));
    EXPECT_FALSE(obStation::select_where(database.get(), "", refs));
    EXPECT_FALSE(obStation::select_by_county(database.get(), "C", refs));
    EXPECT_FALSE(obStation::find_by_name(database.get(), "N", ref));
    obStation::counties(database.get(), counties);
    EXPECT_TRUE(counties.empty());
    EXPECT_TRUE(refs.empty());
    EXPECT_EQ(ref.rowid, 42);

    EXPECT_FALSE(obStation::select_all(nullptr, refs));
    obStation::counties(nullptr, counties);
}

TEST_F(StationQueriesTest, EmptyStationTable)
{
    // The first save creates the table, so saving and deleting one row leaves a table without
    // rows. select_all then succeeds with no references, whereas it fails when the table is
    // missing.
    ASSERT_TRUE(save_station(1, "gone"));
    run("DELETE FROM obStation;");
    std::vector<sqlRef> refs;
    EXPECT_TRUE(obStation::select_all(database.get(), refs));
    EXPECT_TRUE(refs.empty());
    EXPECT_FALSE(obStation::select_where(database.get(), "", refs));
}

TEST_F(StationQueriesTest, CountiesAreSortedAndDistinct)
{
    save_station(1, "a", "Viken");
    save_station(2, "b", "\xC3\x98stfold"); // UTF-8 sorts after ASCII
    save_station(3, "c", "Agder");
    save_station(4, "d", "Viken");
    save_station(5, "e", "");
    std::set<std::string> counties;
    obStation::counties(database.get(), counties);
    // Five stations give four counties: Viken counts once, and the empty county is an entry of its
    // own.
    EXPECT_EQ(counties, (std::set<std::string>{"", "Agder", "Viken", "\xC3\x98stfold"}));

    std::vector<sqlRef> refs;
    EXPECT_TRUE(obStation::select_by_county(database.get(), "Viken", refs));
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].rowid, 1);
    EXPECT_EQ(refs[1].rowid, 4);
}

TEST_F(StationQueriesTest, NamesAreFoundAsWrittenAndNeverChangeTheStatement)
{
    // Texts from report files, including ones made to end the literal and append a statement
    // or widen the condition.
    const std::string names[] = {
        "O'Hara",
        "x' OR '1'='1",
        "'; DROP TABLE obStation; --",
        "a''b",
        "Bl\xC3\xA5"
        "b\xC3\xA6r",
        "\xC5s",
        "tail\\",
        "semi;colon",
    };
    // Incremented before use, so names[i] is saved as station 101 + i.
    std::int32_t stno = 100;
    for (const auto& name : names)
    {
        // The text is saved as name and county, so both lookups below meet it.
        ASSERT_TRUE(save_station(++stno, name, name)) << name;
    }
    // An extra row that a widened condition would also return, making refs larger than 1.
    save_station(1, "plain", "plain");
    for (std::size_t i = 0; i < std::size(names); ++i)
    {
        const std::string& name = names[i];
        sqlRef ref;
        ASSERT_TRUE(obStation::find_by_name(database.get(), name, ref)) << name;
        EXPECT_EQ(ref.rowid, 101 + static_cast<std::int64_t>(i)) << name;
        EXPECT_EQ(ref.table, database->find_table("obStation"));

        std::vector<sqlRef> refs;
        ASSERT_TRUE(obStation::select_by_county(database.get(), name, refs)) << name;
        ASSERT_EQ(refs.size(), 1u) << name; // never every station
        EXPECT_EQ(refs[0].rowid, ref.rowid);
    }
    // Nothing was dropped or changed by any of the texts.
    reopen();
    std::vector<sqlRef> all;
    ASSERT_TRUE(obStation::select_all(database.get(), all));
    EXPECT_EQ(all.size(), std::size(names) + 1);

    sqlRef ref;
    EXPECT_FALSE(obStation::find_by_name(database.get(), "O'Hara' OR Name='plain", ref));
    // The match is case-sensitive: "o'hara" does not find "O'Hara".
    EXPECT_FALSE(obStation::find_by_name(database.get(), "o'hara", ref));
}

TEST_F(StationQueriesTest, FindByNameNeedsExactlyOneStation)
{
    save_station(1, "Twin");
    save_station(2, "Twin");
    save_station(3, "Single");
    sqlRef ref(nullptr, 77);
    // Two matches fail just as no match does, so no twin is picked arbitrarily.
    EXPECT_FALSE(obStation::find_by_name(database.get(), "Twin", ref));
    EXPECT_FALSE(obStation::find_by_name(database.get(), "None", ref));
    EXPECT_EQ(ref.rowid, 77); // untouched
    EXPECT_TRUE(obStation::find_by_name(database.get(), "Single", ref));
    EXPECT_EQ(ref.rowid, 3);
}

} // namespace
