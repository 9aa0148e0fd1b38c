#pragma once

#include "obStation.h"
#include "obTempDay.h"
#include "sqlTransaction.h"

#include <string>

namespace bench
{

inline std::string StationName(int index)
{
    return "STATION " + std::to_string(index);
}

/// Stores `stations` stations ("STATION 0", ... numbered from 1000, all in one county), each
/// with `days` consecutive daily rows from day number 2440000 on, one transaction per
/// station as the importer writes them; `fill(station, day, values)` sets the temperatures.
template <class Fill> void StoreDailyStations(sqlDatabase* db, int stations, int days, Fill fill)
{
    for (int s = 0; s < stations; ++s)
    {
        const int stno = 1000 + s;
        obStationValues station;
        station.stno = stno;
        station.name = StationName(s);
        station.county = "COUNTY";
        obStation(db).save_values(station, false);
        sqlTransaction transaction(db);
        for (int d = 0; d < days; ++d)
        {
            obTempDayValues day;
            day.jd = 2440000.0 + d;
            fill(s, d, day);
            obTempDay(db, stno).save_values(day, false);
        }
    }
}

} // namespace bench
