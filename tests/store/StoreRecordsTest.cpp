/*
 * Checks how station, daily and monthly records are saved to and loaded from their tables, and how
 * the factory holds the open database. A record works out its table from its type and, for
 * temperatures, the station number; the first successful save creates that table. Saved rows are
 * read back through sqlRef values, often after a reopen, so that the check sees the file and not
 * memory. Several tests build tables with plain SQL first, to show how records deal with a layout
 * they did not make.
 */
#include "StoreFixture.h"
#include "obFactory.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlTable.h"

#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using StoreRecordsTest = StoreFixture;

TEST_F(StoreRecordsTest, TablesAreCreatedOnFirstSaveWithTheirExactTexts)
{
    // Building a record does not touch the file, so no table exists until a save.
    obTempDay day(database.get(), 18700);
    obTempMon month(database.get(), 18700);
    EXPECT_FALSE(day.exists());
    EXPECT_FALSE(month.exists());
    EXPECT_TRUE(database->tables().empty());

    ASSERT_TRUE(save_station(18700, "Station"));
    ASSERT_TRUE(day.save_values(obTempDayValues{2451545.5, 1, 2, 3}, false));
    ASSERT_TRUE(month.save_values(obTempMonValues{2451560.0, 1, 2, 3, 4, 5, 6}, false));
    EXPECT_TRUE(day.exists());
    EXPECT_TRUE(month.exists());
    // Each station has a daily table of its own, so saving for 18700 creates none for 18701.
    EXPECT_FALSE(obTempDay(database.get(), 18701).exists());

    // SQLite keeps the statement as it was written, so a change in column order or spacing fails
    // here even if the table would work the same.
    EXPECT_EQ(schema("obStation"),
              "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude "
              "REAL, Name TEXT, Region TEXT, Stno INTEGER, Vfrom TEXT, Vuntil TEXT, PRIMARY "
              "KEY (Stno))");
    EXPECT_EQ(schema("obTempDay_18700"),
              "CREATE TABLE obTempDay_18700 (JD REAL, TAM REAL, TAN REAL, TAX REAL, PRIMARY KEY (JD))");
    EXPECT_EQ(schema("obTempMon_18700"),
              "CREATE TABLE obTempMon_18700 (JD REAL, TAM REAL, TAMA REAL, TAN REAL, "
              "TANM REAL, TAX REAL, TAXM REAL, PRIMARY KEY (JD))");
}

TEST_F(StoreRecordsTest, TableNames)
{
    EXPECT_EQ(obStation(database.get()).table_name(), "obStation");
    EXPECT_EQ(obTempDay(database.get(), 18700).table_name(), "obTempDay_18700");
    EXPECT_EQ(obTempMon(database.get(), 7).table_name(), "obTempMon_7");
    // The sign goes into the name unchanged. This checks the text alone; no such table is created.
    EXPECT_EQ(obTempDay(database.get(), -5).table_name(), "obTempDay_-5");
    // Through the base, as the importer and readers see them.
    std::unique_ptr<obObject> record = std::make_unique<obTempMon>(database.get(), 18700);
    EXPECT_EQ(record->table_name(), "obTempMon_18700");
}

TEST_F(StoreRecordsTest, StationRoundTripKeepsBytes)
{
    obStationValues values;
    values.stno = 18700;
    // These bytes are not valid UTF-8, while the county below is. Both must come back unchanged,
    // so saving and loading may not convert or validate text.
    values.name = "\xC5s \xD8st \xC6r"; // Latin-1 capitals as stored by the station import
    values.valid_from = "1937-02-25T00:00:00.000Z";
    values.valid_until = "";
    values.altitude = 94.5;
    values.latitude = 59.9423;
    values.longitude = 10.72;
    values.county = "Tr\xC3\xB8ndelag"; // UTF-8
    values.region = "Midt";
    obStation station(database.get());
    ASSERT_TRUE(station.save_values(values, true));
    // Stno is an INTEGER PRIMARY KEY, which SQLite treats as the rowid itself, so a reference can
    // be built from the station number, as is done after the reopen.
    EXPECT_EQ(station.get_ref().rowid, 18700);
    EXPECT_EQ(station.values().name, values.name); // kept

    reopen();
    const obStation loaded(sqlRef(database->find_table("obStation"), 18700));
    const obStationValues& got = loaded.values();
    EXPECT_EQ(got.stno, 18700);
    EXPECT_EQ(got.name, values.name);
    EXPECT_EQ(got.valid_from, values.valid_from);
    EXPECT_EQ(got.valid_until, "");
    EXPECT_EQ(got.county, values.county);
    EXPECT_EQ(got.region, "Midt");
    EXPECT_DOUBLE_EQ(got.altitude, 94.5);
    EXPECT_DOUBLE_EQ(got.latitude, 59.9423);
    EXPECT_DOUBLE_EQ(got.longitude, 10.72);
    EXPECT_EQ(loaded.get_ref().rowid, 18700);
}

