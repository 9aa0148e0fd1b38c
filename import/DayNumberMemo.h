#pragma once

// The day numbers of the date texts met during one import, each worked out once. A report
// repeats every date once per station, and the local-time conversion behind a day number
// is the dearest step of storing a row: with TZ unset the C library looks at the zone file
// on every call. An import starts with an empty memo, so that a time zone changed between
// two imports is seen by the second.

#include "ImportSummary.h"

#include <optional>
#include <string>
#include <unordered_map>

class DayNumberMemo
{
public:
    struct Day
    {
        std::optional<double> jd; ///< none when the text gives no real date
        ImportSummary::Date date;
    };

    /// The day of a daily row's "Date" attribute text, as the report wrote it.
    const Day& Daily(const char* text) { return Find(daily_, text, false); }
    /// The month of a monthly row's "Month" attribute text.
    const Day& Monthly(const char* text) { return Find(monthly_, text, true); }
    void Clear();

    /// Works the date text out without the memo.
    static Day Compute(const char* text, bool monthly);

private:
    using Memo = std::unordered_map<std::string, Day>;
    const Day& Find(Memo& memo, const char* text, bool monthly);

    Memo daily_;
    Memo monthly_;
    std::string key_; // reused, so that a lookup allocates nothing
};
