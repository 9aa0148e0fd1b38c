/*
 * Tests how stored daily and monthly temperatures are read back as series of points, x being the
 * day and y the chosen column. Records are written through obTempDay and obTempMon or by plain
 * SQL, then read by read_series(), often through the helper daily(). The checks cover which rows
 * become points, how the two bounds cut, in what order points come and what is returned when
 * nothing is found. One station number serves throughout and also forms the table name
 * obTempDay_18700.
 */
#include "StoreFixture.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "obTimeSeries.h"

#include <cmath>

namespace
{

class SeriesReadTest : public StoreFixture
{
protected:
    static constexpr std::int32_t kStation = 18700;
    static constexpr double kFirstDay = 2451544.5; // the first of the ten days

    /// Ten days; TAN missing on the fifth, as the importer stores it.
    void save_ten_days()
    {
        obTempDay day(database.get(), kStation);
        for (int i = 0; i < 10; ++i)
        {
            // TAM runs from 0 to 9, TAN from -10 to -1 with the gap at i = 4, and TAX from 10 to
            // 19. The ranges do not overlap, so a value read from the wrong column shows.
            const double tan = i == 4 ? -9999.0 : -10.0 + i;
            ASSERT_TRUE(day.save_values(obTempDayValues{kFirstDay + i, 1.0 * i, tan, 10.0 + i}, false));
        }
    }