TEST_F(StoreRecordsTest, DuplicatesAreRefusedAndTheFirstRowKept)
{
    ASSERT_TRUE(save_station(18700, "First"));
    EXPECT_FALSE(save_station(18700, "Second"));
    // Tells a duplicate key from other failures, which also make the save return false.
    EXPECT_TRUE(database->last_failed_on_constraint());
    EXPECT_EQ(obStation(sqlRef(database->find_table("obStation"), 18700)).values().name, "First");

    obTempDay day(database.get(), 18700);
    ASSERT_TRUE(day.save_values(obTempDayValues{2451545.5, 1, 2, 3}, false));
    // The day number is the key, so a second row for 2451545.5 is refused even though its
    // temperatures differ.
    EXPECT_FALSE(day.save_values(obTempDayValues{2451545.5, 9, 9, 9}, false));
    EXPECT_TRUE(database->last_failed_on_constraint());
    // The failed save also clears the reference left by the successful one before it, so the
    // record does not point at a row it did not write.
    EXPECT_EQ(day.get_ref().rowid, -1);
    std::vector<sqlRef> refs;
    ASSERT_TRUE(obTempDay::select(database.get(), 18700, "", refs));
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_DOUBLE_EQ(obTempDay(18700, refs[0]).values().tam, 1.0);
}

// A writer of many rows stores, refuses and tells each row as a save of that row alone does.
TEST_F(StoreRecordsTest, AWriterOfRowsSavesEachRowAsASaveDoes)
{
    struct Case
    {
        const char* what;
        const char* create; // the station's table as the file has it, or none
        std::vector<double> days;
    };
    // The first case repeats 2451545.5 as its third day, so a refusal falls between two rows that
    // can be stored. The table without TAX has no outcome fixed here; the two ways of saving must
    // merely agree on it.
    const Case cases[] = {
        {"new table", nullptr, {2451545.5, 2451546.5, 2451545.5, 2451547.5}},
        {"table made elsewhere", "CREATE TABLE obTempDay_7 (JD REAL, TAM REAL, TAN REAL, TAX REAL, PRIMARY KEY (JD));",
         {2451546.5, 2451546.5}},
        {"table without TAX", "CREATE TABLE obTempDay_7 (JD REAL, TAM REAL, TAN REAL, PRIMARY KEY (JD));",
         {2451545.5, 2451546.5}},
    };
    for (const auto& c : cases)
    {
        // Each way of saving on a file of its own, then both files compared row by row.
        std::vector<std::pair<bool, int>> outcomes[2];
        std::vector<std::string> rows[2];
        for (int way = 0; way < 2; ++way)
        {
            // Without this the second way would meet the rows of the first, and its saves would be
            // refused as duplicates.
            std::remove(path().c_str());
            reopen();
            if (c.create)
            {
                run(c.create);
                // The table was made by plain SQL, so the registry has to read the file again to
                // know it.
                reopen();
            }
            obTempDay::Writer writer(database.get(), 7);
            for (double jd : c.days)
            {
                // The mean depends on the day, for example 1.5 for 2451546.5, so rows that got
                // mixed up would show in the comparison.
                const obTempDayValues values{jd, jd - 2451545, -1, 1};
                // One writer serves all rows of its round, while the other way builds a new record
                // for each row.
                const bool saved = way == 0 ? writer.save(values) : obTempDay(database.get(), 7).save_values(values, false);
                outcomes[way].emplace_back(saved, database->last_result());
            }
            sqlite3_stmt* query = nullptr;
            sqlite3_prepare_v2(database->handle(), "SELECT * FROM obTempDay_7 ORDER BY ROWID;", -1, &query, nullptr);
            // The query stays null if it could not be prepared, for example because the table is
            // missing; the list of rows is then empty, and finalizing null does nothing.
            while (query && sqlite3_step(query) == SQLITE_ROW)
            {
                std::string row;
                for (int i = 0; i < sqlite3_column_count(query); ++i)
                    row += std::to_string(sqlite3_column_double(query, i)) + " ";
                rows[way].push_back(row);
            }
            sqlite3_finalize(query);
        }
        EXPECT_EQ(outcomes[0], outcomes[1]) << c.what;
        EXPECT_EQ(rows[0], rows[1]) << c.what;
        // Two empty lists would compare equal, so the case that starts without a table must really
        // have stored something.
        EXPECT_FALSE(rows[0].empty() && c.create == nullptr) << c.what;
    }
}

TEST_F(StoreRecordsTest, StationNumberBelowOneLetsSqliteChoose)
{
    ASSERT_TRUE(save_station(18700, "A"));
    obStationValues values;
    // With no usable number the row gets the rowid SQLite picks, one above the largest present:
    // 18700 + 1 = 18701.
    values.stno = 0;
    obStation station(database.get());
    EXPECT_TRUE(station.save_values(values, false));
    EXPECT_EQ(station.get_ref().rowid, 18701);
}

