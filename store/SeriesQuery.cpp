#include "SeriesQuery.h"

#include "obTimeSeries.h"
#include "sqlDatabase.h"
#include "sqlPrepared.h"

#include <sqlite3.h>

bool read_points(sqlDatabase* database, const std::string& select, sqlPrepared::Reuse reuse, obTimeSeries& series)
{
    const sqlPrepared statement(database, select, reuse);
    sqlite3_stmt* rows = statement.get();
    if (rows == nullptr)
    {
        return false;
    }
    int step;
    while ((step = sqlite3_step(rows)) == SQLITE_ROW)
    {
        // NULL, text or a blob written by another program is no value, never 0 degrees, as a
        // record loaded from the row holds it.
        const double value = sqlite3_column_type(rows, 1) == SQLITE_FLOAT ? sqlite3_column_double(rows, 1) : -9999.0;
        if (value > -273.15) // also false for NaN
        {
            const double jd = sqlite3_column_type(rows, 0) == SQLITE_FLOAT ? sqlite3_column_double(rows, 0) : 0.0;
            series.append(obPoint{jd, value});
        }
    }
    database->set_last_result(step == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(database->handle()));
    return step == SQLITE_DONE;
}
