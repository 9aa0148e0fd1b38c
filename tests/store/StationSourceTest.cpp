// Where stations come from, how stations of one name are told apart, and values another
// program left NULL.
#include "ClimateSummaries.h"
#include "LocalDays.h"
#include "StoreFixture.h"
#include "obFactory.h"
#include "obSource.h"
#include "obTempDay.h"

#include <algorithm>

namespace
{

// Adds stations with a chosen origin and looks them up by the name a user would see, either bare
// or with a tag of source and id.
class StationSourceTest : public StoreFixture
{
protected:
    // Saves a station and, unless source is null, an obSource row that shares its number. A
    // station without such a row is later tagged MET with its own number, as 50540 is below.
    void AddStation(std::int32_t stno, const std::string& name, const char* source, const std::string& id)
    {
        obStationValues values;
        values.stno = stno;
        values.name = name;
        values.county = "Norway";
        ASSERT_TRUE(obStation(database.get()).save_values(values, false));
        if (source == nullptr)
            return;
        obSourceValues from;
        from.stno = stno;
        from.source = source;
        from.source_id = id;
        from.licence = "Made-up terms";
        ASSERT_TRUE(obSource::save(database.get(), from));
    }
    // Gives the number of the station found as text, or "none", so that a table of cases can
    // compare plain strings. When sharing is given, find_station fills it with the tagged names of
    // the stations that share an ambiguous name.
    std::string Found(const std::string& name, std::vector<std::string>* sharing = nullptr)
    {
        sqlRef ref;
        if (!obSource::find_station(database.get(), name, ref, sharing))
            return "none";
        return std::to_string(obStation(ref).values().stno);
    }
};

TEST_F(StationSourceTest, StationsOfOneNameGoByTheirSourceAndIdWhileOthersKeepTheirName)
{
    AddStation(50540, "BERGEN FLORIDA", nullptr, "");
    AddStation(obSource::first_own_number, "BERGEN FLORIDA", obSource::ghcn_daily, "NO000050540");
    AddStation(obSource::first_own_number + 1, "BERGEN FLORIDA", obSource::ecad, "265");
    AddStation(18700, "OSLO - BLINDERN", obSource::met_norway, "SN18700");
    // One past the highest own number in use: 1000000000 and 1000000001 are taken, so 1000000002
    // comes next. The lower numbers 50540 and 18700 do not affect it.
    EXPECT_EQ(obSource::next_number(database.get()), obSource::first_own_number + 2);
    // Three stations are called BERGEN FLORIDA, so that name is shared; OSLO - BLINDERN occurs
    // once and stays out.
    const std::set<std::string> shared = obSource::shared_names(database.get());
    EXPECT_EQ(shared, std::set<std::string>{"BERGEN FLORIDA"});

    const struct
    {
        const char* name;
        const char* stno;
    } cases[] = {
        {"OSLO - BLINDERN", "18700"},
        {"BERGEN FLORIDA [MET 50540]", "50540"},
        {"BERGEN FLORIDA [GHCN NO000050540]", "1000000000"},
        {"BERGEN FLORIDA [ECAD 265]", "1000000001"},
        {"BERGEN FLORIDA [ECAD 193]", "none"},
        {"OSLO - BLINDERN [MET 18700]", "18700"}, // listed bare, but the tagged name still fits
        {"BERGEN FLORIDA", "none"},
    };
    // A tag must match in full: ECAD 265 finds a station, but ECAD 193 finds none although the
    // name exists. The bare shared name also gives "none", as it fits three stations.
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.name), c.stno) << c.name;
    std::vector<std::string> sharing;
    Found("BERGEN FLORIDA", &sharing);
    // Sorted so that the check does not depend on the order in which the stations are listed.
    std::sort(sharing.begin(), sharing.end());
    EXPECT_EQ(sharing, (std::vector<std::string>{"BERGEN FLORIDA [ECAD 265]", "BERGEN FLORIDA [GHCN NO000050540]",
                                                 "BERGEN FLORIDA [MET 50540]"}));

    // Filled in here because AddStation saves no position. The details text takes county, position
    // and altitude from this struct, with 60.383 written as 60.3830, while the id and licence come
    // from the obSource row with the same number.
    obStationValues ghcn;
    ghcn.stno = obSource::first_own_number;
    ghcn.name = "BERGEN FLORIDA";
    ghcn.county = "Norway";
    ghcn.latitude = 60.383;
    ghcn.longitude = 5.3331;
    ghcn.altitude = 12;
    EXPECT_EQ(obSource::key_name(database.get(), ghcn, shared), "BERGEN FLORIDA [GHCN NO000050540]");
    EXPECT_EQ(obSource::details(database.get(), ghcn),
              "GHCN-Daily NO000050540, Norway, 60.3830 5.3331, 12 m; Made-up terms");
}