    // Reads into a fresh series and returns a copy of its points, since the series itself is gone
    // on return. component picks the column (0 TAM, 2 TAN, 4 TAX), a bound of -1 means none, and
    // result, if given, receives what read_series() returned.
    std::vector<obPoint> daily(int component, double from_jd = -1, double to_jd = -1, bool* result = nullptr)
    {
        obTimeSeries series("S");
        const bool read = obTempDay::read_series(database.get(), kStation, from_jd, to_jd, component, series);
        if (result != nullptr)
        {
            *result = read;
        }
        return {series.begin(), series.end()};
    }
};

TEST_F(SeriesReadTest, MissingValuesAreLeftOut)
{
    save_ten_days();
    const std::vector<obPoint> tan = daily(2);
    ASSERT_EQ(tan.size(), 9u);
    EXPECT_DOUBLE_EQ(tan[3].x, kFirstDay + 3);
    EXPECT_DOUBLE_EQ(tan[4].x, kFirstDay + 5); // the fifth day is skipped
    EXPECT_DOUBLE_EQ(tan[4].y, -5.0);
    EXPECT_EQ(daily(0).size(), 10u);
}

TEST_F(SeriesReadTest, ComponentCodes)
{
    save_ten_days();
    obTempMon month(database.get(), kStation);
    ASSERT_TRUE(month.save_values(obTempMonValues{kFirstDay, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5}, false));

    struct Case
    {
        int code;
        std::size_t daily_points; // 0: no column for a daily read
        double monthly_value;     // NAN: no column for a monthly read
    };
    // Codes 0 to 5 follow the order of the monthly values, 0.5 to 5.5. A daily read answers to 0,
    // 2 and 4 only, with 9 points for TAN because of the gap; 6 and -1 fit neither table.
    const Case cases[] = {{0, 10, 0.5}, {1, 0, 1.5}, {2, 9, 2.5}, {3, 0, 3.5},
                          {4, 10, 4.5}, {5, 0, 5.5}, {6, 0, NAN}, {-1, 0, NAN}};
    for (const auto& c : cases)
    {
        // Starts as the opposite of what the codes without a daily column must give, so a result
        // that was not written shows.
        bool result = true;
        EXPECT_EQ(daily(c.code, -1, -1, &result).size(), c.daily_points) << c.code;
        EXPECT_EQ(result, c.daily_points > 0) << c.code;

        obTimeSeries series("M");
        const bool read = obTempMon::read_series(database.get(), kStation, -1, -1, c.code, series);
        EXPECT_EQ(read, !std::isnan(c.monthly_value)) << c.code;
        obPoint point;
        if (series.point(0, point))
        {
            EXPECT_DOUBLE_EQ(point.y, c.monthly_value) << c.code;
            EXPECT_DOUBLE_EQ(point.x, kFirstDay);
        }
    }
    if (daily(4)[9].y != 19.0)
    {
        ADD_FAILURE() << "TAX read from the wrong column";
    }
}

TEST_F(SeriesReadTest, MissingValueThreshold)
{
    obTempDay day(database.get(), kStation);
    // The limit itself counts as missing: a value must lie above -273.15, so -273.14 and 0.0 stay
    // and the other three go.
    const double values[] = {-273.15, -273.14, -9999.0, -273.150001, 0.0};
    for (std::size_t i = 0; i < std::size(values); ++i)
    {
        day.save_values(obTempDayValues{kFirstDay + i, values[i], 0, 0}, false);
    }
    const std::vector<obPoint> tam = daily(0);
    ASSERT_EQ(tam.size(), 2u);
    EXPECT_DOUBLE_EQ(tam[0].y, -273.14);
    EXPECT_DOUBLE_EQ(tam[1].y, 0.0);
}

TEST_F(SeriesReadTest, Bounds)
{
    save_ten_days();
    struct Case
    {
        double from;
        double to;
        std::size_t points;
    };
    // The days are kFirstDay + 0 to + 9, and a bound drops the day it names: from + 2 leaves + 3
    // to + 9, 7 points, while + 2 with + 6 leaves + 3 to + 5. A bound of 0 is no bound, just like
    // -1.
    const Case cases[] = {
        {-1, -1, 10},
        {0, 0, 10},
        {kFirstDay + 2, -1, 7},            // exclusive
        {-1, kFirstDay + 2, 2},            // exclusive
        {kFirstDay + 2, kFirstDay + 6, 3}, // both
        // A bound is written with all its digits: rounded to six, this one would move by
        // more than four days.
        {kFirstDay + 0.5, -1, 9},
        {kFirstDay + 9, kFirstDay + 1, 0},
    };
    for (const auto& c : cases)
    {
        bool result = false;
        EXPECT_EQ(daily(0, c.from, c.to, &result).size(), c.points) << c.from << " " << c.to;
        // A false return also covers a table that exists but has no point within the bounds.
        EXPECT_EQ(result, c.points > 0);
    }
}

TEST_F(SeriesReadTest, NoTable)
{
    bool result = true;
    EXPECT_TRUE(daily(0, -1, -1, &result).empty());
    EXPECT_FALSE(result);
    std::vector<sqlRef> refs;
    EXPECT_FALSE(obTempDay::select(database.get(), kStation, "", refs));
    EXPECT_FALSE(obTempMon::select(nullptr, kStation, "", refs));
}

TEST_F(SeriesReadTest, AppendsToWhatTheSeriesHolds)
{
    save_ten_days();
    obTimeSeries series("S");
    series.append(obPoint{1.0, 2.0});
    ASSERT_TRUE(obTempDay::read_series(database.get(), kStation, -1, -1, 0, series));
    EXPECT_EQ(series.size(), 11u);
    obPoint point;
    ASSERT_TRUE(series.point(0, point));
    EXPECT_DOUBLE_EQ(point.x, 1.0);
    ASSERT_TRUE(series.point(series.size() - 1, point));
    EXPECT_DOUBLE_EQ(point.x, kFirstDay + 9);
    // Marks the point, so that an index one past the end is seen to leave it untouched.
    point = obPoint{-1, -1};
    EXPECT_FALSE(series.point(series.size(), point));
    EXPECT_DOUBLE_EQ(point.x, -1);
}

TEST_F(SeriesReadTest, ReadInsideAnOpenWriteTransaction)
{
    // A series read may meet a transaction the caller holds; it must neither fail nor end it.
    save_ten_days();
    // SQLite does not nest BEGIN: a read that issued its own would fail here, and one that ended
    // with COMMIT would close the caller's transaction. Autocommit is 0 as long as that
    // transaction is open.
    run("BEGIN");
    EXPECT_EQ(daily(0).size(), 10u);
    EXPECT_EQ(sqlite3_get_autocommit(database->handle()), 0);
    run("COMMIT");
}

TEST_F(SeriesReadTest, PointsAreWhatEachRecordLoads)
{
    // A table written by other software: its own column order, TAM missing, values stored
    // NULL or as text. A series read must give what loading each record one by one gives.
    run("CREATE TABLE obTempDay_18700 (TAN REAL, JD REAL, TAX REAL, PRIMARY KEY (JD));"
        "INSERT INTO obTempDay_18700 VALUES (-3.5, 2451544.5, 1.0);"
        "INSERT INTO obTempDay_18700 VALUES (NULL, 2451545.5, 2.0);"
        "INSERT INTO obTempDay_18700 VALUES ('cold', 2451546.5, -9999);"
        "INSERT INTO obTempDay_18700 VALUES (-4.0, 2451547.5, NULL);");
    reopen();
    std::vector<sqlRef> refs;
    ASSERT_TRUE(obTempDay::select(database.get(), kStation, "", refs));
    for (double obTempDayValues::*field :
         {&obTempDayValues::tam, &obTempDayValues::tan, &obTempDayValues::tax})
    {
        const int code = field == &obTempDayValues::tam ? 0 : field == &obTempDayValues::tan ? 2 : 4;
        std::vector<obPoint> loaded;
        for (const sqlRef& ref : refs)
        {
            const obTempDay record(kStation, ref);
            if (record.values().*field > -273.15)
            {
                loaded.push_back(obPoint{record.values().jd, record.values().*field});
            }
        }
        const std::vector<obPoint> read = daily(code);
        ASSERT_EQ(read.size(), loaded.size()) << code;
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(read[i].x, loaded[i].x) << code << " " << i;
            EXPECT_DOUBLE_EQ(read[i].y, loaded[i].y) << code << " " << i;
        }
    }
    // Fixed values, because the loop above would also pass if both ways of reading came back
    // empty.
    const std::vector<obPoint> tan = daily(2);
    ASSERT_FALSE(tan.empty());
    EXPECT_DOUBLE_EQ(tan[0].x, 2451544.5);
    EXPECT_DOUBLE_EQ(tan[0].y, -3.5);
}