TEST_F(StoreRecordsTest, MisfitStationTableFailsSavesButLoadsWhatFits)
{
    struct Case
    {
        const char* what;
        const char* create;
        const char* insert;
    };
    // The first table lacks a column that a save writes. In the second, Stno is text, so it is no
    // longer the rowid, and its value 'x5' is not a number.
    const Case cases[] = {
        {"no Region",
         "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude REAL, Name TEXT, Stno "
         "INTEGER, Vfrom TEXT, Vuntil TEXT, PRIMARY KEY (Stno));",
         "INSERT INTO obStation VALUES (10.5, 'C', 1, 2, 'N', 5, 'a', 'b');"},
        {"Stno as TEXT",
         "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude REAL, Name TEXT, "
         "Region "
         "TEXT, Stno TEXT, Vfrom TEXT, Vuntil TEXT, PRIMARY KEY (Stno));",
         "INSERT INTO obStation VALUES (10.5, 'C', 1, 2, 'N', 'R', 'x5', 'a', 'b');"},
    };
    for (const auto& c : cases)
    {
        std::remove(path().c_str());
        reopen();
        run(c.create);
        run(c.insert);
        reopen();
        // The save must fail on both tables, yet the row already there can still be listed and its
        // fitting columns loaded.
        EXPECT_FALSE(save_station(18700, "New")) << c.what;

        std::vector<sqlRef> refs;
        ASSERT_TRUE(obStation::select_all(database.get(), refs)) << c.what;
        ASSERT_EQ(refs.size(), 1u) << c.what;
        // Copied into a value, because the obStation it comes from is a temporary that ends with
        // this statement.
        const obStationValues got = obStation(refs[0]).values();
        EXPECT_EQ(got.name, "N") << c.what;
        EXPECT_DOUBLE_EQ(got.altitude, 10.5) << c.what;
    }
}

TEST_F(StoreRecordsTest, LoadReadsTheRecordsOwnTable)
{
    // The key is REAL and so not the rowid; SQLite numbers the rows itself, and the single row of
    // either table has rowid 1.
    obTempDay(database.get(), 1).save_values(obTempDayValues{100.5, 1, 1, 1}, false);
    obTempDay(database.get(), 2).save_values(obTempDayValues{200.5, 2, 2, 2}, false);
    sqlTable* first = database->find_table("obTempDay_1");

    // The station number decides the table and the reference supplies just the rowid: row 1 is
    // read from obTempDay_2, giving 200.5 and not 100.5.
    const obTempDay day(2, sqlRef(first, 1)); // a reference into station 1's table
    EXPECT_DOUBLE_EQ(day.values().jd, 200.5);
    EXPECT_DOUBLE_EQ(day.values().tam, 2.0);

    obTempDay missing_row(database.get(), 1);
    EXPECT_TRUE(missing_row.load(sqlRef(first, 99))); // no such row: zeros, but success
    EXPECT_DOUBLE_EQ(missing_row.values().jd, 0.0);

    obTempDay no_table(database.get(), 3);
    // Station 3 has no table, so the load fails although the reference points at an existing row
    // of another one.
    EXPECT_FALSE(no_table.load(sqlRef(first, 1)));
    // Rowids below 1 are refused outright, unlike 99 above, which is a possible rowid without a
    // row.
    for (std::int64_t rowid : {0, -1})
    {
        obTempDay bad(database.get(), 1);
        EXPECT_FALSE(bad.load(sqlRef(first, rowid)));
    }
    obTempDay no_ref_table(database.get(), 1);
    // A reference without a table is refused too, even though the record could name its own.
    EXPECT_FALSE(no_ref_table.load(sqlRef(nullptr, 1)));
}

TEST_F(StoreRecordsTest, FactoryOwnsOneDatabaseAtATime)
{
    database.reset();
    obFactory& factory = obFactory::instance();
    EXPECT_EQ(&factory, &obFactory::instance());
    sqlDatabase* first = factory.open(dir.file("one.clo"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(factory.database(), first);
    // Opening another file replaces the database held so far, so the pointer in first is not used
    // after this.
    sqlDatabase* second = factory.open(dir.file("two.clo"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(factory.database()->file_name(), dir.file("two.clo"));

    test::WriteFile(dir.file("text.clo"), "not a database at all\n");
    EXPECT_EQ(factory.open(dir.file("text.clo")), nullptr);
    // A failed open leaves the factory empty; it does not go back to two.clo. Callers must
    // therefore check the result before they use database() again.
    EXPECT_EQ(factory.database(), nullptr);

    // A failed open does not block later ones.
    ASSERT_NE(factory.open(dir.file("one.clo")), nullptr);
    factory.close();
    EXPECT_EQ(factory.database(), nullptr);
}

} // namespace
