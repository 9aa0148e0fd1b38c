/*
 * Fills a temporary climate database through the obFactory singleton, so that code reading the
 * factory's database sees what a test wrote. The constructor opens the file before the Add helpers
 * fetch that connection, and the destructor closes it. The helpers save rows with the store's own
 * classes and report a failed save as a test failure.
 */
#include "ClimateDatabase.h"

#include "obFactory.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlTransaction.h"

#include <gtest/gtest.h>

namespace test
{

// path_ is built from dir_, which the class declares first; with the two members swapped, file()
// would be called on a folder not yet constructed.
ClimateDatabase::ClimateDatabase() : path_(dir_.file("climate.clo"))
{
    EXPECT_NE(obFactory::instance().open(path_), nullptr) << path_;
}

ClimateDatabase::~ClimateDatabase()
{
    // Runs before dir_ is destroyed, so the database is closed ahead of its folder.
    obFactory::instance().close();
}

void ClimateDatabase::AddStation(int stno, const std::string& name, const std::string& county)
{
    obStationValues values;
    values.stno = stno;
    values.name = name;
    values.county = county;
    obStation station(obFactory::instance().database());
    EXPECT_TRUE(station.save_values(values, false)) << name;
}

void ClimateDatabase::AddDays(int stno, int count, double base, bool missing, double first)
{
    sqlDatabase* db = obFactory::instance().database();
    sqlTransaction transaction(db);
    for (int i = 0; i < count; ++i)
    {
        obTempDayValues values;
        values.jd = first + i;
        values.tam = missing ? -9999.0 : base + i;
        values.tan = missing ? -9999.0 : base + i - 10;
        values.tax = missing ? -9999.0 : base + i + 10;
        obTempDay day(db, stno);
        ASSERT_TRUE(day.save_values(values, false));
    }
}

void ClimateDatabase::AddMonths(int stno, int count, double base)
{
    sqlDatabase* db = obFactory::instance().database();
    sqlTransaction transaction(db);
    for (int i = 0; i < count; ++i)
    {
        obTempMonValues values;
        values.jd = kFirstDay + 30.0 * i;
        values.tam = base + i;
        values.tama = base + i + 1;
        values.tan = base + i + 2;
        values.tanm = base + i + 3;
        values.tax = base + i + 4;
        values.taxm = base + i + 5;
        obTempMon month(db, stno);
        ASSERT_TRUE(month.save_values(values, false));
    }
}

} // namespace test
