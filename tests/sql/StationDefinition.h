#pragma once

#include "sqlColumn.h"
#include "sqlRow.h"

/// The station table's definition row, with the columns added out of name order on purpose.
inline sqlRow station_definition()
{
    sqlRow row;
    row.add_column(sqlColumn("Stno", SQL_INTEGER, 1));
    row.add_column(sqlColumn("Name", SQL_TEXT, 0));
    row.add_column(sqlColumn("Vfrom", SQL_TEXT, 0));
    row.add_column(sqlColumn("Vuntil", SQL_TEXT, 0));
    row.add_column(sqlColumn("Altitude", SQL_REAL, 0));
    row.add_column(sqlColumn("Latitude", SQL_REAL, 0));
    row.add_column(sqlColumn("Longitude", SQL_REAL, 0));
    row.add_column(sqlColumn("County", SQL_TEXT, 0));
    row.add_column(sqlColumn("Region", SQL_TEXT, 0));
    return row;
}
