#pragma once

// Dates typed into the date limits, in the forms people write them: ISO everywhere, and the
// day, month and year of the user's language.

#include "LocalDays.h"

#include <optional>
#include <vector>
#include <wx/string.h>

/// The date `text` names: "2013-01-01"; the day, the month by name or abbreviation and the
/// year ("01. jan. 2013", "1 januar 2013", "January 1, 2013"); or day.month.year in digits
/// ("01.01.2013", "1/1/2013"). `monthNames` holds the twelve full names, then the twelve
/// abbreviations, of the user's language; case, dots and commas do not matter. None for a
/// text that is no date or a date that does not exist (2013-02-30); years 1 to 9999.
std::optional<LocalDate> ParseTypedDate(const wxString& text, const std::vector<wxString>& monthNames);

/// The month names of the user's language (LC_TIME), as ParseTypedDate takes them.
std::vector<wxString> UserMonthNames();
