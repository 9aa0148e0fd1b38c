#pragma once

// The chart's table as a file: what a spreadsheet or a script reads back.

#include <string>
#include <vector>

class obTimeSeries;

/// The part of the time axis that is shown: Julian day numbers, each limit on when above 0
/// (as the chart's date limits are).
struct DateWindow
{
    double low = -1.0;
    double high = -1.0;

    bool Contains(double julianDay) const
    {
        return !(low > 0 && julianDay < low) && !(high > 0 && julianDay > high);
    }
};

/// The series as comma-separated values (RFC 4180, UTF-8, CRLF line ends): a header `date`
/// and the series' names, then one row per local date that any series has a point on inside
/// `window`, in date order, the date written YYYY-MM-DD. A cell is empty where its series
/// has no value that day. Numbers carry a decimal point whatever the locale and up to ten
/// significant digits. A series of highest or lowest index values has beside its column one
/// named "<name>: date" with the day of each value.
std::string CsvTable(const std::vector<const obTimeSeries*>& series, const DateWindow& window);

/// The tab-separated table of the clipboard (columns name-JD, name-YYYY-MM-DD, name-Value
/// per series, rows by point index) of the points inside `window`, as UTF-8.
std::string TabSeparatedTable(const std::vector<const obTimeSeries*>& series, const DateWindow& window);

/// True for a text a spreadsheet would take as a formula: it starts with "=" or "@", or with
/// "+" or "-" not followed by a digit or a point.
bool ReadsAsFormula(const std::string& text);
/// One text field of a comma-separated file: quoted, with its quotes doubled, when it holds a
/// comma, a quote or a line break; a text that would read as a formula is quoted with a single
/// quote mark in front, so that a spreadsheet shows it as text.
std::string CsvField(const std::string& text);
