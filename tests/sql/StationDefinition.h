#pragma once

#include "sqlColumn.h"
#include "sqlRow.h"

#include <string>
#include <utility>

/// The station table's definition row, with the columns added out of name order on purpose.
inline sqlRow station_definition()
{
    const std::pair<const char*, sqlType> columns[] = {
        {"Stno", SQL_INTEGER},   {"Name", SQL_TEXT},     {"Vfrom", SQL_TEXT},
        {"Vuntil", SQL_TEXT},    {"Altitude", SQL_REAL}, {"Latitude", SQL_REAL},
        {"Longitude", SQL_REAL}, {"County", SQL_TEXT},   {"Region", SQL_TEXT}};
    sqlRow row;
    for (const auto& [name, type] : columns)
    {
        row.add_column(sqlColumn(name, type, std::string(name) == "Stno" ? 1 : 0));
    }
    return row;
}