TEST_F(StationSourceTest, OurOwnTableIsAcceptedByTheForeignDatabaseCheck)
{
    AddStation(obSource::first_own_number, "X", obSource::ecad, "1");
    // Closes the fixture's connection before the factory opens the same file.
    database.reset();
    EXPECT_NE(obFactory::instance().open(path()), nullptr) << obFactory::instance().open_error();
    obFactory::instance().close();
    // A table of that name without our columns is someone else's.
    reopen();
    run("DROP TABLE obSource; CREATE TABLE obSource (Stno INTEGER, Other TEXT);");
    database.reset();
    EXPECT_EQ(obFactory::instance().open(path()), nullptr);
    // Tells a refusal of someone else's file from other reasons for a null result.
    EXPECT_TRUE(obFactory::instance().open_refused_foreign());
}

TEST_F(StationSourceTest, NullOrTextWrittenByAnotherProgramIsNoValueNeverZero)
{
    // Fixes the local time zone, so the day numbers made below are the same on every machine.
    const test::ScopedTimeZone zone("UTC");
    // January 1900 of a station whose early years have TMIN only: TAM is NULL every day, TAX
    // text, TAN a value.
    run("CREATE TABLE obTempDay_7 (JD REAL, TAM REAL, TAN REAL, TAX REAL, PRIMARY KEY (JD));");
    for (int day = 1; day <= 31; ++day)
        run("INSERT INTO obTempDay_7 VALUES (" + std::to_string(LocalMomentDayNumber(day, 0, 1900, 0)) +
            ", NULL, -5.0, 'n/a');");
    reopen();
    // Both codes read columns that hold no number here. Were NULL or text taken as 0, the series
    // would have points and January would get a mean of 0.
    for (int code : {0, 4})
    {
        obTimeSeries series("x");
        EXPECT_FALSE(obTempDay::read_series(database.get(), 7, -1, -1, code, series)) << code;
        obTimeSeries means("means");
        MonthlyMeans(series).append_to(means);
        EXPECT_EQ(means.size(), 0u) << code;
    }
    obTimeSeries lowest("TAN");
    ASSERT_TRUE(obTempDay::read_series(database.get(), 7, -1, -1, 2, lowest));
    obTimeSeries means("means");
    // The 31 daily values of -5.0 become one monthly point with the mean -5.0.
    MonthlyMeans(lowest).append_to(means);
    ASSERT_EQ(means.size(), 1u);
    EXPECT_DOUBLE_EQ(means.begin()->y, -5.0);

    std::vector<sqlRef> refs;
    ASSERT_TRUE(obTempDay::select(database.get(), 7, "", refs));
    const obTempDay record(7, refs.front());
    // A loaded record marks a missing value with a number at or below absolute zero in Celsius,
    // which no real temperature reaches. Code that uses these fields must test for it before
    // calculating.
    EXPECT_LE(record.values().tam, -273.15);
    EXPECT_LE(record.values().tax, -273.15);
    EXPECT_DOUBLE_EQ(record.values().tan, -5.0);
}

} // namespace
