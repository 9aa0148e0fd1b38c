#pragma once

// What one import brought into the database, counted while it stored.

#include <string>

struct ImportSummary
{
    /// A calendar date as the report wrote it; day 0 for a month.
    struct Date
    {
        int year = 0;
        int month = 0;
        int day = 0;
        bool operator<(const Date& other) const;
    };

    bool monthly = false;
    long stations = 0;     ///< stations newly stored
    long values = 0;       ///< day or month rows newly stored
    long duplicates = 0;   ///< rows refused because their day or month was stored already
    long invalidDates = 0; ///< rows skipped because their date does not exist
    Date first;            ///< earliest date of a stored row (none while values is 0)
    Date last;             ///< latest date of a stored row
    std::string more;      ///< what a reader counted beyond these, appended to the text

    void Stored(const Date& date);

    /// "12 new stations, 4383 values from 1981-01-01 to 1981-12-31, 3 duplicates refused, 1 row
    /// skipped for an invalid date", the last two only when there were any.
    std::string Text() const;
};

/// The file name part of `path` (bytes as the file system spells them).
std::string FileNameOf(const std::string& path);
