// The registry beside another program writing to the same database: what it committed since
// the last look is read at the next Add, new stations and new values alike.

#include "ClimateDatabase.h"
#include "DataSources.h"
#include "obStation.h"
#include "obTempDay.h"
#include "sqlDatabase.h"
#include "sqlTransaction.h"

#include <gtest/gtest.h>

namespace
{

// Writes through a connection of its own, as another program (or a second importer) would.
void WriteElsewhere(const std::string& path, int stno, const std::string& name, double first, int days)
{
    const std::unique_ptr<sqlDatabase> other = sqlDatabase::open(path, 1000);
    ASSERT_NE(other, nullptr);
    sqlTransaction transaction(other.get());
    if (!name.empty())
    {
        obStationValues station;
        station.stno = stno;
        station.name = name;
        ASSERT_TRUE(obStation(other.get()).save_values(station, false));
    }
    for (int i = 0; i < days; ++i)
        ASSERT_TRUE(obTempDay(other.get(), stno).save_values(obTempDayValues{first + i, 1.0, 0.0, 2.0}, false));
}

std::size_t PointsOf(const std::string& station)
{
    for (const auto& series : DataSources::Get().Series())
        if (series->key() == DataSource(kDailyTemperature, "TAM", station).Key())
            return series->size();
    return 0;
}

TEST(ChangedElsewhereTest, TheNextAddSeesWhatAnotherProgramCommitted)
{
    test::ScopedTimeZone zone("UTC0");
    test::ClimateDatabase db;
    db.AddStation(1, "OSLO", "OSLO");
    db.AddDays(1, 10);
    DataSources& registry = DataSources::Get();
    registry.Clear();
    registry.Add(kDailyTemperature, "TAM", {"OSLO"});
    ASSERT_EQ(PointsOf("OSLO"), 10u);

    WriteElsewhere(db.path(), 1, "", test::kFirstDay + 10, 5);
    WriteElsewhere(db.path(), 2, "BERGEN", test::kFirstDay, 3);
    registry.Add(kDailyTemperature, "TAM", {"BERGEN"});
    EXPECT_EQ(PointsOf("BERGEN"), 3u) << "a table made since the open";
    EXPECT_EQ(PointsOf("OSLO"), 15u) << "values added since the last read";
    registry.Clear();
}

} // namespace