TEST_F(SeriesReadTest, PointsComeInTheOrderOfThePerRowReadWhateverTheInsertOrder)
{
    // Rows inserted out of date order, with and without the JD key, with and without bounds.
    struct Case
    {
        const char* schema;
        double from_jd;
        double to_jd;
        std::vector<double> expected_x; // TAN points; the 2451546.5 row has no TAN
    };
    // With JD as key the points come by date; without it they come as inserted, 2451547.5 first.
    // The bounds of the second case equal the first and last day, and both days drop out.
    const Case cases[] = {
        {"JD REAL PRIMARY KEY, TAM REAL, TAN REAL, TAX REAL", -1, -1, {2451543.5, 2451544.5, 2451547.5, 2451549.5}},
        {"JD REAL PRIMARY KEY, TAM REAL, TAN REAL, TAX REAL", 2451543.5, 2451549.5, {2451544.5, 2451547.5}},
        {"JD REAL, TAM REAL, TAN REAL, TAX REAL", -1, -1, {2451547.5, 2451544.5, 2451549.5, 2451543.5}},
    };
    for (const Case& c : cases)
    {
        run("DROP TABLE IF EXISTS obTempDay_18700;");
        run(std::string("CREATE TABLE obTempDay_18700 (") + c.schema + ");");
        // TAN is the day less 2451500, such as 47.5 for 2451547.5, so y shows which row a point
        // came from. Halves survive the six decimals of std::to_string, which lets the checks
        // below compare exactly.
        for (const double jd : {2451547.5, 2451544.5, 2451546.5, 2451549.5, 2451543.5})
            run("INSERT INTO obTempDay_18700 VALUES (" + std::to_string(jd) + ", 1, " +
                (jd == 2451546.5 ? "-9999" : std::to_string(jd - 2451500)) + ", 3);");
        reopen();
        std::vector<sqlRef> refs;
        obTempDay::select(database.get(), kStation, "", refs);
        const std::vector<obPoint> read = daily(2, c.from_jd, c.to_jd);
        ASSERT_EQ(read.size(), c.expected_x.size()) << c.schema;
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ(read[i].x, c.expected_x[i]) << c.schema << " " << i;
            EXPECT_EQ(read[i].y, c.expected_x[i] - 2451500) << c.schema << " " << i;
        }
    }
}

} // namespace
