#pragma once

#include "sqlPrepared.h"

#include <string>

class obTimeSeries;
class sqlDatabase;

/// Appends the points of a two-column SELECT (day number, value) in the order it returns them.
/// A day number that is not a stored number reads as 0; a value that is not a stored number
/// (NULL, text) or not above -273.15 is missing and adds no point. With KEEP the statement
/// stays on the connection for the next read of the same text. False when the text cannot be
/// prepared or a step fails.
bool read_points(sqlDatabase* database, const std::string& select, sqlPrepared::Reuse reuse, obTimeSeries& series);
