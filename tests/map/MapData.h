#pragma once

// Stations with positions and monthly values written through the store, for the map's tests.

#include "ClimateDatabase.h"
#include "JulianDay.h"
#include "obFactory.h"
#include "obStation.h"
#include "obTempMon.h"
#include "sqlTransaction.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace test
{

/// Day numbers in these tests are those of Oslo's local time.
inline void UseOsloTime()
{
    setenv("TZ", "Europe/Oslo", 1);
    tzset();
}

inline void AddPlacedStation(int stno, const std::string& name, const std::string& county, double latitude,
                             double longitude)
{
    obStationValues values;
    values.stno = stno;
    values.name = name;
    values.county = county;
    values.latitude = latitude;
    values.longitude = longitude;
    obStation station(obFactory::instance().database());
    EXPECT_TRUE(station.save_values(values, false)) << name;
}

/// Monthly values for every month of the years [first, last], in the middle of the month as
/// an import stores them: TAM rises by `perYear` a year on top of a seasonal cycle.
inline void AddYearsOfMonths(int stno, int first, int last, double perYear)
{
    sqlDatabase* db = obFactory::instance().database();
    sqlTransaction transaction(db);
    for (int year = first; year <= last; ++year)
        for (int month = 1; month <= 12; ++month)
        {
            obTempMonValues values;
            values.jd = JulianDayOfLocalDate(year, month, 15);
            values.tam = perYear * (year - first) + (month - 6.5) * (month - 6.5) * -0.3;
            values.tama = values.tan = values.tanm = values.tax = values.taxm = values.tam;
            obTempMon row(db, stno);
            ASSERT_TRUE(row.save_values(values, false));
        }
}

/// Four stations: TROMSØ with 2000-2011 monthly values warming 0.05 °C a year, OSLO with a
/// few days only, NOWHERE without a position, and LONGYEARBYEN without any values.
inline void FillMapStations(ClimateDatabase& db)
{
    AddPlacedStation(90450, "TROMS\xC3\x98", "TROMS", 69.6537, 18.9373);
    AddYearsOfMonths(90450, 2000, 2011, 0.05);
    AddPlacedStation(18700, "OSLO - BLINDERN", "OSLO", 59.9423, 10.72);
    db.AddDays(18700, 5, 0.0, false, JulianDayOfLocalDate(2005, 3, 1));
    AddPlacedStation(1, "NOWHERE", "OSLO", 0.0, 0.0);
    AddPlacedStation(99840, "LONGYEARBYEN", "SVALBARD", 78.2453, 15.5015);
}

} // namespace test
